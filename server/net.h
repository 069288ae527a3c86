// The network side on standalone Asio: the DGC/1 listener and its connections, the HTTP file
// service, the 100 ms tick and the stop signals. All of it runs on the calling thread.
#pragma once

#include "config.h"
#include "http.h"
#include "nick.h"
#include "server.h"
#include "storage.h"

// Listens, serves until SIGINT or SIGTERM, then says goodbye to everyone. Returns the exit code.
int run_server(const Config& config, const ServerSettings& settings, Storage& storage,
               const ReservedNicks& reserved, const FileStore& files);

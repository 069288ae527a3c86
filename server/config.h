// The server's settings, all from the command line.
#pragma once

#include "log.h"

#include <cstdint>
#include <optional>
#include <string>

struct Endpoint {
    std::string host;
    uint16_t port = 0;
};

// What a client older than the newest build is offered (texts in CP1251).
struct UpdateOffer {
    int min_build = 118;    // below it a client must update and is turned away
    int latest_build = 118; // below it a client is offered the update
    std::string version = "0.3";
    std::string url;
    std::string notes;
};

struct Config {
    Endpoint listen{"0.0.0.0", 2001};
    std::optional<Endpoint> http_listen = Endpoint{"0.0.0.0", 80};
    std::string db = "dialgrad.db";
    std::string content;
    LogLevel log_level = LogLevel::Info;
    std::optional<double> clock_start; // game seconds; overrides the saved clock when given
    double clock_rate = 10;
    uint32_t weather_seed = 2001;
    UpdateOffer update;
    int workers = 2;
    int pwhash_mem_mib = 64;
    int pwhash_ops = 2;
    int reg_per_hour = 5; // new accounts per address and hour; 0 for no limit
    int site_quota_kib = 1024;
    int max_clients = 4000;
    // Connections from one address at once (an IPv6 /64 counts as one address): a family or a
    // club shares one address, a single machine should not hold the server's descriptors.
    int max_per_address = 16;
    int send_queue_kib = 1024; // bytes waiting for one client before it counts as not reading
    int send_budget_mib = 64;  // bytes waiting for all clients together
    int send_stall_s = 20;     // seconds a client may take nothing of what waits for it
};

enum class ParseOutcome { Run, Help, Error };

// Fills `config` from the arguments; on Error `message` says why.
ParseOutcome parse_args(int argc, const char* const* argv, Config& config, std::string& message);
std::string usage_text(const Config& defaults);
bool parse_endpoint(std::string_view text, Endpoint& endpoint);

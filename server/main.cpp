// dialgrad-server: the Dialgrad Veve game server.
#include "config.h"
#include "crypto.h"
#include "dialup.h"
#include "home_economy.h"
#include "http.h"
#include "log.h"
#include "net.h"
#include "nick.h"
#include "storage.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

// In CP1251 this escape is one byte, so with the closing zero the literal has two; in UTF-8 it
// takes two bytes and the check fails.
static_assert(sizeof("\u044F") == 2, "server sources must be compiled with -fexec-charset=CP1251");

namespace {

// Every client is a descriptor: take all the process may have.
void raise_descriptor_limit() {
    // The soft limit is raised to the hard one; if either call fails, the server goes on with what
    // it has.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

ServerSettings settings_from(const Config& config, Storage& storage) {
    ServerSettings s;
    s.home = load_home_economy(config.content + "/home_economy.ini");
    s.update = config.update;
    s.clock_rate = config.clock_rate;
    s.weather_seed = config.weather_seed;
    // A clock start given in the config wins, then one saved in storage; with neither, the default
    // in ServerSettings stays.
    if (config.clock_start) {
        s.clock_start = *config.clock_start;
    } else if (const auto saved = storage.load_game_clock()) {
        s.clock_start = *saved;
    }
    s.accounts.cost.ops = static_cast<uint64_t>(config.pwhash_ops);
    // MiB to bytes, shifted as size_t so that a large count does not overflow int.
    s.accounts.cost.mem_bytes = static_cast<size_t>(config.pwhash_mem_mib) << 20;
    s.accounts.reg_per_hour = config.reg_per_hour;
    // KiB to bytes, widened to int64_t before the shift.
    s.sites.quota = int64_t{config.site_quota_kib} << 10;
    return s;
}

} // namespace

// Exit codes: 0 after help, 2 for bad arguments, 1 when a start-up step fails, otherwise whatever
// run_server returns.
int main(int argc, char** argv) {
    Config config;
    config.content = DIALGRAD_SERVER_CONTENT;
    std::string message;
    switch (parse_args(argc, argv, config, message)) {
        case ParseOutcome::Help:
            std::fputs(usage_text(config).c_str(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "dialgrad-server: %s\n", message.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }
    log_set_level(config.log_level);
    // A write to a socket whose peer has closed would otherwise end the process with SIGPIPE; with
    // it ignored, the write reports an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    raise_descriptor_limit();
    if (!crypto_start()) {
        LOG_ERROR("libsodium did not start");
        return 1;
    }

    std::string error;
    const std::unique_ptr<Storage> storage = open_sqlite_storage(config.db, error);
    if (!storage) {
        LOG_ERROR("database %s: %s", config.db.c_str(), error.c_str());
        return 1;
    }
    LOG_INFO("database %s", config.db.c_str());

    ReservedNicks reserved;
    const std::string reserved_file = config.content + "/reserved_nicks.txt";
    // A missing list of reserved nicks costs only a warning.
    if (!reserved.load(reserved_file))
        LOG_WARN("content: %s not read; built-in reserved names only", reserved_file.c_str());
    FileStore files;
    const std::string files_folder = config.content + "/files";
    if (std::filesystem::is_directory(files_folder))
        LOG_INFO("content: %zu files for HTTP from %s", files.load(files_folder), files_folder.c_str());

    // Read only after the database is open, since the clock's start may come from it.
    ServerSettings settings = settings_from(config, *storage);
    // The providers are the whole of dial-up: without them the server does not start.
    const std::string dialup_file = config.content + "/dialup.ini";
    if (!load_dialup(dialup_file, settings.dialup, error)) {
        LOG_ERROR("content: %s: %s", dialup_file.c_str(), error.c_str());
        return 1;
    }
    LOG_INFO("content: %zu dial-up providers from %s", settings.dialup.providers.size(), dialup_file.c_str());

    // Without its sites the web still answers: every address is a server not found.
    const std::string web_folder = config.content + "/web";
    if (std::filesystem::is_directory(web_folder)) {
        settings.web.load(web_folder);
        LOG_INFO("content: %zu web pages and %zu pictures from %s", settings.web.page_count(),
                 settings.web.picture_count(), web_folder.c_str());
    } else
        LOG_WARN("content: no folder %s; every web address answers 404", web_folder.c_str());

    // storage, reserved and files live in main's frame, so they outlast run_server.
    return run_server(config, settings, *storage, reserved, files);
}

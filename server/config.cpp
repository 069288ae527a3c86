/*
 * Parses the command line into Config through one sorted table of flags. Each flag pairs a value
 * name and help text with a function that checks and stores its value. parse_args takes both the
 * --flag value and the --flag=value forms. It stops at the first unknown flag, missing value or
 * rejected value, with a message, and returns Help on --help or -h met before any error.
 * usage_text walks the same table, so the help lists flags in alphabetical order.
 */
#include "config.h"

#include "common/cp1251.h"
#include "common/text.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// Command-line texts are UTF-8; the server keeps CP1251.
bool parse_text(std::string_view text, std::string& out) {
    // Returns false on text the strict conversion rejects, which parse_args reports as a bad
    // value.
    return cp1251::from_utf8_strict(text, out);
}

// One option: the placeholder and help that usage_text shows, and a setter that returns false to
// reject the value.
struct Flag {
    const char* value_name;
    const char* help;
    std::function<bool(std::string_view, Config&)> apply;
};

// Built once on first use; std::less<> lets find take a string_view without building a
// std::string.
const std::map<std::string, Flag, std::less<>>& flags() {
    static const std::map<std::string, Flag, std::less<>> table = {
        {"--listen",
         {"HOST:PORT", "address for DGC/1 game connections (default 0.0.0.0:2001)",
          [](std::string_view v, Config& c) { return parse_endpoint(v, c.listen); }}},
        {"--http-listen",
         {"HOST:PORT", "address for the HTTP file service, or \"off\" (default 0.0.0.0:80)",
          [](std::string_view v, Config& c) {
              // "off" disables the HTTP service by clearing the optional.
              if (v == "off") {
                  c.http_listen.reset();
                  return true;
              }
              Endpoint e;
              if (!parse_endpoint(v, e)) return false;
              c.http_listen = e;
              return true;
          }}},
        {"--db",
         {"FILE", "SQLite database, created when missing (default dialgrad.db in the current folder)",
          [](std::string_view v, Config& c) {
              // The value is stored even when empty, but the empty case still fails the parse.
              c.db = v;
              return !v.empty();
          }}},
        {"--content",
         {"DIR",
          "content folder: reserved_nicks.txt, home_economy.ini, dialup.ini, web/ for the in-game web and "
          "files/ for HTTP (default "
          "the source tree's)",
          [](std::string_view v, Config& c) {
              c.content = v;
              return !v.empty();
          }}},
        {"--log-level",
         {"LEVEL", "error, warn, info or debug (default info)",
          [](std::string_view v, Config& c) { return parse_log_level(v, c.log_level); }}},
        {"--clock-start",
         {"SECONDS", "game time to start from, overriding the saved clock (first run: 6976800)",
          [](std::string_view v, Config& c) {
              // clock_start is set only after parsing succeeds, so it stays empty unless the flag
              // carries an accepted number.
              double s = 0;
              if (!text::parse_number(v, s, 0.0, 1e9)) return false;
              c.clock_start = s;
              return true;
          }}},
        {"--clock-rate",
         {"RATE", "game seconds per real second (default 10)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.clock_rate, 0.0, 10000.0); }}},
        {"--weather-seed",
         {"N", "seed of the weather (default 2001)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.weather_seed, 0u, 0xFFFFFFFFu);
          }}},
        {"--min-build",
         {"N", "clients below this build must update and are turned away (default 118)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.update.min_build, 0, 1000000);
          }}},
        {"--update-build",
         {"N", "newest client build; older clients are offered it when --update-url is set (default 118)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.update.latest_build, 0, 1000000);
          }}},
        {"--update-version",
         {"TEXT", "version text of the newest build (default 0.3)",
          [](std::string_view v, Config& c) { return parse_text(v, c.update.version); }}},
        {"--update-url",
         {"URL", "download address of the newest build (default none)",
          [](std::string_view v, Config& c) { return parse_text(v, c.update.url); }}},
        {"--update-notes",
         {"TEXT", "release notes of the newest build",
          [](std::string_view v, Config& c) { return parse_text(v, c.update.notes); }}},
        {"--workers",
         {"N", "password-hashing threads (default 2)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.workers, 1, 64); }}},
        {"--pwhash-mem",
         {"MIB", "Argon2id memory per password hash in MiB (default 64; lower only for tests)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.pwhash_mem_mib, 1, 4096); }}},
        {"--pwhash-ops",
         {"N", "Argon2id passes per password hash (default 2)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.pwhash_ops, 1, 20); }}},
        {"--reg-per-hour",
         {"N", "new accounts per client address and hour; 0 lifts the per-address limits (default 5)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.reg_per_hour, 0, 1000000); }}},
        {"--site-quota",
         {"KIB", "files one player's site may hold (default 1024)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.site_quota_kib, 0, 1 << 20); }}},
        {"--send-queue",
         {"KIB", "data waiting for one client before it counts as not reading and is cut off (default 1024)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.send_queue_kib, 16, 1 << 20);
          }}},
        {"--max-per-address",
         {"N", "game connections from one address at once; an IPv6 /64 counts as one (default 16)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.max_per_address, 1, 1000000);
          }}},
        {"--send-budget",
         {"MIB",
          "data waiting for all clients together; beyond it the worst non-readers are cut off (default 64)",
          [](std::string_view v, Config& c) {
              return text::parse_number(v, c.send_budget_mib, 1, 1 << 16);
          }}},
        {"--send-stall",
         {"SECONDS", "a client that takes none of the data waiting for it this long is cut off (default 20)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.send_stall_s, 1, 3600); }}},
        {"--max-clients",
         {"N", "game connections accepted at once (default 4000)",
          [](std::string_view v, Config& c) { return text::parse_number(v, c.max_clients, 1, 1000000); }}},
    };
    return table;
}

} // namespace

// Splits at the last colon so IPv6 hosts keep their colons: "[::1]:8080" gives host ::1 and port
// 8080. A missing colon or an empty host fails. The port must parse within 0..65535, and 0 is
// accepted.
bool parse_endpoint(std::string_view text, Endpoint& endpoint) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    // A bracketed host needs at least one character inside. "[::1:80" fails here because the host
    // does not end in ']'.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    }
    uint16_t port = 0;
    if (!text::parse_number(text.substr(colon + 1), port, uint16_t{0}, uint16_t{65535})) return false;
    // endpoint is only written on success, so a failed parse leaves the caller's value as it was.
    endpoint = Endpoint{std::string(host), port};
    return true;
}

// Starts at 1 to skip the program name. Setters write straight into config, so flags already
// applied stay set when a later one fails, and a repeated flag overwrites the earlier value.
ParseOutcome parse_args(int argc, const char* const* argv, Config& config, std::string& message) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Checked before the = split, so --help=x is an unknown option, not help.
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        std::string_view value;
        bool has_value = false;
        // Only the first = splits, so a value may itself contain =.
        if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        const auto flag = flags().find(arg);
        if (flag == flags().end()) {
            message = "unknown option " + std::string(arg) + " (see --help)";
            return ParseOutcome::Error;
        }
        if (!has_value) {
            // A flag given last without = has no value to take.
            if (i + 1 >= argc) {
                message = "option " + std::string(arg) + " needs a value";
                return ParseOutcome::Error;
            }
            // Consumes the next argument even if it starts with --, so "--db --listen" stores the
            // text --listen as the database.
            value = argv[++i];
        }
        // The message quotes the value as typed, before any conversion.
        if (!flag->second.apply(value, config)) {
            message = "bad value for " + std::string(arg) + ": " + std::string(value);
            return ParseOutcome::Error;
        }
    }
    return ParseOutcome::Run;
}

std::string usage_text(const Config& defaults) {
    std::string text = "Usage: dialgrad-server [OPTION VALUE]...\n"
                       "The Dialgrad Veve game server: DGC/1 over TCP and an HTTP/1.0 file service.\n\n";
    for (const auto& [name, flag] : flags()) {
        std::string left = "  " + name + " " + flag.value_name;
        // Pads the name and placeholder to 28 columns so help texts line up; a longer left side
        // still gets one space before its help.
        left.resize(std::max<size_t>(left.size() + 1, 28), ' ');
        text += left + flag.help + "\n";
    }
    // --help is not in the table, so its line is added by hand.
    text += "  --help                    this text\n";
    // Shows the content folder only when the caller's defaults carry one.
    if (!defaults.content.empty()) text += "\nDefault content folder: " + defaults.content + "\n";
    return text;
}

/*
 * Checks parse_args defaults, both value forms, bracketed IPv6 hosts, UTF-8 to CP1251 conversion
 * and disabling HTTP. It also checks that each bad argument gives Error with a message, and that
 * the help text names the main flags.
 */
#include "server/config.h"

#include <gtest/gtest.h>

namespace {

// Prepends a program name because parse_args skips argv[0].
ParseOutcome parse(std::vector<const char*> args, Config& config, std::string& message) {
    args.insert(args.begin(), "dialgrad-server");
    return parse_args(static_cast<int>(args.size()), args.data(), config, message);
}

TEST(Config, DefaultsAndFlags) {
    Config c;
    std::string message;
    ASSERT_EQ(parse({}, c, message), ParseOutcome::Run);
    EXPECT_EQ(c.listen.host + ":" + std::to_string(c.listen.port), "0.0.0.0:2001");
    ASSERT_TRUE(c.http_listen);
    EXPECT_EQ(c.http_listen->port, 80);
    EXPECT_EQ(c.db, "dialgrad.db");

    // Reuses c from the defaults run, so each flag here overwrites a default; port 0 is a valid
    // port.
    ASSERT_EQ(parse({"--listen", "127.0.0.1:0", "--http-listen=[::1]:8080", "--db", "/tmp/x.db",
                     "--log-level", "debug", "--clock-rate", "60", "--site-quota", "2048", "--update-notes",
                     reinterpret_cast<const char*>(u8"Новое")},
                    c, message),
              ParseOutcome::Run)
        << message;
    EXPECT_EQ(c.listen.port, 0);
    EXPECT_EQ(c.http_listen->host, "::1");
    EXPECT_EQ(c.http_listen->port, 8080);
    EXPECT_EQ(c.log_level, LogLevel::Debug);
    EXPECT_EQ(c.clock_rate, 60);
    EXPECT_EQ(c.site_quota_kib, 2048);
    EXPECT_EQ(c.update.notes, "Новое"); // kept in CP1251
    // The same c still holds [::1]:8080, which "off" replaces with no endpoint.
    ASSERT_EQ(parse({"--http-listen", "off"}, c, message), ParseOutcome::Run);
    EXPECT_FALSE(c.http_listen);
}

TEST(Config, BadArgumentsAreReported) {
    // The cases cover a missing colon, a port past 65535, an empty host, a flag with no value,
    // non-finite numbers, an unclosed bracket, and quotas outside 0..1048576 KiB.
    const std::vector<std::vector<const char*>> bad = {
        {"--listen", "127.0.0.1"},
        {"--listen", "127.0.0.1:65536"},
        {"--listen", ":80"},
        {"--log-level", "loud"},
        {"--workers", "0"},
        {"--bogus", "1"},
        {"--db"},
        {"--clock-rate", "fast"},
        {"--clock-rate", "nan"},
        {"--clock-start", "nan"},
        {"--clock-start", "inf"},
        {"--http-listen", "[::1:80"},
        {"--site-quota", "-1"},
        {"--site-quota", "2097152"},
    };
    for (const auto& args : bad) {
        // A fresh Config each time, so one case's partial writes cannot affect the next.
        Config c;
        std::string message;
        EXPECT_EQ(parse(args, c, message), ParseOutcome::Error) << args[0];
        EXPECT_FALSE(message.empty());
    }
    Config c;
    std::string message;
    EXPECT_EQ(parse({"--help"}, c, message), ParseOutcome::Help);
    const std::string usage = usage_text(c);
    for (const char* flag : {"--listen", "--http-listen", "--db", "--content", "--log-level"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

} // namespace

// The FTP client's replies from the server (FTPLS, FTPDIR, FTPACK, FTPDATA, FTPOK, FTPERR), one per
// input line, over a session with an upload and then a download running: the cache and the lists
// keep their bounds, the transfers never count past their totals, and no name from the server
// reaches a local path that leaves the chosen folder.
#include "common/dgc.h"
#include "fuzz/fuzz_check.h"
#include "game/pc/ftp/ftp_rules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct QuietHost final : ftp::Host {
    void send(const std::vector<std::string>&) override {}
    void play(int, float) override {}
    bool read_file(const std::string&, std::string& out, size_t) override {
        out.assign(7000, 'x');
        return true;
    }
    bool write_file(const std::string&, const std::string&) override { return true; }
    bool make_folder(const std::string&) override { return true; }
    std::vector<ftp::LocalItem> list_folder(const std::string&) override { return {}; }
    void local_changed() override {}
    void ask_replace(const std::string&) override {}
};

void check(const ftp::Session& s) {
    FUZZ_CHECK(s.cache.size() <= ftp::kCacheLimit && s.remote.entries.size() <= ftp::kListLimit);
    for (const ftp::CacheEntry& e : s.cache)
        FUZZ_CHECK(!e.path.empty() && e.path.size() <= ftp::kCachePathLimit);
    FUZZ_CHECK(s.log.size() <= ftp::kLogLines);
    for (const std::string& line : s.log) FUZZ_CHECK(line.size() <= ftp::kLogLineLimit);
    const ftp::Transfer& t = s.transfer;
    FUZZ_CHECK(t.acknowledged <= t.sent && t.sent <= t.total && t.received <= t.total);
    FUZZ_CHECK(t.total <= ftp::kDownloadLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dgc::Decoder decoder;
    QuietHost host;
    ftp::Session s;
    ftp::on_listing(s, host, {"FTPLS", "0", "1048576", "", "a.htm:7000;"});
    ftp::enqueue_uploads(s, host, "", {{"b.htm", 7000, false}}, false);
    ftp::frame(s, host, 2, 33600, true);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const dgc::Line& line = decoder.decode(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        const std::vector<std::string> fields(line.fields.begin(), line.fields.begin() + line.count);
        if (line.name() == "FTPLS")
            ftp::on_listing(s, host, fields);
        else if (line.name() == "FTPDIR")
            ftp::on_folder_listing(s, host, fields);
        else
            ftp::on_reply(s, host, fields);
        ftp::frame(s, host, 0.5, 33600, true);
        check(s);
        if (s.idle() && s.logged_in) { // every cached entry is then offered for download
            ftp::enqueue_downloads(s, s.cache, "Мои сайты");
            for (const ftp::QueueEntry& e : s.queue.entries) {
                FUZZ_CHECK(e.local.starts_with("Мои сайты\\"));
                for (std::string_view part : {std::string_view("\\..\\"), std::string_view("/")})
                    FUZZ_CHECK(e.local.find(part) == std::string::npos);
                FUZZ_CHECK(!e.local.ends_with("\\.."));
            }
        }
    }
    return 0;
}

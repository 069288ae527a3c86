// The messenger's replies from the server (CQLIST, CQMSG, CQSENT, CQFOUND, CQERR), one per input
// line, over a running messenger whose line comes and goes and whose user selects, writes, hides
// and turns search pages between the lines: every list keeps its bounds, the selection is always a
// contact, and nothing is sent without the line.
#include "common/dgc.h"
#include "fuzz/fuzz_check.h"
#include "game/pc/messenger/cq_rules.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

struct LineHost final : cq::Host {
    bool up = true;
    void send(std::span<const std::string_view> fields) override { FUZZ_CHECK(up && !fields.empty()); }
    void play(int, float) override {}
    bool line_up() const override { return up; }
};

void check(const cq::Messenger& m) {
    FUZZ_CHECK(m.contacts.size() <= cq::kContactLimit);
    for (size_t i = 0; i < m.contacts.size(); ++i) {
        const cq::Contact& c = m.contacts[i];
        FUZZ_CHECK(c.uin > 0 && !c.name.empty() && c.name.size() <= cq::kNameLimit);
        FUZZ_CHECK(c.unread >= 0 && c.unread <= cq::kUnreadLimit);
        for (size_t j = 0; j < i; ++j) FUZZ_CHECK(m.contacts[j].uin != c.uin);
    }
    FUZZ_CHECK(m.selected == 0 || cq::find_contact(m, m.selected));
    FUZZ_CHECK(m.log.size() <= cq::kLogLimit);
    for (const cq::LogLine& l : m.log) FUZZ_CHECK(l.uin > 0 && l.text.size() <= cq::kLogTextLimit);
    FUZZ_CHECK(m.notice.size() <= cq::kNoticeLimit);
    const cq::Search& s = m.search;
    FUZZ_CHECK(s.results.size() <= cq::kResultLimit);
    FUZZ_CHECK(s.pages >= 0 && s.total >= 0 && s.page >= 0 && s.page <= std::max(s.pages - 1, 0));
    for (const cq::Result& r : s.results) FUZZ_CHECK(r.uin > 0 && r.name.size() <= cq::kNameLimit);
    FUZZ_CHECK(m.blink >= 0 && m.blink <= cq::kBlinkSeconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dgc::Decoder decoder;
    LineHost host;
    cq::Messenger m;
    cq::start(m);
    cq::frame(m, host, 0.1);
    cq::find(m, host, "vas");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (unsigned n = 1; !input.empty(); ++n) {
        const size_t end = input.find('\n');
        cq::on_reply(m, host, decoder.decode(input.substr(0, end)));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        check(m);
        // The user and the modem between the lines.
        if (!m.contacts.empty()) cq::select(m, m.contacts[n % m.contacts.size()].uin);
        cq::send_text(m, host, "hi");
        cq::turn_page(m, host, n % 3 == 0 ? -1 : 1);
        if (n % 5 == 0) cq::set_hidden(m, !m.hidden);
        if (n % 7 == 0) host.up = !host.up;
        cq::frame(m, host, 6.5);
        check(m);
    }
    cq::stop(m, host);
    return 0;
}

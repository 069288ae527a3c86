/*
 * Cleans guest-book text, stores entries and renders them as HTML rows. add() cleans the text,
 * takes a token from the per-account limiter and writes through Storage. Once the list has been
 * read, it also puts the new entry at the front of the cached copy. recent() reads the newest
 * kShown entries from storage on first use and serves the cache afterwards. A failed write hands
 * the token back through refund().
 */
#include "guest_book.h"

#include "log.h"
#include "web_text.h"
#include "world_clock.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Two entries at once, then one every two minutes.
constexpr double kBurst = 2, kPerSecond = 1.0 / 120;

} // namespace

GuestBook::GuestBook(Storage& storage) : storage_(storage), per_account_(kBurst, kPerSecond) {}

std::string clean_guest_text(std::string_view text) {
    // Starts with one empty line, so text with no break still gives one line. A trailing break
    // adds an empty last line, which the second pass drops.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as a single break, and a lone CR or LF breaks too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            // Bytes below 0x20 and DEL become blanks. Bytes 0x80 and above are kept, so multi-byte
            // UTF-8 text passes through.
            lines.back() += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        }
    }
    std::string out;
    size_t kept = 0;
    bool gap = false; // an empty line waits for the next line with text
    for (const std::string& line : lines) {
        const std::string_view trimmed = text::trim(line);
        // A blank line sets gap only after some text has been kept, so leading blanks vanish, a
        // run of blanks yields one gap, and trailing blanks are never written.
        if (trimmed.empty()) {
            gap = kept > 0;
            continue;
        }
        // A gap costs one line of the limit: with 11 lines kept, a gap followed by text needs 13,
        // which is over 12. The loop stops at the first line that does not fit, so every later
        // line is dropped too.
        if (kept + (gap ? 2 : 1) > GuestBook::kLineLimit) break;
        if (kept > 0) out += gap ? "\n\n" : "\n";
        kept += gap ? 2 : 1;
        gap = false;
        out += trimmed;
    }
    // The text is cut at kTextLimit bytes and trimmed again, so the result can come out shorter.
    // For example, "a", then 499 blanks, then "bc" is cut to "a" plus blanks and trims to "a".
    if (out.size() > GuestBook::kTextLimit)
        out = std::string(text::trim(out.substr(0, GuestBook::kTextLimit)));
    return out;
}

std::string guest_entry_html(const GuestEntry& e) {
    const double seconds = std::max(0.0, e.game_time);
    // Game time is counted in seconds and negative values are clamped to zero. For 80 days, 18 h
    // and 5 min, day is 80 and minute is 1085, which prints as 18:05.
    const auto day = static_cast<int64_t>(std::floor(seconds / 86400));
    const auto minute = static_cast<int>(std::fmod(seconds, 86400) / 60);
    const CalendarDate date = calendar_date(day);
    char when[40];
    std::snprintf(when, sizeof when, "%02d.%02d.%d %02d:%02d", date.day, date.month, date.year, minute / 60,
                  minute % 60);
    std::string text = escape_html(e.text);
    // The search resumes at at+5, the length of "<br>\n", so the newline just inserted is not
    // found again.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 5))
        text.replace(at, 1, "<br>\n");
    return "<tr><td bgcolor=\"#E8F0E8\"><font face=\"Arial\" size=\"2\"><b>" + escape_html(e.nick) +
           "</b></font> <font face=\"Arial\" size=\"1\" color=\"#808080\">" + when +
           "</font></td></tr>\n<tr><td><font face=\"Arial\" size=\"2\">" + text +
           "</font><br><br></td></tr>\n";
}

GuestBook::Added GuestBook::add(int64_t account, const std::string& nick, std::string_view raw,
                                double game_time, TimePoint now) {
    // Cleaning comes first, so a blank entry answers Empty without spending a limiter token.
    const std::string text = clean_guest_text(raw);
    if (text.empty()) return Added::Empty;
    const std::string key = std::to_string(account);
    if (!per_account_.take(key, now)) return Added::TooOften;
    // The stored entry carries the real time from unix_now() beside the game time.
    GuestEntry entry{account, nick, text, game_time, unix_now()};
    if (storage_.add_guest_entry(entry) != StoreResult::Ok) {
        per_account_.refund(key, now);
        return Added::Failed;
    }
    // Before recent() has read the database, the cache is left alone, so that first read fetches
    // this entry along with the rest.
    if (loaded_) {
        recent_.insert(recent_.begin(), std::move(entry));
        if (recent_.size() > kShown) recent_.pop_back();
    }
    return Added::Ok;
}

void GuestBook::prune(TimePoint now) {
    per_account_.prune(now);
}

const std::vector<GuestEntry>* GuestBook::recent() {
    if (!loaded_) {
        // On a failure loaded_ stays false, so the next call tries the database again.
        if (storage_.load_guest_entries(kShown, recent_) != StoreResult::Ok) {
            LOG_WARN("web: the guest book cannot be read");
            return nullptr;
        }
        loaded_ = true;
    }
    return &recent_;
}

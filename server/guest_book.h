// The free provider's guest book: players' entries, stored in the database, the newest also held in
// memory for its page. The author is always the account's nick; the server never takes a name from
// the form.
#pragma once

#include "clock.h"
#include "rate_limit.h"
#include "storage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GuestBook {
  public:
    static constexpr size_t kShown = 30;      // entries on the page
    static constexpr size_t kTextLimit = 500; // characters of an entry
    static constexpr size_t kLineLimit = 12;

    explicit GuestBook(Storage& storage);

    enum class Added { Ok, Empty, TooOften, Failed };
    // Stores an entry once its text, cleaned, is not empty and the account has not written too often.
    Added add(int64_t account, const std::string& nick, std::string_view text, double game_time,
              TimePoint now);
    // The newest entries, newest first; null when the database cannot give them.
    const std::vector<GuestEntry>* recent();
    // Forgets the limits of accounts that have not written for a while.
    void prune(TimePoint now);

  private:
    Storage& storage_;
    KeyedLimiter per_account_;
    std::vector<GuestEntry> recent_;
    bool loaded_ = false;
};

// An entry's text as it is kept: CR LF and CR as LF, other control characters as blanks, no blank
// lines at the ends nor more than one in a row, at most kLineLimit lines and kTextLimit characters.
std::string clean_guest_text(std::string_view text);

// One entry in the page: nick, the game's date and time, and the text, escaped, lines kept.
std::string guest_entry_html(const GuestEntry& entry);

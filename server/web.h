// The in-game web: the sites the server holds (content/web, loaded at start) and its answers to the
// browser: WGET and WPOST with one WPAGE line holding the whole page, WIMG with the picture in WIMGD
// pieces. Besides pages the sites have pictures, host aliases and moved pages (redirects), programs
// to download (status 290), a search over all pages, a guest book, and the players' own sites with
// their catalogue.
#pragma once

#include "dialup.h"
#include "guest_book.h"
#include "players.h"
#include "web_search.h"
#include "world_clock.h"

#include "common/dgc.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// [addresses]

struct WebAddress {
    std::string host;  // lower case, without a port or the root's dot
    std::string path;  // lower case, without the leading '/'; "index.htm" for a folder
    std::string query; // what follows '?', as written; empty without one
};

// Reads `http://host[:port][/path][?query][#fragment]`; the fragment is dropped and the case of the
// host's and path's letters does not count. False when the address is not of this form, the host or
// path holds a character no site name has, or a part is too long.
bool parse_web_address(std::string_view address, WebAddress& out);

// [the sites]

// A program offered for download: the browser's download window shows it and the desktop installs it.
struct WebDownload {
    std::string name;        // the program's key, e.g. "dialcq"
    int64_t size = 0;        // bytes the modem has to carry
    std::string description; // CP1251
};

struct WebRedirect {
    int status = 0; // 301: the host is an alias of another; 302: the page has moved
    std::string address;
};

class WebSites {
  public:
    // A page's CP1251 bytes; its WPAGE line must also fit the longest line the game takes.
    static constexpr size_t kPageLimit = 65535;
    static constexpr size_t kPictureLimit = 524288;

    // Adds one page given as UTF-8. False with `why` set on a bad host or path name, text that is not
    // UTF-8 in the CP1251 range or holds control characters, or a page over the limits.
    bool add(std::string_view host, std::string_view path, std::string_view utf8, std::string& why);
    // Adds a GIF or JPEG file of at most kPictureLimit bytes.
    bool add_picture(std::string_view host, std::string_view path, std::string_view bytes, std::string& why);
    // Every address of `host` answers 301 with the same path on `target`.
    bool add_alias(std::string_view host, std::string_view target, std::string& why);
    // The page at `address` answers 302 with `target`.
    bool add_moved(std::string_view address, std::string_view target, std::string& why);
    // The address answers 290 with the program.
    bool add_download(std::string_view address, const WebDownload& program, std::string& why);
    // Adds every file under `folder`/<host>/ (.gif, .jpg and .jpeg files are pictures, the others
    // pages) and the folder's redirects.ini and downloads.ini. Refused files are logged and left out,
    // and so is the rest of an .ini file from a bad line on. Returns the number of pages and pictures
    // added.
    size_t load(const std::string& folder);

    bool has_host(std::string_view host) const { return hosts_.find(host) != hosts_.end(); }
    // The page's CP1251 text, or null.
    const std::string* page(const WebAddress& address) const;
    // The picture file's bytes, or null; an alias host's pictures are its target's.
    const std::string* picture(const WebAddress& address) const;
    std::optional<WebRedirect> redirect(const WebAddress& address) const;
    const WebDownload* download(const WebAddress& address) const;
    const WebIndex& index() const { return index_; }
    size_t page_count() const;
    size_t picture_count() const;

  private:
    struct Site {
        std::map<std::string, std::string, std::less<>> pages, pictures;
    };
    bool read_redirects(std::string_view text, std::string& error);
    bool read_downloads(std::string_view text, std::string& error);

    std::map<std::string, Site, std::less<>> hosts_;
    std::map<std::string, std::string, std::less<>> aliases_;   // host -> host
    std::map<std::string, std::string, std::less<>> moved_;     // host/path -> address
    std::map<std::string, WebDownload, std::less<>> downloads_; // host/path -> program
    WebIndex index_;
};

// [requests]

class Web {
  public:
    static constexpr size_t kAddressLimit = 199;
    static constexpr size_t kPostLimit = 6000;  // bytes of form data taken from a WPOST
    static constexpr size_t kPieceBytes = 3000; // picture bytes in one WIMGD
    static constexpr size_t kSearchHits = 20;

    Web(Players& players, const Dialup& dialup, const WebSites& sites, const GameClock& clock,
        Storage& storage)
        : players_(players), dialup_(dialup), sites_(sites), clock_(clock), storage_(storage),
          guest_book_(storage) {}

    // WGET number address and WPOST number address data: one WPAGE, or nothing for a malformed or
    // repeated request number.
    void get(Player& p, const dgc::Line& line);
    void post(Player& p, const dgc::Line& line);
    // WIMG address: the picture in WIMGD pieces, or WIMGERR.
    void picture(Player& p, const dgc::Line& line);
    // Once a minute: forgets limits that have run their course.
    void prune(TimePoint now) { guest_book_.prune(now); }

  private:
    struct Answer {
        std::string status;
        std::string html;
        std::string address; // when it is not the one asked for (a redirect)
    };
    void request(Player& p, const dgc::Line& line, const std::string* post_data);
    Answer answer(Player& p, std::string_view address, const std::string* post_data);
    Answer search(const WebAddress& a, const std::string& page);
    Answer guest_book(Player& p, const std::string& page, const std::string* post_data);
    // A file of a player's site, at http://home.frinet.free/~nick/path.
    Answer player_site(const WebAddress& a, std::string_view address);
    // The players' home pages listed in the page.
    Answer catalogue(const std::string& page);
    std::string guest_book_page(Player& p, const std::string& page, std::string_view message,
                                std::string_view text);

    Players& players_;
    const Dialup& dialup_;
    const WebSites& sites_;
    const GameClock& clock_;
    Storage& storage_;
    GuestBook guest_book_;
};

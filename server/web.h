// The in-game web: the sites the server holds (content/web/<host>/<path>, loaded at start) and the
// answer to the browser's WGET, one WPAGE line with the whole page.
#pragma once

#include "dialup.h"
#include "players.h"

#include "common/dgc.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// [addresses]

struct WebAddress {
    std::string host; // lower case, without a port or the root's dot
    std::string path; // lower case, without the leading '/'; "index.htm" for a folder
};

// Reads `http://host[:port][/path][?query][#fragment]`; the query and fragment are dropped and the
// case of letters does not count. False when the address is not of this form, the host or path
// holds a character no site name has, or a part is too long.
bool parse_web_address(std::string_view address, WebAddress& out);

// [the sites]

class WebSites {
  public:
    // A page's CP1251 bytes; its WPAGE line must also fit the longest line the game takes.
    static constexpr size_t kPageLimit = 65535;

    // Adds one page given as UTF-8. False with `why` set on a bad host or path name, text that is not
    // UTF-8 in the CP1251 range or holds control characters, or a page over the limits.
    bool add(std::string_view host, std::string_view path, std::string_view utf8, std::string& why);
    // Adds every file under `folder`/<host>/; files directly in `folder` are not pages. Refused files
    // are logged and left out. Returns the number of pages added.
    size_t load(const std::string& folder);

    bool has_host(std::string_view host) const { return hosts_.find(host) != hosts_.end(); }
    // The page's CP1251 text, or null.
    const std::string* page(const WebAddress& address) const;
    size_t page_count() const;

  private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> hosts_;
};

// [WGET]

class Web {
  public:
    static constexpr size_t kAddressLimit = 199;

    Web(Players& players, const Dialup& dialup, const WebSites& sites)
        : players_(players), dialup_(dialup), sites_(sites) {}

    // WGET number address: one WPAGE, or nothing for a malformed or repeated request number.
    void get(Player& p, const dgc::Line& line);

  private:
    Players& players_;
    const Dialup& dialup_;
    const WebSites& sites_;
};

/*
 * Answers the in-game browser's page, form and picture requests from three sources: sites loaded
 * out of a content folder, players' own sites kept in storage, and a few pages the server fills in
 * itself. WebSites::load walks one subfolder per host and sends pages through add, which checks
 * for CP1251 text that fits one line, and pictures through add_picture. It then reads
 * redirects.ini and downloads.ini for aliases, moved pages and downloads. A GET or POST goes
 * through Web::request, which drops re-sent request numbers, asks answer for a status and HTML,
 * and sends one WPAGE line; answer tries line reach, address parsing, zone, players' sites,
 * redirects, downloads, pictures and stored pages in that order. Pictures come separately through
 * Web::picture as base64 WIMGD pieces, and made pages are trimmed entry by entry with fits_line so
 * they stay within one wire line.
 */
#include "web.h"

#include "content_file.h"
#include "crypto.h"
#include "log.h"
#include "sites.h"
#include "web_text.h"

#include "common/base64.h"
#include "common/cp1251.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

// Byte limits that good_name applies to a host and to a whole path, after lowering and after
// page_path has added any index.htm.
constexpr size_t kHostLimit = 63, kPathLimit = 150;
constexpr size_t kDownloadNameLimit = 23, kDownloadTextLimit = 63;
// 16 << 20 is 16,777,216 bytes; add_download and read_downloads both accept a size from 1 up to
// this.
constexpr int64_t kDownloadSizeLimit = 16 << 20;

// The pages whose answer the server makes: their file is the template it fills in.
constexpr std::string_view kSearchHost = "www.start.net", kSearchPath = "search";
constexpr std::string_view kGuestHost = "gb.frinet.free", kGuestPath = "index.htm";
// Players' sites live at home.frinet.free/~nick/; its catalogue page lists those with a home page.
constexpr std::string_view kHomeHost = "home.frinet.free", kCatalogPath = "catalog.htm";
// At most this many nicks are asked of storage for the catalogue; fewer are shown when the list
// would not fit one line.
constexpr size_t kCatalogShown = 500;

// The WPAGE line around a page: name, request number, the longest address (every character three
// UTF-8 bytes at most), status, declared size, five separators, the LF and the encoder's 4-byte stop.
constexpr size_t kLineAroundPage = 5 + 10 + Web::kAddressLimit * 3 + 3 + 5 + 5 + 1 + 4;

// Only lower-case letters pass, because parse_web_address lowers names before this check; a
// content folder spelled with capitals is refused at load.
bool host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// One name of a host or a path: no empty or dot-only one.
bool good_part(std::string_view part) {
    // The last test refuses parts made only of dots, so a path part can never be '.' or '..'.
    return !part.empty() && std::all_of(part.begin(), part.end(), host_char) &&
           part.find_first_not_of('.') != std::string_view::npos;
}

// The nick of "~nick", a player's site, lowered: Latin or Cyrillic letters, digits, '.', '-', '_'.
bool site_owner(std::string_view nick) {
    return !nick.empty() && nick.size() <= 16 && std::all_of(nick.begin(), nick.end(), [](char c) {
        // In CP1251, bytes 0xE0 and up are the lower-case Cyrillic letters and 0xB8 is lower-case
        // yo, so a lowered nick keeps its Cyrillic letters; the 16-byte bound counts these one
        // byte each.
        return host_char(c) || static_cast<unsigned char>(c) >= 0xE0 || c == '\xB8';
    });
}

// Site names as the content folder spells them, lower case; a path may begin with a player's "~nick".
bool good_name(std::string_view name, bool path) {
    if (name.empty() || name.size() > (path ? kPathLimit : kHostLimit)) return false;
    if (!path) return good_part(name);
    // start passes name.size() only after the last part, since end falls back to the size when no
    // '/' is left, so the part after the final slash is checked too, even an empty one. For
    // example, '~ivan/pics/a.gif' checks 'ivan' with site_owner, then 'pics' and 'a.gif' with
    // good_part.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // A '~' in any part but the first goes to good_part and fails there, since '~' is not a
        // host character.
        if (start == 0 && part.starts_with('~') ? !site_owner(part.substr(1)) : !good_part(part))
            return false;
        start = end + 1;
    }
    return true;
}

// "index.htm" stands for a folder.
std::string page_path(std::string_view path) {
    std::string out(path);
    // For example, '' becomes 'index.htm' and 'dir/' becomes 'dir/index.htm', while 'dir' with no
    // slash is left as it is.
    if (out.empty() || out.back() == '/') out += "index.htm";
    return out;
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool picture_name(std::string_view path) {
    // Only these endings count as pictures in the content folder: load sends such files to
    // add_picture and every other file to add as a page.
    return ends_with(path, ".gif") || ends_with(path, ".jpg") || ends_with(path, ".jpeg");
}

// The types of a player's files that the browser asks for as pictures, and those shown as plain text.
bool site_picture_name(std::string_view path) {
    return picture_name(path) || ends_with(path, ".png") || ends_with(path, ".bmp") ||
           ends_with(path, ".ico") || ends_with(path, ".cur");
}

// A player's file with one of these endings is wrapped by text_page as escaped preformatted text;
// any other file that is not a picture is sent as raw HTML.
bool site_text_name(std::string_view path) {
    return ends_with(path, ".txt") || ends_with(path, ".css") || ends_with(path, ".js");
}

// A player's site address: "~nick" and the path in the site ("index.htm" for its root); `slash`
// is false for "~nick" alone.
struct SiteAddress {
    std::string nick, path;
    bool slash = false;
};

// Only addresses on the home host whose path starts with '~' match. For example, path '~ivan'
// gives nick 'ivan', an empty path and slash false, while '~ivan/index.htm' gives 'ivan',
// 'index.htm' and true.
std::optional<SiteAddress> site_address(const WebAddress& a) {
    if (a.host != kHomeHost || !a.path.starts_with('~')) return std::nullopt;
    const size_t slash = a.path.find('/');
    if (slash == std::string::npos) return SiteAddress{a.path.substr(1), {}, false};
    return SiteAddress{a.path.substr(1, slash - 1), a.path.substr(slash + 1), true};
}

// How an address is written back: a folder without its "index.htm".
std::string address_of(std::string_view host, std::string_view path, std::string_view query = {}) {
    std::string out = "http://" + std::string(host) + "/";
    out += ends_with(path, "index.htm") && (path.size() == 9 || path[path.size() - 10] == '/')
               ? path.substr(0, path.size() - 9)
               : path;
    if (!query.empty()) out += "?" + std::string(query);
    return out;
}

// The bytes a field takes on the wire.
size_t wire_size(std::string_view field) {
    constexpr size_t kAny = std::numeric_limits<size_t>::max();
    // Encodes the field alone with no limits, so any escaping the encoder adds is counted; one
    // byte of that line is taken off.
    return dgc::encode_line({field}, dgc::EncodeLimits{kAny, kAny}).size() - 1;
}

bool fits_line(size_t bytes, size_t wire) {
    // Both tests must hold. The raw size is measured against the page limit, and the encoded size
    // plus the WPAGE fields around it against the protocol's line bound.
    return bytes <= WebSites::kPageLimit && wire + kLineAroundPage <= dgc::kServerLimits.line_bytes;
}

// The server's own pages for what it cannot show.
std::string notice_page(std::string_view title, const std::string& body) {
    // title and body go in unescaped, so callers escape the parts that come from addresses or page
    // text before passing them.
    std::string page = "<html><head><title>";
    page += title;
    page += "</title></head>\n<body bgcolor=\"#FFFFFF\">\n<table width=\"100%\" cellpadding=\"6\"><tr><td "
            "bgcolor=\"#D4D0C8\"><font face=\"Arial\" size=\"4\"><b>";
    page += title;
    page += "</b></font></td></tr></table>\n<p><font face=\"Arial\" size=\"2\">";
    page += body;
    page += "</font></p>\n<hr>\n</body></html>\n";
    return page;
}

std::string out_of_zone_page(const LineReach& line, std::string_view host) {
    // The provider and zone come from the player's line and go in as they are; only the host is
    // escaped.
    const std::string zone(line.zone);
    return notice_page(
        "Сайт вне зоны " + zone,
        std::string(line.provider) + ": этот сайт не в зоне " + zone +
            ". Весь Интернет — по карточке из киоска.<br>\n<br>\nСайт <b>" + escape_html(host) +
            "</b> открывается только по карточке. Бесплатно открываются сайты, чьё имя кончается на " + zone +
            ".");
}

std::string no_server_page(std::string_view address) {
    return notice_page("Сервер не найден", "Не удаётся найти сервер по адресу <b>" + escape_html(address) +
                                               "</b>.<br>\n<br>\nПроверьте, правильно ли набран адрес: "
                                               "http://имя.сайта/страница.htm");
}

// Used when the host exists but the page does not; the link sends the player to that host's root.
std::string no_page_page(const WebAddress& a) {
    const std::string host = escape_html(a.host);
    return notice_page("Страница не найдена", "На сервере <b>" + host + "</b> нет страницы /" +
                                                  escape_html(a.path) +
                                                  ".<br>\n<br>\nВозможно, её убрали или адрес набран с "
                                                  "ошибкой. Начните с <a href=\"http://" +
                                                  host + "/\">главной страницы сайта</a>.");
}

std::string moved_page(const WebRedirect& r) {
    const std::string to = escape_html(r.address);
    return notice_page("Документ перемещён",
                       "Страница теперь по адресу <a href=\"" + to + "\">" + to + "</a>.");
}

// The browser fetches the picture itself through a picture request; this page only holds an img
// tag pointing back at the same address.
std::string picture_page(std::string_view address) {
    return "<html><head><title>" + escape_html(address) +
           "</title></head>\n<body bgcolor=\"#FFFFFF\">\n<img src=\"" + escape_html(address) +
           "\">\n</body></html>\n";
}

std::string text_page(std::string_view address, std::string_view text) {
    return "<html><head><title>" + escape_html(address) +
           "</title></head>\n<body bgcolor=\"#FFFFFF\">\n<pre>" + escape_html(text) +
           "</pre>\n</body></html>\n";
}

std::string refused_form_page() {
    return notice_page("Запись не принята",
                       "Эта форма устарела или открыта не со страницы гостевой книги. Откройте <a "
                       "href=\"http://gb.frinet.free/\">гостевую книгу</a> заново и напишите ещё раз.");
}

// 1-10 decimal digits.
bool request_number(std::string_view field, uint64_t& number) {
    // parse_number bounds the value at 9,999,999,999. Leading zeros are accepted, so '007' and '7'
    // are the same number for the re-send check, while WPAGE echoes the field as it was sent.
    if (field.empty() || field.size() > 10) return false;
    return text::parse_number<uint64_t>(field, number, 0, 9'999'999'999);
}

} // namespace

// [addresses] -----------------------------------------------------------------------------------

bool parse_web_address(std::string_view address, WebAddress& out) {
    constexpr std::string_view kScheme = "http://";
    if (address.size() < kScheme.size() || !text::iequals_1251(address.substr(0, kScheme.size()), kScheme))
        return false;
    address.remove_prefix(kScheme.size());
    address = address.substr(0, address.find('#'));
    const size_t question = address.find('?');
    const std::string_view query =
        question == std::string_view::npos ? std::string_view{} : address.substr(question + 1);
    address = address.substr(0, question);
    const size_t slash = address.find('/');
    std::string_view host = address.substr(0, slash);
    const std::string_view path =
        slash == std::string_view::npos ? std::string_view{} : address.substr(slash + 1);
    if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        host = host.substr(0, colon);
    }
    // One trailing dot of the host is dropped, so 'site.net.' and 'site.net' name the same site.
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    WebAddress a{text::lower_1251(host), page_path(text::lower_1251(path)), std::string(query)};
    if (!good_name(a.host, false) || !good_name(a.path, true)) return false;
    // out is written only on success; on failure it keeps what it held.
    out = std::move(a);
    return true;
}

// [the sites] -----------------------------------------------------------------------------------

bool WebSites::add(std::string_view host, std::string_view path, std::string_view utf8, std::string& why) {
    // The page is stored under its page_path, so a folder key 'dir/' is kept as 'dir/index.htm',
    // the same form parse_web_address gives requests.
    const std::string file = page_path(path);
    if (!good_name(host, false) || !good_name(file, true)) {
        why = "not a site name (lower case letters, digits, '.', '-', '_' only)";
        return false;
    }
    std::string page;
    // Pages are kept in CP1251, and a UTF-8 file with any character outside that set is refused
    // whole.
    if (!cp1251::from_utf8_strict(utf8, page)) {
        why = "not UTF-8 text in the CP1251 range";
        return false;
    }
    // Tab, LF and CR are the only control bytes allowed.
    if (std::any_of(page.begin(), page.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        })) {
        why = "control characters in the text";
        return false;
    }
    if (!fits_line(page.size(), wire_size(page))) {
        why = std::to_string(page.size()) + " bytes: too big for one page";
        return false;
    }
    // The page goes into the search index and then into the host's pages; a second page at the
    // same host and path replaces the stored text.
    index_.add(host, file, page);
    hosts_[std::string(host)].pages[file] = std::move(page);
    return true;
}

bool WebSites::add_picture(std::string_view host, std::string_view path, std::string_view bytes,
                           std::string& why) {
    if (!good_name(host, false) || !good_name(path, true)) {
        why = "not a site name (lower case letters, digits, '.', '-', '_' only)";
        return false;
    }
    // The type is judged by the first bytes, not by the name: a GIF87a or GIF89a header, or the
    // JPEG start bytes FF D8 FF.
    const bool gif = bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a";
    const bool jpeg = bytes.substr(0, 3) == "\xFF\xD8\xFF";
    if (!gif && !jpeg) {
        why = "neither a GIF nor a JPEG file";
        return false;
    }
    if (bytes.size() > kPictureLimit) {
        why = std::to_string(bytes.size()) + " bytes: a picture takes " + std::to_string(kPictureLimit) +
              " at most";
        return false;
    }
    // The path is stored as given, without page_path, and a request's lowered path must match it
    // exactly.
    hosts_[std::string(host)].pictures[std::string(path)] = bytes;
    return true;
}

bool WebSites::add_alias(std::string_view host, std::string_view target, std::string& why) {
    // Both names must pass the host check; a later alias for the same host replaces the earlier
    // one.
    if (!good_name(host, false) || !good_name(target, false) || host == target) {
        why = "an alias takes two different host names";
        return false;
    }
    aliases_[std::string(host)] = target;
    return true;
}

bool WebSites::add_moved(std::string_view address, std::string_view target, std::string& why) {
    WebAddress from, to;
    if (!parse_web_address("http://" + std::string(address), from) || !from.query.empty() ||
        !parse_web_address(target, to) || target.size() > Web::kAddressLimit) {
        why = "a moved page takes host/path = http://address";
        return false;
    }
    moved_[from.host + "/" + from.path] = target;
    return true;
}

bool WebSites::add_download(std::string_view address, const WebDownload& program, std::string& why) {
    WebAddress at;
    if (!parse_web_address(address, at) || !at.query.empty()) {
        why = "not an address: " + std::string(address);
        return false;
    }
    // The key is lower-case Latin letters and digits, 1 to 23 of them.
    const bool good_key = !program.name.empty() && program.name.size() <= kDownloadNameLimit &&
                          std::all_of(program.name.begin(), program.name.end(), [](char c) {
                              return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                          });
    // The description may not hold '|' because answer joins name, size and description with '|' in
    // the 290 reply.
    if (!good_key || program.size < 1 || program.size > kDownloadSizeLimit || program.description.empty() ||
        program.description.size() > kDownloadTextLimit ||
        program.description.find('|') != std::string::npos) {
        why = "a program takes a key of a-z and 0-9, a size and a description of 1-63 characters without '|'";
        return false;
    }
    // Keyed like pages, by parsed host and path; the program is copied as it stands at this call.
    downloads_[at.host + "/" + at.path] = program;
    return true;
}

bool WebSites::read_redirects(std::string_view text, std::string& error) {
    return read_ini(
        text,
        [&](std::string_view section, std::string_view key, std::string_view value, std::string& why) {
            if (section == "hosts") return add_alias(key, value, why);
            if (section == "pages") return add_moved(key, value, why);
            why = "sections are [hosts] and [pages]";
            return false;
        },
        error);
}

// One section per program, named by its key: size and description, then one or more addresses.
bool WebSites::read_downloads(std::string_view text, std::string& error) {
    std::map<std::string, WebDownload, std::less<>> programs;
    return read_ini(
        text,
        [&](std::string_view section, std::string_view key, std::string_view value, std::string& why) {
            // Each section builds one program as its lines are read. An 'address' line copies the
            // program through add_download as it is at that moment, so size and description must
            // come before the addresses; an address before the size fails add_download's size
            // check.
            WebDownload& d = programs[std::string(section)];
            d.name = section;
            if (key == "size") {
                // The size is parsed straight into the program and must be from 1 up to
                // kDownloadSizeLimit.
                if (text::parse_number<int64_t>(value, d.size, 1, kDownloadSizeLimit)) return true;
            } else if (key == "description") {
                if (cp1251::from_utf8_strict(value, d.description)) return true;
            } else if (key == "address") {
                return add_download(value, d, why);
            }
            why = "bad " + std::string(key);
            return false;
        },
        error);
}

size_t WebSites::load(const std::string& folder) {
    namespace fs = std::filesystem;
    // Counts accepted pages and pictures only; refused files are logged and skipped.
    size_t added = 0;
    std::error_code ec;
    for (fs::directory_iterator site(folder, ec), end; !ec && site != end; site.increment(ec)) {
        // Each subfolder is one host, named by the folder's name.
        if (!site->is_directory(ec) || site->is_symlink(ec)) continue; // the folder's own files
        const std::string host = site->path().filename().string();
        fs::recursive_directory_iterator file(site->path(), ec);
        for (; !ec && file != fs::recursive_directory_iterator(); file.increment(ec)) {
            if (!file->is_regular_file(ec) || file->is_symlink(ec)) continue;
            // The path inside the site with '/' separators, such as 'dir/a.htm', which is the form
            // the checks and lookups expect.
            const std::string path = file->path().lexically_relative(site->path()).generic_string();
            std::string bytes, why;
            // A file that cannot be read is logged as 'not read' and skipped like a refused one.
            if (!read_content_file(file->path().string(), bytes)) {
                why = "not read";
            } else if (picture_name(path) ? add_picture(host, path, bytes, why)
                                          : add(host, path, bytes, why)) {
                ++added;
                continue;
            }
            LOG_WARN("web: %s/%s refused: %s", host.c_str(), path.c_str(), why.c_str());
        }
        if (ec) LOG_WARN("web: %s: %s", site->path().c_str(), ec.message().c_str());
    }
    if (ec) LOG_WARN("web: %s: %s", folder.c_str(), ec.message().c_str());

    // The two ini files are read only after all sites, and each only if it exists.
    for (const auto& [name, reader] : {std::pair{"redirects.ini", &WebSites::read_redirects},
                                       std::pair{"downloads.ini", &WebSites::read_downloads}}) {
        const std::string file = folder + "/" + name;
        std::string text, error;
        if (!fs::exists(file, ec)) continue;
        if (!read_content_file(file, text)) error = "not read";
        if (error.empty() && (this->*reader)(text, error)) continue;
        LOG_WARN("web: %s: %s", file.c_str(), error.c_str());
    }
    return added;
}

// There is no alias lookup here, because answer turns aliases into redirects before it asks for a
// page.
const std::string* WebSites::page(const WebAddress& address) const {
    const auto site = hosts_.find(address.host);
    if (site == hosts_.end()) return nullptr;
    const auto page = site->second.pages.find(address.path);
    return page == site->second.pages.end() ? nullptr : &page->second;
}

// Unlike page, this follows an alias, because picture requests are served with no redirect step.
const std::string* WebSites::picture(const WebAddress& address) const {
    const auto alias = aliases_.find(address.host);
    const auto site = hosts_.find(alias == aliases_.end() ? address.host : alias->second);
    if (site == hosts_.end()) return nullptr;
    const auto picture = site->second.pictures.find(address.path);
    return picture == site->second.pictures.end() ? nullptr : &picture->second;
}

std::optional<WebRedirect> WebSites::redirect(const WebAddress& address) const {
    // An alias is tried first and sends a 301 to the same path and query on the target host; a
    // moved page sends a 302 to its target as written.
    if (const auto alias = aliases_.find(address.host); alias != aliases_.end())
        return WebRedirect{301, address_of(alias->second, address.path, address.query)};
    if (const auto moved = moved_.find(address.host + "/" + address.path); moved != moved_.end())
        return WebRedirect{302, moved->second};
    return std::nullopt;
}

const WebDownload* WebSites::download(const WebAddress& address) const {
    const auto d = downloads_.find(address.host + "/" + address.path);
    return d == downloads_.end() ? nullptr : &d->second;
}

size_t WebSites::page_count() const {
    size_t n = 0;
    for (const auto& [host, site] : hosts_) n += site.pages.size();
    return n;
}

size_t WebSites::picture_count() const {
    size_t n = 0;
    for (const auto& [host, site] : hosts_) n += site.pictures.size();
    return n;
}

// [requests] ------------------------------------------------------------------------------------

void Web::get(Player& p, const dgc::Line& line) {
    request(p, line, nullptr);
}

void Web::post(Player& p, const dgc::Line& line) {
    // The post body is the third field, cut to kPostLimit; a non-null pointer is what marks the
    // request as a POST further on.
    const std::string data(line[3].substr(0, kPostLimit));
    request(p, line, &data);
}

void Web::request(Player& p, const dgc::Line& line, const std::string* post_data) {
    uint64_t number = 0;
    // A player who has not entered, or a request with a bad number, gets no answer at all.
    if (!p.entered || !request_number(line[1], number)) return;
    // web_requests is a ring of the last answered numbers and web_answered counts all answers, so
    // only filled slots are searched. With 8 slots, 3 answers means slots 0-2 are checked and 10
    // answers means all 8; the next number then goes to slot 10 % 8 = 2.
    const size_t kept = std::min(p.web_answered, p.web_requests.size());
    if (std::find(p.web_requests.begin(), p.web_requests.begin() + static_cast<ptrdiff_t>(kept), number) !=
        p.web_requests.begin() + static_cast<ptrdiff_t>(kept))
        return; // answered already: a re-send
    p.web_requests[p.web_answered++ % p.web_requests.size()] = number;

    const std::string_view address = line[2].substr(0, kAddressLimit);
    Answer a = answer(p, address, post_data);
    // Status '0' means the player has no line: a bare WPAGE with size 0 and '-' in place of a
    // page.
    if (a.status == "0") {
        players_.send(p, {"WPAGE", line[1], address, "0", "0", "-"});
        return;
    }
    // Made pages are checked again here, and one that grew past a line is replaced by a short 500
    // page.
    if (!fits_line(a.html.size(), wire_size(a.html))) {
        LOG_WARN("web: a made page of %zu bytes does not fit a line", a.html.size());
        a = {"500", notice_page("Ошибка сервера", "Страница получилась слишком большой."), {}};
    }
    // A redirect puts its target in a.address so the browser learns the new address; otherwise the
    // address as asked is echoed.
    players_.send(p, {"WPAGE", line[1], a.address.empty() ? address : std::string_view(a.address), a.status,
                      std::to_string(a.html.size()), a.html});
}

Web::Answer Web::answer(Player& p, std::string_view address, const std::string* post_data) {
    // A guest without p.user gets a default-built LineReach instead of a lookup by account.
    const LineReach reach = p.user ? dialup_.line_reach(p.account) : LineReach{};
    if (reach.reach == Reach::None) return {"0", {}, {}};
    WebAddress a;
    if (!parse_web_address(address, a)) return {"404", no_server_page(address), {}};
    if (!reaches(reach, a.host)) return {"403", out_of_zone_page(reach, a.host), {}};
    // Players' sites are checked before redirects and content, so no alias or moved entry applies
    // to a '~nick' address.
    if (site_address(a)) return player_site(a, address);
    if (const std::optional<WebRedirect> r = sites_.redirect(a))
        return {std::to_string(r->status), moved_page(*r), r->address};
    if (const WebDownload* d = sites_.download(a))
        return {"290", d->name + "|" + std::to_string(d->size) + "|" + d->description, {}};
    // A content picture asked for as a page gets a wrapper page with an img tag.
    if (sites_.picture(a)) return {"200", picture_page(address), {}};
    const std::string* page = sites_.page(a);
    // A known host without this page gets the missing-page notice with a link home; an unknown
    // host gets the no-server notice.
    if (!page) return {"404", sites_.has_host(a.host) ? no_page_page(a) : no_server_page(address), {}};
    // Only these three stored pages are filled in per request as templates; any other page is sent
    // as stored.
    if (a.host == kSearchHost && a.path == kSearchPath) return search(a, *page);
    if (a.host == kGuestHost && a.path == kGuestPath) return guest_book(p, *page, post_data);
    if (a.host == kHomeHost && a.path == kCatalogPath) return catalogue(*page);
    return {"200", *page, {}};
}

Web::Answer Web::player_site(const WebAddress& a, std::string_view address) {
    // answer calls this only after site_address has matched the same address.
    const SiteAddress site = *site_address(a);
    // A folder's address ends in '/', so that the names in its pages lead into it.
    const auto folder = [&](const std::string& path) {
        const WebRedirect r{302, address_of(kHomeHost, path + "/")};
        return Answer{"302", moved_page(r), r.address};
    };
    // '~nick' with no slash is always sent on to '~nick/', whether or not the site exists.
    if (!site.slash) return folder(a.path);
    std::string bytes;
    switch (find_site_file(storage_, site.nick, site.path, bytes)) {
        case SiteFile::Found:
            break;
        case SiteFile::Folder:
            return folder(a.path);
        case SiteFile::Missing:
            return {"404", no_page_page(a), {}};
        case SiteFile::Failed:
            return {
                "500", notice_page("Ошибка сервера", "Сайт сейчас не открывается. Попробуйте позже."), {}};
    }
    // The file's bytes are not used for a picture here; the browser fetches it again through a
    // picture request.
    if (site_picture_name(site.path)) return {"200", picture_page(address), {}};
    std::string html = site_text_name(site.path) ? text_page(address, bytes) : std::move(bytes);
    // A player's file is checked whole against one line and is never cut.
    if (!fits_line(html.size(), wire_size(html)))
        return {"500",
                notice_page("Страница слишком большая", "Страница больше 64 КБ: обозреватель её не откроет."),
                {}};
    return {"200", std::move(html), {}};
}

Web::Answer Web::catalogue(const std::string& page) {
    std::vector<std::string> nicks;
    std::string list;
    // A storage failure and an empty list each get their own message in place of the list.
    if (storage_.load_home_pages(kCatalogShown, nicks) != StoreResult::Ok) {
        list = "<p>Список сейчас не читается. Загляните позже.</p>\n";
    } else if (nicks.empty()) {
        list = "<p>Здесь пока нет ни одного сайта. Ваш может стать первым!</p>\n";
    } else {
        // The count starts from the template's own size, and each item is added only while page
        // and list still fit one line. The first item that does not fit ends the list, so later
        // nicks are left out.
        size_t bytes = page.size(), wire = wire_size(page);
        for (const std::string& nick : nicks) {
            // The link uses the lowered nick, the form site_owner accepts in a path, while the
            // shown name keeps its case.
            const std::string href = "http://home.frinet.free/~" + escape_html(text::lower_1251(nick)) + "/";
            const std::string one =
                "<li><a href=\"" + href + "\"><b>" + escape_html(nick) + "</b></a> — " + href + "</li>\n";
            const size_t one_wire = wire_size(one);
            if (!fits_line(bytes + one.size(), wire + one_wire)) break;
            bytes += one.size();
            wire += one_wire;
            list += one;
        }
        list = "<ul>\n" + list + "</ul>\n";
    }
    return {"200", fill_template(page, {{"sites", list}}), {}};
}

// The search page: the results for `q` (on sites of the zone `where` = "free" only, when asked).
Web::Answer Web::search(const WebAddress& a, const std::string& page) {
    std::string query = form_field(a.query, "q").value_or("");
    // The query is cut to kAddressLimit bytes before trimming; an empty query fills the template
    // with no results section.
    query = std::string(text::trim(query.substr(0, kAddressLimit)));
    const bool free_only = form_field(a.query, "where") == "free";
    std::string results;
    if (!query.empty()) {
        const std::vector<WebIndex::Hit> hits =
            sites_.index().find(query, free_only ? ".free" : "", kSearchHits);
        const std::string asked = "<b>«" + escape_html(query) + "»</b>";
        if (hits.empty()) {
            results = "<p><font face=\"Arial\" size=\"2\">По запросу " + asked +
                      " ничего не найдено. Попробуйте другие слова или загляните в <a "
                      "href=\"http://www.katalog.net/\">каталог</a>.</font></p>\n";
        } else {
            results = "<p><font face=\"Arial\" size=\"2\">По запросу " + asked +
                      " найдено страниц: " + std::to_string(hits.size()) + "</font></p>\n";
            int n = 0;
            for (const WebIndex::Hit& hit : hits) {
                const std::string href = escape_html(hit.address);
                results += "<p><font face=\"Arial\" size=\"2\">" + std::to_string(++n) + ". <a href=\"" +
                           href + "\"><b>" + escape_html(hit.title) + "</b></a><br>\n" +
                           escape_html(hit.snippet) + "<br>\n<font size=\"1\" color=\"#008000\">" + href +
                           "</font></font></p>\n";
            }
        }
    }
    return {"200", fill_template(page, {{"query", escape_html(query)}, {"results", results}}), {}};
}

Web::Answer Web::guest_book(Player& p, const std::string& page, const std::string* post_data) {
    // A GET only shows the book; nothing is written without post data.
    if (!post_data) return {"200", guest_book_page(p, page, {}, {}), {}};
    // Only a form this server gave this session may write: a page made by someone else cannot know
    // the token, so it cannot make this player's browser post.
    const std::optional<std::string> token = form_field(*post_data, "t");
    // The post is refused with 403 in three cases: a guest without p.user, a session with no token
    // because it never got a form page, or a token that differs.
    if (!p.user || p.web_form_token.empty() || token != p.web_form_token) {
        LOG_INFO("client %u: a guest book post without this session's token refused", p.id);
        return {"403", refused_form_page(), {}};
    }
    const std::string text = form_field(*post_data, "text").value_or("");
    // add reports one of four outcomes; only TooOften puts the cleaned text back into the form so
    // the player does not lose it.
    switch (guest_book_.add(p.account, p.nick, text, clock_.seconds(players_.now()), players_.now())) {
        case GuestBook::Added::Ok:
            return {"200", guest_book_page(p, page, "Спасибо! Ваша запись добавлена.", {}), {}};
        case GuestBook::Added::Empty:
            return {"200", guest_book_page(p, page, "Запись пустая: напишите хоть пару слов.", {}), {}};
        case GuestBook::Added::TooOften:
            return {"200",
                    guest_book_page(p, page,
                                    "Не так часто! Следующую запись можно оставить через пару минут.",
                                    clean_guest_text(text)),
                    {}};
        case GuestBook::Added::Failed:
            break;
    }
    return {"500", notice_page("Ошибка сервера", "Запись не сохранилась. Попробуйте позже."), {}};
}

// The guest book's page for this player: the form with the session's token and the newest entries,
// as many as fit one line.
std::string Web::guest_book_page(Player& p, const std::string& page, std::string_view message,
                                 std::string_view text) {
    // The token is made the first time a form is built for this player and then reused for every
    // later post in the session.
    if (p.web_form_token.empty()) p.web_form_token = random_hex(16);
    const std::string nick = escape_html(p.nick);
    const std::string typed = escape_html(text);
    const std::string note = message.empty() ? ""
                                             : "<p><font face=\"Arial\" size=\"2\" color=\"#CC0000\"><b>" +
                                                   std::string(message) + "</b></font></p>";
    // The template is filled once without entries only to measure the frame. Entries are then
    // added while frame plus entries still fit one line, and the page is filled again with them.
    const std::string frame = fill_template(
        page, {{"message", note}, {"nick", nick}, {"token", p.web_form_token}, {"text", typed}});
    size_t bytes = frame.size(), wire = wire_size(frame);
    std::string entries;
    if (const std::vector<GuestEntry>* recent = guest_book_.recent()) {
        // An empty book shows one placeholder row, and the loop below then adds nothing.
        if (recent->empty())
            entries =
                "<tr><td><font face=\"Arial\" size=\"2\">Записей пока нет. Будьте первым!</font></td></tr>\n";
        for (const GuestEntry& e : *recent) {
            const std::string one = guest_entry_html(e);
            const size_t one_wire = wire_size(one);
            // Entries are taken in the order recent gives them, and the first that would overflow
            // the line ends the list.
            if (!fits_line(bytes + one.size(), wire + one_wire)) break;
            bytes += one.size();
            wire += one_wire;
            entries += one;
        }
    } else {
        // A null from recent means the entries could not be read.
        entries = "<tr><td><font face=\"Arial\" size=\"2\">Записи сейчас не читаются. Загляните "
                  "позже.</font></td></tr>\n";
    }
    return fill_template(page, {{"message", note},
                                {"nick", nick},
                                {"token", p.web_form_token},
                                {"text", typed},
                                {"entries", entries}});
}

// [pictures] ------------------------------------------------------------------------------------

void Web::picture(Player& p, const dgc::Line& line) {
    if (!p.entered) return;
    // The picture request's address is its first field, cut to kAddressLimit.
    const std::string_view address = line[1].substr(0, kAddressLimit);
    const LineReach reach = p.user ? dialup_.line_reach(p.account) : LineReach{};
    WebAddress a;
    std::string loaded; // a player's picture
    const std::string* file = nullptr;
    // Any failed step leaves file null and ends in WIMGERR, whether there is no line, the address
    // is bad, the host is out of zone or the file is unknown.
    if (reach.reach != Reach::None && parse_web_address(address, a) && reaches(reach, a.host)) {
        if (const std::optional<SiteAddress> site = site_address(a)) {
            // A player's file counts as a picture only by its ending, and only inside the site
            // after '~nick/'.
            if (site->slash && site_picture_name(site->path) &&
                find_site_file(storage_, site->nick, site->path, loaded) == SiteFile::Found)
                file = &loaded;
        } else {
            file = sites_.picture(a);
        }
    }
    const TimePoint now = players_.now();
    // The rate budget is checked once for the whole picture. Each piece is charged, but nothing is
    // checked between pieces, so a started picture is always sent whole.
    if (!file || !p.web_pictures.available(now)) {
        players_.send(p, {"WIMGERR", address});
        return;
    }
    const std::string total = std::to_string(file->size());
    // Pieces of kPieceBytes go out in order, each with the total size and its offset. A file of
    // two and a half pieces sends three lines at 0, kPieceBytes and 2*kPieceBytes, the last one
    // short, while an empty file sends no piece at all.
    for (size_t offset = 0; offset < file->size(); offset += kPieceBytes) {
        p.web_pictures.charge(now);
        players_.send(p, {"WIMGD", address, total, std::to_string(offset),
                          base64::encode(std::string_view(*file).substr(offset, kPieceBytes))});
    }
}

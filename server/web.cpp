#include "web.h"

#include "content_file.h"
#include "log.h"

#include "common/cp1251.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

constexpr size_t kHostLimit = 63, kPathLimit = 150;

// The WPAGE line around a page: name, request number, the longest address (every character three
// UTF-8 bytes at most), status, declared size, five separators, the LF and the encoder's 4-byte stop.
constexpr size_t kLineAroundPage = 5 + 10 + Web::kAddressLimit * 3 + 3 + 5 + 5 + 1 + 4;

bool host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// Site names as the content folder spells them: lower case, no empty or dot-only component.
bool good_name(std::string_view name, bool path) {
    if (name.empty() || name.size() > (path ? kPathLimit : kHostLimit)) return false;
    for (char c : name)
        if (!host_char(c) && !(path && c == '/')) return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part.find_first_not_of('.') == std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

// "index.htm" stands for a folder.
std::string page_path(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() == '/') out += "index.htm";
    return out;
}

// The bytes a field takes on the wire.
size_t wire_size(std::string_view field) {
    constexpr size_t kAny = std::numeric_limits<size_t>::max();
    return dgc::encode_line({field}, dgc::EncodeLimits{kAny, kAny}).size() - 1;
}

std::string escape_html(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The server's own pages for what it cannot show.
std::string notice_page(std::string_view title, const std::string& body) {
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

std::string no_page_page(const WebAddress& a) {
    const std::string host = escape_html(a.host);
    return notice_page("Страница не найдена", "На сервере <b>" + host + "</b> нет страницы /" +
                                                  escape_html(a.path) +
                                                  ".<br>\n<br>\nВозможно, её убрали или адрес набран с "
                                                  "ошибкой. Начните с <a href=\"http://" +
                                                  host + "/\">главной страницы сайта</a>.");
}

// 1-10 decimal digits.
bool request_number(std::string_view field, uint64_t& number) {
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
    address = address.substr(0, address.find('?'));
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
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    WebAddress a{text::lower_1251(host), page_path(text::lower_1251(path))};
    if (!good_name(a.host, false) || !good_name(a.path, true)) return false;
    out = std::move(a);
    return true;
}

// [the sites] -----------------------------------------------------------------------------------

bool WebSites::add(std::string_view host, std::string_view path, std::string_view utf8, std::string& why) {
    const std::string file = page_path(path);
    if (!good_name(host, false) || !good_name(file, true)) {
        why = "not a site name (lower case letters, digits, '.', '-', '_' only)";
        return false;
    }
    std::string page;
    if (!cp1251::from_utf8_strict(utf8, page)) {
        why = "not UTF-8 text in the CP1251 range";
        return false;
    }
    if (std::any_of(page.begin(), page.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        })) {
        why = "control characters in the text";
        return false;
    }
    if (page.size() > kPageLimit || wire_size(page) + kLineAroundPage > dgc::kServerLimits.line_bytes) {
        why = std::to_string(page.size()) + " bytes: too big for one page";
        return false;
    }
    hosts_[std::string(host)][file] = std::move(page);
    return true;
}

size_t WebSites::load(const std::string& folder) {
    namespace fs = std::filesystem;
    size_t added = 0;
    std::error_code ec;
    for (fs::directory_iterator site(folder, ec), end; !ec && site != end; site.increment(ec)) {
        if (!site->is_directory(ec) || site->is_symlink(ec)) continue; // the folder's README and such
        const std::string host = site->path().filename().string();
        fs::recursive_directory_iterator file(site->path(), ec);
        for (; !ec && file != fs::recursive_directory_iterator(); file.increment(ec)) {
            if (!file->is_regular_file(ec) || file->is_symlink(ec)) continue;
            const std::string path = file->path().lexically_relative(site->path()).generic_string();
            std::string text, why;
            if (!read_content_file(file->path().string(), text)) {
                why = "not read";
            } else if (add(host, path, text, why)) {
                ++added;
                continue;
            }
            LOG_WARN("web: %s/%s refused: %s", host.c_str(), path.c_str(), why.c_str());
        }
        if (ec) LOG_WARN("web: %s: %s", site->path().c_str(), ec.message().c_str());
    }
    if (ec) LOG_WARN("web: %s: %s", folder.c_str(), ec.message().c_str());
    return added;
}

const std::string* WebSites::page(const WebAddress& address) const {
    const auto site = hosts_.find(address.host);
    if (site == hosts_.end()) return nullptr;
    const auto page = site->second.find(address.path);
    return page == site->second.end() ? nullptr : &page->second;
}

size_t WebSites::page_count() const {
    size_t n = 0;
    for (const auto& [host, pages] : hosts_) n += pages.size();
    return n;
}

// [WGET] ----------------------------------------------------------------------------------------

void Web::get(Player& p, const dgc::Line& line) {
    uint64_t number = 0;
    if (!p.entered || !request_number(line[1], number)) return;
    const size_t kept = std::min(p.web_answered, p.web_requests.size());
    if (std::find(p.web_requests.begin(), p.web_requests.begin() + static_cast<ptrdiff_t>(kept), number) !=
        p.web_requests.begin() + static_cast<ptrdiff_t>(kept))
        return; // answered already: a re-send
    p.web_requests[p.web_answered++ % p.web_requests.size()] = number;

    const std::string_view address = line[2].substr(0, kAddressLimit);
    const LineReach reach = p.user ? dialup_.line_reach(p.account) : LineReach{};
    auto answer = [&](std::string_view status, const std::string& page) {
        players_.send(p, {"WPAGE", line[1], address, status, std::to_string(page.size()), page});
    };
    if (reach.reach == Reach::None) {
        players_.send(p, {"WPAGE", line[1], address, "0", "0", "-"});
        return;
    }
    WebAddress a;
    if (!parse_web_address(address, a)) {
        answer("404", no_server_page(address));
    } else if (!reaches(reach, a.host)) {
        answer("403", out_of_zone_page(reach, a.host));
    } else if (!sites_.has_host(a.host)) {
        answer("404", no_server_page(address));
    } else if (const std::string* page = sites_.page(a)) {
        answer("200", *page);
    } else {
        answer("404", no_page_page(a));
    }
}

// The browser's requests for pages and pictures over the server link, their answers, and the
// waits and loading clocks that run every frame.
//
// Index: [Pages] [Pictures] [Requests] [Public]
#include "game/pc/browser/browser_local.h"

#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/fs_rules.h"
#include "game/pc/shell/shell.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

using namespace browser;

namespace {

// Seconds a request may wait: it is sent a second time at kResendAfter and replaced by the timeout
// page at kGiveUpAfter (see await_answer).
constexpr double kResendAfter = 9, kGiveUpAfter = 25;

constexpr char kTooManyWindows[] =
    "Открыто слишком много окон обозревателя (не больше 10). Закройте ненужные и попробуйте снова.";
constexpr char kTimeoutPage[] =
    "<html><head><title>Не удаётся открыть страницу</title></head><body bgcolor=\"#FFFFFF\"><table "
    "width=\"100%\" cellpadding=\"8\"><tr><td><font size=\"4\" color=\"#000080\"><b>Сервер не "
    "отвечает</b></font><hr>Время ожидания ответа истекло. Нажми «Обновить» или проверь "
    "подключение.<br><br><font color=\"#808080\">Интернет "
    "Обозреватель</font></td></tr></table></body></html>";

// Counts used slots; browser_is_open treats any count above zero as open.
int open_windows(const BrowserState& b) {
    return static_cast<int>(
        std::count_if(b.windows.begin(), b.windows.end(), [](const auto& w) { return w.used; }));
}

// [Pages]

// `local`: made here or taken from a cache, so it has arrived whole.
void show_page(BrowserPage& p, std::string_view address, int status, int declared, std::string_view page,
               bool local) {
    html::load_page(*p.doc, page, address);
    p.address.assign(address.substr(0, kAddressMax));
    p.status = status;
    p.local = local;
    // declared never falls below the bytes actually received, so a server claiming 0 for a
    // 3000-byte page still counts 3000 toward the modem clock.
    p.declared = std::max(declared, static_cast<int>(page.size()));
    p.shown = true;
    p.loading = 0;
    // -1 makes the next layout run whatever the window width.
    p.laid_out_width = -1;
    p.view = {};
    p.awaiting = p.stopped = false;
    p.shown_for = 0;
    p.journaled = p.logged = false;
    p.to_fragment = !p.fragment.empty();
    // -1 means there is no meta refresh; a positive delay starts count_down_refresh's timer.
    p.refresh_left = p.doc->refresh_delay > 0 ? p.doc->refresh_delay : -1;
}

void show_local(BrowserPage& p, std::string_view address, std::string_view page) {
    show_page(p, address, 0, 0, page, true);
}

// A file:/// page that is not in the documents folder.
std::string missing_file_page(std::string_view address) {
    // The address is cut to 120 characters and escaped before it goes into the HTML.
    return std::string("<html><head><title>Не удаётся найти файл</title></head><body><font size=\"4\" "
                       "color=\"#000080\"><b>Файл не найден</b></font><hr>")
        .append(web::escape_html(address.substr(0, 120)))
        .append("<br><br>Проверь, правильно ли указано имя файла.</body></html>");
}

bool line_up(const GameState& game) {
    // Needs both the dial-up connection and the server link; pages_from_caches, by contrast, looks
    // only at the dial-up state and the offline switch.
    return dialup_state(game) == dialup::State::Connected && game.link.state == LinkConnected;
}

// Pages come only from the caches: no line, or "Работать автономно".
bool pages_from_caches(const GameState& game) {
    return dialup_state(game) != dialup::State::Connected || working_offline(game);
}

void relayout_pages(BrowserState& b) {
    for (BrowserWindow& w : b.windows) w.page.laid_out_width = -1;
}

// The path below the documents root of a file:/// address ('/' as '\', ".." made harmless).
std::string local_path(std::string_view address) {
    std::string path(address.substr(8));
    std::replace(path.begin(), path.end(), '/', '\\');
    // The search resumes at the replaced spot, so three dots are rewritten step by step into __.
    // and the loop still ends.
    for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at))
        path.replace(at, 2, "_.");
    return path;
}

// The cache's entry for a picture, asked for when it is new: from the disk cache, the documents
// folder or the server; null for addresses of other kinds.
web::WebPicture* request_picture(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    // Each address is asked for once: its entry is created below before any source is tried, so
    // later calls find it even while it is asked or after it failed.
    if (web::WebPicture* known = b.pictures.find(address)) return known;
    if (!web::is_http(address) && !web::is_file(address)) return nullptr;
    web::WebPicture& picture = b.pictures.take(address);
    std::string file;
    if (web::is_file(address)) {
        // 2 << 20 is 2 MiB, the largest local picture read.
        constexpr size_t kLocalMax = 2 << 20;
        if (plat::root_load(game.pc.disk.root(), local_path(address), file, kLocalMax))
            b.pictures.decode(picture, file, false);
        else
            picture.state = web::PictureState::failed;
    } else if (web::find_picture(game.app.data_folder, address, file)) {
        b.pictures.decode(picture, file, true);
    } else if (line_up(game)) {
        picture.state = web::PictureState::asked;
        send_message(game, {"WIMG", picture.address});
    } else {
        picture.state = web::PictureState::failed;
    }
    return &picture;
}

void send_request(GameState& game, const BrowserPage& p) {
    // The request number travels with the message so browser_on_page can match the answer to its
    // window; a non-empty body turns the request into a POST.
    const std::string number = std::to_string(p.request);
    if (p.post.empty())
        send_message(game, {"WGET", number, p.asked});
    else
        send_message(game, {"WPOST", number, p.asked, p.post});
}

// The pages made here: about: pages (their commands applied when `origin` allows), the help page
// and file:/// pages from the documents folder.
bool load_local(GameState& game, BrowserWindow& w, std::string_view address, std::string_view origin) {
    // True when the address was handled here, even for a missing file, which still shows a 404
    // page; false lets load go on to the caches or the server.
    BrowserState& b = state(game);
    if (address == web::kHelpAddress) {
        show_local(w.page, address, web::help_page_html());
        return true;
    }
    if (web::is_file(address)) {
        std::string page;
        if (plat::root_load(game.pc.disk.root(), local_path(address), page, web::kMaxCachedPage))
            show_page(w.page, address, 200, 0, page, true);
        else
            show_page(w.page, address, 404, 0, missing_file_page(address), true);
        return true;
    }
    if (!web::is_about(address)) return false;
    // Favourites are loaded before an about: command changes them, so the save below writes the
    // changed full list.
    read_settings(game);
    const web::AboutAnswer answer = web::about_command(address, origin, b.favourites);
    if (answer.changed) web::save_favourites(game.app.settings_path, b.favourites);
    if (answer.connect) {
        set_working_offline(game, false);
        dialup_open_window(game);
    }
    show_local(w.page, address, web::about_html(answer, b.favourites, b.journal));
    return true;
}

// Off-line: the page from the memory or the disk cache, else the offer to connect.
void load_offline(GameState& game, BrowserWindow& w, std::string_view address) {
    BrowserState& b = state(game);
    std::string page;
    int declared = 0;
    if (web::find_cached_page(b.page_memory, game.app.data_folder, address, page, declared)) {
        show_page(w.page, address, 0, declared, page, true);
        return;
    }
    // When neither cache holds the page, the window keeps its current page and the dialog offers
    // to connect.
    open_offline_dialog(game, address);
}

// An installer offered by the server. One comes down at a time.
void begin_download(GameState& game, std::string_view text) {
    BrowserState& b = state(game);
    web::Offer offer;
    // A second offer while an installer is downloading (state 1) is ignored, and so is an offer
    // that does not parse.
    if (b.download.state == 1 || !web::parse_offer(text, offer)) return;
    // The size is shown in kilobytes rounded up, so 1025 bytes gives 2; if the shell refuses, no
    // download state is set.
    if (!shell_download_begin(game, offer.name, std::to_string((offer.size + 1023) / 1024).append(" КБ")))
        return;
    b.download = {1, 0, static_cast<double>(offer.size)};
    b.download_name = offer.name;
    b.download_description = offer.description;
    pc_play(game.pc.ui, dialup::kSoundNoAnswer, 0.25f);
}

// The installer advances at the modem's pace; once whole it lies in the downloads folder.
void advance_download(GameState& game, float dt) {
    BrowserState& b = state(game);
    // The download step depends on the dial-up being connected and on its speed; the result
    // decides whether to report progress, finish or break the download.
    switch (dialup::advance_download(b.download, dt, dialup_state(game) == dialup::State::Connected,
                                     dialup_speed(game))) {
        case dialup::DownloadStep::None:
            if (b.download.state == 1)
                shell_download_progress(game, static_cast<int64_t>(b.download.done),
                                        static_cast<int64_t>(b.download.total));
            break;
        case dialup::DownloadStep::Done: {
            shell_download_progress(game, static_cast<int64_t>(b.download.total),
                                    static_cast<int64_t>(b.download.total));
            // The finished file is a text stub in the downloads folder, named after the offer,
            // holding a marker line, the name and the description.
            const std::string file =
                std::string(pcfs::kDownloadsFolder).append("\\").append(b.download_name).append(".exe");
            plat::root_save(game.pc.disk.root(), file,
                            std::string("DGC-SETUP ")
                                .append(b.download_name)
                                .append("\r\n")
                                .append(b.download_description)
                                .append("\r\n"));
            shell_download_complete(game);
            pc_play(game.pc.ui, dialup::kSoundConnected, 0.3f);
            break;
        }
        case dialup::DownloadStep::Broken:
            shell_download_broken(game);
            break;
    }
}

// Waiting for the answer: sent once more after 9 s, given up after 25 s, ended by a dropped line.
void await_answer(GameState& game, BrowserPage& p, double dt) {
    if (!p.awaiting) return;
    if (dialup_state(game) != dialup::State::Connected) {
        p.awaiting = false;
        return;
    }
    p.awaited_for += dt;
    // It is resent once only: resent stays true for the rest of this request.
    if (!p.resent && p.awaited_for >= kResendAfter) {
        p.resent = true;
        send_request(game, p);
    }
    // The timeout arrives as a local page with status 408, which also ends the wait because
    // show_page clears awaiting.
    if (p.awaited_for >= kGiveUpAfter) show_page(p, p.asked, 408, 0, kTimeoutPage, true);
}

// The server's answer to the window's request.
void answer(GameState& game, BrowserWindow& w, std::string_view address, int status, int declared,
            std::string_view html) {
    BrowserPage& p = w.page;
    if (status == 0) return; // the server no longer holds the line: the modem hangs up
    // Status 290 carries an installer offer instead of a page: the address bar goes back to the
    // shown page, or is emptied if none is shown.
    if (status == 290) {
        p.awaiting = false;
        w.address_bar = p.shown ? p.address : std::string();
        begin_download(game, html);
        return;
    }
    // A redirect whose address equals the one just asked falls through and is shown as a page
    // rather than followed.
    if ((status == 301 || status == 302) && address != p.asked) {
        p.awaiting = false;
        if (web::may_redirect(p.asked, address)) navigate(game, w, address);
        return;
    }
    BrowserState& b = state(game);
    show_page(p, address, status, declared, html, false);
    // ready_at_load records the picture counter now, so PagePictures::info can tell pictures that
    // were already ready from those that arrive later.
    p.ready_at_load = b.pictures.ready_counter();
    web::cache_page(b.page_memory, game.app.data_folder, p.address, status, !p.post.empty(), declared, html);
    w.address_bar = p.address;
    // A fragment is put back on the address bar and into the history entry, cut to kAddressMax.
    if (!p.fragment.empty()) {
        w.address_bar.append("#").append(p.fragment);
        w.address_bar.resize(std::min(w.address_bar.size(), kAddressMax));
        w.history.set_address(w.address_bar);
    }
}

// weblog.txt: one record for each request once its page and pictures have all arrived.
void log_load(GameState& game, BrowserPage& p) {
    // Logged only once per page, and never for local pages.
    if (p.logged || p.local) return;
    p.logged = true;
    const html::Document& doc = *p.doc;
    std::vector<web::LoggedPicture> pictures;
    for (int i = 0; i < doc.item_count; ++i) {
        const html::Item& it = doc.items[static_cast<size_t>(i)];
        if (it.type != html::ItemType::picture) continue;
        const std::string_view address = doc.pool.view(it.address);
        const web::WebPicture* picture = state(game).pictures.find(address);
        // A picture that is not in the cache is logged with stamp 0.
        pictures.push_back({address, it.bytes, picture ? picture->ready_stamp : 0u});
    }
    web::append_load_log(game.app.data_folder,
                         web::load_log_lines(p.address, static_cast<int>(p.declared), pictures,
                                             static_cast<int>(total_bytes(p))));
}

// A meta refresh counts down once the page has arrived, held at 3 s while a link is under the mouse,
// and leads only where a redirect may.
void count_down_refresh(GameState& game, BrowserWindow& w, float dt) {
    BrowserPage& p = w.page;
    // The timer runs only while the line and the link are both up.
    if (p.refresh_left < 0 || !line_up(game)) return;
    p.refresh_left -= dt;
    // Hovering a link holds the timer at no less than 3 s: a 5 s refresh hovered after 4 s is
    // pushed back to 3 s.
    if (p.view.hover_link >= 0) p.refresh_left = std::max(p.refresh_left, 3.0);
    if (p.refresh_left > 0) return;
    p.refresh_left = -1;
    // An empty refresh address reloads the same page; a different one is followed only when
    // may_redirect allows it from this page.
    const std::string target = p.doc->refresh_address.empty() ? p.address : p.doc->refresh_address;
    if (target == p.address)
        load(game, w, target);
    else if (web::may_redirect(p.address, target))
        navigate(game, w, target);
}

} // namespace

namespace browser {

BrowserState& state(GameState& game) {
    return game.pc.browser;
}

BrowserWindow* active_window(GameState& game) {
    BrowserState& b = state(game);
    // Null when no window is active or the active slot has been freed.
    return b.active >= 0 && b.windows[static_cast<size_t>(b.active)].used
               ? &b.windows[static_cast<size_t>(b.active)]
               : nullptr;
}

void read_settings(GameState& game) {
    BrowserState& b = state(game);
    // Loaded at most once per state; later calls return at once.
    if (b.settings_read) return;
    b.settings_read = true;
    b.favourites = web::load_favourites(game.app.settings_path);
    b.journal = web::load_journal(game.app.settings_path);
}

// Bytes the modem has delivered of the page and its pictures; a page made here has arrived whole.
int64_t modem_bytes(const GameState& game, const BrowserPage& p) {
    // INT64_MAX makes every comparison against total_bytes treat local pages as complete.
    if (p.local) return INT64_MAX;
    // Seconds of loading times the modem rate: 2 s at 5000 bytes per second counts 10000 bytes.
    return static_cast<int64_t>(p.loading * dialup::bytes_per_second(dialup_speed(game)));
}

int64_t total_bytes(const BrowserPage& p) {
    return p.declared + p.doc->picture_bytes;
}

// Bytes of the HTML delivered so far (all of it: INT_MAX).
int delivered_bytes(const GameState& game, const BrowserPage& p) {
    const int64_t bytes = modem_bytes(game, p);
    // Once the HTML is whole the answer is INT_MAX, so any HTML length counts as fully delivered.
    return bytes >= p.declared ? INT_MAX : static_cast<int>(bytes);
}

// [Pictures]

web::WebPicture* picture(GameState& game, std::string_view address) {
    return request_picture(game, address);
}

void PagePictures::prepare() {
    const int64_t bytes = modem_bytes(game_, page_);
    // With everything delivered, the lists are left as they are and fraction returns 1 for every
    // picture.
    all_ = bytes >= total_bytes(page_);
    if (all_) return;
    costs_.clear();
    addresses_.clear();
    const html::Document& doc = *page_.doc;
    for (int i = 0; i < doc.item_count; ++i) {
        const html::Item& it = doc.items[static_cast<size_t>(i)];
        if (it.type != html::ItemType::picture || it.bytes <= 0) continue;
        costs_.push_back(it.bytes);
        addresses_.push_back(doc.pool.view(it.address));
    }
    received_.assign(costs_.size(), 0);
    // Only bytes beyond the HTML are shared among pictures that have a cost: declared 4000 and
    // 6000 delivered leave 2000 to spread; before the HTML is whole, nothing is shared.
    web::share_picture_bytes(costs_, std::max<int64_t>(0, bytes - page_.declared), received_);
}

html::PictureInfo PagePictures::info(std::string_view address) const {
    // info may start a request for a new picture; view below only looks it up.
    const web::WebPicture* picture = request_picture(game_, address);
    if (!picture || picture->state != web::PictureState::ready) return {};
    // The last field is true for a picture that was ready no later than the page's load.
    return {picture->image.width, picture->image.height, picture->bytes,
            picture->ready_stamp <= page_.ready_at_load};
}

html::PictureView PagePictures::view(std::string_view address) const {
    const web::WebPicture* picture = game_.pc.browser.pictures.find(address);
    if (!picture || picture->state != web::PictureState::ready) return {};
    return {&picture->image, fraction(address)};
}

float PagePictures::fraction(std::string_view address) const {
    if (all_) return 1;
    for (size_t i = 0; i < addresses_.size(); ++i)
        if (addresses_[i] == address) return static_cast<float>(received_[i]) / static_cast<float>(costs_[i]);
    return 1; // it cost nothing
}

// [Requests]

void load(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post) {
    BrowserPage& p = w.page;
    // Focus and pending scroll are cleared first, so even an ignored mailto: address leaves the
    // bar unfocused.
    w.address_focus = false;
    p.scroll_to = -1;
    // The mail program takes mailto: addresses; without it they go nowhere.
    if (web::is_mailto(address)) return;
    w.address_bar.assign(address.substr(0, kAddressMax));
    // Only GET addresses are split at '#'; with a body the whole address is kept. The fragment
    // keeps at most 39 characters.
    const size_t hash = post.empty() ? address.find('#') : address.npos;
    const std::string_view bare = address.substr(0, hash);
    p.fragment.assign(hash == address.npos ? std::string_view{} : address.substr(hash + 1, 39));
    // The bare address must match the shown one; otherwise the page is fetched again and scrolls
    // to the fragment once it arrives.
    if (!p.fragment.empty() && p.shown && !p.awaiting && bare == p.address) {
        p.to_fragment = true; // the page shown already: only scroll
        return;
    }
    // Taken before load_local replaces p.address, so about: commands see the page they came from.
    const std::string origin = p.address;
    p.post.assign(post);
    p.awaiting = false;
    if (load_local(game, w, bare, origin)) return;
    if (web::is_http(bare) && pages_from_caches(game)) {
        load_offline(game, w, bare);
        return;
    }
    // Without the server link nothing is sent and the window keeps its page, no longer waiting.
    if (game.link.state != LinkConnected) return;
    BrowserState& b = state(game);
    p.asked.assign(bare.substr(0, kAddressMax));
    // The counter lives in BrowserState and is shared by every window.
    p.request = ++b.request;
    p.awaiting = true;
    p.resent = p.stopped = false;
    p.awaited_for = 0;
    send_request(game, p);
}

void scroll_to_fragment(BrowserPage& p) {
    if (p.awaiting) return;
    // A saved history scroll is applied once, after the page has arrived.
    if (p.scroll_to >= 0) p.view.scroll = std::exchange(p.scroll_to, -1);
    if (!p.to_fragment) return;
    p.to_fragment = false;
    const html::Document& doc = *p.doc;
    // If several anchors share the name, the last one's y wins, because the loop does not stop at
    // the first match.
    for (int i = 0; i < doc.anchor_count; ++i)
        if (doc.anchors[static_cast<size_t>(i)].name == p.fragment)
            p.view.scroll = doc.anchors[static_cast<size_t>(i)].y;
}

// A new navigation: into the back/forward list, then loaded.
void navigate(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post) {
    // The current entry keeps its scroll before the new address is added, so going back returns to
    // the same place.
    w.history.set_scroll(w.page.view.scroll);
    w.history.add(address.substr(0, kAddressMax));
    load(game, w, address, post);
}

void reload(GameState& game, BrowserWindow& w) {
    const BrowserPage& p = w.page;
    // Before any page has been shown it repeats the address that was asked; the POST body, if any,
    // is sent again.
    load(game, w, p.shown ? p.address : p.asked, p.post);
}

void step(GameState& game, BrowserWindow& w, bool forward) {
    w.history.set_scroll(w.page.view.scroll);
    const web::BackForward::Entry* entry = forward ? w.history.forward() : w.history.back();
    if (!entry) return;
    load(game, w, entry->address);
    // Set after load, which clears scroll_to; scroll_to_fragment applies it when the page is
    // shown.
    w.page.scroll_to = entry->scroll;
}

void stop(BrowserPage& p) {
    p.awaiting = false;
    p.stopped = true;
}

void close_window(GameState& game, int index) {
    BrowserState& b = state(game);
    // Resetting the slot to a default window frees it.
    b.windows[static_cast<size_t>(index)] = BrowserWindow{};
    if (b.active != index) return;
    // The next open window comes to the front.
    b.active = -1;
    // The loop keeps the last used slot, so the highest-numbered open window becomes active, or -1
    // when none is left.
    for (int i = 0; i < kBrowserWindows; ++i)
        if (b.windows[static_cast<size_t>(i)].used) b.active = i;
}

std::string home_address(const GameState& game) {
    // Read from the web section's home key, with about:home when it is absent, and trimmed to
    // kAddressMax.
    return plat::ini_get(game.app.settings_path, "web", "home", "about:home").substr(0, kAddressMax);
}

} // namespace browser

// [Public]

void browser_open(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    // The first unused slot takes the window; when all kBrowserWindows slots are used, a message
    // is shown and nothing opens.
    const auto free = std::find_if(b.windows.begin(), b.windows.end(), [](const auto& w) { return !w.used; });
    if (free == b.windows.end()) {
        pc_show_message(game.pc.ui, "Интернет Обозреватель", kTooManyWindows);
        return;
    }
    free->used = true;
    b.active = static_cast<int>(free - b.windows.begin());
    b.minimised = false;
    pc_bring_to_front(game.pc.ui, KindBrowser);
    game.pc.ui.target = TargetBrowser;
    // An empty address opens about:home.
    navigate(game, *free, address.empty() ? std::string_view("about:home") : address);
}

void browser_go(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    BrowserWindow* w = active_window(game);
    // With no active window, a new one is opened instead.
    if (!w) {
        browser_open(game, address);
        return;
    }
    b.minimised = false;
    pc_bring_to_front(game.pc.ui, KindBrowser);
    game.pc.ui.target = TargetBrowser;
    navigate(game, *w, address);
}

const web::Favourites& browser_favourites(GameState& game) {
    read_settings(game);
    return state(game).favourites;
}

bool browser_is_open(const GameState& game) {
    return open_windows(game.pc.browser) > 0;
}

void browser_frame(GameState& game, float dt) {
    BrowserState& b = state(game);
    // Runs every frame before the windows are visited, so the download advances even with no
    // browser window open.
    advance_download(game, dt);
    if (!b.open_on_connect.empty() && dialup_state(game) == dialup::State::Connected) {
        // The queued address is taken and cleared in one step, so it opens once when the dial-up
        // connects.
        browser_go(game, std::exchange(b.open_on_connect, {}));
    }
    for (BrowserWindow& w : b.windows) {
        if (!w.used) continue;
        w.status_message_left = std::max(0.0, w.status_message_left - dt);
        BrowserPage& p = w.page;
        await_answer(game, p, dt);
        // Pages that are still waiting or not yet shown run neither clock.
        if (!p.shown || p.awaiting) continue;
        // Stop freezes the loading clock, and with it the bytes counted as delivered.
        if (!p.stopped) p.loading += dt;
        p.shown_for += dt;
        // A page from the Net shown for half a second goes to the front of the journal.
        if (!p.journaled && p.shown_for > web::kJournalAfter && p.status == 200 && !p.local &&
            p.post.empty()) {
            // Marked before the journal is touched, so each page load is recorded at most once.
            p.journaled = true;
            read_settings(game);
            if (web::record_visit(b.journal, p.address, p.doc->title))
                web::save_journal(game.app.settings_path, b.journal);
        }
        // Logging and the refresh timer wait until the page and all its pictures count as
        // delivered.
        if (modem_bytes(game, p) < total_bytes(p)) continue;
        log_load(game, p);
        count_down_refresh(game, w, dt);
    }
}

void browser_on_page(GameState& game, const dgc::Line& line) {
    // The fields are 1 request number, 2 address, 3 status, 4 declared size and 5 HTML; lines with
    // fewer than six fields are ignored.
    if (line.size() < 6) return;
    int number = -1, status = 0, declared = 0;
    const auto read = [](std::string_view field, int& out) {
        return std::from_chars(field.data(), field.data() + field.size(), out).ec == std::errc{};
    };
    if (!read(line[1], number) || !read(line[3], status)) return;
    // declared is optional: if it does not parse it stays 0, and show_page falls back to the
    // HTML's size.
    read(line[4], declared);
    // Request numbers are unique across the windows: the answer finds the one window waiting for it.
    for (BrowserWindow& w : state(game).windows) {
        if (w.used && w.page.awaiting && w.page.request == number) {
            answer(game, w, line[2], status, declared, line[5]);
            return;
        }
    }
}

void browser_on_picture(GameState& game, const dgc::Line& line) {
    BrowserState& b = state(game);
    web::WebPicture* picture = line.size() >= 2 ? b.pictures.find(line[1]) : nullptr;
    // Only pictures that were asked for and are still awaited accept pieces; late or unknown
    // answers are dropped.
    if (!picture || picture->state != web::PictureState::asked) return;
    if (line.name() == "WIMGERR") {
        picture->state = web::PictureState::failed;
        return;
    }
    if (line.size() < 5 || !picture->pieces.add(line[2], line[3], line[4])) {
        picture->state = web::PictureState::failed; // a piece that does not fit the picture
        return;
    }
    // Nothing is decoded until every piece has arrived.
    if (!picture->pieces.complete()) return;
    const std::string file = picture->pieces.bytes();
    // The picture is stored in the disk cache only when it decodes and picture_cacheable allows
    // its address and size.
    if (b.pictures.decode(*picture, file, false) && web::picture_cacheable(picture->address, file.size()))
        web::store_picture(game.app.data_folder, picture->address, file);
    relayout_pages(b); // its size is known now
}

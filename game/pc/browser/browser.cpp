// The browser's requests for pages and pictures over the server link, their answers, and the
// waits and loading clocks that run every frame.
//
// Index: [Pages] [Pictures] [Requests] [Public]
#include "game/pc/browser/browser_local.h"

#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/dialup/dialup.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>

using namespace browser;

namespace {

constexpr double kResendAfter = 9, kGiveUpAfter = 25;

constexpr char kTooManyWindows[] =
    "Открыто слишком много окон обозревателя (не больше 10). Закройте ненужные и попробуйте снова.";
constexpr char kTimeoutPage[] =
    "<html><head><title>Не удаётся открыть страницу</title></head><body bgcolor=\"#FFFFFF\"><table "
    "width=\"100%\" cellpadding=\"8\"><tr><td><font size=\"4\" color=\"#000080\"><b>Сервер не "
    "отвечает</b></font><hr>Время ожидания ответа истекло. Нажми «Обновить» или проверь "
    "подключение.<br><br><font color=\"#808080\">Интернет "
    "Обозреватель</font></td></tr></table></body></html>";

int open_windows(const BrowserState& b) {
    return static_cast<int>(
        std::count_if(b.windows.begin(), b.windows.end(), [](const auto& w) { return w.used; }));
}

// [Pages]

void show_page(BrowserPage& p, std::string_view address, int status, int declared, std::string_view page) {
    html::load_page(*p.doc, page, address);
    p.address.assign(address.substr(0, kAddressMax));
    p.status = status;
    p.declared = std::max(declared, static_cast<int>(page.size()));
    p.shown = true;
    p.loading = 0;
    p.laid_out_width = -1;
    p.view = {};
    p.awaiting = p.stopped = false;
    p.shown_for = 0;
    p.journaled = false;
}

// Stamps a page just loaded with the picture cache's ready counter.
void mark_arrival(GameState& game, BrowserPage& p) {
    p.ready_at_load = state(game).pictures.ready_counter();
}

std::string offline_page(std::string_view address) {
    return std::string("<html><head><title>Автономный режим</title></head><body><font size=\"4\" "
                       "color=\"#000080\"><b>Нет подключения</b></font><hr>Веб-страница ")
        .append(address.substr(0, 80))
        .append(" недоступна в автономном режиме. Чтобы её открыть, подключись к Интернету: "
                "«Удалённый доступ» на рабочем столе.</body></html>");
}

void relayout_pages(BrowserState& b) {
    for (BrowserWindow& w : b.windows) w.page.laid_out_width = -1;
}

// The path below the documents root of a file:/// address ('/' as '\', ".." made harmless).
std::string local_path(std::string_view address) {
    std::string path(address.substr(8));
    std::replace(path.begin(), path.end(), '/', '\\');
    for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at))
        path.replace(at, 2, "_.");
    return path;
}

// The cache's entry for a picture, asked for when it is new: from the disk cache, the documents
// folder or the server; null for addresses of other kinds.
web::WebPicture* request_picture(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    if (web::WebPicture* known = b.pictures.find(address)) return known;
    if (!web::is_http(address) && !web::is_file(address)) return nullptr;
    web::WebPicture& picture = b.pictures.take(address);
    std::string file;
    if (web::is_file(address)) {
        constexpr size_t kLocalMax = 2 << 20;
        if (plat::root_load(game.pc.disk.root(), local_path(address), file, kLocalMax))
            b.pictures.decode(picture, file, false);
        else
            picture.state = web::PictureState::failed;
    } else if (web::find_picture(game.app.data_folder, address, file)) {
        b.pictures.decode(picture, file, true);
    } else if (dialup_state(game) == dialup::State::Connected && game.link.state == LinkConnected) {
        picture.state = web::PictureState::asked;
        send_message(game, {"WIMG", picture.address});
    } else {
        picture.state = web::PictureState::failed;
    }
    return &picture;
}

void send_request(GameState& game, const BrowserPage& p) {
    const std::string number = std::to_string(p.request);
    if (p.post.empty())
        send_message(game, {"WGET", number, p.address});
    else
        send_message(game, {"WPOST", number, p.address, p.post});
}

// Asks the server for the address in window `w`; off-line, the page says how to go on-line.
// The pages made here: about: pages (their commands applied when `origin` allows) and the help page.
bool load_local(GameState& game, BrowserWindow& w, std::string_view address, std::string_view origin) {
    BrowserState& b = state(game);
    if (address == web::kHelpAddress) {
        show_page(w.page, address, 0, 0, web::help_page_html());
        return true;
    }
    if (!web::is_about(address)) return false;
    read_settings(game);
    const web::AboutAnswer answer = web::about_command(address, origin, b.favourites);
    if (answer.changed) web::save_favourites(game.app.settings_path, b.favourites);
    if (answer.connect) dialup_open_window(game);
    show_page(w.page, address, 0, 0, web::about_html(answer, b.favourites, b.journal));
    return true;
}

// Waiting for the answer: sent once more after 9 s, given up after 25 s, ended by a dropped line.
void await_answer(GameState& game, BrowserPage& p, double dt) {
    if (!p.awaiting) return;
    if (dialup_state(game) != dialup::State::Connected) {
        p.awaiting = false;
        return;
    }
    p.awaited_for += dt;
    if (!p.resent && p.awaited_for >= kResendAfter) {
        p.resent = true;
        send_request(game, p);
    }
    if (p.awaited_for >= kGiveUpAfter) show_page(p, p.address, 408, 0, kTimeoutPage);
}

} // namespace

namespace browser {

BrowserState& state(GameState& game) {
    return game.pc.browser;
}

BrowserWindow* active_window(GameState& game) {
    BrowserState& b = state(game);
    return b.active >= 0 && b.windows[static_cast<size_t>(b.active)].used
               ? &b.windows[static_cast<size_t>(b.active)]
               : nullptr;
}

void read_settings(GameState& game) {
    BrowserState& b = state(game);
    if (b.settings_read) return;
    b.settings_read = true;
    b.favourites = web::load_favourites(game.app.settings_path);
    b.journal = web::load_journal(game.app.settings_path);
}

// Bytes the modem has delivered of the page and its pictures; a page made here has arrived whole.
int64_t modem_bytes(const GameState& game, const BrowserPage& p) {
    if (p.status == 0) return INT64_MAX;
    return static_cast<int64_t>(p.loading * dialup::bytes_per_second(dialup_speed(game)));
}

int64_t total_bytes(const BrowserPage& p) {
    return p.declared + p.doc->picture_bytes;
}

// Bytes of the HTML delivered so far (all of it: INT_MAX).
int delivered_bytes(const GameState& game, const BrowserPage& p) {
    const int64_t bytes = modem_bytes(game, p);
    return bytes >= p.declared ? INT_MAX : static_cast<int>(bytes);
}

// [Pictures]

void PagePictures::prepare() {
    const int64_t bytes = modem_bytes(game_, page_);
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
    web::share_picture_bytes(costs_, std::max<int64_t>(0, bytes - page_.declared), received_);
}

html::PictureInfo PagePictures::info(std::string_view address) const {
    const web::WebPicture* picture = request_picture(game_, address);
    if (!picture || picture->state != web::PictureState::ready) return {};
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
    const std::string origin = p.address;
    w.address_bar.assign(address.substr(0, kAddressMax));
    w.address_focus = false;
    if (load_local(game, w, address, origin)) return;
    if (dialup_state(game) != dialup::State::Connected || game.link.state != LinkConnected) {
        show_page(p, address, 0, 0, offline_page(address));
        return;
    }
    BrowserState& b = state(game);
    p.address.assign(address.substr(0, kAddressMax));
    p.post.assign(post);
    p.request = ++b.request;
    p.awaiting = true;
    p.resent = p.stopped = false;
    p.awaited_for = 0;
    send_request(game, p);
}

// A new navigation: into the back/forward list, then loaded.
void navigate(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post) {
    w.history.set_scroll(w.page.view.scroll);
    w.history.add(address.substr(0, kAddressMax));
    load(game, w, address, post);
}

void step(GameState& game, BrowserWindow& w, bool forward) {
    w.history.set_scroll(w.page.view.scroll);
    const web::BackForward::Entry* entry = forward ? w.history.forward() : w.history.back();
    if (entry) load(game, w, entry->address);
}

void stop(BrowserPage& p) {
    p.awaiting = false;
    p.stopped = true;
}

void close_window(GameState& game, int index) {
    BrowserState& b = state(game);
    b.windows[static_cast<size_t>(index)] = BrowserWindow{};
    if (b.active != index) return;
    // The next open window comes to the front.
    b.active = -1;
    for (int i = 0; i < kBrowserWindows; ++i)
        if (b.windows[static_cast<size_t>(i)].used) b.active = i;
}

std::string home_address(const GameState& game) {
    return plat::ini_get(game.app.settings_path, "web", "home", "about:home").substr(0, kAddressMax);
}

} // namespace browser

// [Public]

void browser_open(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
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
    navigate(game, *free, address.empty() ? std::string_view("about:home") : address);
}

bool browser_is_open(const GameState& game) {
    return open_windows(game.pc.browser) > 0;
}

void browser_frame(GameState& game, float dt) {
    BrowserState& b = state(game);
    for (BrowserWindow& w : b.windows) {
        if (!w.used) continue;
        BrowserPage& p = w.page;
        await_answer(game, p, dt);
        if (!p.shown || p.awaiting) continue;
        if (!p.stopped) p.loading += dt;
        p.shown_for += dt;
        // A page from the Net shown for half a second goes to the front of the journal.
        if (!p.journaled && p.shown_for > web::kJournalAfter && p.status == 200 && p.post.empty()) {
            p.journaled = true;
            read_settings(game);
            if (web::record_visit(b.journal, p.address, p.doc->title))
                web::save_journal(game.app.settings_path, b.journal);
        }
    }
}

void browser_on_page(GameState& game, const dgc::Line& line) {
    if (line.size() < 6) return;
    int number = -1, status = 0, declared = 0;
    const auto read = [](std::string_view field, int& out) {
        return std::from_chars(field.data(), field.data() + field.size(), out).ec == std::errc{};
    };
    if (!read(line[1], number) || !read(line[3], status)) return;
    read(line[4], declared);
    // Request numbers are unique across the windows: the answer finds the one window waiting for it.
    for (BrowserWindow& w : state(game).windows) {
        BrowserPage& p = w.page;
        if (!w.used || !p.awaiting || p.request != number) continue;
        show_page(p, line[2], status, declared, line[5]);
        mark_arrival(game, p);
        w.address_bar = p.address;
        return;
    }
}

void browser_on_picture(GameState& game, const dgc::Line& line) {
    BrowserState& b = state(game);
    web::WebPicture* picture = line.size() >= 2 ? b.pictures.find(line[1]) : nullptr;
    if (!picture || picture->state != web::PictureState::asked) return;
    if (line.name() == "WIMGERR") {
        picture->state = web::PictureState::failed;
        return;
    }
    if (line.size() < 5 || !picture->pieces.add(line[2], line[3], line[4])) {
        picture->state = web::PictureState::failed; // a piece that does not fit the picture
        return;
    }
    if (!picture->pieces.complete()) return;
    const std::string file = picture->pieces.bytes();
    if (b.pictures.decode(*picture, file, false) && web::picture_cacheable(picture->address, file.size()))
        web::store_picture(game.app.data_folder, picture->address, file);
    relayout_pages(b); // its size is known now
}

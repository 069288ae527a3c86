// The browser windows: the requests for pages over the server link and their answers, and each
// window's chrome and page as the modem delivers it.
//
// Index: [Pages] [Requests] [Chrome] [Page area] [Row] [Public]
#include "game/pc/browser/browser.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace {

constexpr int kX = 0, kY = 0, kW = kPcScreenW, kH = 352;
constexpr int kMenuY = kY + 23, kToolY = kY + 44, kAddressY = kY + 70;
constexpr int kPageX = 4, kPageY = kY + 96, kPageW = 488, kPageH = 226, kBar = 16;
constexpr int kStatusY = kY + 328;
constexpr size_t kAddressMax = 199;
constexpr double kResendAfter = 9, kGiveUpAfter = 25;

constexpr char kTooManyWindows[] =
    "Открыто слишком много окон обозревателя (не больше 10). Закройте ненужные и попробуйте снова.";
constexpr char kAbout[] = "Интернет Обозреватель 5.0 для Шиндоус 2000. Сайты Сети, Избранное и журнал "
                          "посещений — всё на этом компьютере.";
constexpr char kTimeoutPage[] =
    "<html><head><title>Не удаётся открыть страницу</title></head><body bgcolor=\"#FFFFFF\"><table "
    "width=\"100%\" cellpadding=\"8\"><tr><td><font size=\"4\" color=\"#000080\"><b>Сервер не "
    "отвечает</b></font><hr>Время ожидания ответа истекло. Нажми «Обновить» или проверь "
    "подключение.<br><br><font color=\"#808080\">Интернет "
    "Обозреватель</font></td></tr></table></body></html>";

BrowserState& state(GameState& game) {
    return game.pc.browser;
}

BrowserWindow* active_window(GameState& game) {
    BrowserState& b = state(game);
    return b.active >= 0 && b.windows[static_cast<size_t>(b.active)].used
               ? &b.windows[static_cast<size_t>(b.active)]
               : nullptr;
}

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

void read_settings(GameState& game) {
    BrowserState& b = state(game);
    if (b.settings_read) return;
    b.settings_read = true;
    b.favourites = web::load_favourites(game.app.settings_path);
    b.journal = web::load_journal(game.app.settings_path);
}

std::string offline_page(std::string_view address) {
    return std::string("<html><head><title>Автономный режим</title></head><body><font size=\"4\" "
                       "color=\"#000080\"><b>Нет подключения</b></font><hr>Веб-страница ")
        .append(address.substr(0, 80))
        .append(" недоступна в автономном режиме. Чтобы её открыть, подключись к Интернету: "
                "«Удалённый доступ» на рабочем столе.</body></html>");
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

// The engine's view of the pictures of one page: their sizes as the cache knows them, and how much
// of each the modem has delivered.
class PagePictures final : public html::Pictures {
  public:
    PagePictures(GameState& game, const BrowserPage& page) : game_(game), page_(page) {}

    // Shares the bytes beyond the HTML among the page's pictures, in page order.
    void prepare() {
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

    html::PictureInfo info(std::string_view address) const override {
        const web::WebPicture* picture = request_picture(game_, address);
        if (!picture || picture->state != web::PictureState::ready) return {};
        return {picture->image.width, picture->image.height, picture->bytes,
                picture->ready_stamp <= page_.ready_at_load};
    }

    html::PictureView view(std::string_view address) const override {
        const web::WebPicture* picture = game_.pc.browser.pictures.find(address);
        if (!picture || picture->state != web::PictureState::ready) return {};
        return {&picture->image, fraction(address)};
    }

  private:
    float fraction(std::string_view address) const {
        if (all_) return 1;
        for (size_t i = 0; i < addresses_.size(); ++i)
            if (addresses_[i] == address)
                return static_cast<float>(received_[i]) / static_cast<float>(costs_[i]);
        return 1; // it cost nothing
    }

    GameState& game_;
    const BrowserPage& page_;
    bool all_ = true;
    std::vector<int> costs_;
    std::vector<std::string_view> addresses_;
    std::vector<int64_t> received_;
};

// [Requests]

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

void load(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post = {}) {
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

// A new navigation: into the back/forward list, then loaded.
void navigate(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post = {}) {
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

// [Chrome]

std::string title(const BrowserPage& p) {
    const std::string& page_title = p.doc->title;
    if (!p.shown || page_title.empty()) return "Интернет Обозреватель";
    return std::string(page_title).append(" — Интернет Обозреватель");
}

const char* zone(const GameState& game, const BrowserPage& p) {
    if (p.shown && p.status == 0 && !p.awaiting) return "Мой компьютер";
    switch (dialup_kind(game)) {
        case dialup::Kind::Free:
            return "Фринет";
        case dialup::Kind::Card:
            return "Интернет";
        case dialup::Kind::Club:
            return "Сеть клуба";
        case dialup::Kind::None:
            break;
    }
    return "Автономно";
}

void status_bar(GameState& game, BrowserPage& p) {
    PcUi& ui = game.pc.ui;
    const int64_t delivered = modem_bytes(game, p), total = total_bytes(p);
    pc_bevel(ui, kX + 4, kStatusY, 380, 18, Bevel::Sunken);
    pc_bevel(ui, kX + 388, kStatusY, 120, 18, Bevel::Sunken);
    const int ty = ui.painter->center_y(PcFont::Normal, kStatusY, 18);
    html::Address scratch;
    std::string text = "Готово";
    if (p.view.hover_link >= 0) {
        text = html::link_status(*p.doc, p.view.hover_link, scratch);
    } else if (p.awaiting) {
        text = "Соединение с сервером...";
    } else if (p.stopped && delivered < total) {
        text = "Остановлено.";
    } else if (p.shown && delivered < total) {
        char line[64];
        std::snprintf(line, sizeof line, "Загрузка: %d из %d КБ...", static_cast<int>(delivered / 1024),
                      static_cast<int>((total + 1023) / 1024));
        text = line;
        pc_progress(ui, kX + 278, kStatusY + 3, 100, 12,
                    static_cast<float>(delivered) / static_cast<float>(total));
    }
    ui.painter->clip(kX + 6, kStatusY, 270, 18);
    ui.painter->text(PcFont::Normal, kX + 8, ty, text, pc_colour::black);
    ui.painter->unclip();
    ui.painter->text(PcFont::Normal, kX + 394, ty, zone(game, p), pc_colour::black);
}

constexpr std::string_view kMenuTitles[] = {"Файл", "Вид", "Справка"};
constexpr int kMenus = 3;
constexpr int kMenuWidths[kMenus] = {210, 130, 130};

void menu_choice(GameState& game, int window, int menu, int item) {
    BrowserWindow& w = state(game).windows[static_cast<size_t>(window)];
    switch (menu * 10 + item) {
        case 0: // "Создать окно"
            browser_open(game, home_address(game));
            break;
        case 1: // "Открыть адрес..."
            w.address_focus = true;
            w.address_edit.caret = static_cast<int>(w.address_bar.size());
            w.address_edit.anchor = 1;
            break;
        case 2: // "Начальная страница"
            navigate(game, w, "about:home");
            break;
        case 4: // "Закрыть"
            close_window(game, window);
            break;
        case 10:
            stop(w.page);
            break;
        case 11:
            load(game, w, w.page.address, w.page.post);
            break;
        case 20:
            navigate(game, w, web::kHelpAddress);
            break;
        case 21: // "О программе"
            pc_show_message(game.pc.ui, "Интернет Обозреватель", kAbout);
            break;
        default:
            break;
    }
}

void menu_drop(GameState& game, int window, int x, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserWindow& w = state(game).windows[static_cast<size_t>(window)];
    const int menu = w.menu_open - 1;
    bool open = true;
    int chosen = -1;
    const int y = kMenuY + 19;
    if (menu == 0) {
        static constexpr std::string_view items[] = {"Создать окно\tCtrl+N", "Открыть адрес...",
                                                     "Начальная страница", "", "Закрыть\tCtrl+W"};
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[0], items, 5, nullptr, open, active);
    } else if (menu == 1) {
        static constexpr std::string_view items[] = {"Остановить", "Обновить"};
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[1], items, 2, nullptr, open, active);
    } else {
        static constexpr std::string_view items[] = {"С чего начать", "О программе"};
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[2], items, 2, nullptr, open, active);
    }
    if (!open) w.menu_open = 0;
    if (chosen >= 0) {
        w.menu_open = 0;
        menu_choice(game, window, menu, chosen);
    }
}

void tool_bar(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    int x = kX + 6;
    const auto button = [&](std::string_view label, bool available) {
        const bool clicked = pc_flat_button(ui, x, kToolY, label, available, active);
        x += pc_flat_button_width(*ui.painter, label) + 2;
        return clicked;
    };
    if (button("Назад", w.history.can_back())) step(game, w, false);
    if (button("Вперёд", w.history.can_forward())) step(game, w, true);
    if (button("Остановить", w.page.awaiting || modem_bytes(game, w.page) < total_bytes(w.page)))
        stop(w.page);
    if (button("Обновить", !w.page.address.empty())) load(game, w, w.page.address, w.page.post);
    if (button("Домой", true)) navigate(game, w, home_address(game));
    if (button("Избранное", true)) navigate(game, w, "about:home");
    ui.painter->fill(kX + 2, kToolY + 24, kW - 4, 1, pc_colour::shadow);
    ui.painter->fill(kX + 2, kToolY + 25, kW - 4, 1, pc_colour::white);
}

void address_bar(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    ui.painter->text(PcFont::Normal, kX + 8, ui.painter->center_y(PcFont::Normal, kAddressY, 20), "Адрес",
                     pc_colour::black);
    if (active && ui.in.left_click && ui.in.in(kX + 46, kAddressY, kW - 52, 20)) w.address_focus = true;
    pc_edit_box(ui, w.address_edit, w.address_bar, kAddressMax, kX + 46, kAddressY, kW - 52, 20, 0,
                w.address_focus && active, active);
}

// [Page area]

void page_area(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserPage& p = w.page;
    pc_bevel(ui, kPageX - 2, kPageY - 2, kPageW + kBar + 4, kPageH + 4, Bevel::Sunken);
    if (!p.shown) {
        ui.painter->fill(kPageX, kPageY, kPageW + kBar, kPageH, pc_colour::white);
        return;
    }
    const html::PainterFonts fonts(*ui.painter);
    PagePictures pictures(game, p);
    if (p.laid_out_width != kPageW) {
        html::layout(*p.doc, kPageW, fonts, pictures, &state(game).visited);
        p.laid_out_width = kPageW;
        p.view.selection = {};
    }
    html::Frame frame;
    frame.x = kPageX;
    frame.y = kPageY;
    frame.width = kPageW;
    frame.height = kPageH;
    frame.delivered = delivered_bytes(game, p);
    frame.time = p.loading;
    frame.keys = active && !w.address_focus && ui.target == TargetBrowser;
    frame.visited = &state(game).visited;
    if (!active) ui.in.left_click = ui.in.right_click = false;
    if (ui.in.left_click && ui.in.in(kPageX, kPageY, kPageW, kPageH)) w.address_focus = false;
    const html::PageEvent event = html::page_input(ui, *p.doc, p.view, frame, fonts);
    pictures.prepare();
    html::draw(ui, *p.doc, p.view, frame, pictures);
    const int max_scroll = std::max(0, p.doc->height - kPageH);
    p.view.scroll = std::clamp(p.view.scroll, 0, max_scroll);
    pc_scroll_bar(ui, p.view.scroll, true, kPageX + kPageW, kPageY, kPageH, p.doc->height, kPageH, 16,
                  active);
    if (const int notches = pc_wheel_for(ui, TargetBrowser))
        p.view.scroll = std::clamp(p.view.scroll - notches * 48, 0, max_scroll);
    switch (event.kind) {
        case html::PageEvent::Kind::open:
            if (event.new_window)
                browser_open(game, event.address);
            else
                navigate(game, w, event.address);
            break;
        case html::PageEvent::Kind::submit:
            navigate(game, w, event.address, event.post ? std::string_view(event.data) : std::string_view{});
            break;
        case html::PageEvent::Kind::back:
        case html::PageEvent::Kind::forward:
            step(game, w, event.kind == html::PageEvent::Kind::forward);
            break;
        default:
            break;
    }
}

// [Row]

bool row_is_open(const GameState& game) {
    const BrowserState& b = game.pc.browser;
    return b.active >= 0 && !b.minimised;
}

bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

int row_target(const GameState&, int, int) {
    return TargetBrowser;
}

void row_frame(GameState& game, bool active) {
    BrowserState& b = state(game);
    PcUi& ui = game.pc.ui;
    if (!row_is_open(game)) return;
    const int index = b.active;
    BrowserWindow& w = b.windows[static_cast<size_t>(index)];
    pc_window_frame(ui, kX, kY, kW, kH, title(w.page), active);
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        close_window(game, index);
        return;
    }
    int title_x = kX + 4;
    pc_menu_bar(ui, kX + 4, kMenuY, kMenuTitles, kMenus, w.menu_open, active, &title_x);
    const PcInput input = ui.in;
    const bool menu_up = w.menu_open != 0;
    if (menu_up) ui.in.left_click = ui.in.right_click = false;
    tool_bar(game, w, active);
    address_bar(game, w, active);
    page_area(game, w, active);
    status_bar(game, w.page);
    if (menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
        menu_drop(game, index, title_x, active);
    }
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

void row_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    BrowserWindow* w = active_window(game);
    if (!w) return;
    if (ui.in.ctrl && ui.in.key('N')) {
        browser_open(game, home_address(game));
        return;
    }
    if (ui.in.ctrl && ui.in.key('W')) {
        close_window(game, state(game).active);
        return;
    }
    if (!w->address_focus) return;
    const unsigned result = pc_edit_keys(ui, w->address_edit, w->address_bar, kAddressMax, 0);
    if (result & EditSubmit) navigate(game, *w, w->address_bar);
}

bool row_escape(GameState& game) {
    BrowserWindow* w = active_window(game);
    if (!w || w->menu_open == 0) return false;
    w->menu_open = 0;
    return true;
}

bool row_text_focus(const GameState& game) {
    const BrowserState& b = game.pc.browser;
    return row_is_open(game) && b.windows[static_cast<size_t>(b.active)].address_focus;
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const BrowserState& b = game.pc.browser;
    const bool front = row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindBrowser;
    for (int i = 0; i < kBrowserWindows; ++i) {
        const BrowserWindow& w = b.windows[static_cast<size_t>(i)];
        if (!w.used) continue;
        std::string label = w.page.shown && !w.page.doc->title.empty() ? w.page.doc->title : w.page.address;
        if (label.empty()) label = w.page.awaiting ? "Соединение..." : "Пустая страница";
        out.push_back({KindBrowser, i, 3, label, front && i == b.active});
    }
}

void row_task_click(GameState& game, const TaskButton& button) {
    BrowserState& b = state(game);
    if (button.pressed) {
        b.minimised = true;
        return;
    }
    b.minimised = false;
    b.active = button.instance;
}

const PcApp kRow{row_is_open, row_contains,   row_target,       row_frame,     row_keys,
                 row_escape,  row_text_focus, row_task_buttons, row_task_click};

} // namespace

// [Public]

const PcApp& browser_app() {
    return kRow;
}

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

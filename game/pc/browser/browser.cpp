// The browser window: the request for a page over the server link, its answer, and the page shown
// through the HTML engine as the modem delivers it.
//
// Index: [Requests] [Window] [Row]
#include "game/pc/browser/browser.h"

#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace {

constexpr int kX = 0, kY = 0, kW = kPcScreenW, kH = 352;
constexpr int kPageX = 4, kPageY = 52, kPageW = 488, kPageH = 274, kBar = 16;
constexpr int kStatusY = 330;
constexpr size_t kAddressMax = 199;
constexpr double kResendAfter = 9, kGiveUpAfter = 25;

constexpr char kTimeoutPage[] =
    "<html><head><title>Не удаётся открыть страницу</title></head><body bgcolor=\"#FFFFFF\"><table "
    "width=\"100%\" cellpadding=\"8\"><tr><td><font size=\"4\" color=\"#000080\"><b>Сервер не "
    "отвечает</b></font><hr>Время ожидания ответа истекло. Нажми «Обновить» или проверь "
    "подключение.<br><br><font color=\"#808080\">Интернет "
    "Обозреватель</font></td></tr></table></body></html>";

BrowserState& state(GameState& game) {
    return game.pc.browser;
}

// Pictures are not fetched yet: every picture keeps its placeholder.
class NoPictures final : public html::Pictures {
  public:
    html::PictureInfo info(std::string_view) const override { return {}; }
    html::PictureView view(std::string_view) const override { return {}; }
};

// [Requests]

void show_page(BrowserState& b, std::string_view address, int status, int declared, std::string_view page) {
    html::load_page(*b.doc, page, address);
    b.address.assign(address.substr(0, kAddressMax));
    b.status = status;
    b.declared = std::max(declared, static_cast<int>(page.size()));
    b.page = true;
    b.loading = 0;
    b.laid_out_width = -1;
    b.view = {};
    b.awaiting = false;
}

void send_request(GameState& game) {
    BrowserState& b = state(game);
    const std::string number = std::to_string(b.request);
    send_message(game, {"WGET", number, b.address});
}

void navigate(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    b.address.assign(address.substr(0, kAddressMax));
    if (dialup_state(game) != dialup::State::Connected || game.link.state != LinkConnected) {
        // Off-line: the page says how to go on-line.
        const std::string page =
            std::string("<html><head><title>Автономный режим</title></head><body><font size=\"4\" "
                        "color=\"#000080\"><b>Нет подключения</b></font><hr>Веб-страница ")
                .append(b.address.substr(0, 80))
                .append(" недоступна в автономном режиме. Чтобы её открыть, подключись к Интернету: "
                        "«Удалённый доступ» на рабочем столе.</body></html>");
        show_page(b, b.address, 0, 0, page);
        return;
    }
    ++b.request;
    b.awaiting = true;
    b.awaited_for = 0;
    send_request(game);
}

// Waiting for the answer: sent once more after 9 s, given up after 25 s.
void await_answer(GameState& game, double dt) {
    BrowserState& b = state(game);
    if (!b.awaiting) return;
    if (dialup_state(game) != dialup::State::Connected) {
        b.awaiting = false;
        return;
    }
    const double before = b.awaited_for;
    b.awaited_for += dt;
    if (before < kResendAfter && b.awaited_for >= kResendAfter) send_request(game);
    if (b.awaited_for >= kGiveUpAfter) show_page(b, b.address, 408, 0, kTimeoutPage);
}

int delivered_bytes(const GameState& game, const BrowserState& b) {
    if (b.status == 0) return INT_MAX; // a page made here
    const double bytes = b.loading * dialup::bytes_per_second(dialup_speed(game));
    return bytes >= b.declared ? INT_MAX : static_cast<int>(bytes);
}

// [Window]

std::string title(const BrowserState& b) {
    const std::string& page_title = b.doc->title;
    if (!b.page || page_title.empty()) return "Интернет Обозреватель";
    return std::string(page_title).append(" — Интернет Обозреватель");
}

const char* zone(const GameState& game) {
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

void status_bar(GameState& game, int delivered) {
    PcUi& ui = game.pc.ui;
    BrowserState& b = state(game);
    pc_bevel(ui, kX + 4, kStatusY, 380, 18, Bevel::Sunken);
    pc_bevel(ui, kX + 388, kStatusY, 120, 18, Bevel::Sunken);
    const int ty = ui.painter->center_y(PcFont::Normal, kStatusY, 18);
    std::string text = "Готово";
    if (b.awaiting) {
        text = "Соединение с сервером...";
    } else if (b.view.hover_link >= 0) {
        html::Address scratch;
        text = html::link_status(*b.doc, b.view.hover_link, scratch);
    } else if (delivered < b.declared) {
        char line[64];
        std::snprintf(line, sizeof line, "Загрузка: %d из %d КБ...", delivered / 1024,
                      (b.declared + 1023) / 1024);
        text = line;
        pc_progress(ui, kX + 276, kStatusY + 3, 100, 12, static_cast<float>(delivered) / b.declared);
    }
    ui.painter->clip(kX + 6, kStatusY, 268, 18);
    ui.painter->text(PcFont::Normal, kX + 8, ty, text, pc_colour::black);
    ui.painter->unclip();
    ui.painter->text(PcFont::Normal, kX + 394, ty, zone(game), pc_colour::black);
}

void page_area(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserState& b = state(game);
    pc_bevel(ui, kPageX - 2, kPageY - 2, kPageW + kBar + 4, kPageH + 4, Bevel::Sunken);
    if (!b.page) {
        ui.painter->fill(kPageX, kPageY, kPageW + kBar, kPageH, pc_colour::white);
        return;
    }
    const html::PainterFonts fonts(*ui.painter);
    static const NoPictures pictures;
    if (b.laid_out_width != kPageW) {
        html::layout(*b.doc, kPageW, fonts, pictures, &b.visited);
        b.laid_out_width = kPageW;
    }
    html::Frame frame;
    frame.x = kPageX;
    frame.y = kPageY;
    frame.width = kPageW;
    frame.height = kPageH;
    frame.delivered = delivered_bytes(game, b);
    frame.time = b.loading;
    frame.keys = active && ui.target == TargetBrowser;
    frame.visited = &b.visited;
    if (!active) ui.in.left_click = ui.in.right_click = false;
    const html::PageEvent event = html::page_input(ui, *b.doc, b.view, frame, fonts);
    html::draw(ui, *b.doc, b.view, frame, pictures);
    const int max_scroll = std::max(0, b.doc->height - kPageH);
    b.view.scroll = std::clamp(b.view.scroll, 0, max_scroll);
    pc_scroll_bar(ui, b.view.scroll, true, kPageX + kPageW, kPageY, kPageH, b.doc->height, kPageH, 16,
                  active);
    if (const int notches = pc_wheel_for(ui, TargetBrowser))
        b.view.scroll = std::clamp(b.view.scroll - notches * 48, 0, max_scroll);
    if (event.kind == html::PageEvent::Kind::open && !event.address.empty()) navigate(game, event.address);
}

// [Row]

bool row_is_open(const GameState& game) {
    const BrowserState& b = game.pc.browser;
    return b.open && !b.minimised;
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
    const double dt = b.last_time < 0 ? 0 : std::clamp(ui.in.time - b.last_time, 0.0, 0.25);
    b.last_time = ui.in.time;
    if (!b.open) return;
    await_answer(game, dt);
    if (b.page && !b.awaiting) b.loading += dt;
    if (b.minimised) return;
    pc_window_frame(ui, kX, kY, kW, kH, title(b), active);
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        b.open = false;
        return;
    }
    ui.painter->text(PcFont::Normal, kX + 8, kY + 30, "Адрес", pc_colour::black);
    pc_bevel(ui, kX + 46, kY + 26, kW - 52, 20, Bevel::SunkenWhite);
    ui.painter->text(PcFont::Normal, kX + 50, kY + 29,
                     pc_fit_text(*ui.painter, PcFont::Normal, b.address, kW - 60), pc_colour::black);
    page_area(game, active);
    status_bar(game, delivered_bytes(game, b));
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const BrowserState& b = game.pc.browser;
    if (!b.open) return;
    std::string label = b.page && !b.doc->title.empty() ? b.doc->title : b.address;
    if (label.empty()) label = b.awaiting ? "Соединение..." : "Пустая страница";
    out.push_back(
        {KindBrowser, 0, 3, label, row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindBrowser});
}

void row_task_click(GameState& game, const TaskButton& button) {
    state(game).minimised = button.pressed;
}

const PcApp kRow{row_is_open, row_contains, row_target,       row_frame,     nullptr,
                 nullptr,     nullptr,      row_task_buttons, row_task_click};

} // namespace

const PcApp& browser_app() {
    return kRow;
}

void browser_open(GameState& game, std::string_view address) {
    BrowserState& b = state(game);
    b.open = true;
    b.minimised = false;
    pc_bring_to_front(game.pc.ui, KindBrowser);
    game.pc.ui.target = TargetBrowser;
    navigate(game, address);
}

bool browser_is_open(const GameState& game) {
    return game.pc.browser.open;
}

void browser_on_page(GameState& game, const dgc::Line& line) {
    BrowserState& b = state(game);
    if (line.size() < 6 || !b.awaiting) return;
    int number = -1, status = 0, declared = 0;
    const auto read = [](std::string_view field, int& out) {
        return std::from_chars(field.data(), field.data() + field.size(), out).ec == std::errc{};
    };
    if (!read(line[1], number) || number != b.request || !read(line[3], status)) return;
    read(line[4], declared);
    show_page(b, line[2], status, declared, line[5]);
}

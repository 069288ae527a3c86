// The taskbar with the start button, the window buttons and the tray clock; the start menu with
// its submenus; the date and time properties opened by the clock.
#include "game/pc/shell/shell_local.h"

#include "game/game_state.h"
#include "game/pc/boot_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The taskbar's buttons share this band: top at y 359, 22 pixels high.
constexpr int kBarY = 359, kBarH = 22;

std::string_view start_label() {
    return "Пуск";
}

// The 34 extra pixels hold the logo and the margins; start_button draws and hit-tests with this
// width.
int start_width(const PcPainter& p) {
    return pc_text_width(p, PcFont::Bold, start_label()) + 34;
}

// Four 7 x 6 squares in a 2 x 2 grid with a one-pixel gap, 15 x 13 pixels in all.
void four_colour_logo(PcUi& ui, int x, int y) {
    PcPainter& p = *ui.painter;
    p.fill(x, y, 7, 6, 0xE03020);
    p.fill(x + 8, y, 7, 6, 0x30B040);
    p.fill(x, y + 7, 7, 6, 0x2060E0);
    p.fill(x + 8, y + 7, 7, 6, 0xF0C020);
}

// Opening and closing both clear the submenu and the hovered row, so the menu always opens with no
// submenu and the hover timer starts afresh.
void toggle_start(PcShell& shell) {
    shell.start_open = !shell.start_open;
    shell.start_submenu = 0;
    shell.start_hover_row = -1;
}

void start_button(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    // While the menu is open the button is sunken and its logo and text move one pixel down and
    // right, as if pressed.
    const int w = start_width(*ui.painter), shift = shell.start_open ? 1 : 0;
    // The click is handled before drawing, so the button shows its new state in the same frame;
    // consuming it keeps anything below from taking it too.
    if (ui.in.left_click && ui.in.in(2, kBarY, w, kBarH)) {
        ui.in.left_click = false;
        toggle_start(shell);
        pc_play(ui, pc_sound::click, 0.5f);
    }
    pc_bevel(ui, 2, kBarY, w, kBarH, shell.start_open ? Bevel::Sunken : Bevel::Raised);
    four_colour_logo(ui, 8 + shift, 363 + shift);
    ui.painter->text(PcFont::Bold, 28 + shift, ui.painter->center_y(PcFont::Bold, kBarY + shift, kBarH),
                     start_label(), pc_colour::black);
    // An etched divider, shadow then white, 5 pixels right of the button.
    const int line_x = w + 5;
    ui.painter->fill(line_x, kBarY, 1, kBarH, pc_colour::shadow);
    ui.painter->fill(line_x + 1, kBarY, 1, kBarH, pc_colour::white);
}

// The page arrows of paged window buttons: previous above, next below.
void page_arrows(GameState& game, const desktop::TaskbarLayout& layout) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    const int last = layout.pages() - 1;
    for (int down = 0; down < 2; ++down) {
        const int y = kBarY + down * 11;
        // down 0 is the upper, previous-page arrow at y 359; down 1 the lower, next-page arrow at
        // y 370. An arrow is live only when there is a page in its direction.
        const bool available = down ? shell.task_page < last : shell.task_page > 0;
        if (available && ui.in.left_click && ui.in.in(layout.arrows_x, y, 16, 11)) {
            ui.in.left_click = false;
            shell.task_page += down ? 1 : -1;
            pc_play(ui, pc_sound::click, 0.4f);
        }
        pc_bevel(ui, layout.arrows_x, y, 16, 11, Bevel::Raised);
        pc_arrow(ui, layout.arrows_x + 8, y + 5, down ? Arrow::Down : Arrow::Up,
                 available ? pc_colour::black : pc_colour::shadow);
    }
}

// One button per program window, paged when they do not fit; the page follows the window on top.
void window_buttons(GameState& game, int tray_w) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    const std::vector<TaskButton> buttons = windows_task_buttons(game);
    const desktop::TaskbarLayout layout = desktop::taskbar_layout(
        static_cast<int>(buttons.size()), tray_w, pc_text_width(*ui.painter, PcFont::Bold, start_label()));
    // The page jumps only when the top window's kind changes, to the page of the first button of
    // that kind; otherwise the page chosen with the arrows is kept.
    const int top = windows_top_kind(game);
    if (top != shell.last_top_kind) {
        shell.last_top_kind = top;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].kind == top) {
                shell.task_page = layout.page_of(static_cast<int>(i));
                break;
            }
    }
    // Clamping keeps the page valid when windows close and the page count shrinks.
    shell.task_page = std::clamp(shell.task_page, 0, layout.pages() - 1);
    if (layout.paged) page_arrows(game, layout);
    // Worked: with 7 buttons and 3 to a page, page 2 starts at button 6 and shows min(3, 7 - 6) =
    // 1.
    const int first = layout.paged ? shell.task_page * layout.per_page : 0;
    const int shown = std::min(layout.per_page, layout.count - first);
    for (int slot = 0; slot < shown; ++slot) {
        const TaskButton& button = buttons[static_cast<size_t>(first + slot)];
        const int x = layout.button_x(slot);
        // The button is drawn with the pressed state read before windows_task_click ran.
        if (ui.in.left_click && ui.in.in(x, kBarY, layout.width, kBarH)) {
            ui.in.left_click = false;
            pc_play(ui, pc_sound::click, 0.4f);
            windows_task_click(game, button);
        }
        pc_task_button(ui, x, kBarY, layout.width, button.icon, button.label, button.pressed);
    }
}

void tray(GameState& game, int tray_w) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    // The tray widens to the left: its left edge is 466 - (tray_w - 50), so its right edge stays
    // at 516 whatever its width.
    const int extra = tray_w - 50;
    pc_bevel(ui, 466 - extra, kBarY, tray_w, kBarH, Bevel::Sunken);
    // Hours become seconds of the day, with fmod wrapping 24 hours or more. Worked: 25 hours gives
    // 90000 mod 86400 = 3600 s, shown as 1:00.
    const double seconds = std::fmod(static_cast<double>(clock_hour(game)) * 3600, 86400.0);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60) % 60);
    // The time is right-aligned to x 502.
    ui.painter->text(PcFont::Normal, 502 - pc_text_width(*ui.painter, PcFont::Normal, text),
                     ui.painter->center_y(PcFont::Normal, kBarY, kBarH), text, pc_colour::black);
    // The clock's hit area is fixed at x 466 to 509, not the tray's whole width; it toggles the
    // date and time dialog, always on its first tab.
    if (ui.in.left_click && ui.in.in(466, kBarY, 44, kBarH)) {
        ui.in.left_click = false;
        shell.datetime_open = !shell.datetime_open;
        shell.datetime_tab = 0;
        pc_play(ui, pc_sound::click, 0.4f);
    }
    // The messenger's icon at the tray's left end, the modem's next to it.
    int icon_x = 466 - extra + 3;
    if (messenger_running(game)) {
        // messenger_tray is told whether the messenger's window is on top.
        messenger_tray(game, icon_x - 1, kBarY, windows_top_kind(game) == KindMessenger);
        icon_x += 20;
    }
    // Without the modem's icon there is nothing more to draw or click.
    if (!dialup_tray_shown(game)) return;
    // A right-click on the modem icon opens the tray menu; x is pulled left so the 110-wide menu
    // ends 2 pixels short of the screen's right edge, and the menu's bottom rests on the taskbar's
    // top.
    if (ui.in.right_click && ui.in.in(icon_x, kBarY, 20, kBarH)) {
        ui.in.right_click = false;
        shell.menu = DesktopMenu::Tray;
        shell.menu_x = std::min(icon_x, kPcScreenW - kTrayMenuWidth - 2);
        shell.menu_y = kPcTaskbarY - pc_menu_height(dialup_tray_menu_items(), kDialupTrayItems);
    }
    dialup_tray_draw(game, icon_x, kBarY);
}

// [Start menu]

struct StartRow {
    std::string_view label;
    int icon; // -1: a separator
};
// The first five rows have submenus, numbered 1 to 5 in start_submenu; the rows after them act at
// once.
constexpr StartRow kStartRows[] = {{"Программы", 15},    {"Избранное", 15}, {"Документы", 1},
                                   {"Настройка", 16},    {"Поиск", 10},     {"Справка", 13},
                                   {"Выполнить...", 23}, {"", -1},          {"Завершение работы...", 14}};
constexpr int kStartRowCount = 9;
constexpr int kStartX = 2, kStartY = 151, kStartW = 200, kStartH = 206;
constexpr int kSubX = 199, kSubW = 190;

// Rows are 24 pixels and the separator 8, from y 154. Worked: row 8 (shut down) is at 154 + 7 * 24
// + 8 = 330 and ends at 354, inside the panel's 151 + 206 = 357.
int start_row_y(int row) {
    int y = 154;
    for (int i = 0; i < row; ++i) y += kStartRows[i].icon < 0 ? 8 : 24;
    return y;
}

int start_row_at(int x, int y) {
    // x from 26 to 198, right of the title band and left of where submenus begin; the separator
    // row is never returned.
    if (x < 26 || x >= 199) return -1;
    for (int i = 0; i < kStartRowCount; ++i) {
        const int ry = start_row_y(i);
        if (kStartRows[i].icon >= 0 && y >= ry && y < ry + 24) return i;
    }
    return -1;
}

constexpr size_t kStartFavourites = 12;

struct SubItem {
    std::string label;
    int icon;
    bool enabled;
    // action selects what submenu_action does, so rows added or left out do not shift the others'
    // meanings.
    int action; // meaning per submenu
};

std::vector<SubItem> submenu_items(const GameState& game, int submenu) {
    const desktop::Installed& installed = game.pc.shell.installed;
    std::vector<SubItem> items;
    switch (submenu) {
        // Each action here indexes kPrograms in submenu_action, whose order must follow these
        // numbers; the installed-only programs keep 7 to 9, so a missing one leaves a gap rather
        // than moving Mail's 10.
        case 1:
            items = {{"Интернет Обозреватель", 3, true, 0},
                     {"Удалённый доступ", 4, true, 1},
                     {"Блокнот", 6, true, 2},
                     {"Проводник", 10, true, 3},
                     {"Пиксель-Сжим 2000", 11, true, 4},
                     {"Кнопкодел 2000", 12, true, 5},
                     {"Сапёр", 5, true, 6}};
            if (installed.kosynka) items.push_back({"Косынка", 9, true, 7});
            if (installed.ftpkur) items.push_back({"FTP-Курьер", 7, true, 8});
            if (installed.dialcq) items.push_back({"DialCQ", 8, true, 9});
            items.push_back({"Почта Экспресс", 26, true, 10});
            break;
        case 2: { // the browser's favourites (read when the submenu opened), the first twelve
            const web::Favourites& favourites = game.pc.browser.favourites;
            for (size_t i = 0; i < favourites.items.size() && i < kStartFavourites; ++i)
                items.push_back({favourites.items[i].name, 20, true, static_cast<int>(i)});
            // An empty list becomes one disabled "(пусто)" row without an icon, which cannot be
            // hovered or clicked.
            if (items.empty()) items = {{"(пусто)", -1, false, 0}};
            break;
        }
        case 3:
            items = {{"Мои документы", 1, true, 0},
                     {"Мои сайты", 15, true, 1},
                     {"Картинки", 15, true, 2},
                     {"Загрузки", 15, true, 3}};
            break;
        case 4:
            items = {{"Панель управления", 16, true, 0},
                     {"Удалённый доступ к сети", 4, true, 1},
                     {"Принтеры", 15, true, 2}};
            break;
        case 5:
            items = {{"В Интернете...", 3, true, 0}, {"Людей...", 0, true, 1}};
            break;
        default:
            break;
    }
    return items;
}

// The submenu's top sits 3 pixels above its row but moves up when its bottom would pass the
// taskbar's top. Worked: submenu 3's row is at y 202, so its 4 items, 94 pixels high, start at 199
// unless the taskbar's top lies above y 293.
int submenu_top(int submenu, int count) {
    const int h = count * 22 + 6;
    return std::min(start_row_y(submenu - 1) - 3, kPcTaskbarY - h);
}

void submenu_action(GameState& game, int submenu, const SubItem& item) {
    static constexpr Program kPrograms[] = {Program::Browser,     Program::Dialup,     Program::Notepad,
                                            Program::MyDocuments, Program::Compressor, Program::ButtonMaker,
                                            Program::Minesweeper, Program::Solitaire,  Program::Ftp,
                                            Program::Messenger,   Program::Mail};
    switch (submenu) {
        case 1:
            // item.action is 0 to 10, as numbered by submenu_items.
            shell_open_program(game, kPrograms[item.action]);
            break;
        case 3: { // My Documents and its sites, pictures and downloads folders
            // The menu's order is documents, sites, pictures, downloads; these map it onto
            // explorer_open's folder numbers.
            static constexpr int kFolders[] = {0, 2, 1, 3};
            explorer_open(game, kFolders[item.action]);
            break;
        }
        case 4:
            // The printers entry opens nothing and only shows a message.
            if (item.action == 2)
                pc_show_message(
                    game.pc.ui, "Принтеры",
                    "Принтеры не установлены. Чтобы печатать, нужен принтер: их продают в «Бит и Байт».");
            else
                shell_open_program(game, item.action == 0 ? Program::ControlPanel : Program::Dialup);
            break;
        case 2:
            // action is the favourite's index as listed by submenu_items in this frame.
            browser_go(game, browser_favourites(game).items[static_cast<size_t>(item.action)].address);
            break;
        case 5: // the search engine, or the messenger's site for finding people
            browser_go(game, item.action == 0 ? "http://www.start.net/" : "http://www.dialcq.net/");
            break;
        default:
            break;
    }
}

// Unlike toggle_start, the hovered row is left as it is.
void close_start(PcShell& shell) {
    shell.start_open = false;
    shell.start_submenu = 0;
}

void draw_submenu(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    // The call is made for its loading, before submenu_items reads game.pc.browser.favourites
    // directly.
    if (shell.start_submenu == 2) browser_favourites(game); // read on first use
    const auto items = submenu_items(game, shell.start_submenu);
    const int count = static_cast<int>(items.size()), top = submenu_top(shell.start_submenu, count);
    pc_bevel(ui, kSubX, top, kSubW, count * 22 + 6, Bevel::Raised);
    for (int i = 0; i < count; ++i) {
        const SubItem& item = items[static_cast<size_t>(i)];
        const int y = top + 3 + i * 22;
        // Disabled rows never count as hovered, so they are neither lit nor clickable.
        const bool hover = item.enabled && ui.in.in(kSubX + 2, y, kSubW - 4, 22);
        if (hover) ui.painter->fill(kSubX + 3, y, kSubW - 6, 22, pc_colour::select);
        if (item.icon >= 0) pc_icon(ui, item.icon, 206, y + 3, false, false);
        // Labels are fitted to 150 pixels between the icon column and the menu's right edge.
        const std::string label = pc_fit_text(*ui.painter, PcFont::Normal, item.label, 150);
        const int ty = ui.painter->center_y(PcFont::Normal, y, 22);
        if (!item.enabled)
            pc_text_embossed(ui, PcFont::Normal, 229, ty, label);
        else
            ui.painter->text(PcFont::Normal, 229, ty, label, hover ? pc_colour::white : pc_colour::black);
        if (hover && ui.in.left_click) {
            ui.in.left_click = false;
            pc_play(ui, pc_sound::click, 0.5f);
            // The submenu's number is taken before close_start resets it to 0, since the action
            // depends on it; the loop then goes on drawing the rest of its local copy of the
            // items.
            const int submenu = shell.start_submenu;
            close_start(shell);
            submenu_action(game, submenu, item);
        }
    }
}

} // namespace

int taskbar_tray_width(const GameState& game) {
    return desktop::tray_width(messenger_running(game), dialup_tray_shown(game));
}

// Fills the bar, then draws tray, start button and window buttons in that order; each consumes the
// click it takes, so the first to match owns it.
void taskbar_draw(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    p.fill(0, kPcTaskbarY, kPcScreenW, 28, pc_colour::face);
    // A white line at y 357, two rows above the buttons' band.
    p.fill(0, 357, kPcScreenW, 1, pc_colour::white);
    const int tray_w = taskbar_tray_width(game);
    tray(game, tray_w);
    start_button(game);
    window_buttons(game, tray_w);
}

bool start_menu_contains(const GameState& game, int x, int y) {
    const PcShell& shell = game.pc.shell;
    if (x >= kStartX && x < kStartX + kStartW && y >= kStartY && y < kStartY + kStartH) return true;
    // Here the start button's area is fixed at 80 pixels wide rather than start_width.
    if (x >= 2 && x < 82 && y >= kBarY && y < kBarY + kBarH) return true;
    if (shell.start_submenu > 0) {
        // The submenu's rectangle is recomputed from its items, as draw_submenu does.
        const int count = static_cast<int>(submenu_items(game, shell.start_submenu).size());
        const int top = submenu_top(shell.start_submenu, count);
        if (x >= kSubX && x < kSubX + kSubW && y >= top && y < top + count * 22 + 6) return true;
    }
    return false;
}

void start_menu_draw(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    PcPainter& p = *ui.painter;
    pc_bevel(ui, kStartX, kStartY, kStartW, kStartH, Bevel::Raised);
    // A 21-pixel gradient band down the panel's left edge carries the title, written upwards from
    // y 349.
    p.gradient(5, 154, 21, 200, 0x000080, 0x1084D0);
    p.text_up(PcFont::Bold, 8 + p.line_height(PcFont::Bold) - 2, 349, "Шиндоус", pc_colour::white);
    p.text_up(PcFont::Bold, 8 + p.line_height(PcFont::Bold) - 2,
              349 - pc_text_width(p, PcFont::Bold, "Шиндоус") - 4, "2000 Professional", 0xC0D0F0);

    const int row = start_row_at(ui.in.x, ui.in.y);
    // The hover time restarts whenever the row under the pointer changes, leaving all rows
    // included.
    if (row != shell.start_hover_row) {
        shell.start_hover_row = row;
        shell.start_hover_time = 0;
    }
    // 0.016 is added per call, one frame at 60 frames a second; after 19 calls on one row (0.304)
    // a row with a submenu opens it and any other row closes the open one.
    shell.start_hover_time += 0.016f;
    if (row >= 0 && shell.start_hover_time > 0.3f) shell.start_submenu = row < 5 ? row + 1 : 0;

    for (int i = 0; i < kStartRowCount; ++i) {
        const StartRow& r = kStartRows[i];
        const int y = start_row_y(i);
        if (r.icon < 0) {
            p.fill(28, y + 2, 171, 1, pc_colour::shadow);
            p.fill(28, y + 3, 171, 1, pc_colour::white);
            continue;
        }
        // A row stays lit while its submenu is open, even with the pointer inside the submenu.
        const bool lit = i == row || i + 1 == shell.start_submenu;
        if (lit) p.fill(26, y, 173, 24, pc_colour::select);
        pc_icon(ui, r.icon, 30, y + 4, false, false);
        p.text(PcFont::Normal, 52, p.center_y(PcFont::Normal, y, 24), r.label,
               lit ? pc_colour::white : pc_colour::black);
        if (i < 5) pc_arrow(ui, 190, y + 12, Arrow::Right, lit ? pc_colour::white : pc_colour::black);
    }
    // A click on rows 0 to 4 opens the submenu at once, without the hover delay, and keeps the
    // menu open.
    if (ui.in.left_click && row >= 0) {
        ui.in.left_click = false;
        if (row < 5) {
            shell.start_submenu = row + 1;
        } else {
            pc_play(ui, pc_sound::click, 0.5f);
            close_start(shell);
            // Row 7 is the separator and is never returned, so the last branch is row 8, shut
            // down.
            if (row == 5)
                shell_open_help(game);
            else if (row == 6)
                shell_open_run(game);
            else
                shell_open_shutdown(game);
            // Returning skips the submenu and the final check, since the menu is now closed.
            return;
        }
    }
    if (shell.start_submenu > 0) draw_submenu(game);
    // A click inside the panel that hit no row is the start menu's own.
    if (ui.in.left_click && start_menu_contains(game, ui.in.x, ui.in.y)) ui.in.left_click = false;
}

// [Date and time]

namespace {

constexpr int kDx = 66, kDy = 22, kDw = 380, kDh = 312;
constexpr const char* kNoRights = "Не удалось изменить системное время: у вас нет прав на это действие. "
                                  "Время на этом компьютере идёт по часам Сети.";
constexpr std::string_view kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                        "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::string_view kMonthsOf[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr std::string_view kWeekdays[] = {"понедельник", "вторник", "среда",      "четверг",
                                          "пятница",     "суббота", "воскресенье"};
constexpr std::string_view kWeekdayShort[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
// Days per month, for laying out the calendar.
constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Every attempt to change the date, time or zone ends here: the click is consumed and a message
// refuses it.
void refuse_change(PcUi& ui) {
    ui.in.left_click = false;
    pc_show_message(ui, "Дата и время", kNoRights);
}

void field(PcUi& ui, int x, int y, int w, std::string_view text, bool drop) {
    pc_bevel(ui, x, y, w, 21, Bevel::SunkenWhite);
    ui.painter->text(PcFont::Normal, x + 4, ui.painter->center_y(PcFont::Normal, y, 21), text,
                     pc_colour::black);
    if (drop) {
        pc_bevel(ui, x + w - 19, y + 2, 17, 17, Bevel::Raised);
        pc_arrow(ui, x + w - 11, y + 10, Arrow::Down, pc_colour::black);
    }
    // A click anywhere on the field, its arrow included, is refused.
    if (ui.in.left_click && ui.in.in(x, y, w, 21)) refuse_change(ui);
}

void spin_field(PcUi& ui, int x, int y, int w, std::string_view text) {
    // The text part is 16 pixels narrower, leaving room for the two 16 x 10 arrow buttons one
    // pixel apart.
    field(ui, x, y, w - 16, text, false);
    pc_bevel(ui, x + w - 16, y, 16, 10, Bevel::Raised);
    pc_bevel(ui, x + w - 16, y + 11, 16, 10, Bevel::Raised);
    pc_arrow(ui, x + w - 8, y + 5, Arrow::Up, pc_colour::black);
    pc_arrow(ui, x + w - 8, y + 16, Arrow::Down, pc_colour::black);
    if (ui.in.left_click && ui.in.in(x + w - 16, y, 16, 21)) refuse_change(ui);
}

// turn is the fraction of a full circle clockwise from 12 o'clock: x adds sin and y subtracts cos
// because screen y grows downwards, about the dial's centre (358, 164).
void hand(PcUi& ui, float turn, float length, float width, uint32_t colour) {
    const float a = turn * 6.2831853f;
    ui.painter->line(358, 164, 358 + std::sin(a) * length, 164 - std::cos(a) * length, width, colour);
}

void date_tab(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const CalendarDate date = calendar(clock_day(game));
    pc_group_box(ui, 82, 84, 196, 180, "Дата");
    field(ui, 92, 96, 104, kMonths[date.month - 1], true);
    spin_field(ui, 202, 96, 66, std::to_string(date.year));
    pc_bevel(ui, 92, 122, 176, 134, Bevel::SunkenWhite);
    p.fill(94, 124, 172, 16, pc_colour::shadow);
    for (int d = 0; d < 7; ++d) p.text(PcFont::Normal, 98 + d * 24, 125, kWeekdayShort[d], pc_colour::white);
    // The weekday of the 1st, counted back from today's (0 is Monday, as in kWeekdays); the second
    // modulo is needed because % of a negative number is negative. Worked: if the 3rd is a Monday,
    // (0 - 2) % 7 = -2, then (-2 + 7) % 7 = 5, a Saturday.
    const int first_weekday = ((date.weekday - (date.day - 1)) % 7 + 7) % 7;
    for (int day = 1; day <= kMonthDays[date.month - 1]; ++day) {
        // Cells are 24 wide and 18 high, 7 to a row, and cell = first_weekday + day - 1. Worked:
        // the 1st on a Saturday is cell 5, at (216, 143).
        const int cell = first_weekday + day - 1, x = 96 + cell % 7 * 24, y = 143 + cell / 7 * 18;
        const std::string n = std::to_string(day);
        if (day == date.day) p.fill(x, y - 1, 22, 16, pc_colour::select);
        p.text(PcFont::Normal, x + 18 - pc_text_width(p, PcFont::Normal, n), y, n,
               day == date.day ? pc_colour::white : pc_colour::black);
        // Today's number is not refused; its click is consumed at the end of datetime_draw all the
        // same.
        if (day != date.day && ui.in.left_click && ui.in.in(x, y - 1, 22, 16)) refuse_change(ui);
    }

    pc_group_box(ui, 286, 84, 144, 180, "Время");
    p.disc(358, 164, 52, pc_colour::shadow);
    p.disc(357, 163, 51, pc_colour::white);
    p.disc(358, 164, 50, pc_colour::face);
    // Twelve marks at radius 42, larger (4 pixels) at 12, 3, 6 and 9 o'clock.
    for (int mark = 0; mark < 12; ++mark) {
        const float a = static_cast<float>(mark) * 6.2831853f / 12;
        const int size = mark % 3 == 0 ? 4 : 2;
        p.fill(358 + static_cast<int>(std::lround(std::sin(a) * 42)) - size / 2,
               164 - static_cast<int>(std::lround(std::cos(a) * 42)) - size / 2, size, size, 0x008080);
    }
    const double seconds = std::fmod(static_cast<double>(clock_hour(game)) * 3600, 86400.0);
    const int h = static_cast<int>(seconds / 3600), m = static_cast<int>(seconds / 60) % 60,
              s = static_cast<int>(seconds) % 60;
    // The hour hand also moves with the minutes, 1/720 of a turn each. Worked: 15:30 gives 3/12 +
    // 30/720, about 0.29 of a turn.
    hand(ui, static_cast<float>(h % 12) / 12 + static_cast<float>(m) / 720, 24, 4, 0x008080);
    hand(ui, static_cast<float>(m) / 60, 34, 3, 0x008080);
    hand(ui, static_cast<float>(s) / 60, 38, 1, pc_colour::black);
    p.fill(356, 162, 4, 4, pc_colour::black);
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d:%02d", h, m, s);
    spin_field(ui, 306, 228, 104, time);

    // date.weekday indexes kWeekdays from Monday and date.month counts from 1.
    const std::string today = std::string("Сегодня: ") + std::string(kWeekdays[date.weekday]) + ", " +
                              std::to_string(date.day) + " " + std::string(kMonthsOf[date.month - 1]) + " " +
                              std::to_string(date.year) + " г.";
    p.text(PcFont::Normal, 82, 269, today, pc_colour::black);
}

void zone_tab(PcUi& ui) {
    PcPainter& p = *ui.painter;
    field(ui, 82, 84, 348, "(GMT+03:00) Москва, Санкт-Петербург, Волгоград", true);
    p.fill(82, 114, 348, 130, 0x205AA0);
    // Rectangles painted over the map, as x, y, w, h offsets from (84, 116).
    static constexpr int kLand[6][4] = {{20, 20, 60, 40},  {40, 60, 30, 50},   {120, 14, 40, 36},
                                        {130, 52, 30, 50}, {168, 10, 120, 50}, {250, 74, 40, 26}};
    for (const auto& r : kLand) p.fill(84 + r[0], 116 + r[1], r[2], r[3], 0x40A040);
    p.fill(282, 114, 6, 130, 0xE0E040);
    // Clicking the map would pick a zone, so it is refused.
    if (ui.in.left_click && ui.in.in(82, 114, 348, 130)) refuse_change(ui);
    // The daylight-saving box is always drawn ticked and takes no click.
    pc_bevel(ui, 82, 254, 13, 13, Bevel::SunkenWhite);
    pc_check_mark(ui, 84, 256, pc_colour::black);
    p.text(PcFont::Normal, 100, 254, "Автоматический переход на летнее время и обратно", pc_colour::black);
}

} // namespace

bool datetime_contains(int x, int y) {
    return x >= kDx && x < kDx + kDw && y >= kDy && y < kDy + kDh;
}

void datetime_draw(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    // The frame is drawn active only while no modal message is open.
    pc_window_frame(ui, kDx, kDy, kDw, kDh, "Свойства: Дата и время", ui.modal == ModalKind::None);
    // The close box shuts the dialog at once; returning leaves the rest undrawn this frame.
    if (pc_close_box_clicked(ui, kDx, kDy, kDw)) {
        shell.datetime_open = false;
        return;
    }
    const std::string_view tabs[2] = {"Дата и время", "Часовой пояс"};
    const int tab_w[2] = {pc_text_width(*ui.painter, PcFont::Normal, tabs[0]) + 16,
                          pc_text_width(*ui.painter, PcFont::Normal, tabs[1]) + 16};
    // The second tab starts 2 pixels after the first.
    const int tab_x[2] = {74, 74 + tab_w[0] + 2};
    pc_bevel(ui, 72, 68, 368, 226, Bevel::Raised);
    // Inactive tabs are drawn in the loop and the chosen one after it, so it lies on top; the hit
    // area, y 44 to 67, is the tab strip above the body at 68.
    for (int t = 0; t < 2; ++t) {
        if (t != shell.datetime_tab) pc_tab(ui, tab_x[t], 68, tab_w[t], tabs[t], false);
        if (ui.in.left_click && ui.in.in(tab_x[t], 44, tab_w[t], 24)) {
            ui.in.left_click = false;
            // Only a change of tab sounds.
            if (t != shell.datetime_tab) pc_play(ui, pc_sound::click, 0.3f);
            shell.datetime_tab = t;
        }
    }
    pc_tab(ui, tab_x[shell.datetime_tab], 68, tab_w[shell.datetime_tab], tabs[shell.datetime_tab], true);
    if (shell.datetime_tab == 0)
        date_tab(game);
    else
        zone_tab(ui);
    // OK and Cancel both just close, since the dialog never changes anything to keep or undo.
    if (pc_dialog_button(ui, 196, 301, 75, "OK", true, true) ||
        pc_dialog_button(ui, 278, 301, 75, "Отмена", true, true))
        shell.datetime_open = false;
    // Apply is drawn, always disabled.
    pc_dialog_button(ui, 360, 301, 75, "Применить", false, true);
    // Clears the frame's click wherever it was, so nothing handled after the dialog sees it.
    ui.in.left_click = false; // clicks inside the dialog are its own
}

// The messenger's window: the status with its note, the contact list with flowers and unread
// counts, the conversation with the message line, the add line and the buttons, the notice, and the
// search dialog over it all.
//
// Index: [Flower] [Status] [Contacts] [Conversation] [Bottom] [Search] [Body]
#include "game/pc/apps.h"
#include "game/pc/messenger/messenger_local.h"

#include <algorithm>
#include <array>

namespace cq_window {

namespace {

// A wheel notch moves three contact rows or three conversation lines.
constexpr int kRowH = 16, kLineH = 13, kWheelLines = 3;
constexpr int kListX = kX + 8, kListW = 152;
constexpr int kPaneX = kX + 168, kPaneW = 224;
// kBottomY is 12 + 330 − 62 = 280 and kNoticeY is 308, so the notice sits just below the 22 px
// buttons and message line.
constexpr int kBottomY = kY + kH - 62; // the buttons and the message line
constexpr int kNoticeY = kY + kH - 34;
// This is the space the add line takes from the contact list: a 14 px label, then a 21 px box at y
// + 15.
constexpr int kAddRowH = 40;
constexpr uint32_t kNoticeInk = 0x800000, kSentInk = 0x000080, kUnreadInk = 0xC00000;
// The search dialog.
constexpr int kDx = kX + 40, kDy = kY + 30, kDw = 320, kDh = 282;
// Ten results (kResultLimit) at 17 px each, starting 3 px down, end at 173, inside the 176 px box.
constexpr int kResultsY = kDy + 56, kResultsH = 176, kResultH = 17;

// Draws the text vertically centred in the band from y to y + h.
void label(PcUi& ui, int x, int y, int h, std::string_view text, uint32_t colour = pc_colour::black,
           PcFont font = PcFont::Normal) {
    ui.painter->text(font, x, ui.painter->center_y(font, y, h), text, colour);
}

// Wheel notches for a box under the pointer, else 0.
int wheel_in(PcUi& ui, int x, int y, int w, int h) {
    return ui.in.in(x, y, w, h) ? pc_wheel_for(ui, TargetMessenger) : 0;
}

// [Status]

// The status line, and the note under it while off-line; returns where the lists begin.
int status(GameState& game) {
    PcUi& ui = game.pc.ui;
    const bool up = line_up(game);
    label(ui, kX + 10, kY + 26, 18, cq::status_text(state(game).cq, up), pc_colour::black, PcFont::Bold);
    // On-line, the lists start at y = 62. Off-line, a note that wraps to two lines pushes them
    // down to 62 + 26 + 2 = 90.
    if (up) return kY + 50;
    const int lines = pc_text_wrapped(ui, PcFont::Normal, kX + 10, kY + 46, kW - 20, kLineH, cq::kOfflineNote,
                                      pc_colour::muted);
    return kY + 50 + lines * kLineH + 2;
}

// [Contacts]

void contact_row(GameState& game, const cq::Contact& c, int y, int w, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    MessengerState& s = state(game);
    const bool lit = c.uin == s.cq.selected;
    if (lit) p.fill(kListX + 2, y, w, kRowH, pc_colour::select);
    draw_flower(p, static_cast<float>(kListX) + 11, static_cast<float>(y) + 8, c.online && line_up(game));
    const std::string unread = c.unread > 0 ? std::to_string(c.unread) : "";
    const int unread_w = pc_text_width(p, PcFont::Bold, unread);
    label(ui, kListX + 22, y, kRowH, pc_fit_text(p, PcFont::Normal, c.name, w - 26 - unread_w),
          lit ? pc_colour::white : pc_colour::black);
    if (!unread.empty())
        label(ui, kListX + w - unread_w, y, kRowH, unread, lit ? 0xFFFF00 : kUnreadInk, PcFont::Bold);
    // Clicking a row selects the contact, which marks it read, moves focus to the message line and
    // jumps to the newest line.
    if (input && ui.in.left_click && ui.in.in(kListX + 2, y, w, kRowH)) {
        ui.in.left_click = false;
        cq::select(s.cq, c.uin);
        s.focus = CqField::Message;
        s.log_follow = true;
        s.log_first = 0;
    }
}

void contact_list(GameState& game, int top, int bottom, bool input) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    const int h = bottom - top;
    pc_bevel(ui, kListX, top, kListW, h, Bevel::SunkenWhite);
    const std::vector<cq::Contact>& contacts = s.cq.contacts;
    if (contacts.empty()) {
        pc_text_wrapped(ui, PcFont::Normal, kListX + 6, top + 6, kListW - 12, kLineH, cq::kNoContacts,
                        pc_colour::muted);
        return;
    }
    // On-line with no add line, top is 62 and bottom is 274, so h = 212 and rows = (212 − 4) / 16
    // = 13. Sixty contacts then show a bar, and list_first ranges from 0 to 47.
    const int count = static_cast<int>(contacts.size()), rows = std::max(1, (h - 4) / kRowH);
    const bool bar = count > rows;
    if (bar) {
        // Positive notches lower list_first, moving toward the top of the list. The clamp also
        // applies when a refresh shortens the list.
        if (input) s.list_first -= wheel_in(ui, kListX, top, kListW, h) * kWheelLines;
        s.list_first = std::clamp(s.list_first, 0, count - rows);
        pc_scroll_bar(ui, s.list_first, true, kListX + kListW - 18, top + 2, h - 4, count, rows, 1, input);
    } else {
        // Without a bar, the list always starts from its first contact.
        s.list_first = 0;
    }
    // Names narrow by 16 px to make room for the bar, and the clip keeps long names inside the
    // box.
    const int w = kListW - 4 - (bar ? 16 : 0);
    ui.painter->clip(kListX + 2, top + 2, w, h - 4);
    for (int r = 0; r < rows && s.list_first + r < count; ++r)
        contact_row(game, contacts[static_cast<size_t>(s.list_first + r)], top + 2 + r * kRowH, w, input);
    ui.painter->unclip();
}

// [Conversation]

void conversation(GameState& game, int top, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    MessengerState& s = state(game);
    const int box_y = top + 18, box_h = kBottomY - 6 - box_y;
    pc_bevel(ui, kPaneX, box_y, kPaneW, box_h, Bevel::SunkenWhite);
    const cq::Contact* c = cq::find_contact(s.cq, s.cq.selected);
    if (!c) return;
    label(ui, kPaneX, top, 16, pc_fit_text(p, PcFont::Normal, cq::conversation_title(*c), kPaneW));
    const std::vector<const cq::LogLine*> lines = cq::conversation(s.cq, c->uin);
    if (lines.empty()) {
        pc_text_wrapped(ui, PcFont::Normal, kPaneX + 6, box_y + 6, kPaneW - 12, kLineH, cq::kWriteFirst,
                        pc_colour::muted);
        return;
    }
    // Wrapped lines are counted at the full width first, and again beside a scroll bar when needed.
    const int visible = (box_h - 6) / kLineH;
    int width = kPaneW - 10, total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        total = 0;
        for (const cq::LogLine* l : lines) total += pc_text_line_count(p, PcFont::Normal, l->text, width);
        if (total <= visible) break;
        if (pass == 0) width -= 16;
    }
    const int max_first = std::max(0, total - visible);
    if (total > visible) {
        if (input) {
            const int notches = wheel_in(ui, kPaneX, box_y, kPaneW, box_h);
            if (notches) {
                // Scrolling with the wheel stops following the newest line unless it lands exactly
                // on the last position.
                s.log_first = std::clamp(s.log_first - notches * kWheelLines, 0, max_first);
                s.log_follow = s.log_first == max_first;
            }
        }
        // While following, each new message keeps the view at the bottom.
        if (s.log_follow) s.log_first = max_first;
        // Dragging the bar to its end resumes following.
        if (pc_scroll_bar(ui, s.log_first, true, kPaneX + kPaneW - 18, box_y + 2, box_h - 4, total, visible,
                          1, input))
            s.log_follow = s.log_first >= max_first;
    } else {
        s.log_first = 0;
        s.log_follow = true;
    }
    s.log_first = std::clamp(s.log_first, 0, max_first);
    p.clip(kPaneX + 2, box_y + 2, kPaneW - 4 - (total > visible ? 16 : 0), box_h - 4);
    // Rows start negative, so lines scrolled above the box are skipped. A partly visible line is
    // drawn and clipped, and drawing stops at the first line below the box.
    int row = -s.log_first;
    for (const cq::LogLine* l : lines) {
        const int y = box_y + 3 + row * kLineH;
        if (y >= box_y + box_h) break;
        const int count = pc_text_line_count(p, PcFont::Normal, l->text, width);
        if (y + count * kLineH > box_y)
            pc_text_wrapped(ui, PcFont::Normal, kPaneX + 5, y, width, kLineH, l->text,
                            l->sent ? kSentInk : pc_colour::black);
        row += count;
    }
    p.unclip();
}

// [Bottom]

void add_line(GameState& game, int y, bool input) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    label(ui, kListX, y, 14, "UIN или ник:");
    pc_bevel(ui, kListX, y + 15, kListW, 21, Bevel::SunkenWhite);
    // When the edit box reports true, the focus moves to the add line.
    if (pc_edit_box(ui, s.add_edit, s.add_text, cq::kAddLimit, kListX + 2, y + 17, kListW - 4, 17, 0,
                    s.focus == CqField::Add, input))
        s.focus = CqField::Add;
}

void bottom(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    // "Добавить" opens the add line, and sends what is written in it.
    if (pc_button(ui, kListX, kBottomY, 74, 22, "Добавить", input)) {
        if (s.add_open) {
            submit_add(game);
        } else {
            s.add_open = true;
            s.focus = CqField::Add;
        }
    }
    // Opening the search moves the focus to the query, and draw_body then takes input away from
    // the window beneath.
    if (pc_button(ui, kListX + 78, kBottomY, 74, 22, "Найти...", input)) {
        s.cq.search.open = true;
        s.focus = CqField::Query;
    }
    pc_bevel(ui, kPaneX, kBottomY, kPaneW, 22, Bevel::SunkenWhite);
    if (pc_edit_box(ui, s.message_edit, s.message, cq::kMessageLimit, kPaneX + 2, kBottomY + 2, kPaneW - 4,
                    18, 0, s.focus == CqField::Message, input))
        s.focus = CqField::Message;
    // A notice left by CQSENT or CQERR stays under the bottom row until the rules change it.
    if (!s.cq.notice.empty())
        pc_text_wrapped(ui, PcFont::Normal, kX + 10, kNoticeY, kW - 20, kLineH, s.cq.notice, kNoticeInk);
}

// [Search]

void result_row(GameState& game, const cq::Result& r, int y, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    MessengerState& s = state(game);
    draw_flower(p, static_cast<float>(kDx) + 20, static_cast<float>(y) + 8, r.online && line_up(game));
    label(ui, kDx + 32, y, kResultH, pc_fit_text(p, PcFont::Normal, r.name, 190));
    if (r.in_list) {
        label(ui, kDx + 236, y, kResultH, cq::kInList, pc_colour::muted);
    } else if (pc_button(ui, kDx + 232, y, 72, kResultH - 1, "Добавить", input, line_up(game))) {
        GameHost host(game);
        cq::add_contact(s.cq, host, std::to_string(r.uin));
    }
}

// Receives active rather than input, because draw_body blocks input under the dialog. The query
// box is always focused.
void search_dialog(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    cq::Search& search = s.cq.search;
    pc_window_frame(ui, kDx, kDy, kDw, kDh, "Найти собеседника", true);
    if (input && pc_close_box_clicked(ui, kDx, kDy, kDw)) {
        search.open = false;
        s.focus = CqField::Message;
        return;
    }
    GameHost host(game);
    label(ui, kDx + 12, kDy + 28, 21, "Ник:");
    pc_bevel(ui, kDx + 44, kDy + 28, 160, 21, Bevel::SunkenWhite);
    pc_edit_box(ui, s.query_edit, s.query, cq::kQueryLimit, kDx + 46, kDy + 30, 156, 17, 0, true, input);
    if (pc_button(ui, kDx + 212, kDy + 28, 96, 22, "Искать", input)) cq::find(s.cq, host, s.query);

    pc_bevel(ui, kDx + 10, kResultsY, kDw - 20, kResultsH, Bevel::SunkenWhite);
    const int text_y = kResultsY + 6;
    // Off-line takes priority, then waiting, then an empty answer. Only otherwise are result rows
    // drawn.
    if (!line_up(game))
        label(ui, kDx + 18, text_y, 14, "Не в сети", pc_colour::muted);
    else if (search.waiting)
        label(ui, kDx + 18, text_y, 14, cq::kSearching, pc_colour::muted);
    else if (search.answered && search.results.empty())
        label(ui, kDx + 18, text_y, 14, cq::kNobody, pc_colour::muted);
    else
        for (size_t i = 0; i < search.results.size(); ++i)
            result_row(game, search.results[i], kResultsY + 3 + static_cast<int>(i) * kResultH, input);

    // The page text shows only for an answer with results, and the arrows are enabled by can_turn.
    if (search.answered && !search.waiting && !search.results.empty())
        label(ui, kDx + 12, kDy + 238, 22,
              pc_fit_text(*ui.painter, PcFont::Normal, cq::page_text(search), 174));
    if (pc_button(ui, kDx + 190, kDy + 238, 58, 22, "< Назад", input, cq::can_turn(search, -1)))
        cq::turn_page(s.cq, host, -1);
    if (pc_button(ui, kDx + 252, kDy + 238, 58, 22, "Далее >", input, cq::can_turn(search, 1)))
        cq::turn_page(s.cq, host, 1);
    if (!s.cq.notice.empty())
        label(ui, kDx + 12, kDy + 262, 14, pc_fit_text(*ui.painter, PcFont::Normal, s.cq.notice, kDw - 24),
              kNoticeInk);
}

} // namespace

// [Flower]

void draw_flower(PcPainter& p, float cx, float cy, bool online) {
    // Six petal offsets around the centre. Each petal is a 2.5 px disc, with a 2 px yellow disc on
    // top.
    static constexpr std::array<std::array<float, 2>, 6> kPetals{
        {{0, -5}, {4, -2}, {4, 3}, {0, 5}, {-4, 3}, {-4, -2}}};
    const uint32_t petal = online ? 0x00B000 : 0xD00000;
    for (const auto& [dx, dy] : kPetals) p.disc(cx + dx, cy + dy, 2.5f, petal);
    p.disc(cx, cy, 2, 0xFFE000);
}

// [Body]

void draw_body(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    // While the search dialog is open, the window beneath takes no clicks or wheel.
    const bool input = active && !s.cq.search.open;
    const int top = status(game);
    // The contact list ends 6 px above the bottom row, or 40 px higher while the add line is open.
    const int list_bottom = kBottomY - 6 - (s.add_open ? kAddRowH : 0);
    contact_list(game, top, list_bottom, input);
    if (s.add_open) add_line(game, list_bottom + 2, input);
    conversation(game, top, input);
    bottom(game, input);
    // The dialog is drawn last so it covers the window.
    if (s.cq.search.open) search_dialog(game, active);
    // Any click inside the window is consumed here so it does not reach what lies beneath.
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

} // namespace cq_window

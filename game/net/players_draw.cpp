// Drawing of the other players, their plates and bubbles, the chat and the roster.
#include "common/keys.h"
#include "game/app/menus.h"
#include "game/game_state.h"
#include "game/net/players.h"
#include "game/render/geometry.h"
#include "game/world/people.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kRadToDeg = 57.2957795f;
// Pixel heights of one bubble text line, one chat line and one roster row; each both sizes a box
// and is the line step handed to the text drawing.
constexpr int kBubbleLine = 14, kChatLine = 14, kRosterRow = 18;

// Puts opacity 0..1 as an 8-bit alpha above a 24-bit colour, clamped to 1..255: opacity 0.5 gives
// 127, so with_alpha(0x404040, 0.5) is 0x7F404040, and opacity 0 still gives alpha 1.
uint32_t with_alpha(uint32_t rgb, float opacity) {
    const int a = std::clamp(static_cast<int>(opacity * 255), 1, 255);
    return (static_cast<uint32_t>(a) << 24) | (rgb & 0xFFFFFF);
}

struct Figure {
    float x, y, z; // world position of the feet, elevation included
};

// The figure of an active, visible player that the scene shows.
bool figure_shown(const GameState& game, const OtherPlayer& p, Figure& f) {
    // The visibility callback is optional; when set it judges the ground position, and elevation
    // is added only afterwards, so a raised player is tested where his feet would be without it.
    // Figures, shadows and plates all go through this test, so they agree on who is shown.
    if (!p.active || p.snapshot_count == 0 || (p.flags & kFlagHidden)) return false;
    const PlayersState& players = game.players;
    figure_world_position(players, p, f.x, f.y, f.z);
    if (players.visibility && !players.visibility(game, f.x, f.y, f.z)) return false;
    f.y += p.elevation;
    return true;
}

// Four corners of a 0.6-wide square under the feet, 0.005 above them so it is not at the floor's
// exact depth; the caller opens GL_QUADS and sets the colour.
void draw_shadow(float x, float y, float z) {
    const float h = 0.3f;
    glVertex3f(x - h, y + 0.005f, z + h);
    glVertex3f(x + h, y + 0.005f, z + h);
    glVertex3f(x + h, y + 0.005f, z - h);
    glVertex3f(x - h, y + 0.005f, z - h);
}

// The longest beginning of the text that wraps to at most `max_lines` lines.
std::string_view fit_lines(const Font& font, int width, std::string_view text, int max_lines) {
    // Whole text if it already fits; otherwise a binary search over prefix lengths, which relies
    // on a longer prefix never wrapping to fewer lines. If not even one byte fits, the result is
    // empty.
    if (wrapped_line_count(font, width, text) <= max_lines) return text;
    size_t low = 0, high = text.size();
    while (low < high) {
        // Rounding up lets low = mid always progress, so the loop ends.
        const size_t mid = (low + high + 1) / 2;
        if (wrapped_line_count(font, width, text.substr(0, mid)) <= max_lines)
            low = mid;
        else
            high = mid - 1;
    }
    return text.substr(0, low);
}

// [Plates and bubbles]

struct Plate {
    int slot;
    // Screen point of the head and its camera distance, filled by project; the distance orders
    // plates and gates names and bubbles.
    float sx, sy, distance;
};

// Anchor height above the feet by pose: 1.86 for poses 0 and 6, 0.75 for pose 4, 1.5 for any
// other.
float head_height(uint32_t flags) {
    const int pose = pose_from_flags(flags);
    return pose == 0 || pose == 6 ? 1.86f : pose == 4 ? 0.75f : 1.5f;
}

void draw_bubble(GameState& game, std::array<BubbleRect, 64>& placed, int& count, int sx, int sy,
                 std::string_view text, float opacity) {
    const Font& font = game.fonts.small;
    text = fit_lines(font, 190, text, 6);
    std::array<int, 6> widths{};
    const int lines = wrap_text(font.advance, 190, text, -1, [&](uint8_t c, int pen, int line) {
        widths[line] = std::max(widths[line], pen + font.advance[c]);
    });
    const int w = *std::max_element(widths.begin(), widths.end()) + 12, h = lines * kBubbleLine + 8;
    BubbleRect r{sx - w / 2, sy - h - 10, w, h};
    const bool moved =
        place_bubble(std::span<const BubbleRect>(placed.data(), static_cast<size_t>(count)), r);
    if (count < 64) placed[count++] = r;
    fill_rect(r.x + 2, r.y + 2, w, h, with_alpha(0, opacity * 90 / 255));
    fill_rect(r.x, r.y, w, h, with_alpha(0xFBFAF2, opacity * 235 / 255));
    frame_rect(r.x, r.y, w, h, with_alpha(0x404040, opacity));
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0x40, 0x40, 0x40, static_cast<uint8_t>(opacity * 255));
    // A moved bubble may sit far above its player, so a line joins it to the anchor instead of the
    // short triangle tail.
    if (moved) {
        glBegin(GL_LINES);
        glVertex2i(sx, r.y + h);
        glVertex2i(sx, sy - 2);
    } else {
        glBegin(GL_TRIANGLES);
        glVertex2i(sx - 5, r.y + h);
        glVertex2i(sx + 5, r.y + h);
        glVertex2i(sx, r.y + h + 7);
    }
    glEnd();
    draw_text_wrapped(font, r.x + 6, r.y + 4, 190, kBubbleLine, text, -1, with_alpha(0x181818, opacity));
}

// [Chat]

uint32_t aged_colour(uint32_t colour, double age) {
    // After 90 seconds each channel is halved and raised by 0x20, so 0xFFFFFF becomes 0x9F9F9F;
    // the mask stops a low bit sliding into the next channel.
    if (age <= 90) return colour;
    return ((colour >> 1) & 0x7F7F7F) + 0x202020;
}

// A history line "name: text": the name and colon in the bold font, the text after them in the
// small font, wrapped as one paragraph (the text starts with spaces as wide as the name).
int draw_chat_line(GameState& game, const ChatLine& line, int x, int y, bool draw, double now) {
    // With draw false it only counts lines, so draw_chat_lines can size its panel first. The
    // indent in pixels becomes spaces rounded up, e.g. 41 pixels with 4-pixel spaces gives 11, so
    // the first line's text clears the name while later lines start at x; space is at least 1 so
    // the division holds.
    const Font &name_font = game.fonts.bold, &text_font = game.fonts.small;
    const int indent =
        text_width(name_font, line.name) + text_width(name_font, ":") + text_width(text_font, " ");
    const int space = std::max(1, static_cast<int>(text_font.advance[' ']));
    std::string& padded = game.players.scratch; // keeps its capacity from frame to frame
    padded.assign(static_cast<size_t>((indent + space - 1) / space), ' ');
    padded += line.text;
    // shown views scratch, which the next call overwrites.
    const std::string_view shown = fit_lines(text_font, 368, padded, 8);
    const int lines = wrapped_line_count(text_font, 368, shown);
    if (!draw) return lines;
    const uint32_t colour = aged_colour(line.colour, now - line.time);
    draw_text(name_font, x, y, line.name, colour);
    draw_text(name_font, x + text_width(name_font, line.name), y, ":", colour);
    draw_text_wrapped(text_font, x, y + 1, 368, kChatLine, shown, -1, colour);
    return lines;
}

// [Roster]

constexpr const char* kPlaceLabels[] = {"Аэропорт", "Квартира", "За компьютером", "Подъезд",  "Двор",
                                        "Улица",    "Школа",    "Школьный двор",  "В гостях", ""};

// One string per row of a 16 by 16 picture; draw_icon colours each listed letter and leaves any
// other cell empty.
constexpr const char* kIcon[16] = {
    "......kkkk......", ".....kssssk.....", ".....kssssk.....", ".....kssssk.....",
    "......kssk......", "....kkccccckk...", "...kccccccccck..", "...kcckcccckcck.",
    "...kcckcccckcck.", "...kssk....kssk.", ".....kbbbbbk....", ".....kbbkbbk....",
    ".....kbbkbbk....", ".....kbbkbbk....", ".....kkk.kkk....", "................",
};

// Each coloured cell is a 1-pixel quad in one GL_QUADS batch; 'c' cells change colour with
// same_place.
void draw_icon(int x, int y, bool same_place) {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            uint32_t c = 0;
            switch (kIcon[row][col]) {
                case 'k':
                    c = 0x101010;
                    break;
                case 's':
                    c = 0xF0C8A0;
                    break;
                case 'c':
                    c = same_place ? 0x30A040 : 0x8090A0;
                    break;
                case 'b':
                    c = 0x304878;
                    break;
                default:
                    continue;
            }
            glColor3ub(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
            glVertex2i(x + col, y + row);
            glVertex2i(x + col, y + row + 1);
            glVertex2i(x + col + 1, y + row + 1);
            glVertex2i(x + col + 1, y + row);
        }
    glEnd();
}

// Places 1 and 2 form one group; any other place matches only itself, so same_group(2, 1) holds
// and same_group(3, 1) does not.
bool same_group(int a, int b) {
    const auto group = [](int p) { return p == 2 ? 1 : p; };
    return group(a) == group(b);
}

// The place index is clamped to 0..9, so bad values show the empty tenth label. room leaves 24
// pixels for the icon and 14 before the label; the name loses a byte at a time until it fits and
// ends empty if room is not positive. An empty name shows a fixed guest word.
void draw_roster_row(GameState& game, const RosterEntry& e, int own_place, int x, int y, int w) {
    const Font& font = game.fonts.small;
    const bool same = same_group(e.place, own_place);
    draw_icon(x + 4, y + 1, same);
    const char* label = kPlaceLabels[std::clamp(e.place, 0, 9)];
    const int label_w = text_width(font, label);
    draw_text_vcentered(font, x + w - 6 - label_w, y, kRosterRow, label, 0x909090);
    std::string_view name = e.name.empty() ? std::string_view("Гость") : std::string_view(e.name);
    const int room = w - 24 - label_w - 14;
    while (!name.empty() && text_width(font, name) > room) name.remove_suffix(1);
    draw_text_vcentered(font, x + 24, y, kRosterRow, name, same ? 0xFFFFFF : 0xC8C8C8);
}

// A y below 0 centres the panel vertically.
void draw_roster_panel(GameState& game, int x, int y, int w, const std::string& heading, int first, int rows,
                       const std::string& right, const std::string& footer) {
    // Rows come from roster_order's ordering from index first, so first + rows must stay within
    // the count. Height is 26 header + rows × 18 + 18 footer if any + 6, so 7 rows with a footer
    // give 176. Everything is drawn at the y place_panel returns.
    PlayersState& players = game.players;
    std::array<int, Roster::kEntries> order{};
    const int own_place = place_of_room(game.world.presence_room);
    roster_order(players.roster, own_place, order);
    const int h = 26 + rows * kRosterRow + (footer.empty() ? 0 : 18) + 6;
    if (y < 0) y = (game.app.height - h) / 2;
    y = place_panel(game.render, x, y, w, h, 1);
    fill_rect(x, y, w, h, 0xB0101820);
    frame_rect(x, y, w, h, 0x80506070);
    draw_text_vcentered(game.fonts.bold, x + 8, y + 2, 22, heading, 0xFFE070);
    if (!right.empty())
        draw_text_vcentered(game.fonts.small, x + w - 8 - text_width(game.fonts.small, right), y + 2, 22,
                            right, 0xB0B0B0);
    for (int i = 0; i < rows; ++i)
        draw_roster_row(game, players.roster.entries[order[first + i]], own_place, x + 4,
                        y + 26 + i * kRosterRow, w - 8);
    if (!footer.empty())
        draw_text_vcentered(game.fonts.small, x + 8, y + 26 + rows * kRosterRow, 18, footer, 0xA0A0A0);
}

} // namespace

// Each try lifts r to 2 pixels above the first placed rect it overlaps; only y changes, and after
// 12 tries it may still overlap. Example: {110, 210, 60, 22} hits {100, 200, 80, 30} and goes to y
// 176, then hits {120, 168, 80, 30} and goes to y 144, where it is clear, so the result is true.
bool place_bubble(std::span<const BubbleRect> placed, BubbleRect& r) {
    const auto overlaps = [](const BubbleRect& a, const BubbleRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    bool moved = false;
    for (int tries = 0; tries < 12; ++tries) {
        const auto hit =
            std::find_if(placed.begin(), placed.end(), [&](const BubbleRect& b) { return overlaps(r, b); });
        if (hit == placed.end()) break;
        r.y = hit->y - r.h - 2;
        moved = true;
    }
    return moved;
}

// draw_chat_lines sets these only when it draws a panel; zeroed here, they show no box on a frame
// where it draws none, provided this runs before it.
void reset_layout_hints(GameState& game) {
    game.players.chat_box_right = 0;
    game.players.chat_box_height = 0;
    game.players.chat_box_bottom = 0;
}

// Two passes. Each figure is drawn under its own matrix, moved to the feet and turned by 180
// degrees minus its yaw; walk_blend counts only in pose 0, and adding the slot index to the clock
// keeps figures out of step. Then all shadows go in one quad batch of 28% black with depth writes
// off, and glPopAttrib restores the changed state.
void draw_other_players(GameState& game) {
    PlayersState& players = game.players;
    end_batch(game);
    for (int i = 0; i < PlayersState::kSlots; ++i) {
        const OtherPlayer& p = players.slots[i];
        Figure f{};
        if (!figure_shown(game, p, f)) continue;
        const int pose = pose_from_flags(p.flags);
        glPushMatrix();
        glTranslatef(f.x, f.y, f.z);
        glRotatef(180 - p.yaw * kRadToDeg, 0, 1, 0);
        draw_figure(game, p.appearance, p.texture, p.walk_phase, pose == 0 ? p.walk_blend : 0,
                    static_cast<float>(players.clock.local) + static_cast<float>(i), pose, 0);
        end_batch(game);
        glPopMatrix();
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glColor4f(0, 0, 0, 0.28f);
    glBegin(GL_QUADS);
    for (const OtherPlayer& p : players.slots) {
        Figure f{};
        if (figure_shown(game, p, f)) draw_shadow(f.x, f.y, f.z);
    }
    glEnd();
    glPopAttrib();
}

// Keeps players whose head point project accepts and sorts them nearest first, so nearer bubbles
// claim space and farther ones get pushed up. Then it draws names within 16, a chat bubble within
// 20 that fades over its last second since opacity is min(1, bubble_time), or else a typing marker
// within 16.
void draw_name_plates(GameState& game) {
    PlayersState& players = game.players;
    std::array<Plate, PlayersState::kSlots> plates{};
    int count = 0;
    for (int i = 0; i < PlayersState::kSlots; ++i) {
        const OtherPlayer& p = players.slots[i];
        Figure f{};
        if (!figure_shown(game, p, f)) continue;
        Plate plate{i, 0, 0, 0};
        if (project(game.render, game.app.width, game.app.height, f.x, f.y + head_height(p.flags), f.z, 22,
                    plate.sx, plate.sy, plate.distance))
            plates[count++] = plate;
    }
    std::sort(plates.begin(), plates.begin() + count,
              [](const Plate& a, const Plate& b) { return a.distance < b.distance; });
    std::array<BubbleRect, 64> placed{};
    int placed_count = 0;
    for (int i = 0; i < count; ++i) {
        const OtherPlayer& p = players.slots[plates[i].slot];
        const int sx = static_cast<int>(plates[i].sx), sy = static_cast<int>(plates[i].sy);
        const float d = plates[i].distance;
        if (p.named && !p.name.empty() && d < 16) {
            const int w = text_width(game.fonts.bold, p.name);
            draw_text_shadow(game.fonts.bold, sx - w / 2, sy - 16 - game.fonts.bold.line_height / 2, p.name,
                             0xFFE070);
        }
        if (p.bubble_time > 0 && d < 20)
            draw_bubble(game, placed, placed_count, sx, sy - 18, p.bubble, std::min(1.0f, p.bubble_time));
        else if ((p.flags & kFlagTyping) && d < 16)
            draw_bubble(game, placed, placed_count, sx, sy - 18, "...", 0.8f);
    }
}

// Counts the wrapped lines of the last seven entries without drawing, to size the panel: entries
// of 1, 2 and 1 lines with the hint give 4 × 14 + 16 + 8 = 80. The hint shows only while the input
// box is closed; with neither lines nor hint nothing is drawn and the stored box is left
// untouched.
void draw_chat_lines(GameState& game) {
    PlayersState& players = game.players;
    const ChatHistory& chat = players.chat;
    const double now = game.world.running_time;
    const int first = std::max(0, chat.count - 7);
    int lines = 0;
    for (int i = first; i < chat.count; ++i) lines += draw_chat_line(game, chat.lines[i], 0, 0, false, now);
    const bool hint = !players.input.open;
    const int h = lines * kChatLine + (hint ? 16 : 0) + 8;
    if (lines == 0 && !hint) return;
    const int x = 8, w = 380;
    const int y = place_panel(game.render, x, 8, w, h, 1);
    fill_rect(x, y, w, h, 0x90000000);
    int line_y = y + 4;
    for (int i = first; i < chat.count; ++i)
        line_y += kChatLine * draw_chat_line(game, chat.lines[i], x + 6, line_y, true, now);
    if (hint) draw_text(game.fonts.small, x + 6, line_y, "Нажмите ENTER, чтобы написать в чат", 0xB0B0B0);
    players.chat_box_right = x + w;
    players.chat_box_height = h;
    players.chat_box_bottom = y + h;
}

// The close button is checked before the text area is drawn, so a close clears the text and
// returns at once; the send button likewise returns after chat_send, skipping the counter and help
// line this frame.
void draw_chat_input(GameState& game) {
    ChatInput& input = game.players.input;
    if (!input.open) return;
    const Font& font = game.fonts.small;
    const int w = 460, h = 132;
    const int x = (game.app.width - w) / 2, y = (game.app.height - h) / 2;
    fill_rect(x, y, w, h, 0xE8202830);
    frame_rect(x, y, w, h, 0xC8A050);
    fill_rect(x + 1, y + 1, w - 2, 22, 0xFF304868);
    draw_text_vcentered(game.fonts.bold, x + 8, y + 1, 22, "Сообщение в чат", 0xFFFFFF);
    frame_rect(x + w - 21, y + 5, 16, 14, 0xC0C0C0);
    draw_text_vcentered(font, x + w - 17, y + 5, 14, "x", 0xFFFFFF);
    if (window_close_clicked(game, x, y, w)) {
        input.open = false;
        input.text.clear();
        return;
    }
    // The text area shows the last three wrapped lines, the caret after the text.
    const int ax = x + 12, ay = y + 32, aw = 340, ah = 3 * 16 + 8;
    fill_rect(ax, ay, aw, ah, 0xFFFFFFFF);
    frame_rect(ax, ay, aw, ah, 0xFF808080);
    int caret_x = 0, caret_line = 0;
    const int lines = wrap_text(font.advance, 324, input.text, -1, [&](uint8_t c, int pen, int line) {
        caret_x = pen + font.advance[c];
        caret_line = line;
    });
    const int first = std::max(0, lines - 3);
    glEnable(GL_SCISSOR_TEST);
    glScissor(ax + 1, game.app.height - (ay + ah - 1), aw - 2, ah - 2);
    draw_text_wrapped(font, ax + 8, ay + 4 - first * 16, 324, 16, input.text, -1, 0x000000);
    glDisable(GL_SCISSOR_TEST);
    // On for the first half of each 0.4-second cycle.
    const bool caret_on = std::fmod(game.world.running_time * 2.5, 1.0) < 0.5;
    if (caret_on) fill_rect(ax + 8 + caret_x, ay + 5 + (caret_line - first) * 16, 1, 14, 0xFF000000);
    if (screen_button(game, x + w - 100, ay, 88, 26, "Отправить", true)) {
        chat_send(game);
        return;
    }
    char counter[16];
    // size() counts bytes, shown against 300 and red from 280.
    std::snprintf(counter, sizeof counter, "%d/300", static_cast<int>(input.text.size()));
    draw_text(font, x + w - 12 - text_width(font, counter), ay + ah - 16, counter,
              input.text.size() >= 280 ? 0xFF4040 : 0xB0B0B0);
    draw_text(font, ax, y + h - 24, "Enter — отправить, Esc — закрыть", 0xB0B0B0);
}

// Nothing is drawn while roster.total is negative.
void draw_online_panel(GameState& game, bool full_list) {
    PlayersState& players = game.players;
    Roster& roster = players.roster;
    if (roster.total < 0) return;
    const int width = game.app.width, height = game.app.height;
    char heading[48];
    if (full_list && !players.input.open) {
        // A 768-pixel window fits (768 - 172) / 18 = 33 rows; never fewer than one.
        const int fit = std::max(1, (height - 140 - 32) / kRosterRow);
        const int rows = std::min(roster.count, fit);
        // Every 120 wheel units scroll one row; rows never exceeds count, so the clamp's upper
        // bound is never negative.
        roster.scroll = std::clamp(roster.scroll - game.input.wheel / 120, 0, roster.count - rows);
        std::snprintf(heading, sizeof heading, "Сейчас в игре: %d", roster.total);
        char range[24] = "";
        if (rows < roster.count)
            std::snprintf(range, sizeof range, "%d–%d", roster.scroll + 1, roster.scroll + rows);
        draw_roster_panel(game, (width - 320) / 2, -1, 320, heading, roster.scroll, rows, range, "");
        return;
    }
    // Otherwise a corner panel, only on windows at least 640 wide.
    if (width < 640) return;
    const int rows = corner_rows(roster.count, height);
    std::snprintf(heading, sizeof heading, "На сервере: %d", roster.total);
    draw_roster_panel(game, width - 210 - 8, 30, 210, heading, 0, rows, "",
                      roster_more_line(roster.total, rows));
}

// The cabling view's back panel and the task line with its arrow.
#include "game/life/story.h"

#include "game/game_state.h"
#include "game/render/gl_state.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr uint32_t kCase = 0xFFCFC6B0, kCaseEdge = 0xFF8A8270, kModemCase = 0xFF30343C,
                   kSocketHole = 0xFF202020;
constexpr uint32_t kLabel = 0x202020, kModemLabel = 0xE0E0E0;

// Draws one socket at its plan box offset by the panel origin: an outer rectangle, a hole inset 3
// pixels on each side, then either one centre pin for round sockets or a row of 3-pixel pins every
// 7 pixels. A 50-pixel-wide box gets pins at offsets 8, 15, 22, 29, 36 and 43, because the loop
// stops before 44.
void socket_shape(int x, int y, const SocketPlan& s) {
    const PanelBox& b = s.box;
    fill_rect(x + b.x, y + b.y, b.w, b.h, 0xFF707070);
    fill_rect(x + b.x + 3, y + b.y + 3, b.w - 6, b.h - 6, kSocketHole);
    if (s.round) {
        fill_rect(x + b.x + b.w / 2 - 2, y + b.y + b.h / 2 - 2, 4, 4, 0xFF909090);
    } else {
        for (int px = b.x + 8; px < b.x + b.w - 6; px += 7)
            fill_rect(x + px, y + b.y + b.h / 2 - 1, 3, 3, 0xFFB0A060);
    }
}

// The wire is a 17-point strip interpolated from (x0, y0) to (x1, y1) and pushed down by
// 30·sin(πt): at the ends it drops by nothing and at the midpoint by the full 30 pixels. The
// colour's bits 16–23, 8–15 and 0–7 give red, green and blue; the top byte is ignored and alpha is
// always 255.
void cable(int x0, int y0, int x1, int y1, uint32_t colour) {
    // Texturing is turned off so the line takes the flat colour set next.
    glDisable(GL_TEXTURE_2D);
    glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8),
               static_cast<GLubyte>(colour), 255);
    glLineWidth(4);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16;
        const float sag = 30 * std::sin(t * 3.14159f);
        glVertex2f(static_cast<float>(x0) + (static_cast<float>(x1 - x0)) * t,
                   static_cast<float>(y0) + (static_cast<float>(y1 - y0)) * t + sag);
    }
    glEnd();
    // The width goes back to 1 so lines drawn later are not 4 pixels wide.
    glLineWidth(1);
}

struct PlugLook {
    uint32_t body, wire;
    int w, h;
};
// Indexed by plug number, so the order must match the plug enumeration, as kNames in plug_name
// does. body includes a top byte for fill_rect, while wire is read as plain RGB by cable.
constexpr PlugLook kPlugLooks[kCablePlugs] = {
    {0xFF8898B0, 0x8090A8, 56, 26}, // the COM cable's other end
    {0xFF202020, 0x181818, 40, 34}, // the power supply's round plug
    {0xFFE8E4D8, 0xD8D4C8, 30, 22}, // the telephone wire's clip
};

// Where each plug's wire comes from: the modem's COM socket, the wall outlet, the room's socket.
void wire_origin(int plug, int& x, int& y) {
    // The COM wire starts at the centre of the modem's COM socket; the other two start at fixed
    // points in panel coordinates.
    if (plug == PlugCom) {
        const PanelBox& b = kSocketPlans[SocketModemCom].box;
        x = b.x + b.w / 2;
        y = b.y + b.h / 2;
    } else if (plug == PlugPower) {
        x = 600;
        y = 470;
    } else {
        x = 640;
        y = 420;
    }
}

// Draws the wire from its origin to the plug's centre first, then the body centred there with a
// frame on top. With live false everything turns grey, but every call in this file passes true.
void draw_plug(int x, int y, int plug, const PlugState& p, bool live) {
    const PlugLook& look = kPlugLooks[plug];
    int ox = 0, oy = 0;
    wire_origin(plug, ox, oy);
    cable(x + ox, y + oy, x + p.x, y + p.y, live ? look.wire : 0x606060);
    const uint32_t body = live ? look.body : 0xFF707070;
    fill_rect(x + p.x - look.w / 2, y + p.y - look.h / 2, look.w, look.h, body);
    frame_rect(x + p.x - look.w / 2, y + p.y - look.h / 2, look.w, look.h, 0xFF101010);
}

} // namespace

void draw_cabling(GameState& game) {
    const StoryState& s = game.story;
    const Font& f = game.fonts.small;
    dim_screen(game, 0xB0000000);
    // The panel is centred on screen. Socket boxes, wire origins and PlugState positions are all
    // relative to this origin.
    const int x = (game.app.width - kCablingPanelW) / 2, y = (game.app.height - kCablingPanelH) / 2;
    fill_rect(x, y, kCablingPanelW, kCablingPanelH, 0xFF3C4450);
    frame_rect(x, y, kCablingPanelW, kCablingPanelH, 0xFF9098A8);
    draw_text(game.fonts.bold, x + 14, y + 12, "Вид сзади: компьютер и модем", 0xFFE060);
    // The computer's back and the modem's.
    fill_rect(x + 20, y + 110, 240, 340, kCase);
    frame_rect(x + 20, y + 110, 240, 340, kCaseEdge);
    draw_text(f, x + 28, y + 116, "Системный блок", kLabel);
    fill_rect(x + 360, y + 190, 170, 180, kModemCase);
    frame_rect(x + 360, y + 190, 170, 180, 0xFF6A7080);
    draw_text(f, x + 368, y + 196, "Модем 56k", kModemLabel);
    // The modem's light is on once the modem state reaches 2, which covers cabling finished
    // earlier, or as soon as both the COM and the power plug are fitted in this view.
    const bool lit = game.life.modem >= 2 || (s.plugs[PlugCom].fitted && s.plugs[PlugPower].fitted);
    fill_rect(x + 505, y + 198, 8, 8, lit ? 0xFF40FF40 : 0xFF204020);
    for (int i = 0; i < kCableSockets; ++i) {
        const SocketPlan& plan = kSocketPlans[static_cast<size_t>(i)];
        socket_shape(x, y, plan);
        // Sockets numbered from SocketModemCom upward take the modem's label colour, which relies
        // on the modem's sockets coming last in the enumeration.
        const uint32_t ink = i >= SocketModemCom ? kModemLabel : kLabel;
        // Each label is drawn one text line above its socket's box.
        draw_text(f, x + plan.box.x, y + plan.box.y - f.line_height - 1, plan.label, ink);
    }
    const bool wire_only = s.wire_only;
    // Plugs already fitted by an earlier step stay in their sockets.
    for (int p = 0; p < kCablePlugs; ++p) {
        // In the wire step only the telephone wire can be moved; otherwise only the COM and power
        // plugs can, and the wire is not drawn at all.
        const bool live = wire_only ? p == PlugWire : p != PlugWire;
        // During the wire step the COM and power plugs are drawn seated: the COM cable always in
        // COM1, whichever COM port it actually went into.
        if (!live && p != PlugWire) {
            const PanelBox& b = kSocketPlans[p == PlugCom ? SocketCom1 : SocketModemPower].box;
            draw_plug(x, y, p, {b.x + b.w / 2, b.y + b.h / 2, true}, true);
            continue;
        }
        if (!live) continue;
        draw_plug(x, y, p, s.plugs[static_cast<size_t>(p)], true);
        const PlugState& plug = s.plugs[static_cast<size_t>(p)];
        // A loose plug shows its name 20 pixels below its centre, except while it is being
        // dragged.
        if (!plug.fitted && s.dragging != p)
            draw_text(f, x + plug.x - text_width(f, plug_name(p)) / 2, y + plug.y + 20, plug_name(p),
                      0xFFFFFF);
    }
    // A hint with time left on hint_time is drawn in the highlight colour, an older one in the
    // plain colour.
    const uint32_t hint_colour = s.hint_time > 0 ? 0xFFB060 : 0xD0D0D0;
    draw_text_wrapped(f, x + 14, y + 36, kCablingPanelW - 28, f.line_height + 2, s.hint, -1, hint_colour);
}

// Shown only while the cable is confiscated and the search is open. The bar's length is noise as a
// share of kNoiseMax, so noise at half of kNoiseMax fills 80 of the 160 pixels. The colour changes
// at 40% and 75% of kNoiseWakes, and a white tick marks kNoiseWakes itself.
void draw_noise_meter(GameState& game) {
    const StoryState& s = game.story;
    if (!s.confiscated || s.search != SearchOpen) return;
    constexpr int kW = 160, kH = 12;
    const int x = game.app.width - kW - 16, y = 70;
    const Font& f = game.fonts.small;
    draw_text_shadow(f, x, y - f.line_height - 2, "Шум", 0xFFFFFF);
    fill_rect(x - 1, y - 1, kW + 2, kH + 2, 0xC0000000);
    const float share = s.noise / kNoiseMax;
    const uint32_t colour = s.noise >= kNoiseWakes * 0.75f  ? 0xFFE04030
                            : s.noise >= kNoiseWakes * 0.4f ? 0xFFF0C040
                                                            : 0xFF60D060;
    fill_rect(x, y, static_cast<int>(share * kW), kH, colour);
    const int wake = static_cast<int>(kNoiseWakes / kNoiseMax * kW);
    fill_rect(x + wake, y - 3, 2, kH + 6, 0xFFFFFFFF);
}

void draw_task_line(GameState& game) {
    const TaskLine& task = game.story.task;
    if (task.text.empty()) return;
    const Font& f = game.fonts.bold;
    const std::string text = "Задание: " + task.text;
    // The +1 margin keeps the kNoTarget default itself, compared as a float, from counting as a
    // target.
    const bool arrow = task.x > kNoTarget + 1;
    // The width is the text plus 30 pixels for the arrow when there is one, plus 8 pixels of
    // padding on each side.
    const int w = text_width(f, text) + (arrow ? 30 : 0) + 16;
    const int x = (game.app.width - w) / 2;
    const int y = place_panel(game.render, x, 34, w, 24, 1);
    fill_rect(x, y, w, 24, 0x90000000);
    draw_text_vcentered(f, x + 8 + (arrow ? 30 : 0), y, 24, text, 0xFFFFFF);
    if (!arrow) return;
    const PlayerPose& p = game.flat.player;
    // The bearing comes from atan2(dx, −dz): it is 0 for a target at smaller z than the player and
    // grows toward +x. Subtracting the yaw gives a, and at a = 0 the triangle points straight up.
    const float bearing = std::atan2(task.x - p.x, -(task.z - p.z));
    const float a = bearing - p.yaw;
    const float cx = static_cast<float>(x + 18), cy = static_cast<float>(y + 12);
    // Rotates the point (fx, fy) by a around the arrow's centre and emits it as a vertex.
    const auto at = [&](float fx, float fy) {
        // (fx, fy): forward is up on screen, turned clockwise by a.
        glVertex2f(cx + fx * std::cos(a) - fy * std::sin(a), cy + fx * std::sin(a) + fy * std::cos(a));
    };
    glDisable(GL_TEXTURE_2D);
    glColor4ub(255, 217, 77, 255);
    glBegin(GL_TRIANGLES);
    // The tip sits 9 pixels above the centre, and the base runs 7 pixels below it, 12 pixels wide.
    at(0, -9);
    at(6, 7);
    at(-6, 7);
    glEnd();
}

// The computer's picture: rendered into screen texture 47 (through a framebuffer object when the
// driver has one, else in the back buffer and copied), shown on the desk with the tube's bulge and
// scan lines, and on the monitor across the room.
#include "game/pc/boot_screens.h"
#include "game/pc/gl_painter.h"
#include "game/pc/pc.h"
#include "game/pc/ui/command_painter.h"

#include "game/game_state.h"
#include "platform/platform.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Values handed to the extension's entry points: the framebuffer target, the first colour
// attachment, and the status check_target compares against to set use_fbo.
constexpr unsigned kFramebuffer = 0x8D40, kColourAttachment0 = 0x8CE0, kFramebufferComplete = 0x8CD5;
using GenFramebuffers = void (*)(int, unsigned*);
using BindFramebuffer = void (*)(unsigned, unsigned);
using FramebufferTexture2D = void (*)(unsigned, unsigned, unsigned, unsigned, int);
using CheckFramebufferStatus = unsigned (*)(unsigned);

// The framebuffer extension's entry points, looked up at run time; use_fbo becomes true only after
// all four were found, and begin_target and end_target call bind only when it is.
struct FramebufferCalls {
    GenFramebuffers gen = nullptr;
    BindFramebuffer bind = nullptr;
    FramebufferTexture2D texture = nullptr;
    CheckFramebufferStatus status = nullptr;
};

// A function-local static, so one table lives for the whole process and is made on first use.
FramebufferCalls& fb_calls() {
    static FramebufferCalls calls;
    return calls;
}

// While the target holds a valid picture at the room's size, pc_prepare_room_monitor records and
// fingerprints the frame at most once per this interval.
constexpr float kRoomRedraw = 0.25f; // seconds between pictures for the monitor across the room
constexpr int kGlowTexture = 29, kScanLineTexture = 48;

bool has_extension(const char* name) {
    // glGetString gives null when it fails, for instance with no current context; the extension is
    // then taken as absent.
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t n = std::strlen(name);
    // strstr also matches inside a longer name, so a hit counts only when a space or the start of
    // the list comes before it and a space or the terminator after it; the search goes on from p +
    // 1 to reach later occurrences.
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// Asks the driver once for a framebuffer object drawing into the screen texture.
void check_target(GameState& game) {
    PcScreenTarget& t = game.pc.target;
    // checked is set before any early return, so a failed lookup is not retried every frame;
    // use_fbo stays false and end_target copies the back buffer instead.
    if (t.checked) return;
    t.checked = true;
    // The software renderer copies the back buffer about four times faster than it draws into a
    // framebuffer object (0.8 against 2.8-4.6 ms a picture measured on llvmpipe): it copies unless
    // "/fbo" asks otherwise. "/nofbo" copies everywhere.
    const CommandLine& switches = game.app.command_line;
    // "/nofbo" wins over "/fbo"; without either, only the driverless case skips the framebuffer.
    if (switches.has("/nofbo") || (game.app.driverless && !switches.has("/fbo"))) return;
    if (!has_extension("GL_EXT_framebuffer_object")) return;
    FramebufferCalls& fb = fb_calls();
    fb.gen = reinterpret_cast<GenFramebuffers>(plat::gl_proc_address("glGenFramebuffersEXT"));
    fb.bind = reinterpret_cast<BindFramebuffer>(plat::gl_proc_address("glBindFramebufferEXT"));
    fb.texture = reinterpret_cast<FramebufferTexture2D>(plat::gl_proc_address("glFramebufferTexture2DEXT"));
    fb.status =
        reinterpret_cast<CheckFramebufferStatus>(plat::gl_proc_address("glCheckFramebufferStatusEXT"));
    // If any entry point is missing, no framebuffer is generated and use_fbo stays false.
    if (!fb.gen || !fb.bind || !fb.texture || !fb.status) return;
    fb.gen(1, &t.framebuffer);
    fb.bind(kFramebuffer, t.framebuffer);
    fb.texture(kFramebuffer, kColourAttachment0, GL_TEXTURE_2D, texture_gl_name(game, kComputerScreenTexture),
               0);
    // Only a complete framebuffer is used; when it is incomplete the generated name stays in
    // t.framebuffer but is never bound again.
    t.use_fbo = fb.status(kFramebuffer) == kFramebufferComplete;
    // Unbinding sends drawing back to the window until begin_target binds it again.
    fb.bind(kFramebuffer, 0);
}

// The side of the square screen texture; screen_size and the texture extents divide by it or
// compare against it.
int target_side(const GameState& game) {
    return game.textures.copy_target_sizes[2];
}

// The virtual screen's width in target pixels: full size at the desk when everything is large
// enough, else half.
int screen_size(const GameState& game, bool at_desk) {
    // Example: a texture side of 512 and a window at least kPcScreenW by kPcScreenH give 512 at
    // the desk; the room monitor always gets 256.
    const bool full =
        target_side(game) >= 512 && game.app.width >= kPcScreenW && game.app.height >= kPcScreenH;
    return at_desk && full ? 512 : 256;
}

PcGlPainter& painter(GameState& game) {
    // Made on first use and shared: the command painter made in commands() replays into this same
    // painter.
    if (!game.pc.painter) game.pc.painter = std::make_shared<PcGlPainter>(game.fonts);
    return *game.pc.painter;
}

void begin_target(GameState& game, int size) {
    // The first call also asks the driver whether a framebuffer can be used.
    check_target(game);
    if (game.pc.target.use_fbo) fb_calls().bind(kFramebuffer, game.pc.target.framebuffer);
    reset_gl_state();
    // The picture is 4:3 in the lower-left corner of the target: 512 gives 512 by 384, and 256
    // gives 256 by 192.
    glViewport(0, 0, size, size * 3 / 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top at y 0, so the virtual screen's coordinates, y growing downwards, map onto the whole
    // viewport.
    glOrtho(0, kPcScreenW, kPcScreenH, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    painter(game).set_space(static_cast<float>(size) / kPcScreenW, size * 3 / 4);
    // The desk toolkit draws straight into GL from here until record_screen swaps in the recorder.
    game.pc.ui.painter = &painter(game);
}

void end_target(GameState& game, int size) {
    // Clipping may have enabled the scissor test; turning it off keeps it from cutting whatever is
    // drawn next.
    glDisable(GL_SCISSOR_TEST);
    if (game.pc.target.use_fbo)
        fb_calls().bind(kFramebuffer, 0);
    else
        copy_screen_to_texture(game, kComputerScreenTexture, size, size * 3 / 4);
    // The size drawn is kept so that update_target, the desk view and the room's texture extent
    // know how much of the texture holds the picture.
    game.pc.target.size = size;
}

BiosFacts bios_facts(const GameState& game) {
    const HomeLife& life = game.life;
    BiosFacts facts;
    facts.modem = life.modem;
    facts.line = life.line;
    // items is a comma-separated list; wrapping it in commas makes ",modem2," match only a whole
    // entry, so "modem,modem2" matches while an entry such as "modem22" does not.
    facts.better_modem = (',' + life.items + ',').find(",modem2,") != std::string::npos;
    return facts;
}

// One frame of the computer into the current target.
void render_screen(GameState& game, bool interactive) {
    // Booting shows the BIOS until kBiosSeconds and the splash after it; PcOff and any other value
    // draw the dark screen.
    PcState& pc = game.pc;
    switch (pc.power) {
        case PcBooting:
            if (pc.power_time < kBiosSeconds)
                draw_bios(pc.ui, pc.power_time, bios_facts(game));
            else
                draw_splash(pc.ui, pc.power_time);
            break;
        case PcOn:
            pc_note_booted(game);
            shell_draw(game, interactive);
            break;
        case PcShutDown:
            draw_shutdown_notice(pc.ui);
            break;
        default:
            draw_screen_off(pc.ui);
            break;
    }
}

PcCommandPainter& commands(GameState& game) {
    // Wraps the GL painter so that a recorded frame can later be replayed into it.
    if (!game.pc.commands) game.pc.commands = std::make_shared<PcCommandPainter>(painter(game));
    return *game.pc.commands;
}

// One frame of the computer, run (input, reactions) and recorded, not yet drawn.
PcCommandPainter& record_screen(GameState& game, bool interactive) {
    // Rendering into the recorder still runs the whole frame, input and reactions included, so the
    // shell's logic advances on every call even when nothing is drawn; the GL painter is put back
    // afterwards.
    PcCommandPainter& list = commands(game);
    list.begin();
    game.pc.ui.painter = &list;
    render_screen(game, interactive);
    game.pc.ui.painter = &painter(game);
    return list;
}

void draw_recorded(GameState& game, const PcCommandPainter& list, int size) {
    // Drawing ignores the fingerprint; the stored fingerprint is what update_target later
    // compares.
    begin_target(game, size);
    list.replay(painter(game));
    end_target(game, size);
    PcScreenTarget& t = game.pc.target;
    t.valid = true;
    t.fingerprint = list.fingerprint();
}

// The frame into the target, drawn only when it differs from the picture the target holds.
void update_target(GameState& game, bool interactive, int size) {
    // The frame is always recorded, so the computer runs on every call; GL drawing happens only
    // when the commands or the size changed, for example when the desk's 512 picture must become
    // the room's 256.
    const PcCommandPainter& list = record_screen(game, interactive);
    const PcScreenTarget& t = game.pc.target;
    if (t.valid && t.size == size && t.fingerprint == list.fingerprint()) return;
    draw_recorded(game, list, size);
}

// The pointer over the desk view, where the player's mouse is: it is not part of the screen's
// picture, so moving it does not make the picture be drawn again.
void draw_pointer(GameState& game, const PcMonitorRect& m) {
    // in.x and in.y are virtual screen pixels; outside the screen no pointer is drawn.
    const PcInput& in = game.pc.ui.in;
    if (in.x < 0 || in.y < 0 || in.x >= kPcScreenW || in.y >= kPcScreenH) return;
    PcUi& ui = pc_window_ui(game);
    // The pointer's shape comes from the desk toolkit, where the shell set it this frame.
    ui.pointer = game.pc.ui.pointer;
    ui.pointer_picture = game.pc.ui.pointer_picture;
    glPushMatrix();
    glTranslatef(static_cast<float>(game.input.mouse_x), static_cast<float>(game.input.mouse_y), 0);
    // At the real mouse position, scaled from virtual pixels to the monitor rectangle's window
    // pixels.
    glScalef(m.width / kPcScreenW, m.height / kPcScreenH, 1);
    pc_frame_pointer(ui, 0, 0);
    glPopMatrix();
}

// The grid point (u, v) of the bulged picture, in window pixels.
void glass_point(const PcMonitorRect& m, float u, float v, float& x, float& y) {
    // c and d run from -1 to 1. The centre gets k about 1.075, so it is enlarged, the middle of
    // each edge gets k = 0.93/0.93 = 1 and lands on the rectangle's edge, and a corner (c = d = 1)
    // gets k = 0.86/0.93, about 0.925, and is pulled inwards.
    const float c = 2 * u - 1, d = 2 * v - 1, k = (1 - (c * c + d * d) * 0.07f) / 0.93f;
    x = m.left + m.width / 2 + c * k * m.width / 2;
    y = m.top + m.height / 2 + d * k * m.height / 2;
}

void draw_glass_grid(const PcMonitorRect& m, bool shade, float time, float s_scale, float t_scale,
                     bool flip) {
    // 16 by 16 quads, each corner placed through glass_point so the bulge follows the grid.
    constexpr int kCells = 16;
    glBegin(GL_QUADS);
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto& c : corners) {
                const float u = static_cast<float>(c[0]) / kCells, v = static_cast<float>(c[1]) / kCells;
                if (shade) {
                    const float cu = 2 * u - 1, cv = 2 * v - 1;
                    // Darkens towards the corners with a slight flicker: about 1 at the centre,
                    // 0.62 at the middle of an edge, 0.24 at a corner, less up to 0.008 from the
                    // sine of the time.
                    const float grey =
                        1 - (cu * cu * cu * cu + cv * cv * cv * cv) * 0.38f - 0.008f * std::sin(50 * time);
                    glColor3f(grey, grey, grey);
                }
                // s_scale and t_scale limit the texture to the filled part, for example 0.5 and
                // 0.375 for a 256 picture in a 512 texture; with flip, the top of the glass (v =
                // 0) reads t = t_scale, the top of that part.
                glTexCoord2f(u * s_scale, (flip ? 1 - v : v) * t_scale);
                float x = 0, y = 0;
                glass_point(m, u, v, x, y);
                glVertex2f(x, y);
            }
        }
    glEnd();
}

void draw_monitor_case(const GameState& game, const PcMonitorRect& m) {
    const int L = static_cast<int>(m.left), T = static_cast<int>(m.top);
    const int SW = static_cast<int>(m.width), SH = static_cast<int>(m.height), A = T + SH;
    const int cx = L + SW / 2;
    // The whole window gets a dark gradient first; the beige case reaches 46 px beyond the glass
    // at each side, and a dark bezel 18 px at the sides and 14 px above and below.
    gradient_rect(0, 0, game.app.width, game.app.height, 0x2A2420, 0x0A0806);
    fill_rect(L - 46, T - 40, SW + 92, SH + 100, 0xC8C0A8);
    gradient_rect(L - 46, T - 40, SW + 92, 10, 0xE0D8C0, 0xC8C0A8);
    fill_rect(L - 18, T - 14, SW + 36, SH + 28, 0x302C28);
    const char* name = "DialTron 14\"";
    draw_text(game.fonts.bold, cx - text_width(game.fonts.bold, name) / 2, A + 26, name, 0x6A6458);
    // A green lamp and a button below the glass, right of the centred name.
    fill_rect(L + SW - 10, A + 28, 14, 8, 0x40D040);
    fill_rect(L + SW - 40, A + 26, 20, 12, 0xA8A090);
}

void draw_desk_view(GameState& game, double time) {
    const PcMonitorRect m = pc_monitor_rect(game.app.width, game.app.height);
    begin_2d(game);
    draw_monitor_case(game, m);
    // S is the picture's size in texture pixels and TS the texture's side; their ratio picks the
    // filled part of the texture.
    const float S = static_cast<float>(game.pc.target.size), TS = static_cast<float>(target_side(game));
    glEnable(GL_TEXTURE_2D);
    // The picture pass is drawn opaque, so whatever alpha the target holds does not show through.
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, kComputerScreenTexture));
    bind_texture_fix();
    draw_glass_grid(m, true, static_cast<float>(time), S / TS, 0.75f * S / TS, true);
    // Scan lines: every four screen pixels carry two darker rows.
    glEnable(GL_BLEND);
    // Multiplying by the destination darkens the picture where the scan-line texture is dark and
    // leaves it where it is white.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, kScanLineTexture));
    bind_texture_fix();
    glColor3f(1, 1, 1);
    // The texture repeats m.height / 4 times down the glass, once per four window pixels.
    draw_glass_grid(m, false, 0, 1, m.height / 4, false);
    // Reflections on the glass.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, kGlowTexture));
    bind_texture_fix();
    glColor3f(0.13f, 0.13f, 0.15f);
    const float L = m.left, T = m.top, SW = m.width, SH = m.height, cx = L + SW / 2;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(L + 0.05f * SW, T + 0.02f * SH);
    glTexCoord2f(1, 1);
    glVertex2f(cx, T + 0.02f * SH);
    glTexCoord2f(1, 0);
    glVertex2f(cx, T + 0.45f * SH);
    glTexCoord2f(0, 0);
    glVertex2f(L + 0.05f * SW, T + 0.45f * SH);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // An untextured quad, added on top, fades from about 0.05 at the top to 0 at the bottom: a
    // faint diagonal streak across the glass.
    glBegin(GL_QUADS);
    glColor3f(0.05f, 0.05f, 0.06f);
    glVertex2f(L + 0.55f * SW, T + 0.06f * SH);
    glVertex2f(L + 0.62f * SW, T + 0.06f * SH);
    glColor3f(0, 0, 0);
    glVertex2f(L + 0.42f * SW, T + 0.9f * SH);
    glVertex2f(L + 0.35f * SW, T + 0.9f * SH);
    glEnd();
    // Puts back the alpha blending and texturing the rest of the 2D drawing starts from.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void pc_draw_at_desk(GameState& game) {
    // The picture takes input only when the computer is on, so the BIOS, splash and notice screens
    // cannot be clicked.
    update_target(game, game.pc.power == PcOn, screen_size(game, true));
    draw_desk_view(game, game.world.running_time);
    // The pointer is drawn after the glass and outside the recorded picture, so its movement does
    // not change the fingerprint.
    if (game.pc.power == PcOn) draw_pointer(game, pc_monitor_rect(game.app.width, game.app.height));
}

void pc_prepare_room_monitor(GameState& game) {
    PcScreenTarget& t = game.pc.target;
    // While the computer is off, the texture is left as it stands.
    if (game.pc.power == PcOff) return;
    const double now = game.world.running_time;
    const int size = screen_size(game, false);
    // The frame is redrawn for the room when the picture is invalid, its size is not the room's
    // (after the desk drew at 512, say) or 0.25 s have passed since the last check.
    if (t.valid && t.size == size && now - t.room_checked < kRoomRedraw) return;
    t.room_checked = now;
    update_target(game, false, size);
}

void pc_room_texture_extent(const GameState& game, float& s, float& t) {
    // The max keeps a zero side from dividing by zero; a 256 picture in a 512 texture gives s =
    // 0.5 and t = 0.375.
    const float side = static_cast<float>(std::max(1, target_side(game)));
    s = static_cast<float>(game.pc.target.size) / side;
    t = s * 0.75f;
}

void pc_point_at(const GameState& game, int x, int y, float& real_x, float& real_y) {
    // The same glass mapping as the desk view, so the real pointer lands where the bulged picture
    // shows that virtual pixel.
    pc_screen_to_glass(pc_monitor_rect(game.app.width, game.app.height), x, y, real_x, real_y);
}

PcUi& pc_window_ui(GameState& game) {
    PcUi& ui = game.pc.window_ui;
    // The painter is shared with the screen target, so this resets it to window pixels on every
    // call; begin_target sets the target's space again before the next picture.
    painter(game).set_space(1, game.app.height);
    ui.painter = &painter(game);
    // Only the position and the held left button come from the game's input here.
    ui.in.x = game.input.mouse_x;
    ui.in.y = game.input.mouse_y;
    ui.in.left_held = game.input.left_held;
    return ui;
}

RoomMonitorCost pc_measure_room_monitor(GameState& game, int count) {
    RoomMonitorCost cost;
    const int size = screen_size(game, false);
    // glFinish before and after makes the queued GL work count in the timing.
    glFinish();
    uint32_t start = plat::ticks_ms();
    // Each run records and draws without comparing fingerprints, so each run pays for a full
    // picture; count of zero or less divides by 1.
    for (int i = 0; i < count; ++i) draw_recorded(game, record_screen(game, false), size);
    glFinish();
    cost.picture_ms = static_cast<double>(plat::ticks_ms() - start) / std::max(1, count);
    start = plat::ticks_ms();
    // The check alone: recording, which also runs the non-interactive frame, with no GL drawing.
    for (int i = 0; i < count; ++i) record_screen(game, false);
    cost.check_ms = static_cast<double>(plat::ticks_ms() - start) / std::max(1, count);
    return cost;
}

double pc_measure_desk_picture(GameState& game, int count) {
    const int size = screen_size(game, true);
    glFinish();
    const uint32_t start = plat::ticks_ms();
    for (int i = 0; i < count; ++i) draw_recorded(game, record_screen(game, false), size);
    glFinish();
    return static_cast<double>(plat::ticks_ms() - start) / std::max(1, count);
}

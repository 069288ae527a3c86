/*
 * Draws the computer's screens outside the desktop, all through the painter held by PcUi. Each
 * call draws one frame from the elapsed seconds alone and keeps no state. On the BIOS screen the
 * memory count climbs for the first second and the lines appear one by one, with the modem lines
 * chosen from BiosFacts. The splash combines the waving flag, centred titles and a progress block
 * that loops with time.
 */
#include "game/pc/boot_screens.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kBiosGrey = 0xC0C0C0, kBiosGreen = 0x80FF80, kBiosAmber = 0xFFC060, kBiosRed = 0xFF6060;

struct BiosLine {
    std::string text;
    uint32_t colour;
};

// Counts up linearly until one second: at 0.5 s it reads 16384K, and from 1 s on it shows the
// fixed OK line.
std::string memory_line(float seconds) {
    if (seconds >= 1) return "Memory Test:  32768K OK";
    return "Memory Test:  " + std::to_string(static_cast<int>(seconds * 32768)) + "K";
}

// The modem's two lines (none without a modem).
int modem_lines(const BiosFacts& facts, BiosLine* out) {
    if (facts.modem == 2) {
        out[0] = {std::string("Modem ... found: ") +
                      (facts.better_modem ? "US Robotics Courier 56K" : "Hayes compatible 56K External") +
                      " on COM1",
                  kBiosGreen};
        if (facts.line == 2)
            out[1] = {"Phone line ... connected, dial tone OK", kBiosGreen};
        else if (facts.line == 1)
            out[1] = {"Phone line ... cable not plugged into modem LINE", kBiosAmber};
        else
            out[1] = {"Phone line ... not connected (cable in the wall phone)", kBiosAmber};
        return 2;
    }
    if (facts.modem == 1) {
        out[0] = {"Modem ... not found on COM1/COM2", kBiosRed};
        out[1] = {"  (a modem box on the desk is not connected)", kBiosAmber};
        return 2;
    }
    out[0] = {"Modem ... not found", kBiosRed};
    return 1;
}

// Five points start straight up (-π/2) and are 72° apart; each point's base corners sit 36° to
// either side on the inner radius.
void star(PcUi& ui, float cx, float cy, float outer, float inner, uint32_t colour) {
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        const float left = a - kPi / 5, right = a + kPi / 5;
        // Each point of the star, and the inner pentagon's slice under it.
        ui.painter->triangle(cx + std::cos(a) * outer, cy + std::sin(a) * outer, cx + std::cos(left) * inner,
                             cy + std::sin(left) * inner, cx + std::cos(right) * inner,
                             cy + std::sin(right) * inner, colour);
        // The centre triangle fills the pentagon slice between the base corners, so the two
        // triangles per point cover the whole star.
        ui.painter->triangle(cx, cy, cx + std::cos(left) * inner, cy + std::sin(left) * inner,
                             cx + std::cos(right) * inner, cy + std::sin(right) * inner, colour);
    }
}

} // namespace

void draw_screen_off(PcUi& ui) {
    ui.painter->fill(0, 0, kPcScreenW, kPcScreenH, 0x050806);
}

void draw_bios(PcUi& ui, float seconds, const BiosFacts& facts) {
    PcPainter& p = *ui.painter;
    p.fill(0, 0, kPcScreenW, kPcScreenH, 0x000000);
    BiosLine lines[9] = {
        {"Award Modular BIOS v4.51PG, An Energy Star Ally", kBiosGrey},
        {"Pentium-MMX CPU at 200MHz", kBiosGrey},
        {memory_line(seconds), kBiosGrey},
        {"Detecting Floppy A: ... 1.44M, 3.5 in.", kBiosGrey},
        {"Detecting IDE Primary Master ... 2.1 GB", kBiosGrey},
        {"Detecting IDE Secondary Master ... CD-ROM 24X", kBiosGrey},
        {"Detecting COM ports ... COM1 COM2", kBiosGrey},
    };
    // The first seven lines are fixed; the modem adds one or two, so at most the nine slots are
    // filled.
    const int count = 7 + modem_lines(facts, lines + 7);
    // Line k appears once more than 0.2·k seconds have passed: the first at once, the ninth after
    // 1.6 s.
    for (int k = 0; k < count; ++k)
        if (seconds > 0.2f * static_cast<float>(k))
            p.text(PcFont::Bios, 12, 14 + 20 * k, lines[k].text, lines[k].colour);
    star(ui, 462, 40, 26, 10, 0x2080F0);
    p.text(PcFont::Bios, 12, 354, "Press DEL to enter SETUP", kBiosGrey);
}

void draw_flag_logo(PcUi& ui, int x, int y, bool large, float seconds) {
    static constexpr uint32_t kPanes[4] = {0xE03020, 0x30B040, 0x2060E0, 0xF0C020};
    const int strip_w = large ? 14 : 8, strip_h = large ? 28 : 16;
    const int right = large ? 58 : 34, lower = large ? 30 : 18;
    const float wave = large ? 3.0f : 2.0f;
    for (int pane = 0; pane < 4; ++pane) {
        // Panes form a two-by-two grid, with pane % 2 as the column and pane / 2 as the row; four
        // 14 px strips span 56 px, leaving a 2 px gap before the right column at 58.
        const int px = x + (pane % 2) * right, py = y + (pane / 2) * lower;
        for (int s = 0; s < 4; ++s) {
            const int strip = (pane % 2) * 4 + s; // the wave runs across the flag
            // Adjacent strips are 0.8 radians apart in phase, and the phase moves at 4 radians per
            // second, so the wave travels across; the offset is rounded to whole pixels.
            const float dy = std::sin(0.8f * static_cast<float>(strip) + 4 * seconds) * wave;
            ui.painter->fill(px + s * strip_w, py + static_cast<int>(std::lround(dy)), strip_w, strip_h,
                             kPanes[pane]);
        }
    }
}

void draw_splash(PcUi& ui, float seconds) {
    PcPainter& p = *ui.painter;
    p.gradient(0, 0, kPcScreenW, kPcScreenH, 0x1A3AA0, 0x60A0E0);
    draw_flag_logo(ui, 196, 122, true, seconds);
    const std::string_view title = "Шиндоус 2000";
    // Centred on x = 256 by subtracting half the measured width; the black copy two pixels down
    // and right is its shadow.
    const int tx = 256 - pc_text_width(p, PcFont::Logo, title) / 2;
    p.text(PcFont::Logo, tx + 2, 224, title, 0x000000);
    p.text(PcFont::Logo, tx, 222, title, 0xFFFFFF);
    const std::string_view edition = "Professional  ·  Dialgrad Edition";
    p.text(PcFont::Normal, 256 - pc_text_width(p, PcFont::Normal, edition) / 2, 258, edition, 0xE0E8FF);
    p.fill(0, 370, kPcScreenW, 14, 0x000000);
    // The 80 px block starts at x = -80 and moves 160 px per second, wrapping every 592 px (3.7
    // s); the clip keeps it inside the 14 px bar.
    const int block = static_cast<int>(std::fmod(seconds * 160, 592.0f)) - 80;
    p.clip(0, 370, kPcScreenW, 14);
    p.gradient(block, 372, 80, 10, 0x2040C0, 0x60A0F0);
    p.unclip();
}

void draw_shutdown_notice(PcUi& ui) {
    PcPainter& p = *ui.painter;
    p.fill(0, 0, kPcScreenW, kPcScreenH, 0x000000);
    for (const auto& [text, y] :
         {std::pair<std::string_view, int>{"Теперь питание компьютера", 172}, {"можно отключить.", 192}}) {
        const int w = pc_text_width(p, PcFont::Bold, text);
        // Each line is centred horizontally on 256 and vertically within a 20 px band that starts
        // ten pixels above its y.
        p.text(PcFont::Bold, 256 - w / 2, p.center_y(PcFont::Bold, y - 10, 20), text, 0xF08020);
    }
}

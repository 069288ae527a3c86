// The television's painter: one 256 x 192 picture in the corner of the frame buffer, copied into the
// set's texture. Positions are pixels of that picture, y downward.
#include "game/world/television.h"

#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/render/textures.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kWhite = 0xFFFFFF, kSkin = 0xE8B890, kCloth = 0x8A2A2A;

// [Shapes and text]

void disc(float cx, float cy, float r, uint32_t colour) {
    // Texturing is switched off so the fan takes only the set colour.
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    // Seventeen rim points: k = 16 repeats k = 0 and closes the fan. Using sin for x and minus cos
    // for y starts at the top and runs clockwise on the y-down picture.
    for (int k = 0; k <= 16; ++k) {
        const float a = static_cast<float>(k) * 2 * kPi / 16;
        glVertex2f(cx + std::sin(a) * r, cy - std::cos(a) * r);
    }
    glEnd();
}

// Five points: ten rim points alternating the outer and inner radius.
void star(float cx, float cy, float outer, float inner, float turn, uint32_t colour) {
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    // k runs to 10, so the last point repeats the first and closes the outline. Odd k take the
    // inner radius and make the notches between the five tips; turn rotates the star in radians.
    for (int k = 0; k <= 10; ++k) {
        const float a = static_cast<float>(k) * kPi / 5 + turn, r = k % 2 ? inner : outer;
        glVertex2f(cx + std::sin(a) * r, cy - std::cos(a) * r);
    }
    glEnd();
}

// Integer halving can leave odd-width text one pixel left of true centre.
void centred(const Font& font, int cx, int y, std::string_view text, uint32_t colour) {
    draw_text(font, cx - text_width(font, text) / 2, y, text, colour);
}

// The black copy is drawn first, 2 pixels right and down, so the coloured text covers it and only
// an edge shows.
void shadowed(const Font& font, int cx, int y, std::string_view text, uint32_t colour) {
    const int x = cx - text_width(font, text) / 2;
    draw_text(font, x + 2, y + 2, text, 0x000000);
    draw_text(font, x, y, text, colour);
}

void right_aligned(const Font& font, int right, int y, std::string_view text, uint32_t colour) {
    draw_text(font, right - text_width(font, text), y, text, colour);
}

// [Channels]

void picture(const TvPicture& p) {
    // Covers the whole 256 x 192 picture.
    textured_rect(p.texture, 0, 0, kTvWidth, kTvHeight, 0, p.t, p.s, 0, kWhite); // upright
}

void test_card(const FontState& fonts, int channel) {
    static constexpr uint32_t kBars[] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                         0xC000C0, 0xC00000, 0x0000C0};
    // Seven bars at x = i*256/7, each 37 wide: 0, 36, 73, 109, 146, 182, 219. Neighbours meet or
    // overlap by a pixel, and the last one ends at 256.
    for (int i = 0; i < 7; ++i) fill_rect(i * kTvWidth / 7, 0, 37, 128, kBars[i]);
    // Fills the lower 64 rows under the bars.
    gradient_rect(0, 128, 256, 64, 0x101010, 0x303030);
    // A dark disc 4 pixels larger behind the light one leaves a ring.
    disc(128, 64, 40, 0x202020);
    disc(128, 64, 36, 0xE0E0E0);
    centred(fonts.bold, 128, 57, "ТЕСТ", 0x202020);
    centred(fonts.bold, 128, 148, tv_channel_name(channel), kWhite);
}

void snow(double running_time) {
    // A grey ground, then one 4 x 2 pixel quad per speck from tv_snow; the specks depend on
    // running_time, so the snow changes as time runs.
    fill_rect(0, 0, kTvWidth, kTvHeight, 0x404040);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (const SnowSpeck& s : tv_snow(running_time)) {
        glColor3ub(s.grey, s.grey, s.grey);
        glVertex2i(s.x, s.y);
        glVertex2i(s.x, s.y + 2);
        glVertex2i(s.x + 4, s.y + 2);
        glVertex2i(s.x + 4, s.y);
    }
    glEnd();
}

// [Programme]

// The modem seen from the front, `e` times its full size, centred at x with its top at y.
void modem(const FontState& fonts, int x, int y, float t, float e) {
    // Width scales with e but never falls below 4 pixels; the height stays 26. At e = 1.4 the body
    // is floor(117.6) = 117 wide.
    const int w = std::max(4, floor_int(84 * e)), x0 = x - w / 2;
    fill_rect(x0, y, w, 26, 0xD8D0B8);
    fill_rect(x0, y + 22, w, 4, 0xA8A090);
    // Lights appear only above e = 0.4 and the label only above 0.6. So the small modems at 0.45
    // and 0.5 show lights without a label, and the pulsing advertisement modem gains and loses
    // both.
    if (e > 0.4f)
        for (int k = 0; k < 7; ++k)
            fill_rect(x0 + 8 + k * (w - 16) / 7, y + 8, 5, 4, tv_modem_light_lit(t, k) ? 0x40FF40 : 0x305030);
    if (e > 0.6f) draw_text(fonts.small, x0 + 6, y - 15, "МОДЕМ 56k", kWhite);
}

void presenter(const FontState& fonts, float t) {
    const PresenterPose pose = tv_presenter_pose(t);
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0x1A3A8A, 0x0A1540);
    // The stripes are 34 apart and the drift wraps at 34. So the pattern slides left 10 pixels a
    // second and repeats every 3.4 s without a jump.
    const float drift = std::fmod(10 * t, 34.0f);
    for (int k = 0; k < 8; ++k)
        fill_rect(floor_int(static_cast<float>(34 * k) - drift), 30, 14, 90, 0x22FFFFFF);
    fill_rect(186, 20, 56, 40, 0x103080);
    frame_rect(186, 20, 56, 40, 0xFFD040);
    draw_text(fonts.large, 194, 24, "КЧ", 0xFFD040);

    fill_rect(82, 110, 92, 70, kCloth); // the desk and its studs
    // Six studs at x = 88 to 168, each a gold square with a cloth-coloured centre.
    for (int x = 88; x <= 168; x += 16) {
        fill_rect(x, 130, 8, 8, 0xE0C060);
        fill_rect(x + 2, 132, 4, 4, kCloth);
    }

    fill_rect(118, 104, 20, 10, kSkin);
    fill_rect(104, 52, 48, 56, kSkin);
    fill_rect(102, 46, 52, 14, 0x4A3020);
    fill_rect(102, 46, 8, 26, 0x4A3020);
    fill_rect(146, 46, 8, 26, 0x4A3020);
    frame_rect(108, 70, 16, 12, 0x202020);
    frame_rect(132, 70, 16, 12, 0x202020);
    fill_rect(124, 74, 8, 2, 0x202020);
    // Eyes, mouth and arm follow the pose tv_presenter_pose gives for t.
    if (pose.eyes_open) {
        fill_rect(114, 74, 4, 4, 0x202020);
        fill_rect(138, 74, 4, 4, 0x202020);
    }
    fill_rect(126, 82, 4, 8, 0xC89070);
    if (pose.mouth_open)
        fill_rect(119, 96, 18, 6, 0x6A1A1A);
    else
        fill_rect(119, 96, 18, 2, 0x9A4A3A);

    // A raised arm moves up and down by arm_offset; otherwise it lies flat to the right of the
    // desk.
    if (pose.waving) {
        fill_rect(174, 90 + pose.arm_offset, 12, 40, kCloth);
        fill_rect(172, 76 + pose.arm_offset, 16, 16, kSkin);
    } else {
        fill_rect(174, 140, 40, 12, kCloth);
    }

    // Caption bar over the bottom 34 rows.
    fill_rect(0, 158, 256, 34, 0x5A3018);
    fill_rect(0, 158, 256, 3, 0x8A5A30);
    draw_text(fonts.bold, 8, 166, "А. Zoziri, ведущий", 0xFFE8A0);
}

void title_card(const FontState& fonts, float t) {
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0x6020A0, 0x101060);
    // The star turns 1.5 radians a second, while the two words bob up to 4 pixels in opposite
    // directions.
    star(128, 96, 80, 30, t * 1.5f, 0xC02020);
    const int bob = floor_int(std::sin(6 * t) * 4);
    shadowed(fonts.large, 128, 66 + bob, "КОМПЬЮТЕРНЫЙ", 0xFFE040);
    shadowed(fonts.large, 128, 100 - bob, "ЧАС", 0x40E0FF);
}

void what_is_a_modem(const FontState& fonts, float t) {
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0x0A4A6A, 0x082030);
    shadowed(fonts.large, 128, 10, "ЧТО ТАКОЕ", kWhite);
    shadowed(fonts.large, 128, 40, "МОДЕМ?", 0xFFD040);
    modem(fonts, 128, 110, t, 1.4f);
    fill_rect(188, 120, 50, 3, 0xE0E0E0);
    fill_rect(236, 112, 14, 18, 0xE8E4D8);
    right_aligned(fonts.small, 250, 140, "к телефону", 0xC0E0FF);
}

void how_it_works(const FontState& fonts, float t) {
    // s counts seconds from t = 23; the blue disc and its label appear once s passes 6.
    const float s = t - 23;
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0x103010, 0x081808);
    fill_rect(10, 90, 34, 26, 0xD8D0B8);
    fill_rect(14, 94, 26, 16, 0x008080);
    draw_text(fonts.small, 8, 120, "ПК", kWhite);
    modem(fonts, 66, 104, t, 0.45f);
    fill_rect(84, 109, 60, 2, 0xE0E0E0);
    for (int x : {108, 134}) { // telephone poles
        fill_rect(x, 70, 3, 40, 0x8A6A4A);
        fill_rect(x - 6, 72, 15, 3, 0x8A6A4A);
    }
    fill_rect(150, 80, 40, 36, 0x7A7A8A);
    for (int x : {154, 172})
        for (int y : {84, 98}) fill_rect(x, y, 12, 8, 0xF0E080);
    centred(fonts.small, 170, 120, "провайдер", kWhite);
    if (s > 6) {
        disc(226, 98, 22, 0x2050C0);
        disc(222, 92, 8, 0x30A040);
        disc(232, 106, 6, 0x30A040);
        right_aligned(fonts.bold, 250, 58, "ИНТЕРНЕТ", 0xFFE040);
        fill_rect(190, 98, 12, 2, 0xE0E0E0);
    }
    // The dots from tv_data_dots are drawn over the scene.
    for (const DataDot& d : tv_data_dots(s)) fill_rect(d.x, d.y, 4, 4, d.colour);
    // Shown in the first half of each second, so it blinks once a second.
    if (std::fmod(t, 1.0f) < 0.5f) draw_text(fonts.bold, 60, 40, "пи-пи-шшшш!", kWhite);
    // The heading is drawn last, so it stays on top.
    shadowed(fonts.bold, 128, 12, "КАК ЭТО РАБОТАЕТ", 0xFFD040);
}

void busy_line(const FontState& fonts, float t) {
    // The busy sign is drawn over the presenter's top left corner.
    presenter(fonts, t);
    fill_rect(20, 30, 70, 60, kWhite);
    fill_rect(26, 46, 58, 30, 0xB02828);
    fill_rect(30, 40, 50, 8, 0x902020);
    fill_rect(18, 56, 74, 6, 0xFF2020);
    draw_text(fonts.bold, 22, 92, "ЗАНЯТО", 0xFF4040);
}

void advertisement(const FontState& fonts, float t) {
    // s counts from t = 44; the star turns 2 radians a second.
    const float s = t - 44;
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0xF0C020, 0xE05010);
    star(128, 106, 92, 40, 2 * s, 0xC01818);
    // Size follows |cos(3s)|, so the modem swells and shrinks to its 4-pixel minimum about once a
    // second.
    modem(fonts, 128, 94, t, std::fabs(std::cos(3 * s)));
    // floor(4t) flips every quarter second, so the word blinks twice a second; the price changes
    // colour every sixth of a second.
    if (floor_int(4 * t) % 2) shadowed(fonts.large, 128, 6, "АКЦИЯ!", kWhite);
    shadowed(fonts.large, 128, 150, "всего 1999 р.!", floor_int(6 * t) % 2 ? 0xFFFF40 : kWhite);
    // Six sparks, one step apart along a path within 100 pixels across and 70 up and down of (128,
    // 96).
    for (int i = 0; i < 6; ++i) {
        const float a = s + static_cast<float>(i);
        fill_rect(128 + floor_int(std::sin(a) * 100), 96 + floor_int(std::cos(1.3f * a) * 70), 3, 3, kWhite);
    }
}

void shop(const FontState& fonts, float t) {
    gradient_rect(0, 0, 256, 120, 0x203060, 0x6080B0);
    fill_rect(0, 120, 256, 72, 0x505050);
    fill_rect(40, 40, 176, 100, 0xC8C0B0);
    fill_rect(40, 40, 176, 24, 0x2040A0);
    centred(fonts.bold, 128, 46, "«БИТ и БАЙТ»", 0xFFE040);
    fill_rect(56, 74, 70, 50, 0x80B0D0);
    fill_rect(130, 74, 70, 50, 0x80B0D0);
    modem(fonts, 91, 96, t, 0.5f);
    fill_rect(114, 80, 28, 60, 0x6A4A2A);
    centred(fonts.small, 128, 150, "компьютерный магазин", kWhite);
    centred(fonts.small, 128, 166, "модемы · мыши · дискеты", 0xFFE040);
}

void end_card(const FontState& fonts, float t) {
    gradient_rect(0, 0, kTvWidth, kTvHeight, 0x101060, 0x000020);
    star(128, 60, 40, 16, t, 0xC02020);
    shadowed(fonts.bold, 128, 110, "«Компьютерный час»", 0xFFE040);
    centred(fonts.small, 128, 130, "спонсор показа — Dialgrad", 0xC0C8FF);
}

void programme_frame(const FontState& fonts, float t) {
    // Picks the painter for the segment tv_segment gives for t; each painter gets the same t.
    switch (tv_segment(t)) {
        case TvSegment::TitleCard:
            return title_card(fonts, t);
        case TvSegment::Presenter:
            return presenter(fonts, t);
        case TvSegment::WhatIsAModem:
            return what_is_a_modem(fonts, t);
        case TvSegment::HowItWorks:
            return how_it_works(fonts, t);
        case TvSegment::BusyLine:
            return busy_line(fonts, t);
        case TvSegment::Advertisement:
            return advertisement(fonts, t);
        case TvSegment::Shop:
            return shop(fonts, t);
        case TvSegment::EndCard:
            return end_card(fonts, t);
    }
}

} // namespace

std::string_view tv_paint(GameState& game, const TvFrame& frame, const TvPictures& pictures) {
    const FontState& fonts = game.fonts;
    const int channel = frame.channel;
    // Only channels 1 to 3 have their own picture, at index channel - 1. Any other channel gets an
    // empty TvPicture with texture 0, which tv_show is told as no picture.
    const TvPicture own =
        channel >= 1 && channel <= 3 ? pictures.channels[static_cast<size_t>(channel - 1)] : TvPicture{};
    const TvShow show = tv_show(channel, frame.running_time, frame.lesson_clock,
                                pictures.advertisement.texture != 0, own.texture != 0);
    // Sets up 2D drawing over the 256 x 192 area that is copied at the end.
    begin_2d_area(kTvWidth, kTvHeight);
    switch (show) {
        case TvShow::Programme:
            // A non-negative lesson_clock drives the programme directly; a negative one means no
            // lesson, and the time loops from running_time.
            programme_frame(fonts, frame.lesson_clock >= 0 ? frame.lesson_clock
                                                           : tv_programme_loop_time(frame.running_time));
            break;
        case TvShow::Advertisement:
            picture(pictures.advertisement);
            draw_text(fonts.bold, 184, 6, "РЕКЛАМА", kWhite);
            break;
        case TvShow::ChannelPicture:
            picture(own);
            break;
        case TvShow::TestCard:
            test_card(fonts, channel);
            break;
        case TvShow::Snow:
            snow(frame.running_time);
            break;
    }
    // The channel number and name are overlaid only while banner is positive and no lesson runs.
    if (frame.banner > 0 && frame.lesson_clock < 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", channel);
        draw_text(fonts.large, 12, 8, number, 0x40FF40);
        draw_text(fonts.bold, 34, 18, tv_channel_name(channel), 0x40FF40);
    }
    // Copies only after all drawing, banner included, so the set's texture gets the finished
    // picture.
    copy_screen_to_texture(game, kTvScreenTexture, kTvWidth, kTvHeight);
    // The returned text comes from tv_shown_picture for the show chosen above.
    return tv_shown_picture(show, channel);
}

double tv_measure_paint(GameState& game, const TvFrame& frame, int count) {
    // glFinish here keeps earlier GPU work out of the timing; the second one makes sure every
    // painted frame is done before the clock is read.
    glFinish();
    const uint32_t start = plat::ticks_ms();
    TvFrame moment = frame;
    for (int i = 0; i < count; ++i) {
        // Each paint moves running_time by a count-th of kProgrammeLength, so count = 4 samples
        // offsets 0, 1/4, 1/2 and 3/4 of it. The empty pictures mean no advertisement or channel
        // picture. std::max(1, count) keeps a count of 0 from dividing by zero.
        moment.running_time = frame.running_time + kProgrammeLength * i / std::max(1, count);
        tv_paint(game, moment, {});
    }
    glFinish();
    return static_cast<double>(plat::ticks_ms() - start) / std::max(1, count);
}

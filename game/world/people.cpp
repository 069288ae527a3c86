/*
 * Draws people as lit boxes under the GL model-view stack. figure_joints turns a pose into angles
 * and offsets, and figure_colours picks palette entries from an appearance. draw_figure_posed then
 * turns the body, emits both legs, the torso and both arms, and finally the head at the neck.
 * Every matrix change goes through push or pop, which end the open batch first. OutdoorScope
 * forces outdoor lighting for the whole figure and puts the previous mode back afterwards.
 * draw_portrait draws the head and shoulders in a screen rectangle with its own viewport and
 * projection, then returns to 2D.
 */
#include "game/world/people.h"

#include "game/game_state.h"
#include "game/render/geometry.h"
#include "game/render/gl_state.h"

#include <GL/gl.h>
#include <cmath>

namespace {

// Texture slots and fixed colours for the parts; the lengths are in metres, with the hips 0.84 m
// and the shoulders 1.33 m above the soles.
constexpr int kClothTexture = 22, kSkinTexture = 8, kHairTexture = 21;
constexpr uint32_t kShoes = 0x2A2420, kTights = 0x4A3E3A;
constexpr uint32_t kOfficerSkin = 0xE8B890, kOfficerHair = 0x4A3020;
constexpr float kHipHeight = 0.84f, kHipSpacing = 0.085f, kShoulderHeight = 1.33f, kNeckTop = 1.41f;
constexpr float kThigh = 0.44f;

// C++ % keeps the dividend's sign, so negative values are folded up: wrap(-1, 4) gives r = −1 and
// returns 3.
int wrap(int value, int range) {
    const int r = value % range;
    return r < 0 ? r + range : r;
}

// These four poses set FigureJoints::sitting, which selects the bent-knee leg path in draw_leg.
bool is_sitting(int pose) {
    return pose == PoseSitting || pose == PoseSittingForward || pose == PoseTyping || pose == PoseSwinging;
}

// Side 0 is the +x limb and side 1 the −x limb.
float side_sign(int side) {
    return side == 0 ? 1.0f : -1.0f;
}

// Boxes are emitted with the figure's lighting; every joint turn first closes the open batch, since
// the matrix cannot change inside it.
void box(GameState& game, int texture, float x0, float y0, float z0, float x1, float y1, float z1,
         uint32_t colour) {
    emit_box(game, texture, x0, y0, z0, x1, y1, z1, colour, 0, kAllFaces, false);
}

void push(GameState& game) {
    end_batch(game);
    glPushMatrix();
}

void pop(GameState& game) {
    end_batch(game);
    glPopMatrix();
}

// Figures are lit by the current light set in outdoor mode (coarse faces, no point lights).
class OutdoorScope {
  public:
    // The current outdoor flag is saved before outdoor mode is forced. The destructor sets it
    // back, whichever way it was.
    explicit OutdoorScope(GameState& game) : game_(game), saved_(game.geometry.light.outdoor) {
        set_outdoor_mode(game, true);
    }
    ~OutdoorScope() { set_outdoor_mode(game_, saved_); }
    // Copies are deleted so the saved mode is put back exactly once.
    OutdoorScope(const OutdoorScope&) = delete;
    OutdoorScope& operator=(const OutdoorScope&) = delete;

  private:
    GameState& game_;
    bool saved_;
};

// The shoe runs from 8 cm behind the ankle to 14 cm in front, with the toe along +z.
void draw_shoe(GameState& game, float sole_y) {
    box(game, kSkinTexture, -0.075f, sole_y, -0.08f, 0.075f, sole_y + 0.08f, 0.14f, kShoes);
}

void draw_leg(GameState& game, const FigureJoints& j, const FigureColours& c, int side) {
    push(game);
    glTranslatef(side_sign(side) * kHipSpacing, kHipHeight, 0);
    if (j.sitting) {
        // The −90° turn points the thigh forward along +z, and the leg swing is added to it.
        glRotatef(-90 + j.leg_swing[static_cast<size_t>(side)], 1, 0, 0);
        box(game, kClothTexture, -0.07f, -kThigh, -0.07f, 0.07f, 0.02f, 0.07f, c.legs);
        // The thigh's box is flushed here because the next translate moves the matrix to the knee.
        end_batch(game);
        glTranslatef(0, -kThigh, 0);
        glRotatef(j.shin_bend, 1, 0, 0);
        box(game, kClothTexture, -0.065f, -j.shin_length, -0.065f, 0.065f, 0, 0.065f, c.legs);
        draw_shoe(game, -j.shin_length - 0.06f);
    } else {
        glRotatef(j.leg_swing[static_cast<size_t>(side)], 1, 0, 0);
        // The standing leg is 0.78 m long, and the shoe is placed at −kHipHeight so its sole lands
        // on y = 0.
        box(game, kClothTexture, -0.07f, -0.78f, -0.07f, 0.07f, 0.02f, 0.07f, c.legs);
        draw_shoe(game, -kHipHeight);
    }
    pop(game);
}

void draw_arm(GameState& game, const FigureJoints& j, const FigureColours& c, int side) {
    const auto s = static_cast<size_t>(side);
    push(game);
    // Each shoulder sits 5.5 cm outside the torso's half width. The arm turns about z by its
    // spread and then about x by its swing, and hangs as a 0.3 m sleeve with a bare forearm below
    // it down to 0.55 m.
    glTranslatef(side_sign(side) * (j.half_width + 0.055f), kShoulderHeight, 0);
    glRotatef(j.arm_spread[s], 0, 0, 1);
    glRotatef(j.arm_swing[s], 1, 0, 0);
    box(game, kClothTexture, -0.05f, -0.3f, -0.05f, 0.05f, 0.03f, 0.05f, c.shirt);
    box(game, kSkinTexture, -0.042f, -0.55f, -0.042f, 0.042f, -0.3f, 0.042f, c.skin);
    pop(game);
}

void draw_body(GameState& game, const FigureJoints& j, const FigureColours& c) {
    const float w = j.half_width;
    if (j.woman) {
        // When seated, the skirt starts at 0.76 m and reaches 0.36 m forward, so it covers the
        // horizontal thighs.
        const float bottom = j.sitting ? 0.76f : 0.4f, front = j.sitting ? 0.36f : 0.13f;
        box(game, kClothTexture, -(w + 0.035f), bottom, -0.13f, w + 0.035f, 0.915f, front, c.trousers);
    }
    box(game, kClothTexture, -(w + 0.01f), 0.8f, -0.105f, w + 0.01f, 0.92f, 0.105f, c.trousers);
    box(game, kClothTexture, -w, 0.9f, -0.1f, w, 1.37f, 0.1f, c.shirt);
    // The neck rises 1 cm past kNeckTop, overlapping the head drawn from there.
    box(game, kSkinTexture, -0.05f, 1.36f, -0.05f, 0.05f, kNeckTop + 0.01f, 0.05f, c.skin);
}

void draw_hair(GameState& game, int style, uint32_t hair) {
    box(game, kHairTexture, -0.118f, 0.21f, -0.128f, 0.118f, 0.285f, 0.122f, hair);
    // The back panel reaches down to −0.12 for style 2 and to 0.06 otherwise.
    box(game, kHairTexture, -0.118f, style == 2 ? -0.12f : 0.06f, -0.13f, 0.118f, 0.27f, -0.09f, hair);
    if (style == 1) {
        for (int i = 0; i < 5; ++i) {
            const float x = -0.1f + 0.045f * static_cast<float>(i);
            const float z0 = i % 2 == 0 ? -0.08f : -0.02f;
            box(game, kHairTexture, x, 0.28f, z0, x + 0.03f, 0.33f, z0 + 0.06f, hair);
        }
    } else if (style == 2) {
        for (float sx : {-1.0f, 1.0f}) {
            // The lock spans 0.105 to 0.125 m from the centre on each side; fmin and fmax order
            // the pair on the −x side.
            const float a = sx * 0.105f, b = sx * 0.125f;
            box(game, kHairTexture, std::fmin(a, b), -0.08f, -0.106f, std::fmax(a, b), 0.25f, 0.06f, hair);
        }
    } else if (style == 3) {
        box(game, kHairTexture, -0.12f, 0.17f, 0.1f, 0.04f, 0.28f, 0.13f, hair);
    }
}

void draw_cap(GameState& game) {
    box(game, kClothTexture, -0.13f, 0.22f, -0.13f, 0.13f, 0.33f, 0.13f, 0x34503E);
    box(game, kClothTexture, -0.132f, 0.22f, -0.132f, 0.132f, 0.25f, 0.132f, 0xA02020);
    box(game, kSkinTexture, -0.11f, 0.215f, 0.12f, 0.11f, 0.23f, 0.22f, 0x1A1A1A);
    box(game, kSkinTexture, -0.02f, 0.26f, 0.13f, 0.02f, 0.3f, 0.14f, 0xE0C040);
    box(game, kHairTexture, -0.115f, 0.06f, -0.13f, 0.115f, 0.24f, -0.1f, kOfficerHair);
}

void draw_head(GameState& game, const Appearance& appearance, bool officer, int face_texture) {
    const uint32_t skin = officer ? kOfficerSkin : figure_colours(appearance).skin;
    // The front face carries the face picture, lit like the rest of the head.
    emit_box(game, kSkinTexture, -0.11f, 0, -0.12f, 0.11f, 0.26f, 0.12f, skin, 0, kAllFaces & ~FacePlusZ,
             false);
    emit_quad(game, face_texture, {-0.11f, 0, 0.12f}, {0.11f, 0, 0.12f}, {0.11f, 0.26f, 0.12f},
              {-0.11f, 0.26f, 0.12f}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    // This box is the nose, and the two after it are the ears at ±0.11 to ±0.125.
    box(game, kSkinTexture, -0.016f, 0.08f, 0.12f, 0.016f, 0.13f, 0.145f, skin);
    box(game, kSkinTexture, 0.11f, 0.09f, -0.02f, 0.125f, 0.15f, 0.02f, skin);
    box(game, kSkinTexture, -0.125f, 0.09f, -0.02f, -0.11f, 0.15f, 0.02f, skin);
    if (officer)
        draw_cap(game);
    else
        draw_hair(game, wrap(appearance.hairstyle, 4), figure_colours(appearance).hair);
}

} // namespace

FigureJoints figure_joints(int pose, float blend, float phase, float idle, float seat_height, int sex) {
    FigureJoints j;
    j.woman = sex == 2;
    j.half_width = j.woman ? 0.17f : 0.19f;
    j.sitting = is_sitting(pose);
    // The walking bob is 0.035 × blend × |cos phase|: 0.035 m at phase 0 and nothing at a quarter
    // turn. Sitting and lying overwrite body_y below.
    if (pose == PoseStanding) j.body_y = 0.035f * blend * std::fabs(std::cos(phase));
    if (j.sitting) {
        // The hips go 7 cm above the seat: a 0.45 m seat gives body_y = 0.52 − 0.84 = −0.32.
        j.body_y = seat_height + 0.07f - kHipHeight;
        j.body_z = -0.12f;
        // Knee height follows the seat except when swinging, where a fixed 0.42 m gives a 0.36 m
        // shin.
        const float knee_height = pose == PoseSwinging ? 0.42f : seat_height + 0.07f;
        j.shin_length = knee_height - 0.06f;
        j.shin_bend = pose == PoseSwinging ? 100.0f : 90.0f;
    }
    if (pose == PoseLying) {
        j.body_y = seat_height + 0.11f;
        j.body_pitch = -90;
        j.body_drop = 0.86f;
    }
    const float swing = std::sin(phase) * blend;
    // Indexed by pose from PoseSitting to PoseArmsRaised. Entry 0 is never read, and PoseLying
    // takes −6.
    static constexpr float kArmAngle[] = {0, -28, -62, -68, -6, -158, -178};
    for (int side = 0; side < 2; ++side) {
        const auto i = static_cast<size_t>(side);
        const float s = side_sign(side);
        if (pose == PoseStanding) j.leg_swing[i] = s * 32 * swing;
        if (pose == PoseSwinging) j.leg_swing[i] = s * 12 * std::sin(idle * 2.47f);
        j.arm_spread[i] = s * (pose == PoseSwinging ? -6.0f : pose == PoseArmsRaised ? -8.0f : 4.0f);
        if (pose == PoseStanding)
            j.arm_swing[i] = 2 * std::sin(idle * 1.3f + s) - 26 * swing * s;
        else if (pose >= PoseSitting && pose <= PoseArmsRaised)
            j.arm_swing[i] = kArmAngle[pose];
    }
    if (pose == PoseTyping) {
        // The two hands move at 9 and 7 rad/s with a phase offset, so they do not move in step.
        j.arm_swing[0] += 3 * std::sin(idle * 9);
        j.arm_swing[1] += 3 * std::sin(idle * 7 + 1);
    }
    if (pose == PoseSittingForward || pose == PoseTyping) j.head_pitch = 12;
    return j;
}

FigureColours figure_colours(const Appearance& a) {
    static constexpr uint32_t kShirt[] = {0x3050B0, 0xB03030, 0x30904A, 0xE0E0E0, 0x404040, 0xE0A020};
    static constexpr uint32_t kTrousers[] = {0x34507A, 0x26262C, 0x6A5A48, 0x3A4A34};
    static constexpr uint32_t kSkin[] = {0xF0C8A0, 0xE0B080, 0xC08860, 0x8A5A3A};
    static constexpr uint32_t kHair[] = {0x2A1E16, 0x6A4022, 0xD8B060, 0xA03A1A, 0x3A3A44};
    FigureColours c{};
    c.shirt = kShirt[wrap(a.clothes, 6)];
    c.trousers = kTrousers[wrap(a.trousers, 4)];
    // Only sex 2 gets tights on the legs; everyone else has legs the colour of the trousers.
    c.legs = a.sex == 2 ? kTights : c.trousers;
    c.skin = kSkin[wrap(a.face, 4)];
    c.hair = kHair[wrap(a.hair_colour, 5)];
    return c;
}

void draw_figure(GameState& game, const Appearance& appearance, int face_texture, float walk_phase,
                 float walk_blend, float idle_time, int pose, float seat_height) {
    draw_figure_posed(game, appearance, figure_colours(appearance), face_texture,
                      figure_joints(pose, walk_blend, walk_phase, idle_time, seat_height, appearance.sex),
                      false);
}

void draw_figure_posed(GameState& game, const Appearance& appearance, const FigureColours& colours,
                       int face_texture, const FigureJoints& joints, bool officer) {
    OutdoorScope outdoor(game);
    push(game);
    // The body offset comes first, then the turn about x, then the drop along the turned y axis;
    // lying uses the drop to bring the hips back to the seat.
    glTranslatef(joints.body_x, joints.body_y, joints.body_z);
    if (joints.body_pitch != 0) {
        glRotatef(joints.body_pitch, 1, 0, 0);
        glTranslatef(0, -joints.body_drop, 0);
    }
    for (int side = 0; side < 2; ++side) draw_leg(game, joints, colours, side);
    draw_body(game, joints, colours);
    for (int side = 0; side < 2; ++side) draw_arm(game, joints, colours, side);
    // The head gets its own matrix at the neck top so its yaw and pitch leave the body untouched;
    // the two pops close this matrix and the body's.
    push(game);
    glTranslatef(0, kNeckTop, 0);
    glRotatef(joints.head_yaw, 0, 1, 0);
    glRotatef(joints.head_pitch, 1, 0, 0);
    draw_head(game, appearance, officer, face_texture);
    pop(game);
    pop(game);
}

// Nothing is pushed or turned here. The batch is ended before the outdoor mode is put back.
void draw_figure_head(GameState& game, const Appearance& appearance, bool officer, int face_texture) {
    OutdoorScope outdoor(game);
    draw_head(game, appearance, officer, face_texture);
    end_batch(game);
}

void draw_portrait(GameState& game, const Portrait& photo) {
    end_batch(game);
    // GL counts viewport rows from the bottom, so the top-left y is flipped: gl_y = height − y −
    // h.
    const int gl_y = game.app.height - photo.y - photo.h;
    glViewport(photo.x, gl_y, photo.w, photo.h);
    // Scissoring limits the depth clear to the photo's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(photo.x, gl_y, photo.w, photo.h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 30 degrees vertically: from 1.05 m the frame holds the shoulders up to the top of the hair.
    const double top = 0.1 * std::tan(15.0 * M_PI / 180.0), right = top * photo.w / photo.h;
    glFrustum(-right, right, -top, top, 0.1, 5.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The head is pushed 1.05 m in front of the eye and 0.13 m down, then turned by the photo's
    // yaw.
    glTranslatef(0, -0.13f, -1.05f);
    glRotatef(photo.yaw, 0, 1, 0);
    {
        OutdoorScope outdoor(game);
        const uint32_t shirt = photo.officer ? 0x3C5A46 : figure_colours(photo.appearance).shirt;
        const uint32_t skin = photo.officer ? kOfficerSkin : figure_colours(photo.appearance).skin;
        box(game, kClothTexture, -0.22f, -0.3f, -0.1f, 0.22f, -0.04f, 0.1f, shirt);
        box(game, kSkinTexture, -0.05f, -0.06f, -0.05f, 0.05f, 0.01f, 0.05f, skin);
        draw_head(game, photo.appearance, photo.officer, photo.face_texture);
        end_batch(game);
    }
    begin_2d(game);
}

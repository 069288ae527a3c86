// The mother's figure in her poses, and the small mood face above her head.
#include "game/life/mother.h"

#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "game/world/people.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The same look is used by paint_face, figure_colours and figure_joints, so a change here alters
// her painted face, clothes and body together.
constexpr Appearance kMotherLook{
    .sex = 2, .face = 0, .hairstyle = 2, .hair_colour = 1, .clothes = 3, .trousers = 1};
constexpr float kRadToDeg = 57.2957795f;

// Only sitting and asleep have their own base figure. Every other pose, sweeping and phoning
// included, is drawn standing and then reshaped by adjust_joints.
int figure_pose(int pose) {
    switch (pose) {
        case MotherSitting:
            return PoseSitting;
        case MotherAsleep:
            return PoseLying;
        default:
            return PoseStanding;
    }
}

// The pose's own arm and head work over the standing figure.
void adjust_joints(FigureJoints& j, int pose, bool cooking, float t) {
    // Cooking is checked before the switch and returns early, so only the second arm and the head
    // move. At t = 0 the swing is -55 and the spread is 20.
    if (pose == MotherStanding && cooking) { // stirring the pot, an eye on it
        j.arm_swing[1] = -55 + 8 * std::sin(4 * t);
        j.arm_spread[1] = 10 + 10 * std::cos(4 * t);
        j.head_pitch = 20;
        return;
    }
    switch (pose) {
        case MotherSweeping: // both hands on the broom, swinging
            // Both arms follow the same sine, 10 degrees apart, so the broom moves as one piece.
            j.arm_swing = {-40 + 18 * std::sin(5 * t), -30 + 18 * std::sin(5 * t)};
            j.arm_spread = {-12, 12};
            j.head_pitch = 18;
            break;
        case MotherUnpacking: // bent to the bags
            j.arm_swing = {-70 + 10 * std::sin(2 * t), -65 + 10 * std::sin(2 * t + 1)};
            j.head_pitch = 25;
            break;
        case MotherOnPhone: // the receiver at her ear
            j.arm_swing[1] = -150;
            j.arm_spread[1] = 25;
            j.head_yaw = 10 * std::sin(0.7f * t);
            break;
        case MotherTalking: // a hand that speaks along
            j.arm_swing[0] = -35 + 12 * std::sin(3.1f * t);
            j.arm_spread[0] = -8;
            break;
        default:
            break;
    }
}

// The height where the mood face is projected. It is lower when sitting or lying, so it stays over
// her head.
float face_height(int pose) {
    if (pose == MotherAsleep) return 0.7f;
    return pose == MotherSitting ? 1.5f : 1.98f;
}

// The colour is 0xRRGGBB, and each shift with its GLubyte cast keeps one channel's byte. The
// points 0..20 repeat the first rim point, which closes the fan.
void disc(float cx, float cy, float r, uint32_t colour) {
    glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8),
               static_cast<GLubyte>(colour), 255);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    for (int i = 0; i <= 20; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 20;
        glVertex2f(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    glEnd();
}

// A mouth curved up with a good mood, down with a bad one.
void mouth(float cx, float cy, float r, int mood) {
    // Mood 50 gives no bend, and mood 100 with r = 9 gives 3.15. The bend is weighted by 1 - u²,
    // so the ends stay fixed and only the middle moves.
    const float bend = (static_cast<float>(mood) - 50) / 50 * r * 0.35f;
    glColor4ub(60, 30, 20, 255);
    glLineWidth(2);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 8; ++i) {
        const float u = static_cast<float>(i) / 8 * 2 - 1; // -1..1
        glVertex2f(cx + u * r * 0.5f, cy + r * 0.35f + bend * (1 - u * u));
    }
    glEnd();
    glLineWidth(1);
}

} // namespace

void draw_mother(GameState& game) {
    const MotherState& m = game.mother;
    // She is drawn only when at home, after the home layout is applied, and when her room's bit is
    // set in the mask of rooms visible from the camera.
    if (m.out || !game.flat.home_applied) return;
    if (!(flat_visible_rooms(game.flat, game.flat.camera.x, game.flat.camera.z) & (1u << room_at(m.x, m.z))))
        return;
    // The face is painted into the texture only once, and only after the texture exists.
    if (game.textures.names[kFlatFaceTexture] != 0 && !game.flat.mother_face_painted) {
        paint_face(game, kFlatFaceTexture, kMotherLook, false);
        game.flat.mother_face_painted = true;
    }
    // Flushes what was batched under the old transform. The second end_batch flushes her figure
    // before the matrix is popped.
    end_batch(game);
    glPushMatrix();
    glTranslatef(m.x, 0, m.z);
    glRotatef((kMotherPi - m.yaw) * kRadToDeg, 0, 1, 0);
    const int pose = m.walking ? MotherWalking : m.pose;
    // Walking overrides her stored pose. The walk phase grows with anim, and the 0.45 value is
    // passed only when sitting.
    FigureJoints joints =
        figure_joints(figure_pose(pose), m.walking ? 1.0f : 0.0f, m.anim * 1.1f / 0.7f * 3.14159f, m.anim,
                      pose == MotherSitting ? 0.45f : 0, kMotherLook.sex);
    adjust_joints(joints, pose, mother_cooking(m), m.anim);
    draw_figure_posed(game, kMotherLook, figure_colours(kMotherLook), kFlatFaceTexture, joints, false);
    end_batch(game);
    glPopMatrix();
}

void draw_mother_face(GameState& game) {
    const MotherState& m = game.mother;
    const FlatState& flat = game.flat;
    // The face shows only when she is in the player's room.
    if (m.out || !flat.home_applied || room_at(m.x, m.z) != room_at(flat.player.x, flat.player.z)) return;
    float sx = 0, sy = 0, distance = 0;
    const int pose = m.walking ? MotherWalking : m.pose;
    if (!project(game.render, game.app.width, game.app.height, m.x, face_height(pose), m.z, 7, sx, sy,
                 distance))
        return;
    // A face projected off the screen is skipped.
    if (sx < 0 || sy < 0 || sx >= static_cast<float>(game.app.width) ||
        sy >= static_cast<float>(game.app.height))
        return;
    const int mood = game.life.mood;
    const float r = 9;
    glDisable(GL_TEXTURE_2D);
    disc(sx, sy, r + 1.5f, 0x303030);
    disc(sx, sy, r, mother_mood_colour(mood));
    disc(sx - 3.2f, sy - 2.5f, 1.4f, 0x302010);
    disc(sx + 3.2f, sy - 2.5f, 1.4f, 0x302010);
    mouth(sx, sy, r, mood);
    const float mx = static_cast<float>(game.input.mouse_x) - sx,
                my = static_cast<float>(game.input.mouse_y) - sy;
    // The mood word is shown when the pointer is within 24 pixels of the face or the player is
    // within 2.2 of her.
    const bool near_pointer = std::hypot(mx, my) < 24;
    const float her_distance = std::hypot(m.x - flat.player.x, m.z - flat.player.z);
    if (near_pointer || her_distance < 2.2f)
        draw_text_shadow(game.fonts.small, static_cast<int>(sx + r + 6), static_cast<int>(sy - 7),
                         std::string("Мама: ") + mother_mood_word(mood), 0xFFFFFF);
}

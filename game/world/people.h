// The figure that draws every person: lit boxes in the colours of an appearance record, joints
// turned with the model-view matrix, the face texture on the front of the head. Emitted every frame
// in immediate mode, never compiled.
#pragma once

#include "common/appearance.h"

#include <array>
#include <cstdint>

struct GameState;

enum FigurePose : int {
    PoseStanding,       // standing or walking
    PoseSitting,        // sitting, hands on the lap
    PoseSittingForward, // sitting, arms forward, head bowed
    PoseTyping,         // sitting at a keyboard: hands moving, head bowed
    PoseLying,          // lying on the back
    PoseSwinging,       // sitting high, legs swinging, arms raised
    PoseArmsRaised,     // standing, arms straight up
};

// Where the joints of one figure stand this frame. Angles in degrees; index 0 of the pairs is the
// limb on the +x side (the person's left: the figure faces +z), index 1 the one on the -x side.
struct FigureJoints {
    float body_x = 0, body_y = 0, body_z = 0; // the whole figure moved first
    float body_pitch = 0;                     // then turned about x (lying: -90)
    float body_drop = 0;                      // then lowered along its own y axis
    bool sitting = false;                     // thighs forward, shins down from the knee
    std::array<float, 2> leg_swing{};         // about x at the hips; negative is forward
    float shin_bend = 0;                      // sitting: the knee's turn back from the thigh
    float shin_length = 0;                    // sitting: knee to the sole's top
    std::array<float, 2> arm_swing{};         // about x at the shoulders; negative is forward
    std::array<float, 2> arm_spread{};        // about z at the shoulders
    float head_pitch = 0, head_yaw = 0;       // positive pitch bows the head
    float half_width = 0.19f;                 // torso
    bool woman = false;                       // skirt and tights
};

FigureJoints figure_joints(int pose, float blend, float phase, float idle, float seat_height, int sex);

struct FigureColours {
    uint32_t shirt, trousers, legs, skin, hair;
};
// Values outside the ranges are reduced: face, hairstyle and trousers modulo 4, hair colour
// modulo 5, clothes modulo 6.
FigureColours figure_colours(const Appearance& appearance);

// A person at the current model-view origin, feet at y = 0, facing +z.
void draw_figure(GameState& game, const Appearance& appearance, int face_texture, float walk_phase,
                 float walk_blend, float idle_time, int pose, float seat_height);
// The same with joints and colours the caller has adjusted (the seated officer writing).
void draw_figure_posed(GameState& game, const Appearance& appearance, const FigureColours& colours,
                       int face_texture, const FigureJoints& joints, bool officer);
// The head alone at the current origin (the top of the neck), facing +z; the officer wears his cap.
void draw_figure_head(GameState& game, const Appearance& appearance, bool officer, int face_texture);

// A photo of the head and shoulders in a screen rectangle (top-left x, y), turned by yaw degrees.
// It has its own viewport and projection; the 2D overlay state is set again afterwards.
struct Portrait {
    Appearance appearance;
    bool officer = false;
    int face_texture = 0;
    int x = 0, y = 0, w = 0, h = 0;
    float yaw = 0;
};
void draw_portrait(GameState& game, const Portrait& photo);

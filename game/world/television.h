// The television's pictures: the channels (the server's pictures and advertisement, the test card,
// snow), the programme "Компьютерный час" with its subtitles, and the set's sound volumes. The rules
// are plain functions; tv_paint draws one 256 x 192 picture into the set's texture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct GameState;

inline constexpr int kTvWidth = 256, kTvHeight = 192;
inline constexpr float kProgrammeLength = 68; // seconds; the channel-4 loop and the lesson
inline constexpr float kTvPaintGap = 0.08f;   // at most 12.5 pictures a second

// [Channels]

// What the screen shows.
enum class TvShow { Programme, Advertisement, ChannelPicture, TestCard, Snow };

// A lesson clock at or above 0 shows the programme whatever the channel; channels 1-3 show the
// advertisement in the last 10 s of every 55 s when it exists, else their own picture, else the
// test card; channel 4 the programme's loop; channel 5 snow.
TvShow tv_show(int channel, double running_time, float lesson_clock, bool has_advertisement,
               bool has_channel_picture);
// The billboard picture on screen ("tv_clip", "tv_ch1".."tv_ch3"), or "" for none.
std::string_view tv_shown_picture(TvShow show, int channel);
// "ОВТ: Новости" ... "Компьютерный час"; "" for channel 5.
std::string_view tv_channel_name(int channel);
// The programme time at a running time on channel 4.
float tv_programme_loop_time(double running_time);

// Snow: 900 specks of 4 x 2 px from a hash of the running time in whole milliseconds.
struct SnowSpeck {
    int x, y;
    uint8_t grey;
};
inline constexpr int kSnowSpecks = 900;
std::array<SnowSpeck, kSnowSpecks> tv_snow(double running_time);

// The painting rate: due when at least kTvPaintGap has passed since `last`. A last painting more
// than 1 s ahead of the clock is forgotten, so a clock that went back does not freeze the picture.
bool tv_paint_due(double now, double& last);

// [Programme]

enum class TvSegment {
    TitleCard,
    Presenter,
    WhatIsAModem,
    HowItWorks,
    BusyLine,
    Advertisement,
    Shop,
    EndCard
};
TvSegment tv_segment(float t);
// Title card, advertisement and end card; the rest is speech.
bool tv_is_jingle(float t);

struct TvSubtitle {
    std::string_view text; // "" between lines
    float start = 0;
};
// The line current at programme time t (start inclusive, end exclusive).
TvSubtitle tv_subtitle(float t);
// Characters of the line shown at time t: 24 a second from its start.
int tv_subtitle_revealed(const TvSubtitle& line, float t);

struct PresenterPose {
    bool eyes_open;
    bool mouth_open; // talking
    bool waving;
    int arm_offset; // the waving arm's rise and fall, pixels down
};
// The presenter waves in the programme's farewell (58 <= t < 64).
PresenterPose tv_presenter_pose(float t);

// The six dots running along the line to the provider (and on to the Internet once s > 6).
struct DataDot {
    int x, y;
    uint32_t colour;
};
std::array<DataDot, 6> tv_data_dots(float s);
// The modem's light k (0-6) at time t.
bool tv_modem_light_lit(float t, int k);

// [Sound]

struct TvSoundFacts {
    bool on = false;
    int channel = 1;
    double running_time = 0;
    float lesson_clock = -1; // >= 0 while a lesson runs
    bool advertisement_shown = false;
    float room_gain = 0; // the screen's gain where the player is
};
struct TvVolumes {
    float music = 0; // the tune loop
    float noise = 0; // the static loop
};
TvVolumes tv_sound_volumes(const TvSoundFacts& facts);

// [Painting]

// A billboard picture: its GL texture and the extents of the picture in it; texture 0 is none.
struct TvPicture {
    unsigned texture = 0;
    float s = 0, t = 0;
};
struct TvPictures {
    std::array<TvPicture, 3> channels{}; // "tv_ch1".."tv_ch3"
    TvPicture advertisement;             // "tv_clip"
};

struct TvFrame {
    int channel = 1;
    double running_time = 0;
    float lesson_clock = -1;
    float banner = 0; // seconds the channel number stays shown
};

// Paints the picture into the lower-left 256 x 192 of the frame buffer and copies it into the
// set's texture (the scene drawn afterwards covers the corner); returns the shown picture's name.
std::string_view tv_paint(GameState& game, const TvFrame& frame, const TvPictures& pictures);
// The average milliseconds of `count` paintings spread over the programme's 68 s, waited for.
double tv_measure_paint(GameState& game, const TvFrame& frame, int count);

// The television's rules: what a channel shows, the snow, the programme's segments, subtitles and
// animation states, and the sound volumes. No drawing here.
#include "game/world/television.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The channel cycle for channels 1-3: a running time whose remainder modulo 55 s is strictly above
// 45 s shows the advertisement, so 46 does and 45 does not.
constexpr double kChannelCycle = 55, kAdvertisementFrom = 45;

struct ScriptLine {
    float start, end;
    const char* text;
};

// Each line shows over [start, end). The ranges follow on from 0.5 s to 64 s with no overlap,
// because tv_subtitle returns the first match. Outside that span there is no line.
constexpr ScriptLine kScript[] = {
    {0.5f, 4.5f, "«КОМПЬЮТЕРНЫЙ ЧАС» — передача для всей семьи!"},
    {4.5f, 10.5f, "Здравствуйте, дорогие телезрители! С вами «Компьютерный час» и я, Rezader Iveviv."},
    {10.5f, 16, "Сегодня у нас в гостях МОДЕМ. Что это за зверь и зачем он вам нужен?"},
    {16, 23, "Модем — это коробочка, которая соединяет ваш компьютер с телефонной линией."},
    {23, 31, "Модем превращает данные в писк — «пи-пи-шшшш!» — и посылает их по телефонному проводу."},
    {31, 38, "На том конце провода — провайдер. А через провайдера — весь Интернет: почта, чаты, сайты!"},
    {38, 44, "Только помните: пока вы в Интернете, телефон занят. Мама не дозвонится!"},
    {44, 51, "АКЦИЯ! Модем 56k — всего 1999 рублей! Скорость — до 56 килобит в секунду!"},
    {51, 58,
     "Спрашивайте в компьютерном магазине «Бит и Байт»! А для входа в Сеть нужна карточка dial-up из "
     "киоска."},
    {58, 64, "До новых встреч в эфире! И помните: настоящий хакер всегда моет руки и слушается маму."},
};

// Floors before casting, so negative values round down: -0.2 gives -1, where a plain cast would
// give 0.
int floor_to_int(double v) {
    return static_cast<int>(std::floor(v));
}

} // namespace

// [Channels]

TvShow tv_show(int channel, double running_time, float lesson_clock, bool has_advertisement,
               bool has_channel_picture) {
    // A running lesson wins over every channel, snow included. Any lesson clock below 0 counts as
    // no lesson.
    if (lesson_clock >= 0 || channel == 4) return TvShow::Programme;
    if (channel == 5) return TvShow::Snow;
    if (std::fmod(running_time, kChannelCycle) > kAdvertisementFrom && has_advertisement)
        return TvShow::Advertisement;
    // The fallback also serves channels outside 1-5.
    return has_channel_picture ? TvShow::ChannelPicture : TvShow::TestCard;
}

std::string_view tv_shown_picture(TvShow show, int channel) {
    static constexpr const char* kChannelPictures[] = {"tv_ch1", "tv_ch2", "tv_ch3"};
    // The advertisement keeps one picture name whatever the channel. Every other show, and
    // channels outside 1-3, get an empty view.
    if (show == TvShow::Advertisement) return "tv_clip";
    if (show == TvShow::ChannelPicture && channel >= 1 && channel <= 3) return kChannelPictures[channel - 1];
    return {};
}

std::string_view tv_channel_name(int channel) {
    static constexpr const char* kNames[] = {"ОВТ: Новости", "Сериал", "Мультфильмы", "Компьютерный час"};
    // Channel 5 and any channel outside 1-4 have no name.
    return channel >= 1 && channel <= 4 ? kNames[channel - 1] : "";
}

float tv_programme_loop_time(double running_time) {
    // Maps the running time into the 68 s loop; for example 234 s gives 30 s.
    return static_cast<float>(std::fmod(running_time, kProgrammeLength));
}

std::array<SnowSpeck, kSnowSpecks> tv_snow(double running_time) {
    // The time is truncated to whole milliseconds, so 1.2345 and 1.2349 both give 1234 and the
    // same snow. Only the low 32 bits take part, and the multiply wraps.
    const auto ms = static_cast<int64_t>(running_time * 1000);
    uint32_t h = static_cast<uint32_t>(ms) * 2654435761u; // x -1640531535, in 32 bits
    std::array<SnowSpeck, kSnowSpecks> specks{};
    for (SnowSpeck& s : specks) {
        // One linear congruential step per speck. The x, y and grey values come from different bit
        // ranges of the same state, so x spans 0-255 and y spans 0-191.
        h = h * 1103515245u + 12345u;
        s = {static_cast<int>((h >> 4) & 255), static_cast<int>((h >> 13) % kTvHeight),
             static_cast<uint8_t>(h >> 24)};
    }
    return specks;
}

bool tv_paint_due(double now, double& last) {
    // Resets `last` to exactly one gap behind `now`, so this call is due. For example, last 20 and
    // now 5 gives last 4.92, and the call paints.
    if (last > now + 1) last = now - kTvPaintGap;
    if (now - last < kTvPaintGap) return false;
    last = now;
    return true;
}

// [Programme]

TvSegment tv_segment(float t) {
    if (t < 4.5f) return TvSegment::TitleCard;
    if (t < 16) return TvSegment::Presenter;
    if (t < 23) return TvSegment::WhatIsAModem;
    if (t < 38) return TvSegment::HowItWorks;
    if (t < 44) return TvSegment::BusyLine;
    if (t < 51) return TvSegment::Advertisement;
    if (t < 58) return TvSegment::Shop;
    // From 58 s to 64 s the presenter returns for the farewell; tv_presenter_pose waves in this
    // window.
    if (t < 64) return TvSegment::Presenter;
    return TvSegment::EndCard;
}

bool tv_is_jingle(float t) {
    const TvSegment s = tv_segment(t);
    return s == TvSegment::TitleCard || s == TvSegment::Advertisement || s == TvSegment::EndCard;
}

TvSubtitle tv_subtitle(float t) {
    // A linear scan of the script. Between lines it returns a default subtitle, with empty text
    // and start 0.
    for (const ScriptLine& line : kScript)
        if (line.start <= t && t < line.end) return {line.text, line.start};
    return {};
}

int tv_subtitle_revealed(const TvSubtitle& line, float t) {
    // For example, a line starting at 4.5 s, at 4.5 + 10.5/24 s, gives floor(10.5) = 10. Before
    // the start the count clamps to 0; long after, it clamps to the full length.
    const int shown = floor_to_int((t - line.start) * 24.0);
    return std::clamp(shown, 0, static_cast<int>(line.text.size()));
}

PresenterPose tv_presenter_pose(float t) {
    PresenterPose pose{};
    // The eyes close whenever floor(2.3 t) is a multiple of 7: t = 0.2 gives 0 (closed), and t =
    // 3.05 gives 7 (closed).
    pose.eyes_open = floor_to_int(2.3 * t) % 7 != 0;
    // The mouth is shut one tick in three of 1/9 s: t = 0.05 gives 0 (shut), and t = 0.12 gives 1
    // (open).
    pose.mouth_open = floor_to_int(9.0 * t) % 3 != 0;
    pose.waving = t >= 58 && t < 64;
    // Ranges over -8..8 whether or not the presenter is waving.
    pose.arm_offset = floor_to_int(8 * std::sin(8.0 * t));
    return pose;
}

std::array<DataDot, 6> tv_data_dots(float s) {
    // The run lengthens from 106 to 158 px once s passes 6, letting dots continue past x = 149.
    const double length = s <= 6 ? 106 : 158;
    std::array<DataDot, 6> dots{};
    for (int i = 0; i < 6; ++i) {
        // Each dot's fraction of the run, offset 0.17 per dot. For example, at s = 7 dot 1 has
        // frac(5.77) = 0.77, giving x = 121 + 44 = 165.
        const double w = std::fmod(i * 0.17 + s * 0.8, 1.0);
        const int x = floor_to_int(w * length) + 44;
        // Dots beyond x = 149 rise to row 96. Even dots take one colour and odd dots the other.
        dots[static_cast<size_t>(i)] = {x, x > 149 ? 96 : 107, i % 2 ? 0xFFFF40u : 0x40FFFFu};
    }
    return dots;
}

bool tv_modem_light_lit(float t, int k) {
    // Each light is lit two ticks of 1/8 s in every five, shifted 3 ticks per light. At t = 0,
    // light 0 is lit (0), light 1 is dark (3) and light 2 is lit (6 mod 5 = 1).
    return (floor_to_int(8.0 * t) + 3 * k) % 5 < 2;
}

// [Sound]

TvVolumes tv_sound_volumes(const TvSoundFacts& f) {
    TvVolumes v;
    if (!f.on) return v;
    const bool lesson = f.lesson_clock >= 0;
    // During a lesson the music uses fixed levels and ignores the room gain.
    if (lesson)
        v.music = tv_is_jingle(f.lesson_clock) ? 0.35f : 0.06f;
    else if (f.channel == 4)
        v.music = tv_is_jingle(tv_programme_loop_time(f.running_time)) ? f.room_gain : f.room_gain * 0.15f;
    else if (f.channel <= 3)
        v.music = f.advertisement_shown ? f.room_gain * 0.6f : 0;
    // The noise is independent of the music branch, so channel 5 during a lesson gives music 0.06
    // or 0.35 plus noise 0.6 × 0.4 = 0.24.
    if (f.channel == 5) v.noise = 0.6f * (lesson ? 0.4f : f.room_gain);
    return v;
}

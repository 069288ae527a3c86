/*
 * Unit tests pinning the television rules to concrete numbers. They cover subtitle timing and
 * reveal, segment and jingle boundaries, which show and picture each channel gets, the snow hash,
 * sound volumes, presenter pose, data-dot motion and the painting rate. Each table-driven case
 * streams its input into the failure message.
 */
#include "game/world/television.h"

#include <gtest/gtest.h>

namespace {

TEST(Television, SubtitleLinesStartInclusiveEndExclusive) {
    struct Case {
        float t;
        // A negative start marks a time where no line is expected; only empty text is checked
        // then.
        float start; // -1: no line
        const char* begins;
    };
    // Probes both sides of each boundary. Before 0.5 s and from 64 s on there is no line.
    const Case cases[] = {
        {-1, -1, ""},
        {0.49f, -1, ""},
        {0.5f, 0.5f, "«КОМПЬЮТЕРНЫЙ ЧАС»"},
        {4.49f, 0.5f, "«КОМПЬЮТЕРНЫЙ ЧАС»"},
        {4.5f, 4.5f, "Здравствуйте"},
        {16, 16, "Модем — это коробочка"},
        {44, 44, "АКЦИЯ!"},
        {63.99f, 58, "До новых встреч"},
        {64, -1, ""},
        {67.9f, -1, ""},
    };
    for (const Case& c : cases) {
        const TvSubtitle line = tv_subtitle(c.t);
        if (c.start < 0) {
            EXPECT_TRUE(line.text.empty()) << c.t;
            continue;
        }
        EXPECT_FLOAT_EQ(line.start, c.start) << c.t;
        EXPECT_TRUE(line.text.starts_with(c.begins)) << c.t;
    }
}

TEST(Television, SubtitleRevealsTwentyFourCharactersASecond) {
    // At t = 5 the current line is the one starting at 4.5 s.
    const TvSubtitle line = tv_subtitle(5);
    EXPECT_EQ(tv_subtitle_revealed(line, 4.5f), 0);
    // 0.99/24 s reveals floor(0.99) = 0 characters.
    EXPECT_EQ(tv_subtitle_revealed(line, 4.5f + 0.99f / 24), 0);
    EXPECT_EQ(tv_subtitle_revealed(line, 4.5f + 10.5f / 24), 10);
    // At 10.4 s the line is still current (it ends at 10.5 s). Yet 5.9 s × 24 exceeds its length,
    // so the count clamps to the full text.
    EXPECT_EQ(tv_subtitle_revealed(line, 10.4f), static_cast<int>(line.text.size()));
}

TEST(Television, ProgrammeSegmentsAndJingles) {
    struct Case {
        float t;
        TvSegment segment;
        bool jingle;
    };
    // Only the title card, advertisement and end card are jingles. The presenter appears both
    // before 16 s and again from 58 s to 64 s.
    const Case cases[] = {
        {0, TvSegment::TitleCard, true},       {4.49f, TvSegment::TitleCard, true},
        {4.5f, TvSegment::Presenter, false},   {15.99f, TvSegment::Presenter, false},
        {16, TvSegment::WhatIsAModem, false},  {23, TvSegment::HowItWorks, false},
        {38, TvSegment::BusyLine, false},      {43.99f, TvSegment::BusyLine, false},
        {44, TvSegment::Advertisement, true},  {50.99f, TvSegment::Advertisement, true},
        {51, TvSegment::Shop, false},          {58, TvSegment::Presenter, false},
        {63.99f, TvSegment::Presenter, false}, {64, TvSegment::EndCard, true},
        {67.99f, TvSegment::EndCard, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tv_segment(c.t), c.segment) << c.t;
        EXPECT_EQ(tv_is_jingle(c.t), c.jingle) << c.t;
    }
}

TEST(Television, WhatEachChannelShows) {
    struct Case {
        int channel;
        double running_time;
        float lesson_clock;
        bool advertisement, own_picture;
        TvShow show;
        const char* shown;
    };
    // Running times 105 and 65 fall at 50 s and 10 s of the second 55 s cycle. Exactly 45 s is not
    // yet advertisement time.
    const Case cases[] = {
        // The advertisement only in the last 10 s of every 55 s, and only when it exists.
        {1, 46, -1, true, true, TvShow::Advertisement, "tv_clip"},
        {1, 45, -1, true, true, TvShow::ChannelPicture, "tv_ch1"},
        {2, 55 + 50, -1, true, true, TvShow::Advertisement, "tv_clip"},
        {2, 55 + 10, -1, true, true, TvShow::ChannelPicture, "tv_ch2"},
        {3, 50, -1, false, true, TvShow::ChannelPicture, "tv_ch3"},
        {3, 50, -1, true, false, TvShow::Advertisement, "tv_clip"},
        {3, 10, -1, true, false, TvShow::TestCard, ""},
        {1, 50, -1, false, false, TvShow::TestCard, ""},
        // Snow on channel 5 whatever pictures exist; the programme on channel 4.
        {5, 50, -1, true, true, TvShow::Snow, ""},
        {4, 50, -1, true, true, TvShow::Programme, ""},
        // A lesson clock from 0 shows the programme on any channel; below 0 the channel as usual.
        {5, 10, 0, false, false, TvShow::Programme, ""},
        {1, 50, 30, true, true, TvShow::Programme, ""},
        {1, 50, -0.5f, true, true, TvShow::Advertisement, "tv_clip"},
    };
    for (const Case& c : cases) {
        const TvShow show =
            tv_show(c.channel, c.running_time, c.lesson_clock, c.advertisement, c.own_picture);
        EXPECT_EQ(show, c.show) << c.channel << " at " << c.running_time;
        // The test card and snow have no picture, so the expected name is empty.
        EXPECT_EQ(tv_shown_picture(show, c.channel), c.shown) << c.channel << " at " << c.running_time;
    }
}

TEST(Television, SnowHashOfTheRunningTime) {
    struct Expected {
        int index, x, y, grey;
    };
    // Checks only chosen speck indices, so a changed hash or bit layout fails here.
    const auto check = [](double time, std::initializer_list<Expected> expected) {
        const auto specks = tv_snow(time);
        for (const Expected& e : expected) {
            const SnowSpeck& s = specks[static_cast<size_t>(e.index)];
            EXPECT_EQ(s.x, e.x) << time << " #" << e.index;
            EXPECT_EQ(s.y, e.y) << time << " #" << e.index;
            EXPECT_EQ(s.grey, e.grey) << time << " #" << e.index;
        }
    };
    check(1.2345, {{0, 200, 46, 200}, {1, 224, 81, 250}, {2, 99, 14, 166}, {899, 175, 161, 102}});
    // Hours into a run the milliseconds no longer fit the hash's 32 bits.
    check(77000.1235, {{0, 114, 106, 50}});
    // Both times truncate to 1234 ms.
    EXPECT_EQ(tv_snow(1.2345)[5].x, tv_snow(1.2349)[5].x); // the same millisecond, the same snow
}

TEST(Television, SoundVolumes) {
    struct Case {
        TvSoundFacts facts;
        float music, noise;
    };
    // Facts, in order: on, channel, running time, lesson clock, advertisement shown, room gain.
    const Case cases[] = {
        {{false, 5, 10, -1, false, 1}, 0, 0},
        {{true, 4, 10, 2, false, 0.5f}, 0.35f, 0},     // lesson, title jingle
        {{true, 4, 10, 20, false, 0.5f}, 0.06f, 0},    // lesson, speech
        {{true, 4, 68 + 2, -1, false, 0.5f}, 0.5f, 0}, // channel 4 loop, jingle
        {{true, 4, 68 * 3 + 30, -1, false, 0.5f}, 0.075f, 0},
        {{true, 1, 50, -1, true, 0.5f}, 0.3f, 0},
        {{true, 2, 50, -1, false, 0.5f}, 0, 0},
        {{true, 5, 50, -1, false, 0.5f}, 0, 0.3f},
        {{true, 5, 50, 20, false, 0.5f}, 0.06f, 0.24f}, // the gain counts as 0.4 while a lesson runs
    };
    for (const Case& c : cases) {
        const TvVolumes v = tv_sound_volumes(c.facts);
        EXPECT_FLOAT_EQ(v.music, c.music) << c.facts.channel << " at " << c.facts.running_time;
        EXPECT_FLOAT_EQ(v.noise, c.noise) << c.facts.channel << " at " << c.facts.running_time;
    }
}

TEST(Television, PresenterBlinksTalksAndWavesOnlyInTheFarewell) {
    EXPECT_FALSE(tv_presenter_pose(0.2f).eyes_open); // floor(2.3 t) = 0
    // floor(1.15) = 1, not a multiple of 7.
    EXPECT_TRUE(tv_presenter_pose(0.5f).eyes_open);
    EXPECT_FALSE(tv_presenter_pose(3.05f).eyes_open); // floor(2.3 t) = 7
    EXPECT_FALSE(tv_presenter_pose(0.05f).mouth_open);
    // floor(1.08) = 1, not a multiple of 3.
    EXPECT_TRUE(tv_presenter_pose(0.12f).mouth_open);
    EXPECT_FALSE(tv_presenter_pose(10).waving);
    EXPECT_FALSE(tv_presenter_pose(40).waving); // the busy line's presenter
    EXPECT_FALSE(tv_presenter_pose(57.99f).waving);
    EXPECT_TRUE(tv_presenter_pose(58).waving);
    EXPECT_TRUE(tv_presenter_pose(63.99f).waving);
    EXPECT_EQ(tv_presenter_pose(0).arm_offset, 0);
    // 8t is about 1.5708, so 8 sin(8t) falls just short of 8 and floors to 7.
    EXPECT_EQ(tv_presenter_pose(0.19635f).arm_offset, 7); // sin(8t) just under 1
}

TEST(Television, DataDotsRunFartherOnceTheInternetAppears) {
    const auto at_start = tv_data_dots(0);
    // At s = 0 dot 0 has fraction 0 and starts at x = 44, on row 107.
    EXPECT_EQ(at_start[0].x, 44);
    EXPECT_EQ(at_start[0].y, 107);
    EXPECT_EQ(at_start[0].colour, 0x40FFFFu);
    // frac(0.17) × 106 = 18.02, giving x = 62.
    EXPECT_EQ(at_start[1].x, 62);
    EXPECT_EQ(at_start[1].colour, 0xFFFF40u);
    // frac(4.8) × 106 = 84.8, giving x = 84 + 44.
    EXPECT_EQ(tv_data_dots(6)[0].x, 128); // still the short run at s = 6
    const auto later = tv_data_dots(7);
    // frac(5.6) × 158 = 94.8, giving x = 138; that stays at or below 149, so the dot keeps row
    // 107.
    EXPECT_EQ(later[0].x, 138);
    EXPECT_EQ(later[0].y, 107);
    EXPECT_EQ(later[1].x, 165); // past the provider: up to the Internet's line
    EXPECT_EQ(later[1].y, 96);
}

TEST(Television, PaintingRate) {
    // A far-past last painting makes the first call due.
    double last = -1e9;
    EXPECT_TRUE(tv_paint_due(10, last));
    EXPECT_FALSE(tv_paint_due(10.05, last));
    // 0.081 s after the painting at 10 s: due, and `last` moves to now.
    EXPECT_TRUE(tv_paint_due(10.081, last));
    EXPECT_DOUBLE_EQ(last, 10.081);
    last = 5.5; // half a second ahead of the clock still holds the painting back
    // Here now - last is negative, below the gap, and the reset needs more than 1 s ahead.
    EXPECT_FALSE(tv_paint_due(5, last));
    last = 20; // more than a second ahead is forgotten
    // Reset to 4.92, exactly one gap behind, so the call is due.
    EXPECT_TRUE(tv_paint_due(5, last));
    EXPECT_DOUBLE_EQ(last, 5);
}

} // namespace

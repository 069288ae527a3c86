/*
 * Checks the compressor's pure rules. It covers which folder entries reach the picture list and in
 * what order, how saved names are numbered, how previews are fitted, the size and saving texts,
 * the row labels, and the round trip between quality and slider position.
 */
#include "game/pc/squeeze/squeeze_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>

namespace {

using namespace squeeze;

TEST(SqueezeList, PictureFilesOnlySortedWithoutRegardToCase) {
    // 55 + 4 = 59 characters is one under kNameLimit, so this name is kept. The entry that appends
    // "x.gif" has 64 characters and is dropped.
    const std::string long_name = std::string(55, 'a') + ".gif"; // 59 characters
    // The entries cover a folder named like a picture, upper- and mixed-case extensions, "jpeg"
    // without a dot, a name too short to hold an ending, an ending that is not last, and ".jpe".
    const std::vector<FolderItem> items = {
        {"Zebra.JPG"},
        {"notes.txt"},
        {"shot.png"},
        {"folder.gif", true},
        {"Фото.Jpeg"},
        {"scan.bmp"},
        {"photojpeg"},
        {"anim.gif"},
        {".gif"},
        {"gif"},
        {long_name},
        {long_name + "x.gif"},
        {"archive.gif.zip"},
        {"b.jpe"},
    };
    // '.' sorts below letters, and the 55 'a's beat "anim" at the second character. "Zebra.JPG"
    // sorts as "zebra", and the Cyrillic name comes last because std::string compares its
    // non-ASCII bytes as unsigned values above ASCII.
    EXPECT_EQ(picture_list(items), (std::vector<std::string>{".gif", long_name, "anim.gif", "photojpeg",
                                                             "scan.bmp", "Zebra.JPG", "Фото.Jpeg"}));

    std::vector<FolderItem> many;
    // Names are added from p199 down to p100, so only sorting before the cut keeps p100 ... p159.
    for (int i = 99; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%d.gif", 100 + i);
        many.push_back({name});
    }
    const std::vector<std::string> listed = picture_list(many);
    ASSERT_EQ(listed.size(), kListLimit);
    EXPECT_EQ(listed.front(), "p100.gif");
    EXPECT_EQ(listed.back(), "p159.gif");
}

// The name keeps everything before its last dot (not a leading one); names already taken are never
// reused, the next free number is.
TEST(SqueezeSavedName, NeverAnExistingName) {
    // Some taken sets include names of the other format: a taken "photo_s.jpg" does not move a GIF
    // on, and taken GIF names leave "photo_s.jpg" free.
    const struct {
        const char* source;
        bool gif;
        std::set<std::string> taken;
        const char* want;
    } cases[] = {
        {"photo.jpeg", true, {}, "photo_s.gif"},
        {"photo.jpeg", false, {}, "photo_s.jpg"},
        {"photo.jpeg", true, {"photo_s.gif"}, "photo_s2.gif"},
        {"photo.jpeg", true, {"photo_s.gif", "photo_s2.gif", "photo_s.jpg"}, "photo_s3.gif"},
        {"photo.jpeg", false, {"photo_s.gif", "photo_s2.gif"}, "photo_s.jpg"},
        {"a.b.bmp", false, {}, "a.b_s.jpg"},
        {".gif", false, {}, ".gif_s.jpg"},
        {"noext", true, {}, "noext_s.gif"},
    };
    // Each case's lambda answers from that case's own taken set.
    for (const auto& c : cases)
        EXPECT_EQ(
            saved_name(c.source, c.gif, [&](const std::string& name) { return c.taken.contains(name); }),
            c.want)
            << c.source;
    // Every name is reported taken, so all 999 candidates fail and the name is empty.
    EXPECT_EQ(saved_name("x.gif", true, [](const std::string&) { return true; }), "");
}

TEST(SqueezePreview, FitsThePanelKeepingProportions) {
    // For 10 x 8, h = 1296/10 = 129 and y = (150 - 129)/2 = 10. For 1 x 1000, the height caps at
    // 142, w = 0 becomes 1, and x = 84. For 1000 x 1, h = 0 becomes 1 and y = 74.
    const struct {
        int w, h;
        PreviewRect want;
    } cases[] = {
        {800, 600, {4, 14, 162, 121}}, // 162 wide
        {162, 142, {4, 4, 162, 142}},  // exactly 142 high at 162 wide
        {100, 100, {14, 4, 142, 142}}, // 162 high would be too tall
        {10, 8, {4, 10, 162, 129}},    // small pictures are enlarged
        {1, 1000, {84, 4, 1, 142}},    {1000, 1, {4, 74, 162, 1}},
    };
    for (const auto& c : cases) {
        const PreviewRect r = preview_rect(c.w, c.h);
        // The rectangles are compared as arrays, so a failure prints all four fields at once.
        EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{c.want.x, c.want.y, c.want.w, c.want.h}))
            << c.w << " x " << c.h;
    }
}

TEST(SqueezeTexts, SizesSavingAndRows) {
    EXPECT_EQ(size_caption("Было", 1234), "Было: 1234 байт");
    EXPECT_EQ(size_caption("Стало", 0), "Стало:");

    // For 1 of 3, d truncates to 33, giving a saving of 67. For 2999 of 1000, d is 299, giving
    // 199% more.
    const struct {
        int64_t result, source;
        const char* text;
        uint32_t colour;
    } savings[] = {
        {50, 100, "Экономия: 50%", 0x008000},     {100, 100, "Экономия: 0%", 0x008000},
        {1, 3, "Экономия: 67%", 0x008000},        {150, 100, "Больше на 50%", 0xC00000},
        {2999, 1000, "Больше на 199%", 0xC00000},
    };
    for (const auto& s : savings) {
        const Saving got = saving(s.result, s.source);
        EXPECT_EQ(got.text, s.text) << s.result << "/" << s.source;
        EXPECT_EQ(got.colour, s.colour) << s.result << "/" << s.source;
    }

    EXPECT_EQ(list_label("fourteen_chars"), "fourteen_chars");
    // The 15-character name keeps its first 14 characters, so its last dot is replaced by ".." and
    // the label shows three dots.
    EXPECT_EQ(list_label("fifteen_chars.."), "fifteen_chars...");
}

// The thumb follows the pointer: pointing at a thumb's centre gives its quality back.
TEST(SqueezeQuality, TheTrackAndItsThumbAgree) {
    // Adding 4, half the thumb's width, points at the thumb's centre. Every quality from 5 to 100
    // must come back unchanged.
    for (int q = kMinQuality; q <= kMaxQuality; ++q) EXPECT_EQ(quality_at(quality_thumb_x(q) + 4), q) << q;
    // 226 + 60*196/100 = 226 + 117.
    EXPECT_EQ(quality_thumb_x(60), 343);
    // 222 is left of the track's start, so the quality is clamped to the minimum. At 431, (201*100
    // + 98)/196 = 103, which is clamped to 100.
    EXPECT_EQ(quality_at(222), kMinQuality);
    EXPECT_EQ(quality_at(431), kMaxQuality);
}

} // namespace

// The disc's pictures pixel by pixel (expected values worked out apart from this code), its labels,
// the names and sizes in their order, and its texts.
#include "game/pc/sitecd/sitecd_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace sitecd;

// One recorded call to Lettering::draw. The defaulted equality compares every field, so a test can
// check a whole run of labels, shadows included, against its expected list.
struct DrawnLabel {
    std::string face;
    int height;
    std::string text;
    int cx, cy;
    uint32_t colour;
    bool operator==(const DrawnLabel&) const = default;
};

// Records the labels and marks their centre, so a label drawn after the frames is seen on top.
class RecordingLettering final : public Lettering {
  public:
    // Records the call, then paints only the centre pixel in the label's colour. The last label
    // drawn at a point decides that pixel: on a blue button (44,15) ends up white because the
    // shadow at (45,16) comes first.
    void draw(Canvas& canvas, const LabelFont& font, std::string_view text, int cx, int cy,
              uint32_t colour) override {
        labels.push_back({font.face, font.height, std::string(text), cx, cy, colour});
        canvas.set(cx, cy, colour);
    }
    std::vector<DrawnLabel> labels;
};

// The pictures are built once per test with the recording lettering. The lettering is declared
// before `all` and so is constructed first, which pictures(lettering) needs in the default member
// initializer.
struct Disc {
    RecordingLettering lettering;
    std::vector<Picture> all = pictures(lettering);
    // Looks a picture up by its name through a projection onto Picture::name. An unknown name
    // throws instead of returning something, so a template that names a picture not on the disc
    // fails its test.
    const Picture& operator[](std::string_view name) const {
        const auto it = std::ranges::find(all, name, &Picture::name);
        if (it == all.end()) throw std::out_of_range(std::string(name));
        return *it;
    }
};

// Per channel a + (b - a) * t / n. From 0xFF0000 to 0x00FF00 at 1/3, red is 255 + (-255)/3 = 170 =
// 0xAA and green is 255/3 = 85 = 0x55. The 5/30 case from 0x4A78D8 gives 74 - 290/30 = 65, 120 -
// 400/30 = 107 and 216 - 470/30 = 201, which is 0x416BC9. That is also the blue button's row-5
// pixel.
TEST(SiteCdGradient, SplitsEachChannelTruncatingTowardZero) {
    const struct {
        uint32_t a, b;
        int t, n;
        uint32_t want;
    } cases[] = {
        {0xFF0000, 0x00FF00, 1, 3, 0xAA5500},  {0x000000, 0xFFFFFF, 2, 3, 0xAAAAAA},
        {0x000010, 0x000000, 1, 3, 0x00000B}, // 16 - 16/3: 11, not 10
        {0x4A78D8, 0x10287A, 0, 30, 0x4A78D8}, {0x4A78D8, 0x10287A, 30, 30, 0x10287A},
        {0x4A78D8, 0x10287A, 5, 30, 0x416BC9},
    };
    // The loop continues after a failure, and the streamed t/n names the failing case. With a
    // floored division the 0x000010 case would give 16 + (-6) = 10, not 11.
    for (const auto& c : cases) EXPECT_EQ(gradient(c.a, c.b, c.t, c.n), c.want) << c.t << "/" << c.n;
}

// Expects 24 pictures: 16 buttons and 8 others. Together with the three text files these make the
// 27 files the install test counts.
TEST(SiteCdPictures, NamesSizesAndColoursInTheirOrder) {
    const Disc disc;
    std::vector<std::string> names;
    // Colour is the outer loop, so all eight blue buttons come before any grey one, and each
    // colour keeps the same key order.
    for (const char* colour : {"sinyaya", "seraya"})
        for (const char* key : {"home", "about", "guest", "photo", "links", "mail", "friends", "music"})
            names.push_back(std::string("knopka_") + key + "_" + colour + ".gif");
    for (const char* name : {"fon_zvezdy.gif", "fon_bumaga.gif", "fon_tetrad.gif", "fon_matrica.gif",
                             "liniya_raduga.gif", "liniya_sinyaya.gif", "v_razrabotke.gif", "new.gif"})
        names.push_back(name);
    // Stops here on a count mismatch so the index loop below never reads past `all`.
    ASSERT_EQ(disc.all.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(disc.all[i].name, names[i]) << i;

    // Spot-checks the first and last button and each non-button picture. `colours` is the palette
    // size handed to the GIF encoder, so it is checked apart from the canvas size.
    const struct {
        const char* name;
        int w, h, colours;
    } sizes[] = {
        {"knopka_home_sinyaya.gif", 88, 31, 64}, {"knopka_music_seraya.gif", 88, 31, 64},
        {"fon_zvezdy.gif", 64, 64, 16},          {"fon_bumaga.gif", 64, 64, 32},
        {"fon_tetrad.gif", 64, 64, 4},           {"fon_matrica.gif", 64, 64, 16},
        {"liniya_raduga.gif", 400, 6, 64},       {"liniya_sinyaya.gif", 400, 6, 16},
        {"v_razrabotke.gif", 88, 31, 8},         {"new.gif", 32, 16, 8},
    };
    for (const auto& s : sizes) {
        const Picture& p = disc[s.name];
        EXPECT_EQ(p.canvas.width, s.w) << s.name;
        EXPECT_EQ(p.canvas.height, s.h) << s.name;
        // The pixel vector holds exactly one entry per pixel, so rows laid end to end have no
        // padding.
        EXPECT_EQ(p.canvas.pixels.size(), static_cast<size_t>(s.w * s.h)) << s.name;
        EXPECT_EQ(p.colours, s.colours) << s.name;
    }
}

// Expected pixels cover the gradient, both one-pixel frames, and the label centre. The grey
// button's left edge at x=1 and x=3 differs from its right edge at x=87, which shows the frame
// colours are not symmetric.
TEST(SiteCdPictures, ButtonsHaveTheirGradientFramesAndLabels) {
    const Disc disc;
    const struct {
        const char* name;
        int x, y;
        uint32_t want;
    } pixels[] = {
        {"knopka_home_sinyaya.gif", 5, 5, 0x416BC9},  // the gradient's row 5
        {"knopka_home_sinyaya.gif", 0, 0, 0xA8C4FF},  // the outer frame, top left
        {"knopka_home_sinyaya.gif", 87, 0, 0x000830}, // the corners shared with bottom and right
        {"knopka_home_sinyaya.gif", 0, 30, 0x000830},  {"knopka_home_sinyaya.gif", 1, 1, 0x6A90E8},
        {"knopka_home_sinyaya.gif", 86, 29, 0x081C60}, {"knopka_home_sinyaya.gif", 44, 15, 0xFFFFFF},
        {"knopka_about_seraya.gif", 3, 15, 0xD2D4D8},  {"knopka_about_seraya.gif", 87, 15, 0x404448},
        {"knopka_about_seraya.gif", 1, 15, 0xE8E8EC},  {"knopka_about_seraya.gif", 44, 15, 0x102060},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(disc[p.name].canvas.at(p.x, p.y), p.want) << p.name << " " << p.x << "," << p.y;

    // Blue labels have their shadow first, one pixel right and down; grey ones have none.
    const std::vector<DrawnLabel> first_blue = {{"Verdana", 13, "Главная", 45, 16, 0x000820},
                                                {"Verdana", 13, "Главная", 44, 15, 0xFFFFFF}};
    // Eight blue buttons draw two labels each (16), then eight grey buttons draw one each (8),
    // then the two badges draw one each: 26 in all. The grey labels are therefore indices 16 to
    // 23.
    ASSERT_GE(disc.lettering.labels.size(), 26u);
    EXPECT_EQ(std::vector<DrawnLabel>(disc.lettering.labels.begin(), disc.lettering.labels.begin() + 2),
              first_blue);
    // Index 16 is the first grey button, home. Index 23 is the last, music, so the grey labels
    // follow the same key order as the names.
    EXPECT_EQ(disc.lettering.labels[16], (DrawnLabel{"Verdana", 13, "Главная", 44, 15, 0x102060}));
    EXPECT_EQ(disc.lettering.labels[23], (DrawnLabel{"Verdana", 13, "Музыка", 44, 15, 0x102060}));
}

// Pins background pixels that were worked out from the generator's sequence. Changing the seed, or
// the number or order of draws, moves these pixels.
TEST(SiteCdPictures, BackgroundsFollowTheGeneratorFromItsSeed) {
    const Disc disc;
    const struct {
        const char* name;
        int x, y;
        uint32_t want;
    } pixels[] = {
        {"fon_zvezdy.gif", 0, 0, 0x0A0A30},   {"fon_zvezdy.gif", 30, 31, 0xFFFFFF},
        {"fon_zvezdy.gif", 29, 31, 0x6060A0}, {"fon_zvezdy.gif", 30, 32, 0x6060A0},
        {"fon_zvezdy.gif", 31, 31, 0xA0A8FF}, // a later star over the halo of star 4
        {"fon_zvezdy.gif", 48, 57, 0xFFF0A0}, {"fon_zvezdy.gif", 61, 57, 0x6060A0},
        {"fon_bumaga.gif", 0, 0, 0xEFE3C5},   {"fon_bumaga.gif", 1, 0, 0xEEE2C4},
        {"fon_bumaga.gif", 2, 0, 0xF2EBCD},   {"fon_bumaga.gif", 63, 63, 0xF0E7C9},
        {"fon_tetrad.gif", 16, 5, 0xA8C8E8},  {"fon_tetrad.gif", 5, 48, 0xA8C8E8},
        {"fon_tetrad.gif", 15, 17, 0xFFFFFF}, {"fon_matrica.gif", 3, 33, 0x003000},
        {"fon_matrica.gif", 3, 55, 0x3DF63D}, {"fon_matrica.gif", 3, 56, 0x001000},
        {"fon_matrica.gif", 27, 0, 0x177C17}, // a trail wrapped round the bottom
        {"fon_matrica.gif", 4, 40, 0x001000},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(disc[p.name].canvas.at(p.x, p.y), p.want) << p.name << " " << p.x << "," << p.y;
    // Counts every pixel that is not the sky colour found at (0,0). That total covers the stars
    // and their halos together.
    int stars = 0;
    for (uint32_t pixel : disc["fon_zvezdy.gif"].canvas.pixels) stars += pixel != 0x0A0A30;
    EXPECT_EQ(stars, 54);
}

// Rainbow and blue dividers at sampled columns, the black-framed "in progress" badge, and the red
// NEW badge with its yellow label centre.
TEST(SiteCdPictures, DividersAndBadges) {
    const Disc disc;
    const struct {
        const char* name;
        int x, y;
        uint32_t want;
    } pixels[] = {
        {"liniya_raduga.gif", 0, 0, 0xFF0000},
        {"liniya_raduga.gif", 66, 3, 0xFF7E00},
        {"liniya_raduga.gif", 67, 5, 0xFF8000},
        {"liniya_raduga.gif", 200, 0, 0x00C000},
        {"liniya_raduga.gif", 399, 0, 0x9E01FF},
        {"liniya_sinyaya.gif", 9, 0, 0xA8C4FF},
        {"liniya_sinyaya.gif", 9, 2, 0x3358B3},
        {"liniya_sinyaya.gif", 399, 5, 0x081C60},
        {"v_razrabotke.gif", 0, 0, 0x000000},
        {"v_razrabotke.gif", 87, 30, 0x000000},
        {"v_razrabotke.gif", 1, 1, 0xFFD000},
        {"v_razrabotke.gif", 6, 1, 0x101010},
        {"v_razrabotke.gif", 10, 1, 0x101010},
        {"v_razrabotke.gif", 11, 1, 0xFFD000},
        {"v_razrabotke.gif", 10, 7, 0xFFD000},
        {"v_razrabotke.gif", 86, 28, 0x101010},
        {"v_razrabotke.gif", 44, 15, 0x000000},
        {"new.gif", 0, 0, 0xFF8080},
        {"new.gif", 31, 15, 0x700000},
        {"new.gif", 5, 5, 0xE00000},
        {"new.gif", 16, 7, 0xFFFF00},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(disc[p.name].canvas.at(p.x, p.y), p.want) << p.name << " " << p.x << "," << p.y;
    const auto& labels = disc.lettering.labels;
    // Exactly 26: after the two badges no picture draws any label.
    ASSERT_EQ(labels.size(), 26u);
    EXPECT_EQ(labels[24], (DrawnLabel{"Tahoma", 11, "В РАЗРАБОТКЕ", 44, 15, 0x000000}));
    EXPECT_EQ(labels[25], (DrawnLabel{"Tahoma", 11, "NEW", 16, 7, 0xFFFF00}));
}

// Red and blue trade places and green stays: 0x123456 becomes 0x563412 and 0xFF0000 becomes
// 0x0000FF. The set at (5,5) is outside the 2×1 canvas, so the result still has two entries.
TEST(SiteCdPictures, SavedWithRedAndBlueSwapped) {
    Canvas canvas(2, 1);
    canvas.set(0, 0, 0x123456);
    canvas.set(1, 0, 0xFF0000);
    canvas.set(5, 5, 0xFFFFFF); // outside: ignored
    EXPECT_EQ(encoder_pixels(canvas), (std::vector<uint32_t>{0x563412, 0x0000FF}));
}

// The read-me is the third file, after both templates. Its first byte 0xC4 is the CP1251 code of
// "Д", so every Cyrillic letter takes one byte.
TEST(SiteCdTexts, ReadMeBytes) {
    const std::vector<TextFile> files = text_files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].name, "Прочти меня.txt");
    EXPECT_EQ(
        files[2].bytes,
        "Диск «Всё для сайтостроителя» (магазин «Бит и Байт»)\r\n"
        "\r\n"
        "knopka_*.gif   — кнопки 88x31 для меню: синие и серые.\r\n"
        "fon_*.gif      — фоны: звёзды, бумага, тетрадь, «матрица» (атрибут background у <body>).\r\n"
        "liniya_*.gif   — разделители 400x6.\r\n"
        "v_razrabotke.gif, new.gif — значки «в разработке» и NEW.\r\n"
        "shablon_kosmos.htm, shablon_dnevnik.htm — готовые страницы. Открой в Блокноте, поменяй текст.\r\n"
        "\r\n"
        "Как выложить: скопируй нужные картинки и страницу в «Мои сайты» и отправь всё FTP-Курьером.\r\n");
    // CP1251: one byte a letter.
    EXPECT_EQ(static_cast<unsigned char>(files[2].bytes[0]), 0xC4u);
}

// Each template has CR LF line ends only, its title and body colours, and uses only the disc's own
// pictures, each at its real size.
TEST(SiteCdTexts, TemplatesUseTheDiscsPictures) {
    // Checks each template's name, title and body tag, its CR LF line ends, and every picture it
    // embeds against the disc.
    const Disc disc;
    const std::vector<TextFile> files = text_files();
    const struct {
        const char* name;
        const char* title;
        const char* body;
        size_t pictures;
    } templates[] = {
        {"shablon_kosmos.htm", "<title>Моя космическая страничка</title>",
         "<body background=\"fon_zvezdy.gif\" bgcolor=\"#0A0A30\" text=\"#E0E8FF\" link=\"#FFE070\" "
         "vlink=\"#C0A0FF\">",
         7},
        {"shablon_dnevnik.htm", "<title>Мой дневник</title>",
         "<body background=\"fon_bumaga.gif\" bgcolor=\"#F0E6C8\" text=\"#302010\" link=\"#003399\">", 5},
    };
    for (size_t i = 0; i < 2; ++i) {
        const auto& t = templates[i];
        const std::string& html = files[i].bytes;
        EXPECT_EQ(files[i].name, t.name);
        EXPECT_NE(html.find(t.title), std::string::npos) << t.name;
        EXPECT_NE(html.find(t.body), std::string::npos) << t.name;
        EXPECT_TRUE(html.ends_with("</html>\r\n")) << t.name;
        // Every LF must be directly preceded by a CR.
        for (size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1))
            EXPECT_EQ(html[at - 1], '\r') << t.name << " at " << at;
        size_t pictures = 0;
        // Walks each `<img src="` in turn. The prefix is 10 characters, so the name runs from at +
        // 10 up to the next quote.
        for (size_t at = html.find("<img src=\""); at != std::string::npos;
             at = html.find("<img src=\"", at + 1)) {
            ++pictures;
            const size_t start = at + 10, end = html.find('"', start);
            // Throws if the template names a picture the disc does not hold.
            const Picture& p = disc[html.substr(start, end - start)];
            const std::string size = "width=\"" + std::to_string(p.canvas.width) + "\" height=\"" +
                                     std::to_string(p.canvas.height) + "\"";
            // end + 2 skips the closing quote and exactly one space. The tag must therefore read
            // src="name" width="w" height="h", with the picture's real size.
            EXPECT_EQ(html.compare(end + 2, size.size(), size), 0) << t.name << ": " << p.name;
        }
        // The space template embeds 7 pictures and the diary embeds 5.
        EXPECT_EQ(pictures, t.pictures) << t.name;
    }
    // The diary's grey mail button links to an empty mailto address.
    EXPECT_NE(files[1].bytes.find("<a href=\"mailto:\"><img src=\"knopka_mail_seraya.gif\""),
              std::string::npos);
    EXPECT_NE(files[1].bytes.find("<p><b>Сегодня.</b> Завёл(а) себе страничку. Пиши, что было за день.</p>"),
              std::string::npos);
}

// Only a whole comma-separated item matches. "cdsite2" and "xcdsite" contain the id but are not
// it, and an empty list owns nothing.
TEST(SiteCdGoods, OwnedWhenAnIdentifierOfTheList) {
    const std::pair<std::string_view, bool> cases[] = {
        {"cdsite", true},   {"modem2,cdsite", true}, {"cdsite,watch", true}, {"", false},
        {"cdsite2", false}, {"xcdsite", false},      {"modem2,cd", false},
    };
    for (const auto& [goods, owned] : cases) EXPECT_EQ(owns(goods, "cdsite"), owned) << goods;
}

} // namespace

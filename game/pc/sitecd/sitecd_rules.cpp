// The site-builder disc's pictures and texts.
//
// Index: [Canvas] [Buttons] [Backgrounds] [Dividers and badges] [Texts]
#include "game/pc/sitecd/sitecd_rules.h"

#include <algorithm>
#include <initializer_list>

namespace sitecd {

// [Canvas]

Canvas::Canvas(int w, int h, uint32_t colour)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), colour) {}

// Points outside the canvas are dropped, so callers such as the stars' halo may draw past an edge.
void Canvas::set(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
}

uint32_t Canvas::at(int x, int y) const {
    // There is no per-coordinate check here; an index past the end of the pixels throws
    // std::out_of_range from vector::at.
    return pixels.at(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
}

void Canvas::fill(int x, int y, int w, int h, uint32_t colour) {
    // Clipped through set; a zero or negative width or height draws nothing.
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) set(column, row, colour);
}

void Canvas::ring(int x, int y, int w, int h, uint32_t top_left, uint32_t bottom_right) {
    // The top row stops one short and the left column skips both corners, so the bottom_right
    // colour owns the top-right and bottom-left pixels and no pixel is painted twice.
    fill(x, y, w - 1, 1, top_left);
    fill(x, y + 1, 1, h - 2, top_left);
    fill(x, y + h - 1, w, 1, bottom_right);
    fill(x + w - 1, y, 1, h - 1, bottom_right);
}

uint32_t gradient(uint32_t a, uint32_t b, int t, int n) {
    uint32_t out = 0;
    // Interpolates blue, green and red (shifts 0, 8, 16) separately; the high byte is dropped and
    // n must be nonzero. Integer division truncates: gradient(0, 0x0000FF, 1, 2) gives 0x00007F.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = static_cast<int>((a >> shift) & 0xFF), to = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(from + (to - from) * t / n) << shift;
    }
    return out;
}

std::vector<uint32_t> encoder_pixels(const Canvas& canvas) {
    std::vector<uint32_t> out(canvas.pixels.size());
    std::ranges::transform(canvas.pixels, out.begin(), [](uint32_t rgb) {
        // Swaps the outer bytes of 0xRRGGBB and drops the high byte, e.g. 0x4A78D8 becomes
        // 0xD8784A.
        return (rgb & 0x00FF00) | (rgb >> 16 & 0xFF) | (rgb & 0xFF) << 16;
    });
    return out;
}

bool owns(std::string_view goods, std::string_view id) {
    // Goods are a comma-separated list matched item by item and exactly, so "cd,cdsite" owns
    // "cdsite" but "cdsite2" does not.
    while (!goods.empty()) {
        const size_t comma = goods.find(',');
        if (goods.substr(0, comma) == id) return true;
        if (comma == std::string_view::npos) break;
        goods.remove_prefix(comma + 1);
    }
    return false;
}

namespace {

constexpr LabelFont kButtonFont{"Verdana", 13}, kBadgeFont{"Tahoma", 11};

// [Buttons]

constexpr int kButtonW = 88, kButtonH = 31;

struct ButtonKey {
    const char* key;
    const char* label;
};
constexpr ButtonKey kButtons[] = {
    {"home", "Главная"}, {"about", "Обо мне"}, {"guest", "Гостевая"}, {"photo", "Фото"},
    {"links", "Ссылки"}, {"mail", "Пишите!"},  {"friends", "Друзья"}, {"music", "Музыка"},
};

struct ButtonStyle {
    const char* name;
    uint32_t top, bottom;             // the gradient from row 0 to the last row
    uint32_t outer_light, outer_dark; // the frame round the button
    uint32_t inner_light, inner_dark; // the frame one pixel inside
    uint32_t ink, shadow;
    bool shadowed;
};
constexpr ButtonStyle kStyles[] = {
    {"sinyaya", 0x4A78D8, 0x10287A, 0xA8C4FF, 0x000830, 0x6A90E8, 0x081C60, 0xFFFFFF, 0x000820, true},
    {"seraya", 0xF4F4F4, 0xB0B4BC, 0xFFFFFF, 0x404448, 0xE8E8EC, 0x80848C, 0x102060, 0, false},
};

Picture button(Lettering& lettering, const ButtonStyle& style, const ButtonKey& key) {
    // The file name, e.g. knopka_home_sinyaya.gif, is what the page templates link to, so keys,
    // style names and templates must stay in step. The picture is saved with 64 colours.
    Picture p{std::string("knopka_") + key.key + "_" + style.name + ".gif", 64, Canvas(kButtonW, kButtonH)};
    Canvas& c = p.canvas;
    // n = kButtonH - 1 makes row 0 exactly the top colour and row 30 exactly the bottom one.
    for (int row = 0; row < kButtonH; ++row)
        c.fill(0, row, kButtonW, 1, gradient(style.top, style.bottom, row, kButtonH - 1));
    c.ring(0, 0, kButtonW, kButtonH, style.outer_light, style.outer_dark);
    c.ring(1, 1, kButtonW - 2, kButtonH - 2, style.inner_light, style.inner_dark);
    // The shadow is drawn first, one pixel right and down, so the ink at the centre lands on top
    // of it.
    if (style.shadowed) lettering.draw(c, kButtonFont, key.label, 45, 16, style.shadow);
    lettering.draw(c, kButtonFont, key.label, 44, 15, style.ink);
    return p;
}

// [Backgrounds]

constexpr int kTile = 64;

Picture stars(Generator& random) {
    Picture p{"fon_zvezdy.gif", 16, Canvas(kTile, kTile, 0x0A0A30)};
    static constexpr uint32_t kKinds[3] = {0xFFFFFF, 0xA0A8FF, 0xFFF0A0};
    // Forty points come from the shared generator. Adding or removing draws here changes the paper
    // and matrix tiles too.
    for (int star = 0; star < 40; ++star) {
        const int x = static_cast<int>(random.low6()), y = static_cast<int>(random.low6());
        const uint32_t kind = random.bits15() % 3;
        p.canvas.set(x, y, kKinds[kind]);
        // White stars on every fourth index get a four-pixel halo; set clips halo pixels that fall
        // off the tile, so they do not wrap.
        if (kind == 0 && star % 4 == 0) {
            p.canvas.set(x - 1, y, 0x6060A0);
            p.canvas.set(x + 1, y, 0x6060A0);
            p.canvas.set(x, y - 1, 0x6060A0);
            p.canvas.set(x, y + 1, 0x6060A0);
        }
    }
    return p;
}

Picture paper(Generator& random) {
    Picture p{"fon_bumaga.gif", 32, Canvas(kTile, kTile)};
    // Every pixel is overwritten, so the canvas's starting colour does not matter here.
    for (uint32_t& pixel : p.canvas.pixels) {
        // b runs 0 to 12, giving red 237 to 243, green 224 to 236 and blue 194 to 206.
        const int b = static_cast<int>(random.bits15() % 13);
        pixel = static_cast<uint32_t>(240 + (b - 6) / 2) << 16 | static_cast<uint32_t>(224 + b) << 8 |
                static_cast<uint32_t>(194 + b);
    }
    return p;
}

Picture squared_paper() {
    Picture p{"fon_tetrad.gif", 4, Canvas(kTile, kTile, 0xFFFFFF)};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (x % 16 == 0 || y % 16 == 0) p.canvas.set(x, y, 0xA8C8E8);
    return p;
}

Picture matrix(Generator& random) {
    Picture p{"fon_matrica.gif", 16, Canvas(kTile, kTile, 0x001000)};
    // Eight columns, x = 3, 11, … 59, each holding a trail of 10 to 29 pixels.
    for (int x = 3; x < kTile; x += 8) {
        const uint32_t start = random.high16();
        const int length = 10 + static_cast<int>(random.bits15() % 20);
        for (int i = 0; i < length; ++i)
            p.canvas.set(x, static_cast<int>((start + static_cast<uint32_t>(i)) % kTile),
                         gradient(0x003000, 0x40FF40, i, length));
    }
    return p;
}

// [Dividers and badges]

constexpr int kLineW = 400, kLineH = 6;

Picture rainbow_line() {
    Picture p{"liniya_raduga.gif", 64, Canvas(kLineW, kLineH)};
    static constexpr uint32_t kColours[7] = {0xFF0000, 0xFF8000, 0xFFFF00, 0x00C000,
                                             0x00A0FF, 0x2040FF, 0xA000FF};
    for (int x = 0; x < kLineW; ++x) {
        // s runs 0 to 5, so s + 1 stays within the seven colours. At x = 100, s = 1 and t = 200 of
        // 400, giving 0xFFBF00, halfway from orange to yellow.
        const int s = x * 6 / kLineW;
        p.canvas.fill(x, 0, 1, kLineH, gradient(kColours[s], kColours[s + 1], x * 6 % kLineW, kLineW));
    }
    return p;
}

Picture blue_line() {
    Picture p{"liniya_sinyaya.gif", 16, Canvas(kLineW, kLineH)};
    // The edge rows use the blue button's outer light and inner dark colours; rows 1 to 4 take t =
    // 1 to 4 of 5, so neither end of the gradient is reached exactly.
    p.canvas.fill(0, 0, kLineW, 1, 0xA8C4FF);
    for (int row = 1; row <= 4; ++row) p.canvas.fill(0, row, kLineW, 1, gradient(0x4A78D8, 0x10287A, row, 5));
    p.canvas.fill(0, 5, kLineW, 1, 0x081C60);
    return p;
}

Picture under_construction(Lettering& lettering) {
    Picture p{"v_razrabotke.gif", 8, Canvas(kButtonW, kButtonH)};
    Canvas& c = p.canvas;
    for (int y = 0; y < kButtonH; ++y)
        for (int x = 0; x < kButtonW; ++x) c.set(x, y, (x + y) / 6 % 2 ? 0x101010 : 0xFFD000);
    // A yellow panel covers the stripes in the middle so the black label stays readable.
    c.fill(4, 7, 80, 17, 0xFFD000);
    c.ring(0, 0, kButtonW, kButtonH, 0, 0);
    lettering.draw(c, kBadgeFont, "В РАЗРАБОТКЕ", 44, 15, 0);
    return p;
}

Picture new_badge(Lettering& lettering) {
    Picture p{"new.gif", 8, Canvas(32, 16, 0xE00000)};
    p.canvas.ring(0, 0, 32, 16, 0xFF8080, 0x700000);
    lettering.draw(p.canvas, kBadgeFont, "NEW", 16, 7, 0xFFFF00);
    return p;
}

// [Texts]

// Lines joined with CR LF, one ending the last.
std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The arguments are inserted as given. The 88 x 31 size matches kButtonW and kButtonH.
std::string linked_button(std::string_view href, std::string_view picture, std::string_view alt) {
    return "<a href=\"" + std::string(href) + "\"><img src=\"" + std::string(picture) +
           "\" width=\"88\" height=\"31\" border=\"0\" alt=\"" + std::string(alt) + "\"></a>";
}

// Links the blue buttons, the star background, the rainbow line and both badges by their file
// names in pictures. Its bgcolor equals the star tile's base colour.
std::string space_template() {
    const std::string buttons[] = {
        linked_button("index.htm", "knopka_home_sinyaya.gif", "Главная"),
        linked_button("about.htm", "knopka_about_sinyaya.gif", "Обо мне"),
        linked_button("photo.htm", "knopka_photo_sinyaya.gif", "Фото"),
        linked_button("links.htm", "knopka_links_sinyaya.gif", "Ссылки"),
    };
    return crlf_lines({
        "<html>",
        "<head>",
        "<title>Моя космическая страничка</title>",
        "</head>",
        "<body background=\"fon_zvezdy.gif\" bgcolor=\"#0A0A30\" text=\"#E0E8FF\" link=\"#FFE070\" "
        "vlink=\"#C0A0FF\">",
        "<center>",
        "<h1>Добро пожаловать!</h1>",
        "<img src=\"liniya_raduga.gif\" width=\"400\" height=\"6\"><br><br>",
        buttons[0],
        buttons[1],
        buttons[2],
        buttons[3],
        "<br>",
        "<table width=\"600\" align=\"center\">",
        "<tr><td>",
        "<p>Здесь будет рассказ о тебе. Замени этот текст своим.</p>",
        "<p><img src=\"new.gif\" width=\"32\" height=\"16\"> Новое на сайте: страничка открылась!</p>",
        "</td></tr>",
        "</table>",
        "<p><img src=\"v_razrabotke.gif\" width=\"88\" height=\"31\"></p>",
        "</center>",
        "</body>",
        "</html>",
    });
}

// Uses the grey buttons and the paper tile. Its bgcolor #F0E6C8 is the paper's colour at b = 6.
std::string diary_template() {
    const std::string buttons[] = {
        linked_button("index.htm", "knopka_home_seraya.gif", "Главная") + "<br>",
        linked_button("guest.htm", "knopka_guest_seraya.gif", "Гостевая") + "<br>",
        linked_button("friends.htm", "knopka_friends_seraya.gif", "Друзья") + "<br>",
        linked_button("mailto:", "knopka_mail_seraya.gif", "Пишите!"),
    };
    return crlf_lines({
        "<html>",
        "<head>",
        "<title>Мой дневник</title>",
        "</head>",
        "<body background=\"fon_bumaga.gif\" bgcolor=\"#F0E6C8\" text=\"#302010\" link=\"#003399\">",
        "<table width=\"100%\" cellpadding=\"8\">",
        "<tr>",
        "<td width=\"100\" valign=\"top\">",
        buttons[0],
        buttons[1],
        buttons[2],
        buttons[3],
        "</td>",
        "<td valign=\"top\">",
        "<h2>Мой дневник</h2>",
        "<img src=\"liniya_sinyaya.gif\" width=\"400\" height=\"6\">",
        "<p><b>Сегодня.</b> Завёл(а) себе страничку. Пиши, что было за день.</p>",
        "</td>",
        "</tr>",
        "</table>",
        "</body>",
        "</html>",
    });
}

std::string readme() {
    return crlf_lines({
        "Диск «Всё для сайтостроителя» (магазин «Бит и Байт»)",
        "",
        "knopka_*.gif   — кнопки 88x31 для меню: синие и серые.",
        "fon_*.gif      — фоны: звёзды, бумага, тетрадь, «матрица» (атрибут background у <body>).",
        "liniya_*.gif   — разделители 400x6.",
        "v_razrabotke.gif, new.gif — значки «в разработке» и NEW.",
        "shablon_kosmos.htm, shablon_dnevnik.htm — готовые страницы. Открой в Блокноте, поменяй текст.",
        "",
        "Как выложить: скопируй нужные картинки и страницу в «Мои сайты» и отправь всё FTP-Курьером.",
    });
}

} // namespace

// Builds 16 buttons (2 styles × 8 keys), then four backgrounds, two lines and two badges: 24
// pictures in all.
std::vector<Picture> pictures(Lettering& lettering) {
    std::vector<Picture> out;
    for (const ButtonStyle& style : kStyles)
        for (const ButtonKey& key : kButtons) out.push_back(button(lettering, style, key));
    // One generator runs through the stars, the paper and the matrix, in that order.
    Generator random(12345);
    out.push_back(stars(random));
    out.push_back(paper(random));
    out.push_back(squared_paper());
    out.push_back(matrix(random));
    out.push_back(rainbow_line());
    out.push_back(blue_line());
    out.push_back(under_construction(lettering));
    out.push_back(new_badge(lettering));
    return out;
}

// Two page templates and the read-me, each with CR LF line endings.
std::vector<TextFile> text_files() {
    return {{"shablon_kosmos.htm", space_template()},
            {"shablon_dnevnik.htm", diary_template()},
            {"Прочти меня.txt", readme()}};
}

} // namespace sitecd

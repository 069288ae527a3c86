// The won game's bouncing cards as one picture: the card faces drawn once on the CPU by the same
// function as the table's cards, and stamped into the picture place by place, so that a frame
// uploads the rows that changed instead of drawing hundreds of cards.
#include "game/pc/solitaire/solitaire_local.h"

#include "game/pc/ui/null_painter.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace solitaire;

namespace {

constexpr int kFaceBytes = kCardWidth * kCardHeight * 4;

// Draws into a 32-bit pixel buffer on the CPU. The card drawing uses fill and text only, at fixed
// places: everything else draws nothing, as the null painter's does.
class CpuPainter final : public PcNullPainter {
  public:
    explicit CpuPainter(const plat::PixelBuffer& target) : target_(target) {}
    ~CpuPainter() override {
        for (plat::FontHandle font : fonts_)
            if (font != plat::kNoFont) plat::font_destroy(font);
    }
    CpuPainter(const CpuPainter&) = delete;
    CpuPainter& operator=(const CpuPainter&) = delete;

    void fill(int x, int y, int w, int h, uint32_t colour) override {
        const int x0 = std::max(x, 0), x1 = std::min(x + w, target_.width);
        const int y0 = std::max(y, 0), y1 = std::min(y + h, target_.height);
        for (int row = y0; row < y1; ++row)
            std::fill(target_.pixels + row * target_.width + x0, target_.pixels + row * target_.width + x1,
                      colour);
    }
    void text(PcFont font, int x, int y, std::string_view text, uint32_t colour) override {
        plat::FontHandle& made = fonts_[static_cast<size_t>(font)];
        if (made == plat::kNoFont) {
            const PcFontFace face = pc_font_face(font);
            made = plat::font_create(face.face, face.height, face.bold, face.italic);
        }
        plat::font_draw_text(made, text, x, y, colour, target_);
    }

  private:
    plat::PixelBuffer target_;
    std::array<plat::FontHandle, kPcFontCount> fonts_{};
};

struct Area {
    int x, y, w, h;
};

// Where a trail place lies in the picture.
Area place_rect(const TrailPlace& place) {
    const Point at = solitaire_trail_point(place);
    return {at.x - kTableX, at.y - kTableY, kCardWidth, kCardHeight};
}

Area intersect(const Area& a, const Area& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The card's face copied into the picture within `clip`.
void stamp(SolitaireTrail& trail, const TrailPlace& place, const Area& clip) {
    const Area card = place_rect(place);
    const Area r = intersect(intersect(card, clip), {0, 0, kSolitaireTrailW, kSolitaireTrailH});
    if (r.w == 0 || r.h == 0) return;
    const uint8_t* face = trail.faces.data() + static_cast<size_t>(card_id(place.card)) * kFaceBytes;
    for (int row = r.y; row < r.y + r.h; ++row)
        std::memcpy(trail.picture.rgba.data() + (static_cast<size_t>(row) * kSolitaireTrailW + r.x) * 4,
                    face + ((row - card.y) * kCardWidth + (r.x - card.x)) * 4, static_cast<size_t>(r.w) * 4);
}

void clear(SolitaireTrail& trail, const Area& area) {
    const Area r = intersect(area, {0, 0, kSolitaireTrailW, kSolitaireTrailH});
    for (int row = r.y; row < r.y + r.h; ++row)
        std::memset(trail.picture.rgba.data() + (static_cast<size_t>(row) * kSolitaireTrailW + r.x) * 4, 0,
                    static_cast<size_t>(r.w) * 4);
}

// The faces and a clear picture, made on first need.
void prepare(SolitaireTrail& trail) {
    if (trail.faces.empty()) trail.faces = solitaire_card_faces();
    PcImage& picture = trail.picture;
    if (picture.rgba.empty()) {
        picture.width = kSolitaireTrailW;
        picture.height = kSolitaireTrailH;
        picture.rgba.assign(static_cast<size_t>(kSolitaireTrailW) * kSolitaireTrailH * 4, 0);
        picture.id = pc_new_image_id();
    }
}

// The places that overlap `area` stamped again within it, oldest first.
void restamp(SolitaireTrail& trail, const Bounce& bounce, const Area& area) {
    for (int i = 0; i < bounce.trail_count; ++i) stamp(trail, bounce.trail_at(i), area);
}

} // namespace

Point solitaire_trail_point(const TrailPlace& place) {
    return {static_cast<int>(std::floor(place.x)), static_cast<int>(std::floor(place.y))};
}

std::vector<uint8_t> solitaire_card_faces() {
    std::vector<uint32_t> pixels(kCardWidth * kCardHeight);
    CpuPainter painter(plat::PixelBuffer{pixels.data(), kCardWidth, kCardHeight});
    std::vector<uint8_t> faces(static_cast<size_t>(kCards) * kFaceBytes);
    for (int card = 0; card < kCards; ++card) {
        solitaire_draw_card(painter, 0, 0, static_cast<Card>(card | kFaceUp), 0);
        uint8_t* out = faces.data() + static_cast<size_t>(card) * kFaceBytes;
        // 0xAARRGGBB with alpha 0 meaning opaque, to RGBA bytes.
        for (uint32_t c : pixels) {
            *out++ = static_cast<uint8_t>(c >> 16);
            *out++ = static_cast<uint8_t>(c >> 8);
            *out++ = static_cast<uint8_t>(c);
            *out++ = static_cast<uint8_t>(255 - (c >> 24));
        }
    }
    return faces;
}

void solitaire_trail_stamp(SolitaireTrail& trail, const Bounce& bounce, int x, int y, int w, int h) {
    prepare(trail);
    restamp(trail, bounce, {x, y, w, h});
    ++trail.picture.revision;
}

void solitaire_trail_step(SolitaireTrail& trail, Game& game, const Settings& settings, const Random& random) {
    if (!game.won || game.bounce.done()) return;
    prepare(trail);
    const Bounce& b = game.bounce;
    const Area whole{0, 0, kSolitaireTrailW, kSolitaireTrailH};
    // A new win starts from a clear picture.
    if (b.trail_count == 0) clear(trail, whole);
    const int count = b.trail_count, first = b.trail_first;
    const TrailPlace oldest = b.trail_at(0);
    bounce_step(game, settings, random);
    if (b.trail_first != first) {
        // The oldest place left the ring: under it now lies only what the newer places cover.
        const Area gone = place_rect(oldest);
        clear(trail, gone);
        restamp(trail, b, gone);
    }
    if (b.trail_count != count || b.trail_first != first) stamp(trail, b.trail_at(b.trail_count - 1), whole);
    ++trail.picture.revision;
}

/*
 * Draws the PC screens with legacy OpenGL immediate mode: fills, gradients, triangles, discs and
 * lines go straight to GL, while icons, the checker pattern and pictures become textures made on
 * first use and cached. Fonts before NotepadFirst are shared with the rest of the game through
 * FontState; later fonts are built lazily and owned here. Each font's advance table is kept with
 * control codes zeroed. Pictures sit in a bounded cache that drops the one drawn longest ago and
 * re-uploads a picture whose revision changed. clip turns window coordinates into scissor pixels
 * using the scale and target height from set_space, so set_space must come first, and all GL
 * calls, the destructor's included, need a current GL context.
 */
#include "game/pc/gl_painter.h"

#include "game/render/gl_state.h"
#include "game/render/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Codes below this get zero advance, so control characters take no width.
constexpr uint8_t kFirstDrawnCode = 32;

// A smooth texture is blended where it shrinks; enlarged, every texel stays a sharp block.
unsigned make_texture(int w, int h, const uint8_t* rgba, bool repeat, bool smooth = false) {
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Minification is linear only for smooth textures; magnification is always nearest, so
    // enlarged texels keep hard edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void quad(unsigned texture, float x, float y, float w, float h, float s1, float t1) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    bind_texture_fix();
    // A white colour leaves the texels' own colours unchanged.
    set_colour(0xFFFFFF);
    // s1 and t1 set the far corner's texture coordinates: above 1 the texture repeats, as the
    // checker does, and below 1 only the used part of a padded picture is shown.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(s1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(s1, t1);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0, t1);
    glVertex2f(x, y + h);
    glEnd();
}

// The smallest power of two not below v, 1 for v ≤ 1: 300 gives 512.
int power_of_two(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// A picture as texture pixels: shrunk to fit kMaxImageSide, in the top-left corner of the
// power-of-two rectangle the old interface needs.
constexpr int kMaxImageSide = 1024;

std::vector<uint8_t> texture_pixels(const PcImage& picture, int& w, int& h, int& side_w, int& side_h) {
    const PcImage shrunk = pc_image_shrunk(picture, kMaxImageSide);
    // If shrinking gives an empty image, the picture itself is used.
    const PcImage& image = shrunk.width > 0 ? shrunk : picture;
    w = image.width;
    h = image.height;
    side_w = power_of_two(w);
    side_h = power_of_two(h);
    // The buffer starts zeroed, so the padding right of and below the picture is transparent
    // black. A 300×200 picture goes into a 512×256 texture.
    std::vector<uint8_t> out(static_cast<size_t>(side_w) * static_cast<size_t>(side_h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // Rows are copied one at a time because the destination stride is side_w × 4 bytes, not w × 4.
    for (int y = 0; y < h; ++y)
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) *
                                                              static_cast<size_t>(side_w) * 4));
    return out;
}

} // namespace

PcGlPainter::PcGlPainter(const FontState& fonts) : fonts_(fonts) {
    // Fills the advance tables of the shared fonts up front; later fonts get theirs when first
    // made.
    for (int f = 0; f < static_cast<int>(PcFont::NotepadFirst); ++f) font(static_cast<PcFont>(f));
}

PcGlPainter::~PcGlPainter() {
    for (unsigned name : icons_)
        if (name) glDeleteTextures(1, &name);
    if (checker_) glDeleteTextures(1, &checker_);
    for (const ImageTexture& made : images_) glDeleteTextures(1, &made.name);
    for (const auto& made : made_fonts_)
        if (made && made->texture) glDeleteTextures(1, &made->texture);
}

void PcGlPainter::set_advance(PcFont f, const Font& made) const {
    auto& advance = advance_[static_cast<size_t>(f)];
    advance = made.advance;
    for (int c = 0; c < kFirstDrawnCode; ++c) advance[static_cast<size_t>(c)] = 0;
}

const Font& PcGlPainter::made_font(PcFont f) const {
    const int index = static_cast<int>(f) - static_cast<int>(PcFont::NotepadFirst);
    // Fonts made here are stored from NotepadFirst on.
    std::unique_ptr<Font>& made = made_fonts_[static_cast<size_t>(index)];
    if (!made) {
        const PcFontFace face = pc_font_face(f);
        made = std::make_unique<Font>();
        // Built from the face's description on first request and kept for the painter's lifetime.
        make_font(*made, face.face, face.height, face.bold, face.italic);
        set_advance(f, *made);
    }
    return *made;
}

const Font& PcGlPainter::font(PcFont f) const {
    // Fonts from NotepadFirst up to kPcFontCount are made here; all others map onto four shared
    // fonts, with anything other than Bold, Logo or Bios using the small one.
    if (f >= PcFont::NotepadFirst && static_cast<int>(f) < kPcFontCount) return made_font(f);
    const Font& shared = f == PcFont::Bold   ? fonts_.bold
                         : f == PcFont::Logo ? fonts_.large
                         : f == PcFont::Bios ? fonts_.mono
                                             : fonts_.small;
    // A zero advance for the space marks a table not yet copied.
    if (advance_[static_cast<size_t>(f)][' '] == 0) set_advance(f, shared);
    return shared;
}

void PcGlPainter::set_space(float scale, int target_height) {
    // These are used only by clip.
    scale_ = scale;
    target_height_ = target_height;
}

void PcGlPainter::fill(int x, int y, int w, int h, uint32_t colour) {
    // Sizes of zero or less draw nothing.
    if (w > 0 && h > 0) fill_rect(x, y, w, h, colour);
}

void PcGlPainter::gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    if (w > 0 && h > 0) gradient_rect(x, y, w, h, top, bottom);
}

void PcGlPainter::triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_TRIANGLES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void PcGlPainter::disc(float cx, float cy, float radius, uint32_t colour) {
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    constexpr int kSegments = 32;
    for (int i = 0; i <= kSegments; ++i) {
        // 33 vertices close the circle, since the last angle equals the first; 6.2831853 is 2π.
        const float a = static_cast<float>(i) * 6.2831853f / kSegments;
        glVertex2f(cx + std::cos(a) * radius, cy + std::sin(a) * radius);
    }
    glEnd();
}

void PcGlPainter::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
    const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    // A zero-length line draws nothing, which also avoids dividing by zero below.
    if (length <= 0) return;
    // The unit normal is scaled to half the width, so the quad is width thick and centred on the
    // line.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_QUADS);
    glVertex2f(x0 + nx, y0 + ny);
    glVertex2f(x1 + nx, y1 + ny);
    glVertex2f(x1 - nx, y1 - ny);
    glVertex2f(x0 - nx, y0 - ny);
    glEnd();
}

void PcGlPainter::text(PcFont f, int x, int y, std::string_view s, uint32_t colour) {
    draw_text(font(f), x, y, s, colour);
}

void PcGlPainter::text_up(PcFont f, int x, int y, std::string_view s, uint32_t colour) {
    const Font& fnt = font(f);
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    // The -90 degree rotation makes the text run from bottom to top starting at (x, y), and it is
    // shifted by the font's ascent in the rotated frame.
    glRotatef(-90, 0, 0, 1);
    draw_text(fnt, 0, -fnt.ascent, s, colour);
    glPopMatrix();
}

const std::array<uint8_t, 256>& PcGlPainter::advance(PcFont f) const {
    font(f); // a Notepad or page font is made on first use
    return advance_[static_cast<size_t>(f)];
}

int PcGlPainter::line_height(PcFont f) const {
    return font(f).line_height;
}

int PcGlPainter::descent(PcFont f) const {
    const Font& made = font(f);
    // The descent is the part of the line height below the ascent.
    return made.line_height - made.ascent;
}

int PcGlPainter::center_y(PcFont f, int y, int box_height) const {
    return text_center_y(font(f), y, box_height);
}

unsigned PcGlPainter::icon_texture(int icon, bool large, bool selected) {
    // Three slots per icon: large unselected at 0, large selected at 1, small at 2. The small one
    // ignores selected, so small icon 20 always uses slot 62.
    unsigned& name = icons_[static_cast<size_t>(icon * 3 + (large ? (selected ? 1 : 0) : 2))];
    if (!name) {
        const int size = large ? 32 : 16;
        std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
        pc_icon_pixels(icon, large, selected && large, rgba.data());
        name = make_texture(size, size, rgba.data(), false);
    }
    return name;
}

void PcGlPainter::icon(int icon, int x, int y, bool large, bool selected) {
    // Icon numbers out of range draw nothing.
    if (icon < 0 || icon >= kPcIconCount) return;
    const float size = large ? 32.0f : 16.0f;
    quad(icon_texture(icon, large, selected), static_cast<float>(x), static_cast<float>(y), size, size, 1, 1);
}

void PcGlPainter::checker(int x, int y, int w, int h) {
    if (!checker_) {
        // A 2×2 pattern of white and light grey. With coordinates w / 2 and h / 2 each texel
        // covers one screen pixel, so the pattern alternates every pixel.
        const uint8_t rgba[16] = {255, 255, 255, 255, 192, 192, 192, 255,
                                  192, 192, 192, 255, 255, 255, 255, 255};
        checker_ = make_texture(2, 2, rgba, true);
    }
    quad(checker_, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
         static_cast<float>(w) / 2, static_cast<float>(h) / 2);
}

// A picture redrawn in place: its pixels replace the texture's, which keeps its size.
void PcGlPainter::refresh_texture(ImageTexture& made, const PcImage& image) {
    glBindTexture(GL_TEXTURE_2D, made.name);
    // A picture within kMaxImageSide is uploaded directly into the texture's top-left corner; a
    // larger one is shrunk and padded as when it was made.
    if (image.width <= kMaxImageSide && image.height <= kMaxImageSide) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.rgba.data());
    } else {
        int w = 0, h = 0, side_w = 0, side_h = 0;
        const std::vector<uint8_t> pixels = texture_pixels(image, w, h, side_w, side_h);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side_w, side_h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // The revision is recorded so the picture is not uploaded again on the next draw.
    made.revision = image.revision;
}

const PcGlPainter::ImageTexture& PcGlPainter::image_texture(const PcImage& image) {
    // Each lookup advances the clock, and the texture's used stamp records the last draw for
    // eviction.
    ++image_clock_;
    for (ImageTexture& made : images_)
        if (made.id == image.id) {
            made.used = image_clock_;
            if (made.revision != image.revision) refresh_texture(made, image);
            return made;
        }
    if (images_.size() >= kImageTextures) { // the one drawn longest ago makes room
        auto oldest = std::min_element(images_.begin(), images_.end(),
                                       [](const auto& a, const auto& b) { return a.used < b.used; });
        glDeleteTextures(1, &oldest->name);
        images_.erase(oldest);
    }
    int w = 0, h = 0, side_w = 0, side_h = 0;
    const std::vector<uint8_t> pixels = texture_pixels(image, w, h, side_w, side_h);
    // s and t are the fractions of the padded texture that the picture covers, for example 300 /
    // 512 across.
    ImageTexture made{image.id,
                      image.revision,
                      make_texture(side_w, side_h, pixels.data(), false, true),
                      static_cast<float>(w) / static_cast<float>(side_w),
                      static_cast<float>(h) / static_cast<float>(side_h),
                      image_clock_};
    images_.push_back(made);
    // The reference points into images_ and stays valid only until a later lookup adds or drops a
    // texture.
    return images_.back();
}

void PcGlPainter::image(const PcImage& image, int x, int y, int w, int h) {
    // An empty picture, or one whose pixel buffer is shorter than width × height × 4 bytes, draws
    // nothing.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return;
    const ImageTexture& texture = image_texture(image);
    // Blending is switched on so the picture's alpha counts, and it stays on afterwards.
    glEnable(GL_BLEND);
    quad(texture.name, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
         static_cast<float>(h), texture.s, texture.t);
}

void PcGlPainter::clip(int x, int y, int w, int h) {
    glEnable(GL_SCISSOR_TEST);
    const auto px = [&](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale_)); };
    // GL's scissor counts from the bottom, so the box's bottom edge is flipped against the target
    // height: at scale 2 with a height of 768, clip(10, 20, 100, 50) becomes glScissor(20, 628,
    // 200, 100).
    glScissor(px(x), target_height_ - px(y + h), px(w), px(h));
}

void PcGlPainter::unclip() {
    // Switching the scissor test off removes every clip, so clips do not nest.
    glDisable(GL_SCISSOR_TEST);
}

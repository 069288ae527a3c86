/*
 * Records each drawing call of a frame as a Command, keeps all texts in one shared string, and
 * folds every command into a running FNV-1a hash. begin clears the record and restarts the hash,
 * and each draw call appends one command. fingerprint reads the hash, and replay sends the
 * commands in order to another painter. Image commands keep a pointer to the PcImage, so that
 * image must still exist when replay runs. Its id and revision are hashed in the colour fields, so
 * a changed image changes the fingerprint.
 */
#include "game/pc/ui/command_painter.h"

#include "common/fnv1a.h"

namespace {

// The standard 32-bit FNV-1a offset basis.
constexpr uint32_t kFnvBasis = 0x811C9DC5u;

// Truncates toward zero. Integer coordinates stored as floats come back exactly while they stay
// within 2^24.
int as_int(float v) {
    return static_cast<int>(v);
}

} // namespace

void PcCommandPainter::begin() {
    commands_.clear();
    text_.clear();
    // The hash restarts so the fingerprint depends on this frame's commands only.
    hash_ = kFnvBasis;
}

void PcCommandPainter::add(const Command& command, std::string_view text) {
    Command c = command;
    // Offsets are stored instead of a view because text_ may reallocate as later texts are
    // appended.
    c.text_start = static_cast<uint32_t>(text_.size());
    c.text_size = static_cast<uint32_t>(text.size());
    text_.append(text);
    commands_.push_back(c);
    // The fingerprint covers what the command draws, field by field (never padding), not where
    // its text is kept.
    const uint8_t head[2] = {static_cast<uint8_t>(c.op), c.flags};
    hash_ = fnv1a(head, sizeof head, hash_);
    hash_ = fnv1a(&c.colour, sizeof c.colour, hash_);
    hash_ = fnv1a(&c.colour2, sizeof c.colour2, hash_);
    // All six floats are hashed. Those a command does not use stay zero from Command's
    // initialiser.
    hash_ = fnv1a(c.v, sizeof c.v, hash_);
    // The text's length is hashed before its bytes, so "ab" then "c" hashes differently from "a"
    // then "bc".
    hash_ = fnv1a(&c.text_size, sizeof c.text_size, hash_);
    hash_ = fnv1a(text, hash_);
}

void PcCommandPainter::fill(int x, int y, int w, int h, uint32_t colour) {
    add({Op::Fill, 0, colour, 0, {float(x), float(y), float(w), float(h)}});
}

void PcCommandPainter::gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    add({Op::Gradient, 0, top, bottom, {float(x), float(y), float(w), float(h)}});
}

void PcCommandPainter::triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
    add({Op::Triangle, 0, colour, 0, {x0, y0, x1, y1, x2, y2}});
}

void PcCommandPainter::disc(float cx, float cy, float radius, uint32_t colour) {
    add({Op::Disc, 0, colour, 0, {cx, cy, radius}});
}

void PcCommandPainter::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
    add({Op::Line, 0, colour, 0, {x0, y0, x1, y1, width}});
}

void PcCommandPainter::text(PcFont font, int x, int y, std::string_view text, uint32_t colour) {
    // The font travels in flags.
    add({Op::Text, static_cast<uint8_t>(font), colour, 0, {float(x), float(y)}}, text);
}

void PcCommandPainter::text_up(PcFont font, int x, int y, std::string_view text, uint32_t colour) {
    add({Op::TextUp, static_cast<uint8_t>(font), colour, 0, {float(x), float(y)}}, text);
}

void PcCommandPainter::icon(int icon, int x, int y, bool large, bool selected) {
    // Bit 0 means large and bit 1 means selected. The icon number is kept in colour.
    add({Op::Icon,
         static_cast<uint8_t>((large ? 1 : 0) | (selected ? 2 : 0)),
         static_cast<uint32_t>(icon),
         0,
         {float(x), float(y)}});
}

void PcCommandPainter::checker(int x, int y, int w, int h) {
    add({Op::Checker, 0, 0, 0, {float(x), float(y), float(w), float(h)}});
}

void PcCommandPainter::image(const PcImage& image, int x, int y, int w, int h) {
    // The id is kept in colour and the revision in colour2, so both enter the fingerprint.
    Command c{Op::Image, 0, image.id, image.revision, {float(x), float(y), float(w), float(h)}};
    // The pointer is set after construction and is not hashed. Only the id and revision decide
    // whether the frame changed.
    c.image = &image;
    add(c);
}

void PcCommandPainter::clip(int x, int y, int w, int h) {
    add({Op::Clip, 0, 0, 0, {float(x), float(y), float(w), float(h)}});
}

void PcCommandPainter::unclip() {
    add({Op::Unclip});
}

void PcCommandPainter::replay(PcPainter& target) const {
    for (const Command& c : commands_) {
        const float* v = c.v;
        // Each view is rebuilt from its offsets, which stay valid after all appends.
        const std::string_view text(text_.data() + c.text_start, c.text_size);
        switch (c.op) {
            case Op::Fill:
                target.fill(as_int(v[0]), as_int(v[1]), as_int(v[2]), as_int(v[3]), c.colour);
                break;
            case Op::Gradient:
                target.gradient(as_int(v[0]), as_int(v[1]), as_int(v[2]), as_int(v[3]), c.colour, c.colour2);
                break;
            case Op::Triangle:
                target.triangle(v[0], v[1], v[2], v[3], v[4], v[5], c.colour);
                break;
            case Op::Disc:
                target.disc(v[0], v[1], v[2], c.colour);
                break;
            case Op::Line:
                target.line(v[0], v[1], v[2], v[3], v[4], c.colour);
                break;
            case Op::Text:
                target.text(static_cast<PcFont>(c.flags), as_int(v[0]), as_int(v[1]), text, c.colour);
                break;
            case Op::TextUp:
                target.text_up(static_cast<PcFont>(c.flags), as_int(v[0]), as_int(v[1]), text, c.colour);
                break;
            case Op::Icon:
                target.icon(static_cast<int>(c.colour), as_int(v[0]), as_int(v[1]), (c.flags & 1) != 0,
                            (c.flags & 2) != 0);
                break;
            case Op::Checker:
                target.checker(as_int(v[0]), as_int(v[1]), as_int(v[2]), as_int(v[3]));
                break;
            case Op::Image:
                // Dereferences the recorded pointer, so the image must still be alive at replay.
                target.image(*c.image, as_int(v[0]), as_int(v[1]), as_int(v[2]), as_int(v[3]));
                break;
            case Op::Clip:
                target.clip(as_int(v[0]), as_int(v[1]), as_int(v[2]), as_int(v[3]));
                break;
            case Op::Unclip:
                target.unclip();
                break;
        }
    }
}

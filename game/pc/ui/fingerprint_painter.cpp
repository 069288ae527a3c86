/*
 * Folds call arguments into the running FNV-1a hash; text goes in after its length, so adjacent
 * strings stay distinct.
 */
#include "game/pc/ui/fingerprint_painter.h"

#include "common/fnv1a.h"

void FingerprintPainter::mix_bytes(const void* data, size_t size) {
    hash_ = fnv1a(data, size, hash_);
}

void FingerprintPainter::mix_text(std::string_view text) {
    const size_t size = text.size();
    mix_bytes(&size, sizeof size);
    hash_ = fnv1a(text, hash_);
}

// A page from the in-game web: tokenized and laid out at a width taken from the first byte. Every
// table stays within its limit and every item's text lies inside the decoded-text pool.
#include "fuzz/fuzz_check.h"
#include "game/pc/html/html_layout.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

class Fonts final : public html::Fonts {
  public:
    Fonts() {
        for (int c = 0; c < 256; ++c) advance_[c] = static_cast<uint8_t>(c % 9);
    }
    const std::array<uint8_t, 256>& advance(int) const override { return advance_; }
    int height(int font) const override { return 11 + font; }
    int descent(int) const override { return 3; }

  private:
    std::array<uint8_t, 256> advance_;
};

// Pictures known by the length of their address, so both known and unknown sizes occur.
class Pictures final : public html::Pictures {
  public:
    html::PictureInfo info(std::string_view address) const override {
        if (address.size() % 3 == 0) return {};
        return {static_cast<int>(address.size() * 7), static_cast<int>(address.size() * 5),
                static_cast<int>(address.size() * 100), address.size() % 2 == 0};
    }
    html::PictureView view(std::string_view) const override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const auto doc = std::make_unique<html::Document>();
    static const Fonts fonts;
    static const Pictures pictures;
    const int width = 16 + data[0] * 3;
    html::load_page(*doc, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    html::layout(*doc, width, fonts, pictures);
    FUZZ_CHECK(doc->text.size() <= static_cast<size_t>(html::kMaxPageBytes));
    FUZZ_CHECK(doc->tokens.count <= html::kMaxTokens && doc->item_count <= html::kMaxItems);
    FUZZ_CHECK(doc->link_count <= html::kMaxLinks && doc->control_count <= html::kMaxControls);
    FUZZ_CHECK(doc->option_count <= html::kMaxOptions && doc->area_count <= html::kMaxAreas);
    for (int i = 0; i < doc->item_count; ++i) {
        const html::Span s = doc->items[i].text;
        FUZZ_CHECK(s.start >= 0 && s.length >= 0 && s.start + s.length <= doc->pool.used);
    }
    return 0;
}

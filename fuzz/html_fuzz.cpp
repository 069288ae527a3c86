// A page from the in-game web: tokenized and laid out at a width taken from the first byte, then
// drawn, hit-tested, selected, copied and its forms encoded, at points taken from the next bytes.
// Every table stays within its limit, every item's text lies inside the decoded-text pool, and what
// the page gives back stays within its bounds.
#include "fuzz/fuzz_check.h"
#include "game/pc/html/html.h"
#include "game/pc/ui/null_painter.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Pictures known by the length of their address, so both known and unknown sizes occur.
class Pictures final : public html::Pictures {
  public:
    Pictures() {
        image_.width = image_.height = 3;
        image_.rgba.assign(36, 255);
    }
    html::PictureInfo info(std::string_view address) const override {
        if (address.size() % 3 == 0) return {};
        return {static_cast<int>(address.size() * 7), static_cast<int>(address.size() * 5),
                static_cast<int>(address.size() * 100), address.size() % 2 == 0};
    }
    html::PictureView view(std::string_view address) const override {
        return {address.size() % 2 ? &image_ : nullptr, static_cast<float>(address.size() % 7) / 6};
    }

  private:
    PcImage image_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static const auto doc = std::make_unique<html::Document>();
    // Some characters take no room; the fonts' lines differ.
    static PcNullPainter painter([](int c) { return c % 9; },
                                 [](PcFont font) { return 11 + static_cast<int>(font) % 10; });
    static const html::PainterFonts fonts(painter);
    static const Pictures pictures;
    static PcUi ui;
    ui.painter = &painter;
    const int width = 16 + data[0] * 3;
    // Points spread over the page from the next bytes.
    const int px = data[1] * 3 - 20, py = data[2] * 8 - 20, delivered = data[3] * 300;
    const int clicks = 1 + data[4] % 3;
    const std::string_view page(reinterpret_cast<const char*>(data + 5), size - 5);
    html::load_page(*doc, page, "http://fuzz.ru/a/b.htm?q=1#f");
    html::layout(*doc, width, fonts, pictures);
    FUZZ_CHECK(doc->text.size() <= static_cast<size_t>(html::kMaxPageBytes));
    FUZZ_CHECK(doc->tokens.count <= html::kMaxTokens && doc->item_count <= html::kMaxItems);
    FUZZ_CHECK(doc->link_count <= html::kMaxLinks && doc->control_count <= html::kMaxControls);
    FUZZ_CHECK(doc->option_count <= html::kMaxOptions && doc->area_count <= html::kMaxAreas);
    FUZZ_CHECK(doc->scroll_box_count <= html::kMaxScrollBoxes);
    for (int i = 0; i < doc->item_count; ++i) {
        const html::Item& it = doc->items[i];
        FUZZ_CHECK(it.text.start >= 0 && it.text.length >= 0 &&
                   it.text.start + it.text.length <= doc->pool.used);
        FUZZ_CHECK(it.scroll_box < doc->scroll_box_count);
    }
    for (int k = 0; k < doc->control_count; ++k)
        FUZZ_CHECK(doc->controls[k].item < doc->item_count &&
                   (doc->controls[k].item < 0 || doc->items[doc->controls[k].item].object == k));

    html::PageView view;
    view.box_scroll.fill(data[2]);
    const html::Hit h = html::hit(*doc, view, px, py, delivered);
    FUZZ_CHECK(h.link < doc->link_count && h.control < doc->control_count && h.area < doc->area_count);
    FUZZ_CHECK((h.item < 0) == (h.link < 0 && h.control < 0));
    if (h.link >= 0) {
        html::Address scratch;
        FUZZ_CHECK(html::link_status(*doc, h.link, scratch).size() <= 159);
        FUZZ_CHECK(html::link_action(*doc, h.link).address.size() <= 199);
    }
    const html::TextPosition at = html::word_at(*doc, view, fonts, px, py, delivered, clicks == 3);
    view.selection = html::select_clicks(*doc, at, clicks);
    FUZZ_CHECK(html::copy_text(*doc, view.selection).size() <= 32760);
    view.selection = html::select_all(*doc, delivered);
    FUZZ_CHECK(html::copy_text(*doc, view.selection).size() <= 32760);
    for (int f = 0; f < doc->form_count; ++f) {
        FUZZ_CHECK(html::form_data(*doc, f, h.control).size() <= 5990);
        FUZZ_CHECK(html::submit(*doc, f, h.control).address.size() <= 199);
    }

    html::Frame frame;
    frame.width = width;
    frame.height = 228;
    frame.delivered = delivered;
    frame.time = data[1];
    view.scroll = py;
    view.focus = h.control;
    view.list_open = h.control >= 0;
    ui.in = PcInput{};
    ui.in.x = px;
    ui.in.y = data[2];
    ui.in.left_click = true;
    html::page_input(ui, *doc, view, frame, fonts);
    html::draw(ui, *doc, view, frame, pictures);
    return 0;
}

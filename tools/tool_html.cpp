// dialgrad-tool html PAGE.htm OUT.bmp [WIDTH]: a page of the in-game web laid out at WIDTH pixels
// (600 when not given) and drawn whole, as if fully delivered, into a BMP; pictures are read from
// files beside the page. Prints the load and layout times (medians of several runs).
#include "common/cp1251.h"
#include "game/app/screenshot.h"
#include "game/pc/html/html.h"
#include "platform/platform.h"
#include "tools/cpu_painter.h"
#include "tools/tool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// With 15 runs, the median is the 8th of the sorted times.
constexpr int kRuns = 15;
// Byte limits passed to load_file: 2 MiB for a picture and 1 MiB for a page.
constexpr size_t kMaxPictureFile = 2 << 20, kMaxPageFile = 1 << 20;

// Pictures from the files beside the page: an address's path (after "file:///", or after the host
// of an http address) below the page's folder.
class FilePictures final : public html::Pictures {
  public:
    explicit FilePictures(std::string folder) : folder_(std::move(folder)) {}
    // An address that could not be loaded or decoded reports an empty info, so layout treats it as
    // missing.
    html::PictureInfo info(std::string_view address) const override {
        const Entry& e = load(address);
        if (e.image.width == 0) return {};
        return {e.image.width, e.image.height, e.bytes, false};
    }
    // A missing picture yields a null image.
    html::PictureView view(std::string_view address) const override {
        const Entry& e = load(address);
        return {e.image.width > 0 ? &e.image : nullptr, 1.0f};
    }
    // Each distinct address is counted once, because the cache holds one entry per address,
    // failures included.
    int missing() const {
        return static_cast<int>(std::count_if(cache_.begin(), cache_.end(),
                                              [](const auto& e) { return e.second.image.width == 0; }));
    }

  private:
    struct Entry {
        PcImage image;
        int bytes = 0;
    };
    // The entry is created before the path is parsed, so a failed load leaves a cached default
    // entry with width 0, and that address is never tried again. The std::less<> comparator lets
    // find take the string_view without building a string.
    const Entry& load(std::string_view address) const {
        const auto found = cache_.find(address);
        if (found != cache_.end()) return found->second;
        Entry& e = cache_[std::string(address)];
        std::string_view rel = address;
        if (rel.substr(0, 8) == "file:///") {
            rel.remove_prefix(8);
        } else if (const size_t scheme = rel.find("://"); scheme != std::string_view::npos) {
            const size_t path = rel.find('/', scheme + 3);
            rel = path == std::string_view::npos ? std::string_view() : rel.substr(path + 1);
        }
        // find_first_of returns npos when there is no '?' or '#', and min then keeps the whole
        // string.
        rel = rel.substr(0, std::min(rel.find_first_of("?#"), rel.size()));
        std::string path, bytes;
        plat::Picture picture;
        // Page addresses are CP1251, while the folder comes from the command line in UTF-8, so the
        // relative part is converted before the two are joined.
        if (rel.empty() || !plat::from_native_path(folder_ + "/" + cp1251::to_utf8(rel), path) ||
            !plat::load_file(path, bytes, kMaxPictureFile) || !plat::decode_picture(bytes, picture))
            return e;
        e.image.width = picture.width;
        e.image.height = picture.height;
        e.image.rgba = std::move(picture.rgba);
        e.image.id = pc_new_image_id();
        e.bytes = static_cast<int>(bytes.size());
        return e;
    }

    std::string folder_;
    mutable std::map<std::string, Entry, std::less<>> cache_;
};

// Takes a copy because it sorts. It needs a non-empty vector, which kRuns guarantees.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int run(const ToolArgs& args) {
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: dialgrad-tool html PAGE.htm OUT.bmp [WIDTH]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, so such a width becomes 64; "5000" becomes 4096.
    const int width = args.size() == 3 ? std::clamp(std::atoi(args[2].c_str()), 64, 4096) : 600;
    std::string page_path, html_text, out_path;
    if (!plat::from_native_path(args[0], page_path) || !plat::load_file(page_path, html_text, kMaxPageFile)) {
        std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
        return 1;
    }
    const size_t slash = args[0].rfind('/');
    const std::string folder = slash == std::string::npos ? "." : args[0].substr(0, slash);
    const std::string address =
        "file:///" + cp1251::from_utf8(slash == std::string::npos ? args[0] : args[0].substr(slash + 1));

    const auto doc = std::make_unique<html::Document>();
    FilePictures pictures(folder);
    // The canvas is one pixel high because during layout the painter only serves font metrics; it
    // is resized once the page height is known.
    CpuPainter painter(width, 1);
    const html::PainterFonts fonts(painter);
    html::load_page(*doc, html_text, address);
    html::layout(*doc, width, fonts, pictures); // fonts and pictures are loaded once, before timing
    std::vector<double> load_ms, layout_ms;
    // Each run reloads the same document, and load and layout are timed separately.
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        html::load_page(*doc, html_text, address);
        const auto t1 = std::chrono::steady_clock::now();
        html::layout(*doc, width, fonts, pictures);
        const auto t2 = std::chrono::steady_clock::now();
        load_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        layout_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }

    // A page of zero height still gets a one-pixel canvas.
    const int height = std::clamp(doc->height, 1, 32767);
    painter.resize(width, height);
    PcUi ui;
    ui.painter = &painter;
    html::PageView view;
    html::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.time = 5; // marquees well inside their boxes
    html::draw(ui, *doc, view, frame, pictures);

    // BMP rows run bottom-up, so canvas row 0 goes to the last row. Each row is padded to
    // bmp_stride.
    const size_t stride = bmp_stride(width);
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p =
                painter
                    .pixels()[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            uint8_t* out = &rows[static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3];
            // The pixel is 0xRRGGBB, so its low byte is blue, which is the first byte of a BMP
            // pixel.
            out[0] = static_cast<uint8_t>(p);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p >> 16);
        }
    const std::vector<uint8_t> file = bmp_file(width, height, rows);
    if (!plat::from_native_path(args[1], out_path) ||
        !plat::save_file_bytes(out_path, file.data(), file.size())) {
        std::fprintf(stderr, "cannot write %s\n", args[1].c_str());
        return 1;
    }
    // Printed after drawing, so the missing count covers every address looked up during layout and
    // drawing.
    std::printf("%s: %d bytes, %d tokens, %d items, %d links, %d pictures not found, %d x %d px\n",
                args[0].c_str(), static_cast<int>(doc->text.size()), doc->tokens.count, doc->item_count,
                doc->link_count, pictures.missing(), width, height);
    std::printf("load %.3f ms, layout %.3f ms (medians of %d runs)\n", median(load_ms), median(layout_ms),
                kRuns);
    return 0;
}

const ToolCommand
    kHtml("html", "PAGE.htm OUT.bmp [WIDTH]  a page laid out and drawn whole, with its layout time", run);

} // namespace

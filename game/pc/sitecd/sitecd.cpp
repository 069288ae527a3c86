// The site-builder disc written to the computer's downloads, its labels drawn with the system's text
// output, and the GIF saving it shares with the other picture programs.
#include "game/pc/sitecd/sitecd.h"

#include "game/game_state.h"
#include "game/pc/encoders/save_gif.h"
#include "game/pc/sitecd/sitecd_rules.h"
#include "platform/platform.h"

#include <map>
#include <tuple>

namespace {

// Labels through the platform's fonts, each made once per installation.
class SystemLettering final : public sitecd::Lettering {
  public:
    SystemLettering() = default;
    SystemLettering(const SystemLettering&) = delete;
    SystemLettering& operator=(const SystemLettering&) = delete;
    // Copying is deleted, so each font handle is destroyed exactly once, here; entries whose
    // creation gave kNoFont are skipped.
    ~SystemLettering() override {
        for (const auto& [key, font] : fonts_)
            if (font != plat::kNoFont) plat::font_destroy(font);
    }

    void draw(sitecd::Canvas& canvas, const sitecd::LabelFont& font, std::string_view text, int cx, int cy,
              uint32_t colour) override {
        const plat::FontHandle handle = made(font);
        // Text is centred on (cx, cy): with w = 40 and h = 16 at (44, 15) it starts at (24, 7). It
        // is drawn straight into the canvas's pixel buffer.
        const int w = plat::font_text_width(handle, text), h = plat::font_metrics(handle).height;
        plat::font_draw_text(handle, text, cx - w / 2, cy - h / 2, colour,
                             {canvas.pixels.data(), canvas.width, canvas.height});
    }

  private:
    plat::FontHandle made(const sitecd::LabelFont& font) {
        // try_emplace keys on face and height, so font_create runs once per pair; a failed
        // creation stays kNoFont and is not retried.
        auto [at, fresh] = fonts_.try_emplace({font.face, font.height}, plat::kNoFont);
        if (fresh) at->second = plat::font_create(font.face, font.height, true, false);
        return at->second;
    }
    std::map<std::tuple<std::string, int>, plat::FontHandle> fonts_;
};

} // namespace

bool sitecd_install(GameState& game) {
    const std::string& root = game.pc.disk.root();
    const std::string folder = std::string(pcfs::kDownloadsFolder) + "\\" + sitecd::kFolder;
    // Without a disk root, or when root_make_folder reports failure, nothing is written and the
    // result is false.
    if (root.empty() || !plat::root_make_folder(root, folder)) return false;
    // The lettering and its fonts live only through this install and are freed on return.
    SystemLettering lettering;
    for (const sitecd::Picture& picture : sitecd::pictures(lettering)) {
        // encoder_pixels swaps the red and blue bytes before the pixels go to save_gif.
        const std::vector<uint32_t> pixels = sitecd::encoder_pixels(picture.canvas);
        // The results of save_gif and root_create_file are not checked, so true only means the
        // folder was made.
        save_gif(root, folder + "\\" + picture.name, pixels.data(), picture.canvas.width,
                 picture.canvas.height, picture.colours);
    }
    for (const sitecd::TextFile& text : sitecd::text_files())
        plat::root_create_file(root, folder + "\\" + text.name, text.bytes);
    return true;
}

void sitecd_goods_changed(GameState& game) {
    SiteCdState& disc = game.pc.sitecd;
    // The owned flag limits this to the first time in a run that the goods include "cdsite".
    if (disc.owned || !sitecd::owns(game.life.items, "cdsite")) return;
    // The flag is set before installing, so an install that returns false is not attempted again
    // in this run.
    disc.owned = true;
    sitecd_install(game);
}

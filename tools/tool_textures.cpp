// dialgrad-tool textures DIR: writes every texture painted at start-up (level 0) as a 24-bit BMP,
// as the game paints them (same seed, same order). Translucent textures are shown over a grey
// checkerboard. Also writes a face for each sex and hairstyle, for checking the face painter.
#include "game/app/screenshot.h"
#include "game/render/faces.h"
#include "game/render/texture_catalogue.h"
#include "game/render/textures.h"
#include "tools/tool.h"

#include <cstdio>
#include <string>

namespace {

// Each pixel is blended over a checkerboard of 4-pixel squares alternating 0xCC and 0x99, so
// opaque pixels are unchanged. For example, alpha 128 and value 255 over 0x99 give (255*128 +
// 153*127)/255 = 204.
std::vector<uint8_t> bmp_rows(const Canvas& c) {
    std::vector<uint8_t> rows(bmp_stride(c.width) * static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y) {
        // BMP rows run bottom-up, so canvas row y goes to row height-1-y.
        uint8_t* out = &rows[bmp_stride(c.width) * static_cast<size_t>(c.height - 1 - y)];
        for (int x = 0; x < c.width; ++x) {
            const Rgba p = canvas_pixel(c, x, y);
            const int board = (x / 4 + y / 4) % 2 ? 0xCC : 0x99;
            const auto over = [&](int v) {
                return static_cast<uint8_t>((v * p.a + board * (255 - p.a)) / 255);
            };
            out[3 * x] = over(p.b);
            out[3 * x + 1] = over(p.g);
            out[3 * x + 2] = over(p.r);
        }
    }
    return rows;
}

// A failed fclose also counts as a failure, since buffered bytes may not have reached the file.
bool write_bmp(const std::string& path, const Canvas& c) {
    const std::vector<uint8_t> file = bmp_file(c.width, c.height, bmp_rows(c));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}

int write_textures(const ToolArgs& args) {
    if (args.size() != 1) return 2;
    const std::string dir = args[0] + "/";
    bool ok = true;
    // A failed write is reported and remembered, but the remaining textures are still written.
    const auto save = [&](const std::string& name, const Canvas& c) {
        if (write_bmp(dir + name, c)) return;
        std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name.c_str());
        ok = false;
    };
    const auto index_name = [](int index) {
        char name[32];
        std::snprintf(name, sizeof name, "texture%02d.bmp", index);
        return std::string(name);
    };
    Canvas canvas;
    // Each catalogue texture arrives through the callback and is saved as it is painted, named by
    // its index, such as "texture03.bmp".
    paint_catalogue(canvas, [&](int index, const Canvas& c) { save(index_name(index), c); });
    // One canvas is reused; each paint replaces its contents before the following save.
    paint_face_picture(canvas, Appearance{}, true);
    save(index_name(kOfficerFaceTexture), canvas);
    paint_face_picture(canvas, Appearance{.sex = 1}, false);
    save(index_name(kPlayerFaceTexture), canvas);
    // Eight faces: sexes 1 and 2 with styles 0-3. Hair colour is (style + sex) % 5, so sex 2 with
    // style 3 gives colour 0.
    for (int sex = 1; sex <= 2; ++sex)
        for (int style = 0; style < 4; ++style) {
            const Appearance a{
                .sex = sex, .face = style, .hairstyle = style, .hair_colour = (style + sex) % 5};
            paint_face_picture(canvas, a, false);
            save("face_" + std::to_string(sex) + "_" + std::to_string(style) + ".bmp", canvas);
        }
    return ok ? 0 : 1;
}

const ToolCommand command("textures", "DIR  (every start-up texture and sample faces as BMP files)",
                          write_textures);

} // namespace

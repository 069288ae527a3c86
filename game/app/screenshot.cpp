/*
 * Captures the current frame as a 24-bit BMP for Print Screen. take_screenshot reads the GL back
 * buffer once and reuses the rows twice: wrapped in a DIB for the clipboard, and in a full BMP
 * file for disk. The notice it builds names whichever of the two worked. The file goes to a
 * screenshots folder under the documents root when that root and the joined path are available,
 * and to the data folder otherwise. The BMP helpers write little-endian fields into zero-filled
 * vectors, so any header field they skip stays zero.
 */
#include "game/app/screenshot.h"

#include "game/app/settings.h"
#include "game/game_state.h"
#include "game/pc/fs/pcfs.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>

namespace {

// Stores the low 16 bits of v little-endian; put32 is two such halves, low half first.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

} // namespace

// Compression (offset 16) and the resolution and palette fields (24 to 39) stay zero from the
// vector's initialisation. A positive height means the rows run bottom-up.
std::vector<uint8_t> bmp_dib(int width, int height, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> dib(40 + rows.size());
    std::copy(rows.begin(), rows.end(), dib.begin() + 40);
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<uint32_t>(width));
    put32(dib, 8, static_cast<uint32_t>(height));
    put16(dib, 12, 1);
    put16(dib, 14, 24);
    put32(dib, 20, static_cast<uint32_t>(rows.size()));
    return dib;
}

// Offset 10 holds 54, the 14-byte file header plus the 40-byte DIB header, which is where the
// pixel rows start. Bytes 6 to 9 stay zero.
std::vector<uint8_t> bmp_file(int width, int height, const std::vector<uint8_t>& rows) {
    const std::vector<uint8_t> dib = bmp_dib(width, height, rows);
    std::vector<uint8_t> file(14 + dib.size());
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<uint32_t>(file.size()));
    put32(file, 10, 54);
    return file;
}

std::vector<uint8_t> read_back_buffer(int width, int height) {
    const size_t stride = bmp_stride(width);
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
    // Pack alignment 4 makes GL pad each row exactly as bmp_stride does. Reading from origin 0,0
    // yields the bottom row first, which is the order BMP wants. Alignment goes back to 1
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + stride * static_cast<size_t>(y);
        // GL gives red, green, blue; swapping the first and third byte of each pixel yields BMP's
        // blue, green, red, and the padding bytes past width*3 are left untouched.
        for (int x = 0; x < width; ++x) std::swap(row[x * 3], row[x * 3 + 2]);
    }
    return rows;
}

// The leading backslash lets the name be appended straight to a folder path. Every field is
// zero-padded and joined by dashes.
std::string screenshot_file_name(const plat::LocalTime& t) {
    char name[64];
    std::snprintf(name, sizeof name, "\\Снимок %04d-%02d-%02d %02d-%02d-%02d.bmp", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return name;
}

void take_screenshot(GameState& game) {
    AppState& app = game.app;
    // Clearing the request first means it is used up even when the window has no size and nothing
    // is captured.
    game.input.screenshot_requested = false;
    std::string root;
    const bool have_documents = pcfs_root(root);
    if (app.width <= 0 || app.height <= 0) return;

    const std::vector<uint8_t> rows = read_back_buffer(app.width, app.height);
    std::string notice;
    const std::vector<uint8_t> dib = bmp_dib(app.width, app.height, rows);
    if (plat::clipboard_set_dib(dib.data(), dib.size()))
        notice = "Снимок экрана скопирован (вставить: Ctrl+V)";

    std::string folder = app.data_folder;
    if (have_documents) {
        std::string shots;
        // If the join fails, folder stays the data folder. The result of making the folder is not
        // checked, so a failed create shows up only as a failed save.
        if (plat::path_join(shots, root, "Снимки экрана")) {
            plat::fs_make_folder(shots);
            folder = shots;
        }
    }
    const std::string path = folder + screenshot_file_name(plat::local_time());
    const std::vector<uint8_t> file = bmp_file(app.width, app.height, rows);
    // A path longer than plat::kMaxPath is not saved at all rather than cut. A failed save leaves
    // only the clipboard part of the notice.
    if (path.size() <= plat::kMaxPath && plat::save_file_bytes(path, file.data(), file.size())) {
        notice += notice.empty() ? "Снимок экрана сохранён: " : " и сохранён: ";
        // The destination is named by comparing folder with data_folder, not by which branch ran.
        notice += folder == app.data_folder ? "папка игры" : "Мои документы\\Dialgrad Veve\\Снимки экрана";
    }
    if (notice.empty()) return;
    // The notice is capped at 299 bytes and stamped with the current tick count.
    app.notice = notice.substr(0, 299);
    app.notice_time = plat::ticks_ms();
}

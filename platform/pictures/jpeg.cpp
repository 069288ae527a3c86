// JPEG through libjpeg(-turbo). The library reports errors by calling error_exit, which must not
// return: ours jumps back to the decoder, which then gives up. Warnings about damaged or missing
// data end the decode the same way, so a cut-off or corrupt file is refused instead of shown grey.
#include "platform/pictures/pictures_local.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

namespace plat::pictures {
namespace {

// Progressive files may hold any number of scans, each a pass over the whole picture, so a small
// file could keep the decoder busy for long. Real encoders write about ten.
constexpr int kMaxScans = 256;

struct Session {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    ~Session() { jpeg_destroy_decompress(&info); }
};

Session& session_of(j_common_ptr info) {
    return *static_cast<Session*>(info->client_data);
}

[[noreturn]] void give_up(j_common_ptr info) {
    std::longjmp(session_of(info).jump, 1);
}

// Level -1 is a warning, higher levels are traces. These warnings leave the picture whole.
void on_message(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code != JWRN_EXTRANEOUS_DATA && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM) give_up(info);
}

void on_progress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) give_up(info);
}

// The error and progress hooks, set before anything can fail.
void prepare(Session& session) {
    session.info.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = give_up;
    session.errors.emit_message = on_message;
    session.progress.progress_monitor = on_progress;
    session.info.client_data = &session; // kept by jpeg_create_decompress, which may fail already
}

// Reads the header; errors jump to session.jump, which the caller has set.
bool read_header(Session& session, std::string_view bytes) {
    jpeg_decompress_struct& info = session.info;
    jpeg_create_decompress(&info);
    info.progress = &session.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

} // namespace

bool jpeg_size(std::string_view bytes, int64_t& width, int64_t& height) {
    Session session;
    prepare(session);
    if (setjmp(session.jump)) return false;
    if (!read_header(session, bytes)) return false;
    width = session.info.image_width;
    height = session.info.image_height;
    return true;
}

bool decode_jpeg(std::string_view bytes, Picture& out, const PictureLimits& limits) {
    Session session;
    prepare(session);
    if (setjmp(session.jump)) return false;
    if (!read_header(session, bytes)) return false;
    jpeg_decompress_struct& info = session.info;
    // Grey or colour only; CMYK files are refused.
    if (info.num_components != 1 && info.num_components != 3) return false;
    if (!allocate_picture(out, info.image_width, info.image_height, limits)) return false;

    // A progressive picture keeps all its coefficients (2 bytes each, up to 3 a pixel) until the
    // last scan; besides them the library needs little. Past this it fails rather than swap.
    info.mem->max_memory_to_use = long(size_t(out.width) * size_t(out.height) * 8 + (16 << 20));
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgba[info.output_scanline * stride];
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace plat::pictures

/*
 * Keeps everything a fatal-signal handler needs in static storage ahead of any crash: a pointer to
 * the app state, the run's strings already in the host encoding, the output paths and the two
 * notices. The handler itself then only formats into fixed buffers and writes. Call
 * crash_handler_install first, crash_handler_set_folder once the data folder is known, and
 * crash_handler_note_video whenever the video lines change. On a crash, on_crash writes the report
 * and a one-line stage marker. At the next start crash_apply_marker turns the marker into safer
 * video settings and a pending-report flag, which offer_crash_report consumes by asking the
 * player.
 */
#include "game/app/crash.h"

#include "game/app/app.h"
#include "game/app/settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// Set by crash_handler_install; while it is null the handler does nothing. The AppState must
// outlive the installed handler, which reads its stage and window fields at crash time.
const AppState* g_app = nullptr;
CrashStrings g_strings;
// Both paths stay empty until crash_handler_set_folder fills them, and an empty path makes the
// handler skip that file. strncpy copies at most 1023 bytes, so the zero-initialised last byte
// keeps each path terminated.
char g_report_path[1024];
char g_marker_path[1024];
// Both notices are converted at install time because the handler cannot convert text; on_crash
// picks one by stage and safe level.
char g_notice_startup[1024];
char g_notice_running[1024];

constexpr const char* kMarkerName = "crash.marker";

// Appends text and numbers into a fixed buffer without allocating: usable in a signal handler.
struct SafeText {
    char* out;
    size_t size;
    size_t length = 0;

    // Copies until the terminator or until only one byte is left, then rewrites the terminator.
    // The buffer is therefore terminated even when text is cut, and length never exceeds size - 1.
    SafeText& str(const char* s) {
        while (*s && length + 1 < size) out[length++] = *s++;
        out[length] = 0;
        return *this;
    }
    // Writes upper-case hex, lowest digit first and then reversed, padded with zeros to min_digits
    // (at most 16). Example: v = 11, min_digits = 8 gives B, padded to 0000000B.
    SafeText& hex(uint64_t v, int min_digits) {
        char digits[17];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v && n < 16);
        while (n < min_digits && n < 16) digits[n++] = '0';
        char text[17];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        text[n] = 0;
        return str(text);
    }
    SafeText& dec(int64_t v) {
        char text[24];
        int n = 0;
        const bool negative = v < 0;
        // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude does not fit in
        // int64_t. Example: -42 gives digits 2, 4 and then '-', reversed to -42.
        uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        do {
            text[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative) text[n++] = '-';
        char ordered[24];
        for (int i = 0; i < n; ++i) ordered[i] = text[n - 1 - i];
        ordered[n] = 0;
        return str(ordered);
    }
};

const char* access_name(int kind) {
    // Kind 1 is named write and 8 execute; every other value, including 0, reports as read.
    return kind == 1 ? "write" : kind == 8 ? "execute" : "read";
}

bool startup_crash(int stage) {
    // Stages up to and including StageMainLoop count as start-up. Both the handler's choice of
    // notice and crash_apply_marker's safe-mode step use this test.
    return stage <= StageMainLoop;
}

void on_crash(const plat::CrashFault& fault) {
    if (!g_app) return;
    // Static, so the 4 KB report is not placed on the signal handler's stack.
    static char report[4096];
    const size_t length = format_crash_report(*g_app, g_strings, fault, report, sizeof report);
    if (g_report_path[0]) plat::crash_write_file(g_report_path, report, length);
    char marker[64];
    SafeText mark{marker, sizeof marker};
    // The marker holds only the stage, e.g. "stage 6" and CRLF; crash_apply_marker parses it back
    // at the next start.
    mark.str("stage ").dec(g_app->startup_stage).str("\r\n");
    if (g_marker_path[0]) plat::crash_write_file(g_marker_path, marker, mark.length);
    // A start-up crash at safe level 0 or 1 gets the notice that promises safe mode;
    // crash_apply_marker applies the matching step with the same test.
    const bool early = startup_crash(g_app->startup_stage) && g_app->safe_level <= 1;
    plat::crash_write_stderr(early ? g_notice_startup : g_notice_running);
}

// Copies CP1251 text in the host's encoding, cut at a whole character when it does not fit.
template <size_t N>
void copy_host_text(char (&out)[N], std::string_view cp1251_text) {
    // Converts the whole text, then drops one source character and reconverts until the result
    // plus terminator fits in N. A multi-byte host character is therefore never split, and text
    // that already fits is copied whole.
    std::string text = plat::host_text(cp1251_text);
    while (text.size() >= N) {
        cp1251_text.remove_suffix(1);
        text = plat::host_text(cp1251_text);
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

} // namespace

CrashStrings crash_strings(const AppState& app) {
    CrashStrings strings;
    // An empty renderer line leaves the "?" default of CrashStrings.video; the pixel-format line
    // is always copied, empty or not.
    if (!app.renderer_line.empty()) copy_host_text(strings.video, app.renderer_line);
    copy_host_text(strings.pixel_format, app.pixel_format_line);
    return strings;
}

// Every write goes through SafeText, so the text is cut at size - 1 bytes and stays terminated.
// The returned length counts only what fit.
size_t format_crash_report(const AppState& app, const CrashStrings& strings, const plat::CrashFault& fault,
                           char* out, size_t size) {
    SafeText t{out, size};
    const int stage = app.startup_stage;
    t.str(kGameTitle).str(" ").str(kGameVersion).str(" build ").dec(kGameBuild).str(": crash\r\n");
    // Code and address are padded to at least 8 hex digits; the module offset is unpadded.
    t.str("code ").hex(fault.code, 8).str(" at ").hex(fault.address, 8).str(" = ").str(fault.module);
    t.str(" + ").hex(fault.module_offset, 1).str("\r\n");
    t.str("access ")
        .str(access_name(fault.access_kind))
        .str(" address ")
        .hex(fault.access_address, 8)
        .str("\r\n");
    t.str("stage ").dec(stage).str(" ").str(startup_stage_name(stage)).str("\r\n");
    t.str("video ").str(strings.video).str("\r\n");
    t.str(strings.pixel_format).str("\r\n");
    t.str("safe video ").dec(app.safe_level).str(", window ").dec(app.requested_width).str("x");
    t.dec(app.requested_height).str(" ").str(app.full_screen ? "fullscreen" : "window").str("\r\n");
    return t.length;
}

void crash_handler_install(const AppState& app) {
    g_app = &app;
    // Prepared now because the handler can use only text that is already converted.
    g_strings = crash_strings(app);
    copy_host_text(
        g_notice_startup,
        "Игра аварийно завершилась при запуске. Мы записали отчёт (crash.txt в папке данных игры).\n\n"
        "Запустите игру ещё раз: она включит безопасный режим графики (в окне).\n");
    copy_host_text(
        g_notice_running,
        "Игра аварийно завершилась. Отчёт записан в crash.txt в папке данных игры. При следующем запуске "
        "игра предложит отправить его разработчикам.\n");
    plat::crash_install(on_crash);
}

void crash_handler_set_folder(const AppState& app) {
    std::string path;
    // A failed data_path leaves the previous path (initially empty), so the handler keeps skipping
    // that file.
    if (data_path(app, "crash.txt", path))
        std::strncpy(g_report_path, plat::native_path(path).c_str(), sizeof g_report_path - 1);
    if (data_path(app, kMarkerName, path))
        std::strncpy(g_marker_path, plat::native_path(path).c_str(), sizeof g_marker_path - 1);
}

void crash_handler_note_video(const AppState& app) {
    g_strings = crash_strings(app);
}

void crash_apply_marker(AppState& app) {
    std::string marker_path, marker;
    // Reads at most 256 bytes and deletes the marker at once, so each marker is acted on only one
    // time.
    if (data_path(app, kMarkerName, marker_path) && plat::load_file(marker_path, marker, 256)) {
        plat::fs_delete(marker_path);
        int stage = StageRunning;
        // A marker without the "stage " prefix is treated as StageRunning, which does not count as
        // a start-up crash.
        if (marker.rfind("stage ", 0) == 0) stage = std::atoi(marker.c_str() + 6);
        const int level = plat::ini_get_int(app.settings_path, "video", "safe", 0);
        // Example: stage 6 at safe level 0 raises the level (to 1 in the tests) and turns
        // fullscreen off. Stage 13 only sets the flag below.
        if (startup_crash(stage) && level <= 1) {
            raise_safe_level(app.settings_path, level,
                             plat::ini_get_int(app.settings_path, "video", "safe_back", 0));
            plat::ini_set(app.settings_path, "video", "fullscreen", "0");
        }
        // Set for every marker found; offer_crash_report consumes it.
        plat::ini_set(app.settings_path, "crash", "new", "1");
    }
}

void offer_crash_report(AppState& app) {
    if (plat::ini_get_int(app.settings_path, "crash", "new", 0) == 0) return;
    // Removed before asking, so the question comes once per crash whatever the answer.
    plat::ini_delete_key(app.settings_path, "crash", "new");
    const int answer = plat::message_box(
        "Прошлый запуск Dialgrad Veve завершился ошибкой. Отправить отчёт разработчикам?\n\n"
        "В отчёте только техническое: версия игры, видеокарта, место ошибки (crash.txt).",
        kGameTitle, plat::kMbYesNo | plat::kMbIconQuestion);
    // Only a yes changes the state; a no leaves it as it was.
    if (answer == plat::kIdYes) app.crash_report_state = 1;
}

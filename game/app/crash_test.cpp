/*
 * Checks the crash report end to end. It covers exact formatting, including cutting into a tiny
 * buffer, and conversion of the run's strings to the host encoding. A forked child installs the
 * handler and dies on a bad write, and the parent then reads its report and marker. Further tests
 * check how the next start turns a marker into settings and a report offer. The real crash runs in
 * a child so the test process survives it.
 */
#include "game/app/crash.h"

#include "game/app/app.h"
#include "game/app/settings.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string read_text(const std::string& path) {
    std::string out;
    // A missing or unreadable file reads as "<missing>", which shows the cause in a failed
    // expectation.
    return plat::load_file(path, out, 1 << 16) ? out : "<missing>";
}

TEST(Crash, ReportLinesAreFormattedWithoutAllocation) {
    AppState app;
    // Stage 99 shows the number is printed as given; the expected name below is what
    // startup_stage_name returns for it.
    app.startup_stage = 99;
    app.pixel_format_line = "pixel format 3 of 9: color 32, depth 24, stencil 8, ICD";
    app.requested_width = 1024, app.requested_height = 768;
    plat::CrashFault fault{};
    // Signal 11 printed as 8 hex digits gives 0000000B; access kind 8 is named execute.
    fault.code = 11;
    fault.address = 0x7F12345678ABull;
    fault.access_address = 0x10;
    fault.access_kind = 8;
    std::strcpy(fault.module, "/usr/lib/x.so");
    fault.module_offset = 0x1A2B;
    char out[1024];
    const size_t n = format_crash_report(app, crash_strings(app), fault, out, sizeof out);
    EXPECT_EQ(std::string(out, n), "Dialgrad Veve 0.3 build 118: crash\r\n"
                                   "code 0000000B at 7F12345678AB = /usr/lib/x.so + 1A2B\r\n"
                                   "access execute address 00000010\r\n"
                                   "stage 99 start\r\n"
                                   "video ?\r\n"
                                   "pixel format 3 of 9: color 32, depth 24, stencil 8, ICD\r\n"
                                   "safe video 0, window 1024x768 window\r\n");
    // Eight bytes hold seven characters and the terminator, so the returned length is 7.
    char tiny[8];
    EXPECT_EQ(format_crash_report(app, crash_strings(app), fault, tiny, sizeof tiny),
              7u); // cut, still terminated
    EXPECT_EQ(tiny[7], 0);
}

TEST(Crash, TheRunsStringsArePreparedInTheHostsEncoding) {
    AppState app;
    app.renderer_line = "Видеокарта / Мир"; // CP1251 in the program
    app.pixel_format_line = "формат 1";
    const CrashStrings strings = crash_strings(app);
    EXPECT_STREQ(strings.video, plat::host_text(app.renderer_line).c_str());
    EXPECT_STREQ(strings.pixel_format, plat::host_text(app.pixel_format_line).c_str());
    // A line too long for its buffer is cut at a whole character.
    app.pixel_format_line = std::string(200, 'x') + std::string(100, 'ж');
    const std::string cut = crash_strings(app).pixel_format;
    EXPECT_LT(cut.size(), sizeof(CrashStrings::pixel_format));
    EXPECT_EQ(plat::host_text(plat::host_text_to_cp1251(cut)), cut);
    // An empty renderer line keeps the default "?".
    EXPECT_STREQ(crash_strings(AppState{}).video, "?");
}

TEST(Crash, ACrashingProcessLeavesItsReportAndTheNextStartActsOnIt) {
    TestFolder dir;
    AppState app;
    app.data_folder = dir.path;
    app.settings_path = dir / "settings.ini";
    app.renderer_line = "llvmpipe / Меса";
    // Stage 6, printed as textures below, is a start-up stage, so the next start should step into
    // safe mode.
    app.startup_stage = StageTextures;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        crash_handler_install(app);
        crash_handler_set_folder(app);
        // Writes to the unmapped address 0x10, so the report must name a write at 00000010. _exit
        // is reached only if the write does not fault.
        volatile uintptr_t unmapped = 0x10;
        *reinterpret_cast<volatile int*>(unmapped) = 1;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The handler must leave the process dying of the same signal; a normal exit fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string report = read_text(dir / "crash.txt");
    EXPECT_EQ(report.rfind("Dialgrad Veve 0.3 build 118: crash\r\ncode 0000000B at ", 0), 0u) << report;
    EXPECT_NE(report.find("\r\naccess write address 00000010\r\n"), std::string::npos) << report;
    // Written as the host's editors read it: "Меса" in UTF-8.
    EXPECT_NE(report.find("\r\nstage 6 textures\r\nvideo llvmpipe / \xD0\x9C\xD0\xB5\xD1\x81\xD0\xB0\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(read_text(dir / "crash.marker"), "stage 6\r\n");

    // The next start: a start-up crash at level 0 means level 1, windowed, and a report to offer.
    plat::ini_set(app.settings_path, "video", "fullscreen", "1");
    crash_apply_marker(app);
    // The marker must have been deleted, checked through fs_attributes.
    EXPECT_EQ(plat::fs_attributes(dir / "crash.marker"), -1);
    EXPECT_EQ(plat::ini_get_int(app.settings_path, "video", "safe", 0), 1);
    EXPECT_EQ(plat::ini_get_int(app.settings_path, "video", "fullscreen", 1), 0);
    EXPECT_EQ(plat::ini_get_int(app.settings_path, "crash", "new", 0), 1);

    // The answer is set to yes for this call and back to no afterwards, the value the last test
    // relies on.
    setenv("DIALGRAD_MSGBOX_ANSWER", "yes", 1);
    offer_crash_report(app);
    setenv("DIALGRAD_MSGBOX_ANSWER", "no", 1);
    EXPECT_EQ(app.crash_report_state, 1);
    EXPECT_FALSE(plat::ini_has(app.settings_path, "crash", "new"));
}

TEST(Crash, ACrashWhileRunningOnlyOffersTheReport) {
    TestFolder dir;
    AppState app;
    app.data_folder = dir.path;
    app.settings_path = dir / "settings.ini";
    // Stage 13 lies past the start-up stages, so only the report flag is set and no safe level is
    // written.
    const std::string marker = "stage 13\r\n";
    ASSERT_TRUE(plat::save_file_bytes(dir / "crash.marker", marker.data(), marker.size()));
    crash_apply_marker(app);
    EXPECT_FALSE(plat::ini_has(app.settings_path, "video", "safe"));
    EXPECT_EQ(plat::ini_get_int(app.settings_path, "crash", "new", 0), 1);
    offer_crash_report(app); // answered "no"
    EXPECT_EQ(app.crash_report_state, 0);
    EXPECT_FALSE(plat::ini_has(app.settings_path, "crash", "new"));
}

} // namespace

/*
 * Checks the graphics report text and the demo log. A helper builds per-place stats for a chosen
 * frame rate and per-frame times, and another cuts a report down to its verdict. The report tests
 * walk graphics_report_text through each verdict and through its header. The log test writes
 * demo.log into a test folder and compares the file with the host-text form of the in-memory log.
 */
#include "game/app/diagnostics.h"

#include "game/game_state.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// With 200 frames, interval_ms is 200 * 1000 / fps (20 fps gives 10000 ms), and the other totals
// are the per-frame values times 200. The report therefore averages back to the arguments: 40 ms
// whole and 30 ms swap appear as "10 / 30 мс", the time outside the swap and the swap, with 5000
// vertices.
LocationStats stats_at(int fps, int whole_ms_per_frame, int swap_ms_per_frame) {
    LocationStats s;
    s.frames = 200;
    s.interval_ms = s.frames * 1000 / fps;
    s.whole_ms = s.frames * whole_ms_per_frame;
    s.swap_ms = s.frames * swap_ms_per_frame;
    s.vertices = s.frames * 5000;
    return s;
}

// Searches then look only at the verdict. If the report had no "Вывод: ", find would give npos and
// substr would throw std::out_of_range.
std::string verdict(const std::string& report) {
    return report.substr(report.find("Вывод: "));
}

TEST(GraphicsReport, VerdictsInTheirOrder) {
    GraphicsFacts facts;
    facts.renderer = "llvmpipe";
    std::array<LocationStats, 7> stats{};
    // Nothing measured yet.
    EXPECT_NE(verdict(graphics_report_text(facts, stats)).find("мест с замером пока нет"), std::string::npos);
    // Ten frames are not enough to be listed.
    stats[2].frames = 10;
    stats[2].interval_ms = 100;
    std::string report = graphics_report_text(facts, stats);
    EXPECT_EQ(report.find("Квартира:"), std::string::npos);
    // 20 fps, most of the 40 ms spent waiting in the swap: the card is too slow.
    stats[1] = stats_at(20, 40, 30);
    // At 60 fps the entrance hall is fast, so the verdicts below depend only on the airport at
    // index 1.
    stats[3] = stats_at(60, 10, 2);
    report = graphics_report_text(facts, stats);
    EXPECT_NE(report.find("Аэропорт Dialgrad: 20 fps | 10 / 30 мс | 5000\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Подъезд: 60 fps"), std::string::npos);
    EXPECT_NE(verdict(report).find("видеокарта не успевает"), std::string::npos);
    // The same with 5 ms in the swap: the frame itself takes long.
    stats[1] = stats_at(20, 40, 5);
    EXPECT_NE(verdict(graphics_report_text(facts, stats)).find("долго готовится кадр"), std::string::npos);
    // At 40 fps the airport is above kSlowFps (25), so no place counts as slow.
    stats[1] = stats_at(40, 20, 5);
    EXPECT_NE(verdict(graphics_report_text(facts, stats)).find("скорость нормальная"), std::string::npos);
    // The software renderer is named whatever the frame rates.
    facts.software = true;
    EXPECT_NE(verdict(graphics_report_text(facts, stats)).find("нет драйвера OpenGL"), std::string::npos);
}

TEST(GraphicsReport, HeaderCarriesTheRun) {
    GraphicsFacts facts;
    facts.renderer = "llvmpipe", facts.vendor = "Mesa", facts.version = "4.5";
    facts.pixel_format_line = "pixel format 1 of 2: color 32, depth 24, stencil 8, ICD";
    facts.width = 800, facts.height = 600, facts.desktop_width = 1024, facts.desktop_height = 768;
    facts.depth_bits = 24, facts.fast = true;
    // The stats are all empty, so only the header is checked, and it is written whatever was
    // measured.
    const std::string report = graphics_report_text(facts, {});
    EXPECT_NE(
        report.find("Dialgrad Veve 0.3, build 118\r\nrenderer: llvmpipe\r\nvendor: Mesa\r\nversion: 4.5\r\n"
                    "pixel format 1 of 2: color 32, depth 24, stencil 8, ICD\r\n"
                    "window 800x600 windowed, desktop 1024x768, depth bits 24, graphics fast\r\n"),
        std::string::npos)
        << report;
}

TEST(DemoLog, IsWrittenForTheHostsTextEditors) {
    TestFolder dir;
    auto game = std::make_unique<GameState>();
    game->app.data_folder = dir.path;
    // One plain line, then a timing step. The header says the timing step's log is then written
    // out as demo.log, so the file exists after it.
    diag_log_line(*game, "Аэропорт");
    demo_log_step(*game, "шаг");
    std::string written;
    ASSERT_TRUE(plat::load_file(dir / "demo.log", written, 1 << 16));
    // The file holds the log as plat::host_text converts it, so its bytes follow the host's
    // encoding.
    EXPECT_EQ(written, plat::host_text(game->app.diag_log));
    EXPECT_EQ(written.substr(0, 4), "\xD0\x90\xD1\x8D"); // "Аэ" in UTF-8 on this host
}

} // namespace

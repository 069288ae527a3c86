/*
 * Checks that drawing the same window frame and icon twice gives equal fingerprints, and that
 * changing only the active flag, one title letter or the icon's selected flag changes the
 * fingerprint. Each fingerprint_of call draws into a fresh fixture and starts from the initial
 * hash.
 */
#include "game/pc/ui/fingerprint_painter.h"
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

uint32_t fingerprint_of(void (*draw)(PcUi&)) {
    UiFixture f;
    FingerprintPainter painter(f.painter);
    // Routes the drawing calls to the fingerprinting painter, which measures text through the
    // fixture's own painter.
    f.ui.painter = &painter;
    draw(f.ui);
    return painter.fingerprint();
}

TEST(FingerprintPainter, SamePictureSameFingerprintAnyChangeAnother) {
    const auto frame = [](PcUi& ui) {
        pc_window_frame(ui, 10, 10, 200, 100, "Окно", true);
        pc_icon(ui, 3, 20, 40, true, false);
    };
    EXPECT_EQ(fingerprint_of(frame), fingerprint_of(frame));
    const uint32_t base = fingerprint_of(frame);
    EXPECT_NE(base, fingerprint_of([](PcUi& ui) {
                  pc_window_frame(ui, 10, 10, 200, 100, "Окно", false); // inactive
                  pc_icon(ui, 3, 20, 40, true, false);
              }));
    EXPECT_NE(base, fingerprint_of([](PcUi& ui) {
                  pc_window_frame(ui, 10, 10, 200, 100, "Окна", true);
                  pc_icon(ui, 3, 20, 40, true, false);
              }));
    EXPECT_NE(base, fingerprint_of([](PcUi& ui) {
                  pc_window_frame(ui, 10, 10, 200, 100, "Окно", true);
                  pc_icon(ui, 3, 20, 40, true, true); // selected
              }));
}

} // namespace

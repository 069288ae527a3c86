/*
 * Checks that PcCommandPainter, put in front of a UiFixture's recording painter, gives equal
 * fingerprints for equal drawing and a different one when a single argument changes. It also
 * checks that replaying its recorded list onto a recording painter gives the same rectangles,
 * texts, icons and triangles as drawing directly.
 */
#include "game/pc/ui/command_painter.h"
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// Draws one picture through a new command painter and returns its fingerprint. Each call uses its
// own fixture, so equal results can only come from equal commands. begin() runs before the UI's
// painter pointer is switched, so all widget drawing goes into the list.
uint32_t fingerprint_of(void (*draw)(PcUi&)) {
    UiFixture f;
    PcCommandPainter painter(f.painter);
    painter.begin();
    f.ui.painter = &painter;
    draw(f.ui);
    return painter.fingerprint();
}

void window_with_icon(PcUi& ui) {
    pc_window_frame(ui, 10, 10, 200, 100, "Окно", true);
    pc_icon(ui, 3, 20, 40, true, false);
}

// Each variant changes exactly one input: the window's active flag, one letter of the title, or
// the icon's selected flag.
TEST(CommandPainter, SamePictureSameFingerprintAnyChangeAnother) {
    EXPECT_EQ(fingerprint_of(window_with_icon), fingerprint_of(window_with_icon));
    const uint32_t base = fingerprint_of(window_with_icon);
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

// The same calls go once straight to a recording painter and once through the list. The direct
// text and triangle calls, one with fractional coordinates, are checked along with what the
// widgets emit.
TEST(CommandPainter, ReplayDrawsWhatWasRecordedInOrder) {
    UiFixture direct, replayed;
    window_with_icon(direct.ui);
    direct.painter.text(PcFont::Bold, 5, 6, "ещё", 0x123456);
    direct.painter.triangle(1.5f, 2, 3, 4, 5, 6.25f, 7);

    PcCommandPainter list(replayed.painter);
    list.begin();
    replayed.ui.painter = &list;
    window_with_icon(replayed.ui);
    list.text(PcFont::Bold, 5, 6, "ещё", 0x123456);
    list.triangle(1.5f, 2, 3, 4, 5, 6.25f, 7);
    EXPECT_TRUE(replayed.painter.texts.empty()); // nothing drawn until replayed
    list.replay(replayed.painter);
    EXPECT_EQ(replayed.painter.rects, direct.painter.rects);
    EXPECT_EQ(replayed.painter.texts, direct.painter.texts);
    EXPECT_EQ(replayed.painter.icons, direct.painter.icons);
    EXPECT_EQ(replayed.painter.triangles, direct.painter.triangles);
}

} // namespace

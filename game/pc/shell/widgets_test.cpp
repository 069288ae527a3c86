/*
 * Checks fit_title with a font advancing 7 px per character and 3 px per dot, so "..." costs 9 px.
 */
#include "game/pc/shell/widgets.h"

#include "game/render/text.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFrame, LongTitlesAreCutWithAnEllipsis) {
    Font font;
    for (int c = 32; c < 256; ++c) font.advance[static_cast<size_t>(c)] = 7;
    font.advance['.'] = 3;
    // Seven characters at 7 px make exactly 49 px, so the title fits unchanged.
    EXPECT_EQ(fit_title(font, "Notepad", 49), "Notepad");
    // 9 px for "...", so 40 px leave five characters.
    EXPECT_EQ(fit_title(font, "Untitled - Notepad", 44), "Untit...");
    // Not even "..." fits in 5 px, yet it is returned alone.
    EXPECT_EQ(fit_title(font, "Untitled", 5), "...");
}

} // namespace

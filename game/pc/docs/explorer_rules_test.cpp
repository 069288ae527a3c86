#include "game/pc/docs/explorer_rules.h"

#include "common/keys.h"

#include <gtest/gtest.h>

namespace explorer {
namespace {

TEST(ExplorerRules, EachViewFindsTheEntryUnderThePointAndNothingBetweenCells) {
    struct Case {
        View view;
        int x, y, first_row, expected;
    };
    // The normal window is 440 x 322: five icon columns, three thumbnail columns, table rows of 16.
    const Case cases[] = {
        {View::Icons, 12, 99, 0, 0},  // the first cell's click area starts 2 pixels in
        {View::Icons, 11, 99, 0, -1}, // ... not before
        {View::Icons, 10 + 80 + 40, 99 + 70 + 10, 0, 6},
        {View::Icons, 10 + 80 + 40, 99 + 67, 0, -1}, // between rows
        {View::Icons, 12, 99, 2, 10},                // scrolled by two rows
        {View::Table, 300, 116 + 16 * 3 + 2, 0, 3},
        {View::Table, 300, 115, 0, -1},
        {View::Thumbnails, 12 + 104 * 2 + 50, 101 + 30, 0, 2},
        {View::Thumbnails, 12 + 96 + 3, 101 + 30, 0, -1}, // the gap between thumbnails
        {View::Icons, 12, 99 + 70 * 3, 0, -1},            // below the visible rows
    };
    for (const Case& c : cases) {
        const Grid g = grid(c.view, 440, 322);
        EXPECT_EQ(g.entry_at(c.x, c.y, c.first_row, 30), c.expected)
            << "view " << static_cast<int>(c.view) << " at " << c.x << "," << c.y;
    }
    EXPECT_EQ(grid(View::Icons, 440, 322).entry_at(12, 99 + 70, 0, 5), -1); // past the last entry
}

TEST(ExplorerRules, KeysMoveTheSelectionByCellsAndRowsAndTheViewFollows) {
    struct Case {
        View view;
        int key, selected, expected;
    };
    const Case cases[] = {
        {View::Icons, vk::Right, 3, 4}, {View::Icons, vk::Left, 0, 0},  {View::Icons, vk::Down, 1, 6},
        {View::Icons, vk::Up, 2, 0},    {View::Icons, vk::Next, 0, 15}, {View::Table, vk::Down, 4, 5},
        {View::Table, vk::Next, 4, 7},  {View::Icons, vk::End, 0, 29},  {View::Thumbnails, vk::Down, 0, 3},
        {View::Table, vk::Home, 20, 0}, {View::Icons, vk::Down, -1, 0}, // nothing selected: the first
    };
    for (const Case& c : cases) {
        Move move;
        ASSERT_TRUE(move_selection(grid(c.view, 440, 322), c.key, c.selected, 0, 30, move));
        EXPECT_EQ(move.selected, c.expected) << "key " << c.key << " from " << c.selected;
    }
    Move move;
    EXPECT_FALSE(move_selection(grid(View::Table, 440, 322), vk::Right, 0, 0, 30, move));
    // The table shows 11 rows: the selected one stays within the first three visible rows.
    ASSERT_TRUE(move_selection(grid(View::Table, 440, 322), vk::End, 0, 0, 30, move));
    EXPECT_EQ(move.first_row, 30 - 11);
    ASSERT_TRUE(move_selection(grid(View::Table, 440, 322), vk::Down, 5, 0, 30, move));
    EXPECT_EQ(move.first_row, 4);
}

TEST(ExplorerRules, RenamingSelectsTheNameBeforeItsExtension) {
    EXPECT_EQ(rename_selection_end("photo.gif", false), 5);
    EXPECT_EQ(rename_selection_end("archive.tar.gz", false), 11);
    EXPECT_EQ(rename_selection_end("README", false), 6);
    EXPECT_EQ(rename_selection_end(".profile", false), 8);
    EXPECT_EQ(rename_selection_end("my.folder", true), 9);
}

} // namespace
} // namespace explorer

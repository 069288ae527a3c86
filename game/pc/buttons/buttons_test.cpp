// The button maker's window at the desk, frame by frame through the desktop with the system's
// fonts: opened from the start menu, saved under the next free name and never over a file, painted
// on by dragging, and a caption typed too long for its button.
#include "game/pc/buttons/buttons.h"

#include "game/pc/browser/browser_test_support.h"

#include <algorithm>
#include <fstream>

namespace {

struct ButtonDesk : BrowserDesk {
    ButtonMakerState& b() { return game->pc.buttons; }
    void open() {
        buttonmaker_open(*game);
        pc_bring_to_front(game->pc.ui, KindButtonMaker);
        game->pc.ui.target = TargetButtonMaker;
        frame({});
    }
    // A pixel of the last build, 0xRRGGBB.
    uint32_t pixel(int x, int y) {
        const uint32_t p = b().picture[static_cast<size_t>(y * b().design.preset().width + x)];
        return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    // The centre of a cell of the enlarged 88 x 31 picture on the screen.
    int cell_x(int x) { return 124 + 3 * x + 1; }
    int cell_y(int y) { return 57 + 3 * y + 1; }
    bool played(int sound, float volume) {
        return std::ranges::any_of(host.sounds, [&](const auto& s) { return s == std::pair{sound, volume}; });
    }
    std::string status() {
        const auto it = std::ranges::find_if(painter.texts, [](const DrawnText& t) { return t.y == 328; });
        return it == painter.texts.end() ? "<none>" : it->text;
    }
};

TEST_F(ButtonDesk, OpensFromTheStartMenuAndSavesUnderTheNextFreeName) {
    ASSERT_TRUE(plat::root_save(game->pc.disk.root(), "Картинки\\knopka1.gif", "old"));
    ASSERT_TRUE(plat::root_save(game->pc.disk.root(), "Картинки\\knopka2.gif", "old"));
    frame({.x = 20, .y = 370, .left = true}); // the start button
    click("Программы");
    click("Кнопкодел 2000");
    ASSERT_TRUE(b().shown);
    EXPECT_EQ(game->pc.ui.target, TargetButtonMaker);
    frame({});
    EXPECT_EQ(status(), "Выбери размер, цвета и надпись. Сохраняется в «Картинки».");
    std::vector<TaskButton> task;
    game->pc.apps[KindButtonMaker]->task_buttons(*game, task);
    ASSERT_EQ(task.size(), 1u);
    EXPECT_EQ(task[0].label, "Кнопкодел 2000");
    EXPECT_EQ(task[0].icon, 12);
    EXPECT_TRUE(task[0].pressed);

    click("Сохранить GIF");
    frame({});
    EXPECT_EQ(status(), "Сохранено: Картинки\\knopka3.gif (88 x 31)");
    EXPECT_TRUE(played(36, 0.3f));
    EXPECT_EQ(file("Картинки\\knopka1.gif"), "old");
    plat::Picture saved;
    ASSERT_TRUE(plat::decode_picture(file("Картинки\\knopka3.gif"), saved));
    ASSERT_EQ(saved.width, 88);
    ASSERT_EQ(saved.height, 31);
    // The frame's 0x000830 in the top-left corner, to the palette's precision.
    EXPECT_NEAR(saved.rgba[0], 0x00, 8);
    EXPECT_NEAR(saved.rgba[2], 0x30, 8);

    click("468x60");
    click("Сохранить GIF");
    ASSERT_TRUE(plat::decode_picture(file("Картинки\\banner1.gif"), saved));
    EXPECT_EQ(saved.width, 468);
}

TEST_F(ButtonDesk, WithAllNineHundredAndNinetyNineNamesTakenNothingIsReplaced) {
    // Written straight to the host's folder: a durable write each would take seconds.
    std::string folder;
    ASSERT_TRUE(plat::root_host_path(game->pc.disk.root(), "Картинки", folder));
    for (int n = 1; n <= 999; ++n) std::ofstream(folder + "/knopka" + std::to_string(n) + ".gif") << "old";
    open();
    click("Сохранить GIF");
    frame({});
    EXPECT_EQ(status(), "В «Картинках» уже 999 файлов knopka: удали лишние.");
    EXPECT_EQ(file("Картинки\\knopka999.gif"), "old");
    EXPECT_EQ(file("Картинки\\knopka1.gif"), "old");
    EXPECT_FALSE(played(36, 0.3f));

    // The pictures folder gone: the save fails and says so.
    click("200x40");
    ASSERT_TRUE(plat::root_delete_tree(game->pc.disk.root(), "Картинки", 2));
    click("Сохранить GIF");
    frame({});
    EXPECT_EQ(status(), "Не удалось сохранить.");
}

TEST_F(ButtonDesk, APencilPixelSurvivesABackgroundChangeUntilEverythingIsErased) {
    open();
    click("Карандаш");
    EXPECT_EQ(b().design.slot, buttons::SlotPencil);
    frame({});
    EXPECT_TRUE(
        std::ranges::any_of(painter.texts, [](const DrawnText& t) { return t.text.starts_with("Рисуй"); }));
    frame({.x = 54 + 2, .y = 190 + 2, .left = true}); // the black swatch
    EXPECT_EQ(b().design.colours[buttons::SlotPencil], 0x000000u);
    EXPECT_TRUE(played(pc_sound::click, 0.3f));
    // Dragged over three cells of the third row.
    frame({.x = cell_x(3), .y = cell_y(3), .left = true});
    frame({.x = cell_x(4), .y = cell_y(3), .held = true});
    frame({.x = cell_x(5), .y = cell_y(3), .held = true});
    frame({});
    for (int x : {3, 4, 5}) EXPECT_EQ(pixel(x, 3), 0x000000u) << x;
    const uint32_t before = pixel(6, 3);
    EXPECT_NE(before, 0x000000u);

    click("Фон 1");
    frame({.x = 54 + 23 * 3 + 2, .y = 190 + 2, .left = true}); // white
    frame({});
    EXPECT_NE(pixel(6, 3), before);
    EXPECT_EQ(pixel(3, 3), 0x000000u);

    click("Стереть");
    frame({});
    EXPECT_EQ(pixel(3, 3), pixel(6, 3));
    EXPECT_EQ(pixel(6, 3), buttons::gradient(0xFFFFFF, 0x102870, 3, 30));
}

TEST_F(ButtonDesk, ATooLongCaptionShrinksToEightAndTheSizeShowsInDarkRed) {
    open();
    frame({.x = 100, .y = 250, .left = true}); // the caption field
    EXPECT_TRUE(b().caption_focused);
    frame({.key = 'A', .ctrl = true});
    frame({.typed = "Самая лучшая страница в сети!"});
    frame({.key = vk::Return});
    EXPECT_FALSE(b().caption_focused);
    EXPECT_EQ(b().design.caption, "Самая лучшая страница в сети!");
    frame({});
    EXPECT_EQ(b().design.used_size, 8);
    const DrawnText* size = drawn("8");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->colour, 0xA00000u);

    // "+" grows the chosen size; the used one stays 8 in dark red. Esc ends the caption's focus and
    // the player stays at the desk.
    click("+");
    frame({});
    EXPECT_EQ(b().design.font_size, 13);
    EXPECT_EQ(drawn("8")->colour, 0xA00000u);
    frame({.x = 100, .y = 250, .left = true});
    frame({.key = vk::Escape});
    EXPECT_FALSE(b().caption_focused);
    EXPECT_TRUE(game->pc.escape_used);
}

} // namespace

// Explorer as the player uses it, headless: frames of the desktop with the window open over a
// temporary documents root.
#include "game/pc/pc_test_support.h"

#include <algorithm>

namespace {

// The normal window stands at (40, 30); entry i of the icon view at (50 + 80 * column, 129 + 70 * row).
constexpr int kX = 40, kY = 30;

// Each helper runs one desktop frame with the given pointer, buttons and keys. Per the test's own
// comment, every frame advances the clock by 0.05 s.
struct ExplorerFixture : PcDeskFixture {
    void frame(int x, int y, bool left = false, bool right = false, int key = 0,
               std::string_view typed = {}) {
        PcDeskFixture::frame({.x = x, .y = y, .left = left, .right = right, .key = key, .typed = typed});
    }
    // Key frames put the pointer at (300, 200) with no button, away from any entry.
    void key(int vk_code, std::string_view typed = {}) { frame(300, 200, false, false, vk_code, typed); }
    void ctrl_key(int letter) { PcDeskFixture::frame({.x = 300, .y = 200, .key = letter, .ctrl = true}); }
    // A click on entry i of the icon view.
    void click_entry(int i, bool right = false) {
        // Entries sit in five columns 80 pixels apart and rows 70 apart, and the click lands 20 by
        // 10 pixels into the cell. For example, i = 7 is column 2, row 1: (40 + 10 + 160 + 20, 30
        // + 99 + 70 + 10) = (230, 209).
        frame(kX + 10 + (i % 5) * 80 + 20, kY + 99 + (i / 5) * 70 + 10, !right, right);
    }
    ExplorerState& ex() { return game->pc.docs.explorer; }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : ex().entries) out.push_back(e.name);
        return out;
    }
    int index_of(std::string_view name) {
        const auto n = names();
        const auto it = std::find(n.begin(), n.end(), name);
        return it == n.end() ? -1 : static_cast<int>(it - n.begin());
    }
    // Both checks search every text the recording painter was asked to draw.
    bool drawn(std::string_view text) {
        return std::any_of(painter.texts.begin(), painter.texts.end(),
                           [&](const auto& t) { return t.text == text; });
    }
    bool drawn_starting(std::string_view start) {
        return std::any_of(painter.texts.begin(), painter.texts.end(),
                           [&](const auto& t) { return t.text.starts_with(start); });
    }
};

TEST_F(ExplorerFixture, DoubleClicksOpenWithin600MsAndUpLeadsOutOfTheDocuments) {
    explorer_open(*game, 0);
    frame(300, 200);
    ASSERT_EQ(names(), (std::vector<std::string>{"Загрузки", "Картинки", "Мои сайты", "Прочти меня.txt"}));
    click_entry(2);
    // Two clicks exactly 0.6 s apart count only as a selection; at 0.599 s below, the second click
    // opens the folder.
    time += 0.6 - 0.05; // the next frame adds 0.05: exactly 600 ms later, only a selection
    click_entry(2);
    EXPECT_EQ(ex().place.path, "");
    EXPECT_EQ(ex().selected, 2);
    time += 0.599 - 0.05;
    click_entry(2);
    EXPECT_EQ(ex().place.path, "Мои сайты");
    EXPECT_EQ(names(), std::vector<std::string>{"index.htm"});

    // The first Back leaves "Мои сайты" for the root.
    key(vk::Back);
    key(vk::Back); // from the root to the desktop
    EXPECT_EQ(ex().place.location, pcfs::Location::Desktop);
    key(vk::Back); // the desktop has nothing above it
    EXPECT_EQ(ex().place.location, pcfs::Location::Desktop);
    ex().place = {pcfs::Location::ProgramFiles, ""};
    key(vk::Back);
    EXPECT_EQ(ex().place.location, pcfs::Location::DriveC);
}

TEST_F(ExplorerFixture, RenamingSelectsTheNameDropsForbiddenCharactersAndRefusesATakenName) {
    plat::root_create_file(game->pc.disk.root(), "photo.gif", "GIF89a");
    plat::root_create_file(game->pc.disk.root(), "taken.gif", "");
    explorer_open(*game, 0);
    frame(300, 200);
    ex().selected = index_of("photo.gif");
    key(vk::F2);
    // F2 selects only the stem "photo" (0 to 5), leaving ".gif" in place, so typing replaces just
    // the name.
    const EditState& edit = pc_edit_slot(game->pc.ui, &ex().rename_text);
    EXPECT_EQ(edit.selection_start(), 0);
    EXPECT_EQ(edit.selection_end(), 5);
    key(0, "taken?"); // replaces "photo"; the question mark never arrives
    EXPECT_EQ(ex().rename_text, "taken.gif");
    // Renaming onto an existing name shows an information box and leaves the original file
    // unchanged.
    key(vk::Return, "\r");
    EXPECT_EQ(game->pc.docs.host.box, DocBox::Information);
    EXPECT_EQ(game->pc.docs.host.box_text, "Невозможно переименовать: «taken.gif» уже существует.");
    EXPECT_EQ(file("photo.gif"), "GIF89a");
}

TEST_F(ExplorerFixture, CopyAndPasteGiveNumberedCopiesAndANonEmptyFolderIsNotDeleted) {
    plat::root_create_file(game->pc.disk.root(), "a.txt", "abc");
    explorer_open(*game, 0);
    frame(300, 200);
    ex().selected = index_of("a.txt");
    ctrl_key('C');
    ctrl_key('V');
    ctrl_key('V');
    frame(300, 200);
    // Repeated pastes number the copies: the first is "Копия a.txt", the second "Копия (2) a.txt".
    EXPECT_EQ(file("Копия a.txt"), "abc");
    EXPECT_EQ(file("Копия (2) a.txt"), "abc");

    ex().selected = index_of("Мои сайты");
    key(vk::Delete);
    ASSERT_TRUE(game->pc.docs.host.confirm_delete);
    frame(300, 200);
    EXPECT_TRUE(drawn_starting("Удалить папку «Мои сайты»? Она должна быть"));
    // The click lands 10 pixels inside "Да", at offset (68, 88) from the delete dialog's corner,
    // which the click places at (96, 118).
    frame(96 + 68 + 10, 118 + 88 + 10, true); // "Да"
    EXPECT_FALSE(game->pc.docs.host.confirm_delete);
    EXPECT_EQ(game->pc.docs.host.box_text, "Не удалось удалить: папка не пуста или файл занят.");
    EXPECT_NE(file("Мои сайты\\index.htm"), "<missing>");
}

TEST_F(ExplorerFixture, AContextMenuActsOnItsOwnEntryEvenIfTheFolderChangesMeanwhile) {
    plat::root_create_file(game->pc.disk.root(), "b.txt", "b");
    explorer_open(*game, 0);
    frame(300, 200);
    ASSERT_EQ(index_of("b.txt"), 3);
    click_entry(3, true);
    // Two seconds later a new file appears that would sort first and shift the indexes. The menu
    // must still act on b.txt, not on whatever now sits at index 3.
    plat::root_create_file(game->pc.disk.root(), "a.txt", "a"); // would sort before b.txt
    time += 2;
    frame(320, 139 + 60);
    // One frame hovers the menu, then the click on "Переименовать" must start renaming b.txt.
    frame(320, 139 + 133, true); // "Переименовать"
    EXPECT_EQ(ex().rename_text, "b.txt");
}

TEST_F(ExplorerFixture, TheItemMenuOfAnInventedItemOffersOnlyOpenAndProperties) {
    explorer_open_computer(*game);
    frame(300, 200);
    // The computer's places are invented entries, so their item menu lacks the file commands.
    ASSERT_EQ(ex().entries.front().name, "Диск 3,5 (A:)");
    click_entry(0, true);
    frame(300, 200);
    EXPECT_TRUE(drawn("Открыть"));
    EXPECT_TRUE(drawn("Свойства"));
    EXPECT_FALSE(drawn("Переименовать"));
    EXPECT_FALSE(drawn("Копировать"));
    // Opening the floppy drive says there is no disk in it.
    frame(300, 200, true); // closes the menu
    click_entry(0);
    click_entry(0);
    EXPECT_EQ(game->pc.docs.host.box_text,
              "Нет доступа к A:\\. Устройство не готово: в дисководе нет дискеты.");
}

TEST_F(ExplorerFixture, TheTableScrollsThreeRowsANotchWithABar) {
    for (int i = 0; i < 30; ++i)
        plat::root_make_folder(game->pc.disk.root(), "Картинки\\f" + std::to_string(100 + i));
    explorer_open(*game, 1);
    ex().view = explorer::View::Table;
    frame(300, 200);
    ASSERT_EQ(ex().entries.size(), 30u);
    // One notch down (wheel -1) moves the first shown row from 0 to 3.
    PcDeskFixture::frame({.x = 300, .y = 200, .wheel = -1});
    EXPECT_EQ(ex().first_row, 3);
}

} // namespace

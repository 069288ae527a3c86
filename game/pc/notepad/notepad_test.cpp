// Notepad's window as the player uses it, frame by frame through the desktop with a recording
// painter: saving through the documents root, long files, the file dialog's bounds, the save prompt,
// the mouse in the text and the font settings.
#include "game/pc/notepad/notepad.h"

#include "game/pc/pc_test_support.h"

#include <algorithm>
#include <filesystem>

namespace {

// The window stands at (26, 18); its text starts at (34, 63) with 14-pixel lines at the default
// size, and the recording painter's characters are 6 pixels wide.
constexpr int kCloseX = 470, kCloseY = 28;
constexpr int kTextLeft = 34, kTextTop = 63, kLine = 14;
// The file dialog at (56, 38): the up button, the list's first row, "Сохранить".
constexpr int kUpX = 390, kUpY = 78;
constexpr int kSitesFolderRowY = 100 + 5;

struct NotepadFixture : PcDeskFixture {
    void click(int x, int y) { frame({.x = x, .y = y, .left = true, .typed = {}}); }
    void key(int vk, bool ctrl = false) { frame({.key = vk, .ctrl = ctrl, .typed = {}}); }
    void type(std::string_view chars) { frame({.typed = chars}); }

    // A button of the documents' message box: 0 the first ("Да" or "OK"), 1 "Нет", 2 "Отмена".
    void answer(int button) {
        const DocsHost& h = game->pc.docs.host;
        const int lines = std::max(1, pc_text_line_count(painter, PcFont::Normal, h.box_text, 292));
        const int box_h = lines * 15 + 80, y = (kPcTaskbarY - box_h) / 2 + lines * 15 + 48;
        const bool three = h.box == DocBox::SavePrompt;
        const int x = three ? 96 + 12 + button * 100 : 96 + 68 + button * 100;
        click(x + 10, y + 10);
    }

    NotepadState& np() { return game->pc.docs.notepad; }
    const DocsHost& box() { return game->pc.docs.host; }
    const std::string& root() { return game->pc.disk.root(); }
    std::vector<std::string> names(const std::string& folder) {
        std::vector<plat::RootEntry> entries;
        plat::root_list(root(), folder, entries, 1000);
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(NotepadFixture, SaveAsAppendsTxtAndWritesCrLfThroughTheRoot) {
    notepad_new(*game);
    type("one");
    key(vk::Return);
    type("two");
    EXPECT_EQ(np().doc.text, "one\ntwo");

    key('S', true); // unnamed: Save As, in "Мои сайты" the first time
    ASSERT_EQ(np().file.kind, NotepadFileKind::SaveAs);
    EXPECT_EQ(np().file.folder, pcfs::kSitesFolder);
    EXPECT_EQ(np().file.name, "");
    type("page");
    key(vk::Return);
    EXPECT_EQ(np().file.kind, NotepadFileKind::None);
    EXPECT_EQ(np().path, "Мои сайты\\page.txt");
    EXPECT_FALSE(np().doc.modified);
    EXPECT_EQ(file("Мои сайты\\page.txt"), "one\r\ntwo");
    EXPECT_EQ(names(pcfs::kSitesFolder), (std::vector<std::string>{"index.htm", "page.txt"}));
    EXPECT_EQ(notepad_title(*game), "page.txt — Блокнот");

    // A named document saves in place.
    type("!");
    key('S', true);
    EXPECT_EQ(np().file.kind, NotepadFileKind::None);
    EXPECT_EQ(file("Мои сайты\\page.txt"), "one\r\ntwo!");

    // Save As over another file asks first: "Нет" leaves it, "Да" replaces it.
    ASSERT_TRUE(plat::root_save(root(), "Мои сайты\\other.txt", "old"));
    click(60, 50);  // "Файл"
    click(60, 125); // "Сохранить как..."
    ASSERT_EQ(np().file.kind, NotepadFileKind::SaveAs);
    EXPECT_EQ(np().file.name, "page.txt");
    key('A', true); // the whole name, replaced by typing
    type("other");
    key(vk::Return);
    ASSERT_EQ(box().box, DocBox::ReplacePrompt);
    EXPECT_EQ(box().box_text, "other.txt уже существует.\nЗаменить?");
    answer(1);
    EXPECT_EQ(file("Мои сайты\\other.txt"), "old");
    EXPECT_EQ(np().file.kind, NotepadFileKind::SaveAs);
    key(vk::Return);
    answer(0);
    EXPECT_EQ(file("Мои сайты\\other.txt"), "one\r\ntwo!");
    EXPECT_EQ(np().path, "Мои сайты\\other.txt");
    EXPECT_EQ(np().file.kind, NotepadFileKind::None);
}

TEST_F(NotepadFixture, AFileTooLongOpensUnnamedSoThatSavingCannotCutIt) {
    const std::string big(40000, 'x');
    ASSERT_TRUE(plat::root_save(root(), "big.txt", big));
    notepad_open_file(*game, "big.txt");
    EXPECT_TRUE(notepad_is_open(*game));
    EXPECT_EQ(np().doc.text.size(), notepad::kMaxText);
    EXPECT_EQ(np().path, "");
    EXPECT_EQ(notepad_title(*game), "Безымянный — Блокнот");
    ASSERT_EQ(box().box, DocBox::Information);
    EXPECT_EQ(box().box_text, "Файл «big.txt» слишком велик: открыты первые 32 000 байт. Сохраните текст под "
                              "другим именем.");
    key(vk::Return); // closes the message
    EXPECT_EQ(box().box, DocBox::None);
    key('S', true);
    EXPECT_EQ(np().file.kind, NotepadFileKind::SaveAs);
    EXPECT_EQ(file("big.txt"), big);

    // A long name is shortened so that the whole message fits the box.
    const std::string long_name = std::string(110, 'n') + ".txt";
    ASSERT_TRUE(plat::root_save(root(), long_name, big));
    key(vk::Escape);
    notepad_open_file(*game, long_name);
    EXPECT_LE(box().box_text.size(), pcfs::kMaxMessage);
    EXPECT_NE(box().box_text.find("...» слишком велик"), std::string::npos);
    EXPECT_NE(box().box_text.find("другим именем."), std::string::npos);
}

TEST_F(NotepadFixture, TheFileDialogNeverLeavesTheRoot) {
    notepad_new(*game);
    type("text");
    key('S', true);
    ASSERT_EQ(np().file.folder, pcfs::kSitesFolder);
    click(kUpX, kUpY);
    EXPECT_EQ(np().file.folder, "");
    std::vector<std::string> listed;
    for (const auto& e : np().file.entries) listed.push_back(e.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Загрузки", "Картинки", "Мои сайты", "Прочти меня.txt"}));
    const size_t sounds = host.sounds.size();
    click(kUpX, kUpY); // grey and inert at the root
    EXPECT_EQ(np().file.folder, "");
    EXPECT_EQ(host.sounds.size(), sounds);

    const std::vector<std::string> before = names("");
    // Typed separators never reach the field; "." and ".." are refused; a pasted path too.
    type("a/b:c");
    EXPECT_EQ(np().file.name, "abc");
    for (std::string_view name : {"..", "."}) {
        np().file.name = name;
        key(vk::Return);
        ASSERT_EQ(box().box, DocBox::Error) << name;
        EXPECT_EQ(box().box_text, "«" + std::string(name) + "» нельзя сделать именем файла.");
        key(vk::Return);
        EXPECT_EQ(np().file.folder, "");
    }
    np().file.name.clear();
    host.clipboard = "..\\..\\evil";
    key('V', true);
    EXPECT_EQ(np().file.name, "..\\..\\evil");
    key(vk::Return);
    ASSERT_EQ(box().box, DocBox::Error);
    EXPECT_EQ(box().box_text, pcfs::kMsgForbiddenChar);
    key(vk::Return);
    EXPECT_EQ(names(""), before);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.native) / "evil"));
    EXPECT_EQ(np().path, "");

    // Open: a folder's name enters it; ".." is a file that is not found.
    key(vk::Escape);
    key('O', true);
    ASSERT_EQ(np().file.kind, NotepadFileKind::Open);
    EXPECT_EQ(np().file.folder, "");       // the folder last used
    click(120, kSitesFolderRowY + 2 * 17); // "Мои сайты", after the other two folders
    EXPECT_EQ(np().file.selected, 2);
    click(120, kSitesFolderRowY + 2 * 17); // a double click enters it
    EXPECT_EQ(np().file.folder, pcfs::kSitesFolder);
    type("..");
    key(vk::Return);
    EXPECT_EQ(box().box, DocBox::Error);
    EXPECT_EQ(np().file.folder, pcfs::kSitesFolder);
}

TEST_F(NotepadFixture, TheSavePromptOnCloseCancelsDiscardsOrSaves) {
    const std::vector<std::string> before = names(pcfs::kSitesFolder);
    notepad_new(*game);
    type("draft");
    click(kCloseX, kCloseY);
    ASSERT_EQ(box().box, DocBox::SavePrompt);
    EXPECT_EQ(box().box_text, "Текст в файле Безымянный был изменён.\n\nСохранить изменения?");
    answer(2); // "Отмена": back to the text
    EXPECT_TRUE(notepad_is_open(*game));
    EXPECT_EQ(np().doc.text, "draft");

    click(kCloseX, kCloseY);
    answer(1); // "Нет": closed, nothing written
    EXPECT_FALSE(np().open);
    EXPECT_EQ(names(pcfs::kSitesFolder), before);

    notepad_new(*game);
    EXPECT_EQ(np().doc.text, "");
    type("keep");
    click(kCloseX, kCloseY);
    answer(0); // "Да" on an unnamed document: Save As, and the question stays open meanwhile
    ASSERT_EQ(np().file.kind, NotepadFileKind::SaveAs);
    EXPECT_TRUE(np().open);
    EXPECT_TRUE(notepad_prompt_showing(*game));
    type("kept");
    key(vk::Return);
    EXPECT_EQ(file("Мои сайты\\kept.txt"), "keep");
    EXPECT_FALSE(np().open);
    EXPECT_FALSE(notepad_prompt_showing(*game));

    // A named document saves at once and closes; the shut-down asks with its own text.
    notepad_open_file(*game, "Мои сайты\\kept.txt");
    key(vk::End, true);
    type("!");
    notepad_ask_save(*game);
    EXPECT_TRUE(notepad_prompt_showing(*game));
    EXPECT_EQ(box().box_text, "Текст в файле «kept.txt» был изменён. Сохранить изменения?");
    answer(0);
    EXPECT_EQ(file("Мои сайты\\kept.txt"), "keep!");
    EXPECT_FALSE(np().open);
    EXPECT_FALSE(notepad_has_unsaved(*game));
}

TEST_F(NotepadFixture, OpeningAFileOverModifiedTextAsksFirst) {
    ASSERT_TRUE(plat::root_save(root(), "a.txt", "first\r\nline"));
    notepad_new(*game);
    type("mine");
    notepad_open_file(*game, "a.txt");
    ASSERT_EQ(box().box, DocBox::SavePrompt);
    EXPECT_EQ(np().doc.text, "mine");
    answer(1);
    EXPECT_EQ(np().doc.text, "first\nline");
    EXPECT_EQ(np().path, "a.txt");
}

TEST_F(NotepadFixture, AClickPlacesTheCaretAndADragSelects) {
    notepad_new(*game);
    type("abc");
    key(vk::Return);
    type("defg");
    click(kTextLeft + 2 * 6 + 1, kTextTop + kLine + 5); // line 2, between "de" and "fg"
    EXPECT_EQ(np().doc.caret, 6);
    EXPECT_FALSE(np().doc.has_selection());
    frame({.x = kTextLeft + 2, .y = kTextTop + 3, .held = true, .typed = {}});
    EXPECT_EQ(np().doc.selection_start(), 0);
    EXPECT_EQ(np().doc.selection_end(), 6);
    EXPECT_TRUE(painter.drew("Стр 1, стлб 1"));
    frame({.x = kTextLeft + 2, .y = kTextTop + 3, .typed = {}});
    EXPECT_FALSE(np().dragging);
}

TEST_F(NotepadFixture, TheFontAndWordWrapAreSavedToSettings) {
    const std::string& ini = game->app.settings_path;
    plat::ini_set(ini, "notepad", "face", "9");
    plat::ini_set(ini, "notepad", "size", "7");
    notepad_new(*game);
    EXPECT_EQ(np().face, 0);
    EXPECT_EQ(np().size, 1);

    click(130, 50); // "Формат"
    click(150, 88); // "Шрифт..."
    ASSERT_EQ(np().dialog, NotepadDialog::Font);
    click(150, 124 + 3 * 17 + 5); // "Times New Roman"
    click(320, 124 + 4 * 17 + 5); // "16"
    const auto sample = std::find_if(painter.texts.begin(), painter.texts.end(),
                                     [](const DrawnText& t) { return t.text == "АаБбЯя AaBbYyZz"; });
    ASSERT_NE(sample, painter.texts.end());
    EXPECT_EQ(sample->font, pc_notepad_font(3, 4));
    EXPECT_EQ(plat::ini_get(ini, "notepad", "face"), "9"); // nothing saved before "OK"
    click(290, 270);                                       // "OK"
    EXPECT_EQ(np().dialog, NotepadDialog::None);
    EXPECT_EQ(plat::ini_get(ini, "notepad", "face"), "3");
    EXPECT_EQ(plat::ini_get(ini, "notepad", "size"), "4");
    EXPECT_EQ(np().face, 3);
    EXPECT_EQ(np().size, 4);

    click(130, 50); // "Формат"
    click(150, 70); // "Перенос по словам"
    EXPECT_FALSE(np().wrap);
    EXPECT_EQ(plat::ini_get(ini, "notepad", "wrap"), "0");
}

} // namespace

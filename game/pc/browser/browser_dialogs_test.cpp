// The browser's dialogs and its favourites menu, driven through the desk as the player would.
#include "game/pc/browser/browser_test_support.h"

#include <optional>

namespace {

struct BrowserDialogsDesk : BrowserDesk {
    // The text and the Enter come in separate frames, so the edit holds the typed text before
    // submitting.
    void type_and_enter(std::string_view text) {
        frame({.typed = text});
        frame({.key = vk::Return});
    }
    std::optional<web::Favourite> saved_favourite(std::string_view address) const {
        // This reads from the settings file rather than memory, so it checks what was actually
        // saved.
        const web::Favourites saved = web::load_favourites(game->app.settings_path);
        const auto it = std::ranges::find(saved.items, address, &web::Favourite::address);
        return it == saved.items.end() ? std::nullopt : std::optional(*it);
    }
    std::string message() const { return std::string(pc_modal_text(game->pc.ui)); }
};

TEST_F(BrowserDialogsDesk, AFavouriteIsAddedThenRenamedAndRefusedWhenTheListIsFull) {
    open_page("http://www.dozhd.free/", "<title>Дождик</title>Капает.");
    // Ctrl+D opens the add dialog, with the page's title offered as the name.
    frame({.key = 'D', .ctrl = true});
    ASSERT_EQ(game->pc.ui.modal, ModalKind::AddFavourite);
    EXPECT_EQ(browser().dialogs.add_name, "Дождик");
    type_and_enter("Мой дождь"); // the title offered is selected: typing replaces it
    ASSERT_EQ(game->pc.ui.modal, ModalKind::Message);
    EXPECT_EQ(message(), "Добавлено в Избранное.");
    // The host must have recorded the sound pair that confirm_add plays for a new entry.
    EXPECT_NE(std::ranges::find(host.sounds, std::pair{35, 0.2f}), host.sounds.end());
    EXPECT_EQ(saved_favourite("http://www.dozhd.free/"),
              (web::Favourite{"http://www.dozhd.free/", "Мой дождь", "", ""}));
    frame({.key = vk::Return}); // closes the message

    // The same address again, into the first folder: the entry is updated, not doubled.
    host.sounds.clear();
    frame({.key = 'D', .ctrl = true});
    // Down moves the choice from none to the first folder. The name is not retyped, so it resets
    // to the title offered.
    frame({.key = vk::Down});
    frame({.key = vk::Return});
    EXPECT_EQ(message(), "Эта страница уже в Избранном: название обновлено.");
    // Updating an existing entry plays no sound.
    EXPECT_EQ(std::ranges::count(host.sounds, std::pair{35, 0.2f}), 0);
    EXPECT_EQ(saved_favourite("http://www.dozhd.free/"),
              (web::Favourite{"http://www.dozhd.free/", "Дождик", "", browser().favourites.folders[0]}));
    frame({.key = vk::Return});

    // Forty entries: a new address is turned away and nothing is written.
    web::Favourites& favourites = browser().favourites;
    // The list is filled straight in memory up to kMaxFavourites, skipping the dialog.
    for (int i = 0; favourites.items.size() < web::kMaxFavourites; ++i)
        favourites.items.push_back({"http://www.s" + std::to_string(i) + ".free/", "S", "", ""});
    open_page("http://www.sneg.free/", "<title>Снег</title>");
    frame({.key = 'D', .ctrl = true});
    frame({.key = vk::Return});
    EXPECT_EQ(message(), "Избранное заполнено: убери что-нибудь на начальной странице.");
    EXPECT_EQ(favourites.items.size(), static_cast<size_t>(web::kMaxFavourites));
    // Neither memory nor the file gains the refused address.
    EXPECT_EQ(saved_favourite("http://www.sneg.free/"), std::nullopt);
}

TEST_F(BrowserDialogsDesk, AnAboutPageCannotBeAddedFromTheMenu) {
    browser_open(*game, "");  // the start page
    click("Избранное", true); // the menu's title, drawn before the tool bar's button
    click("Добавить в избранное...");
    ASSERT_EQ(game->pc.ui.modal, ModalKind::Message);
    EXPECT_EQ(message(), "Эту страницу нельзя добавить в Избранное.");
    // The saved list must still equal the defaults: a refusal writes nothing.
    EXPECT_EQ(web::load_favourites(game->app.settings_path).items, web::default_favourites().items);
}

TEST_F(BrowserDialogsDesk, FavouritesFromAFolderAndUnfiledOnesNavigateAndTheEditorOpens) {
    open_page("http://www.frinet.free/", "<title>Фринет</title>");
    browser::read_settings(*game);
    web::Favourites& favourites = browser().favourites;
    favourites.items.push_back({"http://www.bez.free/", "Без папки сайт", "", ""});
    // This relies on the default favourites having a fourth folder holding at least one entry.
    const std::string folder = favourites.folders[3];
    const auto in_folder = std::ranges::find(favourites.items, folder, &web::Favourite::folder);
    ASSERT_NE(in_folder, favourites.items.end());
    const std::string address = in_folder->address;

    click("Избранное", true);
    click(folder + "  >");
    click(in_folder->name);
    // Each navigation sends a WGET with the next request number: 2 here, after open_page's
    // request, then 3 below. Choosing an item also closes the menu.
    EXPECT_EQ(game->link.send_queue, "WGET\t2\t" + address + "\n");
    EXPECT_EQ(browser().windows[0].menu_open, 0);

    game->link.send_queue.clear();
    click("Избранное", true);
    click("Без папки сайт");
    EXPECT_EQ(game->link.send_queue, "WGET\t3\thttp://www.bez.free/\n");

    click("Избранное", true);
    click("Упорядочить избранное...");
    EXPECT_EQ(browser().windows[0].page.address, "about:favedit");

    // More than the screen can hold: the menu ends in "..." above the taskbar.
    for (int i = 0; favourites.items.size() < web::kMaxFavourites; ++i)
        favourites.items.push_back(
            {"http://www.s" + std::to_string(i) + ".free/", "Сайт " + std::to_string(i), "", ""});
    click("Избранное", true);
    frame({});
    ASSERT_NE(drawn("..."), nullptr);
    // The test treats 18 pixels as a row's height: the "..." row must end above the taskbar, and
    // the later sites are cut.
    EXPECT_LE(drawn("...")->y + 18, kPcDesktopBottom);
    EXPECT_NE(drawn("Сайт 0"), nullptr);
    EXPECT_EQ(drawn("Сайт 17"), nullptr);
}

TEST_F(BrowserDialogsDesk, OptionsStoreTheHomePageAndDeleteOnlyTheTemporaryFiles) {
    open_page("http://www.frinet.free/", "<title>Фринет</title>");
    ASSERT_TRUE(web::store_page(dir.native, "http://www.frinet.free/", 10, "<b>cached</b>"));
    ASSERT_TRUE(web::store_picture(dir.native, "http://www.frinet.free/a.gif", "GIF89a"));
    // A file of the player's own in the cache folder, which must survive the deletion.
    ASSERT_TRUE(plat::root_save(dir.native, std::string(web::kCacheFolder) + "\\notes.txt", "mine"));
    browser().page_memory.put("http://www.frinet.free/", "<b>cached</b>", 10);

    click("Сервис");
    click("Свойства обозревателя...");
    ASSERT_EQ(game->pc.ui.modal, ModalKind::BrowserProperties);
    EXPECT_EQ(browser().dialogs.home, "about:home");

    click("Настройка...");
    EXPECT_EQ(message(), "Папка «Temporary Internet Files»: 1 файл(ов), 1 КБ из 2048 КБ.");
    frame({.key = vk::Escape});
    // Escape closes the message, and browser_dialog_closed brings the options back.
    ASSERT_EQ(game->pc.ui.modal, ModalKind::BrowserProperties); // the message hands back to the options

    click("Удалить файлы...");
    ASSERT_EQ(game->pc.ui.modal, ModalKind::ClearTemporaryFiles);
    frame({.key = vk::Return});
    EXPECT_EQ(game->pc.ui.modal, ModalKind::BrowserProperties);
    std::string page, bytes;
    int declared = 0;
    EXPECT_FALSE(web::find_page(dir.native, "http://www.frinet.free/", page, declared));
    EXPECT_FALSE(web::find_picture(dir.native, "http://www.frinet.free/a.gif", bytes));
    EXPECT_EQ(browser().page_memory.count(), 0u);
    std::string notes;
    // Only the browser's cached pages and pictures go; the other file in the folder remains.
    EXPECT_TRUE(plat::root_load(dir.native, std::string(web::kCacheFolder) + "\\notes.txt", notes, 100));

    click("Текущая");
    EXPECT_EQ(browser().dialogs.home, "http://www.frinet.free/");
    click("OK");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    EXPECT_EQ(plat::ini_get(game->app.settings_path, "web", "home"), "http://www.frinet.free/");

    // Typing replaces the address; Enter is OK. "Отмена" keeps the setting.
    browser::open_internet_options(*game);
    // Typing replaces the selected address and Enter stores it, without the surrounding spaces.
    type_and_enter("  http://pogoda.free/ ");
    EXPECT_EQ(plat::ini_get(game->app.settings_path, "web", "home"), "http://pogoda.free/");
    browser::open_internet_options(*game);
    click("Пустая");
    click("Отмена");
    // Cancel after choosing "Пустая" leaves the earlier setting in place.
    EXPECT_EQ(plat::ini_get(game->app.settings_path, "web", "home"), "http://pogoda.free/");
}

TEST_F(BrowserDialogsDesk, ClearingTheJournalSavesItEmpty) {
    browser::read_settings(*game);
    web::record_visit(browser().journal, "http://pogoda.free/", "Погода");
    web::save_journal(game->app.settings_path, browser().journal);
    browser::open_internet_options(*game);
    click("Очистить журнал");
    EXPECT_EQ(message(), "Журнал очищен.");
    // Both the saved journal and the one in memory must be empty.
    EXPECT_TRUE(web::load_journal(game->app.settings_path).empty());
    EXPECT_TRUE(browser().journal.empty());
}

TEST_F(BrowserDialogsDesk, TheOffLineDialogConnectsOrKeepsWorkingOffLine) {
    game->pc.dialup.modem.state = dialup::State::Offline;
    browser::open_offline_dialog(*game, "http://pogoda.free/");
    frame({});
    EXPECT_TRUE(painter.drew("Веб-страница недоступна в автономном режиме"));
    click("Работать автономно");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    EXPECT_TRUE(browser::working_offline(*game));
    // Staying off-line must not open the dial-up window.
    EXPECT_FALSE(game->pc.dialup.window_shown);

    browser::open_offline_dialog(*game, "http://pogoda.free/");
    frame({.key = vk::Return}); // "Подключиться"
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    EXPECT_TRUE(game->pc.dialup.window_shown);
    // Connecting keeps the address, to be opened once on-line.
    EXPECT_EQ(browser().open_on_connect, "http://pogoda.free/");
    EXPECT_FALSE(browser::working_offline(*game));
}

TEST_F(BrowserDialogsDesk, TheFileMenuTogglesWorkingOffLineWithACheckMark) {
    browser_open(*game, "");
    click("Файл");
    // The menu's check mark follows the stored off-line setting each time the menu is opened.
    EXPECT_FALSE(checked("Работать автономно"));
    click("Работать автономно");
    EXPECT_TRUE(browser::working_offline(*game));
    click("Файл");
    EXPECT_TRUE(checked("Работать автономно"));
    click("Работать автономно");
    EXPECT_FALSE(browser::working_offline(*game));
}

} // namespace

// The browser windows over a connected modem: requests and their answers, the waits, the windows.
#include "common/base64.h"
#include "game/pc/browser/browser_test_support.h"
#include "game/pc/shell/shell.h"
#include "platform/pictures/test_pictures.h"
#include "platform/platform.h"

namespace {

// The request counter belongs to the whole browser, not to a window, so the second window's
// request is numbered 2. An answer is matched to its window by that number. Once answered, the
// number is released, so a repeated answer for 2 changes nothing.
TEST_F(BrowserDesk, RequestNumbersAreUniqueAcrossWindowsAndALateAnswerFindsNoWindow) {
    browser_open(*game, "http://www.frinet.free/");
    EXPECT_EQ(sent(), "WGET\t1\thttp://www.frinet.free/\n");
    browser_open(*game, "http://anekdot.free/");
    EXPECT_EQ(sent(), "WGET\t2\thttp://anekdot.free/\n");
    answer(2, "http://anekdot.free/", "<title>Анекдоты</title>Смешно.");
    EXPECT_TRUE(page(1).shown);
    EXPECT_EQ(page(1).doc->title, "Анекдоты");
    EXPECT_FALSE(page(0).shown);
    answer(2, "http://anekdot.free/", "<title>Again</title>"); // answered already: nobody waits for it
    EXPECT_EQ(page(1).doc->title, "Анекдоты");

    // The page arrives at the line's pace: 28,800 bit/s give 2,448 bytes a second.
    answer(1, "http://www.frinet.free/", std::string(24'000, 'x'));
    // At 2,448 bytes a second, 24,000 bytes take about 9.8 s, so after 5 s the page is still
    // coming in.
    wait(5);
    EXPECT_FALSE(page(0).awaiting);
    // loading counts seconds of arrival. The 0.2 tolerance allows for the float-stepped wait
    // running one 0.1 s frame more or less.
    EXPECT_NEAR(page(0).loading, 5, 0.2);
}

TEST_F(BrowserDesk, AnUnansweredRequestIsSentOnceMoreAfterNineSecondsAndGivenUpAfterTwentyFive) {
    browser_open(*game, "http://pogoda.free/");
    // Drain the first WGET so the checks below see only the resend.
    sent();
    wait(8.8f);
    EXPECT_EQ(sent(), "");
    // About 9.2 s have now passed. The resend keeps the original number 1 rather than taking a new
    // one.
    wait(0.4f);
    EXPECT_EQ(sent(), "WGET\t1\thttp://pogoda.free/\n");
    // At about 25 s the window gives up and shows its own error page with status 408. Nothing more
    // is sent.
    wait(16);
    EXPECT_EQ(page(0).status, 408);
    EXPECT_EQ(page(0).doc->title, "Не удаётся открыть страницу");
    EXPECT_EQ(sent(), "");
}

// kBrowserWindows windows open without complaint. The next one is refused with a message box
// instead of a window.
TEST_F(BrowserDesk, TheEleventhWindowIsRefused) {
    for (int i = 0; i < kBrowserWindows; ++i) browser_open(*game, "about:home");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    browser_open(*game, "about:home");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::Message);
}

// The click focuses the address field. Return then sends request 2, because the opening request
// used 1.
TEST_F(BrowserDesk, EnterInTheAddressFieldGoesThere) {
    browser_open(*game, "http://www.frinet.free/");
    sent();
    frame({.x = 200, .y = 80, .left = true}); // the address field
    BrowserWindow& w = game->pc.browser.windows[0];
    ASSERT_TRUE(w.address_focus);
    w.address_bar = "http://pogoda.free/";
    // The caret is set to the end of the replaced text so it stays within the new string.
    w.address_edit.caret = static_cast<int>(w.address_bar.size());
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "WGET\t2\thttp://pogoda.free/\n");
}

// Each row is 12 bytes: 4 pixels of 3 bytes.
TEST_F(BrowserDesk, APictureIsAskedForAssembledFromItsPiecesDecodedAndKeptOnDisk) {
    const std::string file = test_pictures::make_bmp(
        {.width = 4, .height = 2, .rows = {std::vector<uint8_t>(12, 0x80), std::vector<uint8_t>(12, 0x40)}});
    browser_open(*game, "http://www.frinet.free/");
    sent();
    answer(1, "http://www.frinet.free/", "<img src=\"/a.bmp\"><img src=\"/b.gif\"><img src=\"/c.gif\">");
    // The wait and frame let the page finish arriving and be laid out, which is when its pictures
    // are asked for. Their addresses are resolved against the page's address.
    wait(0.1f);
    frame({});
    EXPECT_EQ(sent(), "WIMG\thttp://www.frinet.free/a.bmp\nWIMG\thttp://www.frinet.free/b.gif\n"
                      "WIMG\thttp://www.frinet.free/c.gif\n");
    // A WIMGD line carries the address, the file's total size, this piece's offset, and its bytes
    // in base64.
    const auto piece = [&](std::string_view address, size_t total, size_t offset, std::string_view data) {
        link_dispatch(*game, make_line({"WIMGD", std::string(address), std::to_string(total),
                                        std::to_string(offset), base64::encode(data)}));
    };
    web::WebPictures& pictures = game->pc.browser.pictures;
    const std::string a = "http://www.frinet.free/a.bmp";
    // The first 30 bytes fall short of the total, so the picture stays asked.
    piece(a, file.size(), 0, std::string_view(file).substr(0, 30));
    EXPECT_EQ(pictures.find(a)->state, web::PictureState::asked);
    // With all the bytes in, the file is decoded, here to 4 x 2.
    piece(a, file.size(), 30, std::string_view(file).substr(30));
    ASSERT_EQ(pictures.find(a)->state, web::PictureState::ready);
    EXPECT_EQ(pictures.find(a)->image.width, 4);
    EXPECT_EQ(pictures.find(a)->image.height, 2);
    // A piece past the announced total, and the server's refusal, fail their pictures.
    piece("http://www.frinet.free/b.gif", 10, 8, "abcd");
    // Offset 8 plus 4 bytes reaches 12, beyond the announced 10.
    EXPECT_EQ(pictures.find("http://www.frinet.free/b.gif")->state, web::PictureState::failed);
    link_dispatch(*game, make_line({"WIMGERR", "http://www.frinet.free/c.gif"}));
    EXPECT_EQ(pictures.find("http://www.frinet.free/c.gif")->state, web::PictureState::failed);

    // The whole file went to the disk picture cache: a later run finds it there without asking.
    std::string cached;
    // dir.native is also the data folder the fixture set, where the picture cache lives.
    EXPECT_TRUE(web::find_picture(dir.native, a, cached));
    EXPECT_EQ(cached, file);
}

TEST_F(BrowserDesk, PagesSeenBeforeComeFromTheCachesOffLineAndPostsAreNeverKept) {
    browser_open(*game, "http://pogoda.free/");
    answer(1, "http://pogoda.free/", "<title>Погода</title>Тепло.");
    BrowserWindow& w = game->pc.browser.windows[0];
    // A body makes it a WPOST, numbered 2, with the body as the last field.
    browser::navigate(*game, w, "http://chat.free/login", "nick=a&pass=b");
    EXPECT_EQ(sent(), "WGET\t1\thttp://pogoda.free/\nWPOST\t2\thttp://chat.free/login\tnick=a&pass=b\n");
    answer(2, "http://chat.free/login", "<title>Чат</title>");

    // Off-line, the page from the cache is shown at once, even in a fresh run (the disk cache).
    game->pc.dialup.modem.state = dialup::State::Offline;
    // With the in-memory pages gone, only the disk cache can supply the page.
    game->pc.browser.page_memory.clear();
    browser::navigate(*game, w, "http://pogoda.free/");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(page(0).doc->title, "Погода");
    // local marks a page served without the line.
    EXPECT_TRUE(page(0).local);
    browser::navigate(*game, w, "http://chat.free/login");
    // The posted page was never cached, so off-line it can only be refused.
    EXPECT_EQ(game->pc.ui.modal, ModalKind::OfflinePage);
    game->pc.ui.modal = ModalKind::None;
    game->pc.browser.open_on_connect = "http://chat.free/login"; // "Подключиться"
    wait(0.2f);
    // The pending address waits while the modem is off-line.
    EXPECT_EQ(sent(), "");
    game->pc.dialup.modem.state = dialup::State::Connected;
    wait(0.1f);
    // Once connected, the next frames send it as a plain WGET with number 3.
    EXPECT_EQ(sent(), "WGET\t3\thttp://chat.free/login\n");
    // "Работать автономно" keeps the browser off the line even when it is up.
    plat::ini_set(game->app.settings_path, "web", "offline", "1");
    browser::navigate(*game, w, "http://pogoda.free/");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(page(0).doc->title, "Погода");
}

TEST_F(BrowserDesk, RedirectsAndRefreshesLeadOnlyToTheWeb) {
    browser_open(*game, "http://www.start.net/");
    // A 301 answer's address is the target. It is fetched at once as request 2.
    answer(1, "http://www.frinet.free/", "", 301);
    EXPECT_EQ(sent(), "WGET\t1\thttp://www.start.net/\nWGET\t2\thttp://www.frinet.free/\n");
    answer(2, "about:favreset", "", 302); // nowhere but http://
    EXPECT_EQ(sent(), "");
    BrowserWindow& w = game->pc.browser.windows[0];
    browser::navigate(*game, w, "http://news.free/");
    sent();
    // A refresh to a non-http address is dropped: nothing is sent even after 6 s.
    answer(3, "http://news.free/", "<meta http-equiv=\"refresh\" content=\"5; url=about:favreset\">Новости");
    wait(6);
    EXPECT_EQ(sent(), "");
    browser::navigate(*game, w, "http://news.free/");
    sent();
    answer(4, "http://news.free/", "<meta http-equiv=\"refresh\" content=\"5; url=/next.htm\">Новости");
    wait(4.5f); // a refresh waits at least 5 s
    EXPECT_EQ(sent(), "");
    // 5.5 s in total, past the 5 s delay.
    wait(1);
    EXPECT_EQ(sent(), "WGET\t5\thttp://news.free/next.htm\n");
}

TEST_F(BrowserDesk, AFormWithAPasswordIsPostedAndAnAnchorOfThePageShownOnlyScrolls) {
    browser_open(*game, "http://mail.free/");
    answer(1, "http://mail.free/",
           "<form action=\"/in\"><input name=\"u\" value=\"ivan\"><input type=\"password\" name=\"p\" "
           "value=\"x\"><input type=\"submit\" value=\"Войти\"></form>" +
               std::string(2000, '.') + "<a name=\"end\">Конец</a>");
    sent();
    wait(1);
    frame({});
    const html::Document& doc = *page(0).doc;
    // Form 0, control 2 is the submit button, the third input. The password field makes it a POST,
    // and /in is resolved against the page.
    const html::Submission s = web::submission(doc, 0, 2);
    EXPECT_TRUE(s.post);
    EXPECT_EQ(s.address, "http://mail.free/in");

    BrowserWindow& w = game->pc.browser.windows[0];
    // Only the fragment differs from the shown page, so no request goes out. The view scrolls to
    // the anchor and the address bar shows the fragment.
    browser::navigate(*game, w, "http://mail.free/#end");
    frame({});
    EXPECT_EQ(sent(), "");
    const int scroll = page(0).view.scroll;
    EXPECT_GT(scroll, 0);
    EXPECT_EQ(w.address_bar, "http://mail.free/#end");

    // Back on the page, it is where it was left.
    browser::navigate(*game, w, "http://mail.free/other");
    answer(2, "http://mail.free/other", "Другая");
    frame({});
    // Stepping back asks for the page again as request 3. The answer is long enough to hold the
    // remembered scroll, which is restored.
    browser::step(*game, w, false);
    answer(3, "http://mail.free/", std::string(3000, '.'));
    frame({});
    EXPECT_EQ(page(0).view.scroll, scroll);
}

TEST_F(BrowserDesk, AnOfferedInstallerComesDownAtTheModemsPaceIntoTheDownloads) {
    browser_open(*game, "http://soft.free/kosynka");
    // Status 290 offers an installer: name|size|title. 4,896 bytes show as 5 КБ.
    answer(1, "http://soft.free/kosynka", "kosynka|4896|Пасьянс", 290);
    EXPECT_EQ(game->pc.shell.download, DownloadState::Running);
    EXPECT_EQ(game->pc.shell.download_size, "5 КБ");
    wait(1); // 2,448 bytes a second
    EXPECT_NEAR(static_cast<double>(game->pc.shell.download_received), 2448, 100);
    // About 2.2 s in all, past the 2 s that 4,896 bytes need.
    wait(1.2f);
    EXPECT_EQ(game->pc.shell.download, DownloadState::Complete);
    plat::RootEntry file;
    // The file lands in Загрузки as the name plus .exe.
    EXPECT_TRUE(plat::root_stat(game->pc.disk.root(), "Загрузки\\kosynka.exe", file));

    // Only the known installers, and the line dropping breaks the download off.
    browser::navigate(*game, game->pc.browser.windows[0], "http://soft.free/evil");
    // A name that climbs out of the folder is refused rather than downloaded.
    answer(2, "http://soft.free/evil", "../../x|10|y", 290);
    EXPECT_EQ(game->pc.browser.download.state, 2);
    // Clear the shell's finished download so the next one can start.
    game->pc.shell.download = DownloadState::None;
    browser::navigate(*game, game->pc.browser.windows[0], "http://soft.free/ftp");
    answer(3, "http://soft.free/ftp", "ftpkur|100000|FTP", 290);
    // 100,000 bytes need about 41 s, so the drop comes mid-download.
    game->pc.dialup.modem.state = dialup::State::Offline;
    wait(0.2f);
    EXPECT_EQ(game->pc.shell.download, DownloadState::Broken);
}

TEST_F(BrowserDesk, ThePagesContextMenuSavesAPictureUnderAFreeNameAndCopiesALink) {
    const std::string bmp = test_pictures::make_bmp(
        {.width = 40,
         .height = 30,
         .rows = std::vector<std::vector<uint8_t>>(30, std::vector<uint8_t>(120, 0x80))});
    const std::string& root = game->pc.disk.root();
    // a.bmp already exists, so saving the page's picture must choose a2.bmp.
    ASSERT_TRUE(plat::root_save(root, "Картинки\\a.bmp", bmp));
    ASSERT_TRUE(
        plat::root_save(root, "page.htm", "<a href=\"http://x.free/\"><img src=\"Картинки/a.bmp\"></a>"));
    browser_open(*game, "file:///page.htm");
    frame({});
    const auto menu = [&](std::string_view item) {
        // A right click at this point, on the picture inside the link, opens the page's menu.
        frame({.x = 20, .y = 110, .right = true});
        ASSERT_TRUE(game->pc.browser.windows[0].page_menu.open);
        click(item);
    };
    // A move with no button only hovers.
    frame({.x = 20, .y = 110});
    EXPECT_EQ(game->pc.ui.pointer, PcUi::Pointer::hand); // over the link
    menu("Сохранить рисунок в «Картинки»");
    EXPECT_EQ(game->pc.browser.windows[0].status_message,
              "Рисунок сохранён: Мои документы\\Картинки\\a2.bmp");
    std::string saved;
    EXPECT_TRUE(plat::root_load(root, "Картинки\\a2.bmp", saved, 1 << 20));
    EXPECT_EQ(saved, bmp);
    menu("Копировать ярлык");
    std::string clip;
    host.clipboard_get(clip);
    EXPECT_EQ(clip, "http://x.free/");

    // A page's own pointer picture is drawn cut to 32 x 32.
    ASSERT_TRUE(
        plat::root_save(root, "cursor.htm", "<meta name=\"dgc-cursor\" content=\"Картинки/a.bmp\">Текст"));
    browser::navigate(*game, game->pc.browser.windows[0], "file:///cursor.htm");
    frame({.x = 200, .y = 200});
    ASSERT_EQ(game->pc.ui.pointer, PcUi::Pointer::picture);
    // The 40-pixel width is cut to 32. The height of 30 is already within 32 and stays.
    EXPECT_EQ(game->pc.ui.pointer_picture->width, 32);
    EXPECT_EQ(game->pc.ui.pointer_picture->height, 30);
}

TEST_F(BrowserDesk, AFormFilledFromTheKeyboardIsPosted) {
    open_page("http://gb.frinet.free/",
              "<form action=\"/\" method=\"post\"><input type=\"hidden\" name=\"t\" "
              "value=\"k\"><textarea name=\"text\"></textarea><input type=\"submit\"></form>");
    wait(2);
    frame({});
    // The first Tab skips the hidden field and focuses the textarea. The second reaches the submit
    // button, and Return submits.
    frame({.key = vk::Tab, .typed = "\t"});
    frame({.typed = "Privet"});
    frame({.key = vk::Tab, .typed = "\t"});
    frame({.key = vk::Return, .typed = "\r"});
    // method="post" makes it a WPOST. The hidden field comes first, and the number is 2 after
    // open_page's 1.
    EXPECT_EQ(sent(), "WPOST\t2\thttp://gb.frinet.free/\tt=k&text=Privet\n");
}

TEST_F(BrowserDesk, TheStartMenusFavouritesAndRunOpenTheirAddresses) {
    frame({.x = 20, .y = 370, .left = true});  // "Пуск"
    frame({.x = 100, .y = 190, .left = true}); // "Избранное"
    // Пуск, then Избранное, then its item Старт opens a window on its address.
    click("Старт");
    EXPECT_EQ(sent(), "WGET\t1\thttp://www.start.net/\n");
    shell_open_run(*game);
    game->pc.shell.run_text = "www.Kino.free";
    frame({.key = vk::Return, .typed = "\r"});
    EXPECT_EQ(sent(), "WGET\t2\thttp://www.Kino.free\n");
}

} // namespace

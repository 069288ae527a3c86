// The browser windows over a connected modem: requests and their answers, the waits, the windows.
#include "game/pc/browser/browser.h"

#include "game/net/line_test_util.h"
#include "game/net/link.h"
#include "game/pc/pc_test_support.h"
#include "platform/pictures/test_pictures.h"

#include <filesystem>

namespace {

struct BrowserDesk : PcDeskFixture {
    BrowserDesk() {
        game->link.state = LinkConnected;
        game->pc.dialup.modem.state = dialup::State::Connected;
        game->pc.dialup.modem.kind = dialup::Kind::Free;
        game->pc.dialup.modem.speed = 28800;
        game->app.data_folder = dir.native;
    }
    std::string sent() { return std::exchange(game->link.send_queue, {}); }
    void answer(int number, std::string_view address, std::string_view html, int status = 200) {
        link_dispatch(*game,
                      make_line({"WPAGE", std::to_string(number), std::string(address),
                                 std::to_string(status), std::to_string(html.size()), std::string(html)}));
    }
    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) browser_frame(*game, 0.1f);
    }
    const BrowserPage& page(int window) const {
        return game->pc.browser.windows[static_cast<size_t>(window)].page;
    }
};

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
    wait(5);
    EXPECT_FALSE(page(0).awaiting);
    EXPECT_NEAR(page(0).loading, 5, 0.2);
}

TEST_F(BrowserDesk, AnUnansweredRequestIsSentOnceMoreAfterNineSecondsAndGivenUpAfterTwentyFive) {
    browser_open(*game, "http://pogoda.free/");
    sent();
    wait(8.8f);
    EXPECT_EQ(sent(), "");
    wait(0.4f);
    EXPECT_EQ(sent(), "WGET\t1\thttp://pogoda.free/\n");
    wait(16);
    EXPECT_EQ(page(0).status, 408);
    EXPECT_EQ(page(0).doc->title, "Не удаётся открыть страницу");
    EXPECT_EQ(sent(), "");
}

TEST_F(BrowserDesk, OffLineThePageSaysHowToGoOnLineAndTheEleventhWindowIsRefused) {
    game->pc.dialup.modem.state = dialup::State::Offline;
    for (int i = 0; i < kBrowserWindows; ++i) browser_open(*game, "http://www.start.net/");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(page(9).doc->title, "Автономный режим");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    browser_open(*game, "http://www.start.net/");
    EXPECT_EQ(game->pc.ui.modal, ModalKind::Message);
}

TEST_F(BrowserDesk, EnterInTheAddressFieldGoesThere) {
    browser_open(*game, "http://www.frinet.free/");
    sent();
    frame({.x = 200, .y = 80, .left = true}); // the address field
    BrowserWindow& w = game->pc.browser.windows[0];
    ASSERT_TRUE(w.address_focus);
    w.address_bar = "http://pogoda.free/";
    w.address_edit.caret = static_cast<int>(w.address_bar.size());
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "WGET\t2\thttp://pogoda.free/\n");
}

std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (i + k < bytes.size() ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= bytes.size() - i ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

TEST_F(BrowserDesk, APictureIsAskedForAssembledFromItsPiecesDecodedAndKeptOnDisk) {
    const std::string file = test_pictures::make_bmp(
        {.width = 4, .height = 2, .rows = {std::vector<uint8_t>(12, 0x80), std::vector<uint8_t>(12, 0x40)}});
    browser_open(*game, "http://www.frinet.free/");
    sent();
    answer(1, "http://www.frinet.free/", "<img src=\"/a.bmp\"><img src=\"/b.gif\"><img src=\"/c.gif\">");
    wait(0.1f);
    frame({});
    EXPECT_EQ(sent(), "WIMG\thttp://www.frinet.free/a.bmp\nWIMG\thttp://www.frinet.free/b.gif\n"
                      "WIMG\thttp://www.frinet.free/c.gif\n");
    const auto piece = [&](std::string_view address, size_t total, size_t offset, std::string_view data) {
        link_dispatch(*game, make_line({"WIMGD", std::string(address), std::to_string(total),
                                        std::to_string(offset), base64(data)}));
    };
    web::WebPictures& pictures = game->pc.browser.pictures;
    const std::string a = "http://www.frinet.free/a.bmp";
    piece(a, file.size(), 0, std::string_view(file).substr(0, 30));
    EXPECT_EQ(pictures.find(a)->state, web::PictureState::asked);
    piece(a, file.size(), 30, std::string_view(file).substr(30));
    ASSERT_EQ(pictures.find(a)->state, web::PictureState::ready);
    EXPECT_EQ(pictures.find(a)->image.width, 4);
    EXPECT_EQ(pictures.find(a)->image.height, 2);
    // A piece past the announced total, and the server's refusal, fail their pictures.
    piece("http://www.frinet.free/b.gif", 10, 8, "abcd");
    EXPECT_EQ(pictures.find("http://www.frinet.free/b.gif")->state, web::PictureState::failed);
    link_dispatch(*game, make_line({"WIMGERR", "http://www.frinet.free/c.gif"}));
    EXPECT_EQ(pictures.find("http://www.frinet.free/c.gif")->state, web::PictureState::failed);

    // The whole file went to the disk picture cache: a later run finds it there without asking.
    std::string cached;
    EXPECT_TRUE(web::find_picture(dir.native, a, cached));
    EXPECT_EQ(cached, file);
}

} // namespace

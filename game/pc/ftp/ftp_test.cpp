// The FTP client's window on a desk whose modem is up: log-in through the fields, a file uploaded
// with the button and its pieces acknowledged, a download written under the documents root, the
// Esc that closes a dialog, and the dropped line.
#include "game/pc/ftp/ftp.h"

#include "common/base64.h"
#include "game/net/dispatch.h"
#include "game/pc/browser/browser_test_support.h"

namespace {

struct FtpDesk : BrowserDesk {
    FtpDesk() {
        ftp_open_window(*game);
        pc_bring_to_front(game->pc.ui, KindFtp);
        game->pc.ui.target = TargetFtp;
    }
    FtpState& f() { return game->pc.ftp; }
    void reply(std::vector<std::string> fields) { link_dispatch(*game, make_line(fields)); }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) ftp_frame(*game, 0.1f);
    }
    void log_in() {
        frame({.x = 250, .y = 37, .left = true}); // the login field
        frame({.typed = "Petya"});
        frame({.typed = "\t"});
        frame({.typed = "secret"});
        frame({.key = vk::Return});
        reply({"FTPLS", "0", "1048576", "", "old.htm:10;"});
        sent();
    }
};

TEST_F(FtpDesk, LogsInUploadsAFileAndReadsItsAcknowledgements) {
    ASSERT_TRUE(plat::root_save(game->pc.disk.root(), "Мои сайты\\index.htm", "<html>hi</html>"));
    frame({});
    EXPECT_EQ(f().local_folder, "Мои сайты");
    frame({.x = 250, .y = 37, .left = true});
    frame({.typed = "Petya"});
    frame({.typed = "\t"});
    frame({.typed = "secret"});
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "FTPOPEN\tftp.frinet.free\tPetya\tsecret\n");
    reply({"FTPLS", "0", "1048576", "", "old.htm:10;"});
    EXPECT_TRUE(f().session.logged_in);
    EXPECT_EQ(sent(), "FTPLIST\t/\n");

    // The file is chosen in the local pane and sent with "Закачать".
    click("index.htm");
    click("Закачать");
    run(1);
    EXPECT_EQ(sent(), "FTPPUT\t/index.htm\t15\t0\t" + base64::encode("<html>hi</html>") + "\n");
    reply({"FTPACK", "/index.htm", "15", "1"});
    EXPECT_EQ(f().session.log.back(), "226 index.htm — 15 байт.");
}

TEST_F(FtpDesk, ADownloadIsWrittenUnderTheDocumentsRootAndEscClosesADialog) {
    log_in();
    click("old.htm");
    click("Скачать");
    run(0.1);
    EXPECT_EQ(sent(), "FTPGET\t/old.htm\n");
    reply({"FTPDATA", "/old.htm", "10", "0", base64::encode("0123456789")});
    run(1);
    EXPECT_EQ(file("Мои сайты\\old.htm"), "0123456789");

    click("Папка");
    EXPECT_EQ(f().dialog, FtpDialog::NewFolder);
    frame({.key = vk::Escape});
    EXPECT_EQ(f().dialog, FtpDialog::None);
}

TEST_F(FtpDesk, TheDroppedLineEndsTheSession) {
    log_in();
    game->pc.dialup.modem.state = dialup::State::Offline;
    run(0.1);
    EXPECT_FALSE(f().session.logged_in);
    EXPECT_EQ(f().session.log.back(), "421 Соединение потеряно: модем положил трубку.");
}

} // namespace

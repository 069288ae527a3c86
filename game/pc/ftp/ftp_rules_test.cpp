// The FTP client's rules against a scripted server: listings into the cache, the queue of each
// kind, pieces at modem speed, replies and their errors, the timeout and the dropped line, and
// names from the server that must not reach the disk.
#include "game/pc/ftp/ftp_rules.h"

#include "common/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace ftp;
using Fields = std::vector<std::string>;

struct FakeHost final : Host {
    std::vector<Fields> sent;
    std::map<std::string, std::string> files;           // local path -> bytes
    std::map<std::string, std::vector<LocalItem>> dirs; // local folder -> items
    std::vector<std::string> made;
    std::string prompt;
    int local_changes = 0;

    void send(const Fields& fields) override { sent.push_back(fields); }
    void play(int, float) override {}
    bool read_file(const std::string& path, std::string& out, size_t max) override {
        const auto it = files.find(path);
        if (it == files.end()) return false;
        out = it->second.substr(0, max);
        return true;
    }
    bool write_file(const std::string& path, const std::string& data) override {
        files[path] = data;
        return true;
    }
    bool make_folder(const std::string& path) override {
        made.push_back(path);
        return true;
    }
    std::vector<LocalItem> list_folder(const std::string& path) override { return dirs[path]; }
    void local_changed() override { ++local_changes; }
    void ask_replace(const std::string& text) override { prompt = text; }

    // The names of the messages sent since the last call.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Fields& f : sent) out.push_back(f[0]);
        sent.clear();
        return out;
    }
};

constexpr int kModem = 33600; // 2,856 bytes a second on the line

struct FtpRules : ::testing::Test {
    Session s;
    FakeHost host;

    void listing(std::string files) {
        on_listing(s, host, {"FTPLS", "100", "1048576", "", std::move(files)});
    }
    void run(double seconds, bool connected = true) {
        for (double t = 0; t < seconds; t += 0.05) frame(s, host, 0.05, kModem, connected);
    }
    void ack(int64_t bytes, bool done) {
        on_reply(s, host, {"FTPACK", "/x", std::to_string(bytes), done ? "1" : "0"});
    }
    std::string last_log() const { return s.log.empty() ? "" : s.log.back(); }
    bool logged(std::string_view line) const {
        return std::find(s.log.begin(), s.log.end(), line) != s.log.end();
    }
};

TEST_F(FtpRules, TheFirstListingLogsInAndTheCacheFollowsTheListings) {
    s.remote_folder = "site/img/";
    listing("site/index.htm:120;site/a.gif:2000;");
    EXPECT_TRUE(s.logged_in);
    EXPECT_EQ(s.log.front(), "230 Вход выполнен. Добро пожаловать на хостинг!");
    // Nothing is below site/img/ any more: the folder moves up to the nearest one with entries.
    EXPECT_EQ(s.remote_folder, "site/");
    EXPECT_EQ(host.names(), (std::vector<std::string>{"FTPLIST"}));
    ASSERT_EQ(s.remote.entries.size(), 3u);
    EXPECT_EQ(s.remote.entries[0].name, "..");
    EXPECT_EQ(s.remote.entries[1].name, "a.gif");
    EXPECT_EQ(s.remote.entries[1].size, 2000);

    on_folder_listing(s, host, {"FTPDIR", "/site/", "100", "1048576", "", "img:0:1;index.htm:120:0;"});
    EXPECT_EQ(s.cache.back(), (CacheEntry{"site/img/", -1}));
    EXPECT_EQ(s.remote.entries[1].name, "img"); // folders before files
    EXPECT_EQ(s.remote.entries[1].kind, EntryKind::Folder);
}

TEST_F(FtpRules, AnUploadGoesInPiecesEachAfterTheLastOnesAcknowledgement) {
    listing("");
    host.names();
    host.files["Мои сайты\\Page.HTM"] = std::string(7000, 'p');
    enqueue_uploads(s, host, "Мои сайты", {{"Page.HTM", 7000, false}}, false);
    EXPECT_EQ(last_log(), "Отправка: файлов 1, 7 КБ.");
    run(0.05); // the queue starts the upload
    EXPECT_EQ(last_log(), "STOR page.htm (7000 байт)");
    run(1.2); // 3,000 bytes at 2,856 a second take more than a second
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0][1], "/page.htm");
    EXPECT_EQ(host.sent[0][3], "0");
    EXPECT_EQ(base64::decode(host.sent[0][4]).size(), 3000u);
    run(3); // nothing more before the acknowledgement
    EXPECT_EQ(host.sent.size(), 1u);
    ack(3000, false);
    run(1.5);
    ack(99999, false); // clamped to what was sent
    EXPECT_EQ(s.transfer.acknowledged, 6000);
    run(1.5);
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(host.sent[2][3], "6000");
    EXPECT_EQ(base64::decode(host.sent[2][4]).size(), 1000u);
    ack(7000, true);
    EXPECT_EQ(last_log(), "226 page.htm — 7000 байт.");
    EXPECT_TRUE(s.awaiting_reply); // the server follows with a listing
    listing("page.htm:7000;");
    run(0.05);
    EXPECT_EQ(s.log[s.log.size() - 1], "226 Готово: передано файлов — 1.");
    EXPECT_TRUE(s.queue.empty());
}

TEST_F(FtpRules, NamesAndSizesAreCheckedBeforeAnythingIsQueued) {
    listing("");
    host.dirs["site"] = {{"deep", 0, true}, {"ok.gif", 10, false}};
    host.dirs["site\\deep"] = {{"d2", 0, true}};
    host.dirs["site\\deep\\d2"] = {{"d3", 0, true}};
    host.dirs["site\\deep\\d2\\d3"] = {{"d4", 0, true}};
    host.dirs["site\\deep\\d2\\d3\\d4"] = {{"d5", 0, true}, {"four.htm", 5, false}};
    const std::vector<LocalItem> items = {{"страница.htm", 10, false}, {"page.php", 10, false},
                                          {".htaccess", 10, false},    {"big.jpg", 204801, false},
                                          {"full.jpg", 204800, false}, {"site", 0, true}};
    enqueue_uploads(s, host, "", items, false);
    std::vector<std::string> queued;
    for (const QueueEntry& e : s.queue.entries) queued.push_back(e.remote);
    EXPECT_EQ(queued,
              (std::vector<std::string>{"full.jpg", "site", "site/deep", "site/deep/d2", "site/deep/d2/d3",
                                        "site/deep/d2/d3/d4", "site/deep/d2/d3/d4/four.htm", "site/ok.gif"}));
    EXPECT_EQ(s.queue.skipped, 5); // three names, the big file and the sixth level
    EXPECT_EQ(s.queue.files_queued, 3);
}

TEST_F(FtpRules, DownloadsKeepEveryServerNameInsideTheLocalFolder) {
    // A hostile server lists names that would leave the folder or could not be held by the disk.
    listing("site/../../evil.htm:10;site\\x.htm:10;site/ok.htm:12;site/big.gif:999999;CON.htm:5;");
    enqueue_downloads(s, {{"site/", -1}, {"CON.htm", 5}}, "Мои сайты");
    std::vector<std::string> locals;
    for (const QueueEntry& e : s.queue.entries) locals.push_back(e.local);
    EXPECT_EQ(locals, (std::vector<std::string>{"Мои сайты\\site", "Мои сайты\\site\\ok.htm"}));

    // The transfer's total from the server is bounded too.
    run(0.05);
    run(0.05);
    ASSERT_EQ(s.transfer.state, TransferState::Download);
    on_reply(s, host, {"FTPDATA", "/site/ok.htm", "5000000", "0", base64::encode("x")});
    EXPECT_EQ(s.transfer.state, TransferState::None);
    EXPECT_EQ(last_log(), "552 Файл больше 200 КБ.");
}

TEST_F(FtpRules, ADownloadIsWrittenWhenTheModemHasShownItWhole) {
    listing("a.txt:5000;");
    enqueue_downloads(s, {{"a.txt", 5000}}, "docs");
    run(0.05);
    EXPECT_EQ(host.names().back(), "FTPGET");
    const std::string bytes(5000, 'z');
    on_reply(s, host, {"FTPDATA", "/a.txt", "5000", "3000", base64::encode(bytes.substr(3000))});
    on_reply(s, host, {"FTPDATA", "/a.txt", "5000", "0", base64::encode(bytes.substr(0, 3000))});
    run(1); // 2,856 bytes shown: not yet
    EXPECT_EQ(host.files.count("docs\\a.txt"), 0u);
    run(1.2);
    EXPECT_EQ(host.files["docs\\a.txt"], bytes);
    EXPECT_TRUE(logged("226 Скачано: a.txt, 5000 байт."));
    EXPECT_EQ(last_log(), "226 Готово: передано файлов — 1."); // and the queue has finished
}

TEST_F(FtpRules, DeletingAFolderRemovesItsFilesThenItsFoldersDeepestFirst) {
    listing("s/a.htm:1;s/x/b.gif:2;s/x/y/c.txt:3;");
    on_folder_listing(s, host, {"FTPDIR", "/s/", "0", "0", "", "x:0:1;"});
    on_folder_listing(s, host, {"FTPDIR", "/s/x/", "0", "0", "", "y:0:1;"});
    enqueue_deletes(s, {{"s/", -1}});
    std::vector<std::string> order;
    for (const QueueEntry& e : s.queue.entries)
        order.push_back((e.kind == Job::DeleteFile ? "DELE " : "RMD ") + e.remote);
    EXPECT_EQ(order, (std::vector<std::string>{"DELE s/a.htm", "DELE s/x/b.gif", "DELE s/x/y/c.txt",
                                               "RMD s/x/y", "RMD s/x", "RMD s"}));
}

TEST_F(FtpRules, RepliesTimeoutsErrorsAndTheDroppedLine) {
    listing("a.htm:1;b.htm:1;c.htm:1;");
    enqueue_deletes(s, {{"a.htm", 1}, {"b.htm", 1}, {"c.htm", 1}});
    host.names();
    run(0.05);
    EXPECT_EQ(host.names(), (std::vector<std::string>{"FTPDEL"}));
    run(12.1); // no answer: logged, and the queue goes on
    EXPECT_EQ(host.names(), (std::vector<std::string>{"FTPDEL"}));
    EXPECT_TRUE(logged("500 Сервер не ответил на команду."));
    // An error while a reply is awaited ends only the wait.
    on_reply(s, host, {"FTPERR", "550 Нет такого файла."});
    EXPECT_FALSE(s.queue.empty());
    // A 5xx error without a wait leaves the queue; another one resets it.
    on_reply(s, host, {"FTPERR", "553 Плохое имя."});
    EXPECT_FALSE(s.queue.empty());
    on_reply(s, host, {"FTPERR", "451 Сбой."});
    EXPECT_TRUE(s.queue.empty());

    host.files["p.htm"] = "hello";
    enqueue_uploads(s, host, "", {{"p.htm", 5, false}}, false);
    run(0.1);
    ASSERT_EQ(s.transfer.state, TransferState::Upload);
    run(0.05, false); // the modem hangs up
    EXPECT_FALSE(s.logged_in);
    EXPECT_EQ(s.transfer.state, TransferState::None);
    EXPECT_TRUE(s.queue.empty() && s.cache.empty());
    EXPECT_EQ(last_log(), "421 Соединение потеряно: модем положил трубку.");
}

TEST_F(FtpRules, AFileOnTheServerAsksBeforeItIsReplaced) {
    listing("a.htm:100;");
    host.files["a.htm"] = std::string(2048, 'a');
    enqueue_uploads(s, host, "", {{"a.htm", 2048, false}}, false);
    run(0.05);
    EXPECT_EQ(host.prompt, "Файл «a.htm» уже есть на сервере (1 КБ). Заменить его новым (2 КБ)?");
    EXPECT_EQ(s.transfer.state, TransferState::None);
    answer_replace(s, host, ReplaceAnswer::Replace);
    EXPECT_EQ(s.transfer.state, TransferState::Upload);

    // Synchronising with everything already there sends nothing.
    stop(s);
    synchronise(s, host, "", {{"a.htm", 100, false}});
    EXPECT_EQ(last_log(), "Синхронизация: на сервере уже всё свежее.");
    EXPECT_TRUE(s.queue.empty());
}

TEST(FtpLists, ClicksMarkAndTheSelectionNeverHoldsTheWayUp) {
    Pane p;
    rebuild_local(p, {{"b.htm", 10, false}, {"A", 0, true}, {".hidden", 1, false}, {"c.gif", 5, false}},
                  false, false);
    std::vector<std::string> names;
    for (const Entry& e : p.entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"..", "A", "b.htm", "c.gif"}));
    click_row(p, 1, false, false);
    click_row(p, 3, false, true); // Shift: from the cursor to here
    EXPECT_EQ(selection(p), (std::vector<int>{1, 2, 3}));
    click_row(p, 0, false, true);
    EXPECT_EQ(selection(p), (std::vector<int>{1})); // ".." is never marked
    click_row(p, 0, false, false);
    EXPECT_TRUE(selection(p).empty());
    EXPECT_EQ(size_text(1023), "1023 Б");
    EXPECT_EQ(size_text(1025), "2 КБ");
}

} // namespace

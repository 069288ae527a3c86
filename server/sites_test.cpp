// Players' sites: the FTP session as the game's client drives it, and the sites on the web.
#include "server/test_support.h"

#include "common/base64.h"

#include <filesystem>

namespace {

using H = ServerHarness;
using Lines = std::vector<Fields>;

std::string num(size_t v) {
    return std::to_string(v);
}

// A file of `size` bytes holding every byte value.
std::string binary(size_t size) {
    std::string out;
    // Multiplying by 7, which shares no factor with 256, walks every byte value once in any 256
    // bytes running: i = 37 gives 259 % 256 = 3. So a binary(7000) file holds zero bytes and high
    // bytes that a text-only path would spoil.
    for (size_t i = 0; i < size; ++i) out += static_cast<char>(i * 7 % 256);
    return out;
}

// The default quota is read from SiteSettings so that files() and folder(), which hard-code
// 1048576, match. catalog.htm carries the <!--#sites--> marker that the last test expects to
// become a list of sites.
ServerSettings site_settings(int64_t quota = SiteSettings{}.quota) {
    ServerSettings s = H::test_settings();
    s.sites.quota = quota;
    std::string why;
    // `why` is printed only when a page cannot be added.
    EXPECT_TRUE(s.web.add("home.frinet.free", "index.htm", "<title>Home</title>", why)) << why;
    EXPECT_TRUE(s.web.add("home.frinet.free", "catalog.htm", "<title>Sites</title><!--#sites-->", why))
        << why;
    return s;
}

class Ftp : public ::testing::Test {
  public:
    // Each test gets its own harness, and so its own server and storage.
    explicit Ftp(const ServerSettings& settings = site_settings()) : h(settings) {}

    // A citizen on a card's line, which reaches every site.
    ClientId online(const std::string& nick, int64_t* account = nullptr) {
        // A citizen alone has an account but no line. The 421 case below relies on this: a citizen
        // who has not dialled has no line.
        const ClientId id = h.citizen(nick, account);
        dial(id);
        return id;
    }
    void dial(ClientId id) {
        // Exactly one WUP is expected, so the line is up before any FTP line is sent.
        h.line(id, {"WDIAL", "555501"});
        EXPECT_EQ(H::named(h.take(id), "WUP").size(), 1u);
    }
    // The account back on a new connection after a log-in by password, on-line.
    ClientId back(const std::string& nick) {
        const ClientId id = h.log_in(nick);
        dial(id);
        return id;
    }
    // One line and the FTP lines it was answered with; time moves on a little, as between a client's lines.
    Lines send(ClientId id, const Fields& f) {
        // Lines left over from earlier steps are dropped first, so only this line's answers are
        // returned.
        h.take(id);
        std::string wire;
        const std::vector<std::string_view> views(f.begin(), f.end());
        dgc::append_line(wire, views);
        // append_line ends the wire form with one more byte than the line itself. on_line takes
        // the line without that byte, so it is cut off.
        h.server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), h.now);
        // Queued server work is finished before the answers are read, so a step's results are
        // complete when they are checked.
        h.finish_jobs();
        h.advance(0.1);
        Lines lines = h.take(id);
        // Only FTP lines are kept, so lines about the dial-up connection or the web never enter
        // the comparisons.
        std::erase_if(lines, [](const Fields& l) { return !l[0].starts_with("FTP"); });
        return lines;
    }
    Lines open(ClientId id, const std::string& login, const std::string& password = "secret1") {
        // Every test citizen is expected to log in with "secret1", so it is the default password.
        return send(id, {"FTPOPEN", "ftp.frinet.free", login, password});
    }
    Lines put(ClientId id, const std::string& path, size_t total, size_t offset, std::string_view piece) {
        // The offset is the count of bytes sent before this piece, and the piece travels as
        // base64.
        return send(id, {"FTPPUT", path, num(total), num(offset), base64::encode(piece)});
    }
    // The file as the client sends it: pieces of 3,000 bytes, each after the last one's FTPACK.
    // What the last piece was answered with.
    Lines upload(ClientId id, const std::string& path, const std::string& bytes) {
        // Worked example for 7000 bytes: the offsets are 0, 3000 and 6000. The pieces at 0 and
        // 3000 must each be answered with an FTPACK that has the running count and a 0 flag. At
        // 6000, 6000 + 3000 ≥ 7000, so the answer to this last piece, 1000 bytes long, is
        // returned.
        for (size_t offset = 0;; offset += 3000) {
            const Lines lines = put(id, path, bytes.size(), offset, bytes.substr(offset, 3000));
            // An empty file also ends here: one empty piece at offset 0, since 0 + 3000 ≥ 0.
            if (offset + 3000 >= bytes.size()) return lines;
            // Any other answer to a middle piece stops the upload, and that answer is what the
            // caller sees.
            if (lines != Lines{{"FTPACK", path, num(offset + 3000), "0"}}) return lines;
        }
    }
    // The file as FTPDATA pieces bring it; empty when they do not make a whole file.
    std::string download(ClientId id, const std::string& path) {
        const Lines lines = send(id, {"FTPGET", path});
        std::string file;
        for (const Fields& l : lines) {
            // Each FTPDATA must have five fields and an offset equal to the bytes gathered so far.
            // Pieces that come out of order, or any other line, give "no file".
            if (l.size() != 5 || l[0] != "FTPDATA" || l[3] != num(file.size())) return {};
            // A piece that is not strict base64 adds "?". The total check below then fails on
            // size, or the content check in the test fails.
            file += base64::decode_strict(l[4]).value_or("?");
        }
        // Field 2 of the first piece is the file's total size. The gathered bytes must reach
        // exactly that size.
        return !lines.empty() && lines[0][2] == num(file.size()) ? file : std::string();
    }
    static Fields refusal(const Lines& lines) {
        // A refusal is exactly one FTPERR line holding one text; any other answer gives empty
        // fields.
        return lines.size() == 1 && lines[0].size() == 2 && lines[0][0] == "FTPERR" ? lines[0] : Fields{};
    }
    static bool refused(const Lines& lines, std::string_view code) {
        // `code` may be just the reply number, such as "530", or the start of the message.
        return refusal(lines).size() == 2 && refusal(lines)[1].starts_with(code);
    }
    static Fields files(const std::string& used, const std::string& listing) {
        // FTPLS lists the whole site's files by full path with their sizes, as "path:size;". Its
        // fields are used bytes, quota, an empty field and the listing.
        return {"FTPLS", used, "1048576", "", listing};
    }
    static Fields folder(const std::string& path, const std::string& used, const std::string& listing) {
        // FTPDIR lists one folder's entries as "name:size:flag;", where flag 1 marks a folder. Its
        // used bytes are still those of the whole site.
        return {"FTPDIR", path, used, "1048576", "", listing};
    }

    ServerHarness h;
};

TEST_F(Ftp, OpeningTakesTheLineTheHostAndTheConnectionsOwnAccountAndPassword) {
    // The cases show the order of the checks: the guest fails as a non-citizen, Dark fails for
    // want of a line, then the host is checked, and only then the account and password.
    const ClientId guest = h.guest("10.0.0.7");
    const ClientId dark = h.citizen("Dark");
    const ClientId vasya = online("Vasya");
    // Petya is on-line only so that his account exists. His own password must not open Vasya's
    // connection's session.
    online("Petya");
    struct Case {
        ClientId who;
        std::string host, login, password;
        std::string_view answer; // the FTPERR text's start; empty: logged in
    };
    const Case cases[] = {
        {guest, "ftp.frinet.free", "Vasya", "secret1", "530 Хостинг только для жителей"},
        {dark, "ftp.frinet.free", "Dark", "secret1", "421 Нет связи"},
        {vasya, "ftp.narod.net", "Vasya", "secret1", "530 Нет такого сервера"},
        {vasya, "ftp.frinet.free", "Petya", "secret1",
         "530 Неверный логин или пароль"}, // Petya's own password
        {vasya, "ftp.frinet.free", "Vasya", "secret2", "530 Неверный логин или пароль"},
        {vasya, "ftp.frinet.free", "", "", "530 Неверный логин или пароль"},
        {vasya, "FTP.Frinet.FREE", "vASYA", "secret1", ""},
    };
    // The log is captured at Info level so the test can check that a session is logged by nick and
    // that no password, right or wrong, is ever written.
    log_set_level(LogLevel::Info);
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const Lines lines = send(c.who, {"FTPOPEN", c.host, c.login, c.password});
        // The host and the login match in any case; an opened session answers with the site's
        // listing at once.
        if (c.answer.empty())
            EXPECT_EQ(lines, Lines{files("0", "")}) << c.host << " " << c.login;
        else
            EXPECT_TRUE(refused(lines, c.answer))
                << c.host << " " << c.login << ": " << testing::PrintToString(lines);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // Warn is restored so that later tests are not flooded with log lines.
    log_set_level(LogLevel::Warn);
    EXPECT_NE(log.find("FTP session of Vasya"), std::string::npos) << log;
    for (const char* secret : {"secret1", "secret2"}) EXPECT_EQ(log.find(secret), std::string::npos) << log;

    // Nothing works without a session; a refused log-in leaves none.
    const ClientId petya = h.citizen("Petya2");
    dial(petya);
    // A refused log-in must leave no session; every command below proves this.
    EXPECT_TRUE(refused(open(petya, "Petya2", "wrong"), "530"));
    // Even an unknown FTP name such as FTPNOOP is refused for want of a session, not as unknown.
    for (const Fields& command :
         {Fields{"FTPLIST"}, Fields{"FTPLIST", "/"}, Fields{"FTPMKD", "/a"}, Fields{"FTPDEL", "/a.htm"},
          Fields{"FTPRMD", "/a", "r"}, Fields{"FTPGET", "/a.htm"},
          Fields{"FTPPUT", "/a.htm", "1", "0", "eA=="}, Fields{"FTPNOOP"}})
        EXPECT_EQ(refusal(send(petya, command)),
                  (Fields{"FTPERR", "530 Сначала войдите: сервер, логин и пароль."}))
            << command[0];
    // FTPCLOSE without a session gets no answer at all.
    EXPECT_TRUE(send(petya, {"FTPCLOSE"}).empty());
}

TEST_F(Ftp, WrongPasswordsUseUpTheAttemptsOfLogIn) {
    const ClientId vasya = online("Vasya");
    // Five wrong passwords use up the attempts; the sixth is refused even with the right password.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(refused(open(vasya, "Vasya", "guess" + num(i)), "530")) << i;
    EXPECT_TRUE(refused(open(vasya, "Vasya"), "421 Слишком много попыток входа")) << "even the right one";
    const ClientId other = h.connect();
    // The LOGIN must follow a HELLO. take() discards the greeting, so only the LOGIN's answer is
    // compared.
    h.line(other, {"HELLO", "DGC/1", "118", "win32"});
    h.take(other);
    // The attempts belong to the account, so a log-in on a fresh connection is limited too.
    h.line(other, {"LOGIN", "Vasya", "secret1"});
    EXPECT_EQ(h.take(other),
              (Lines{{"ERR", "LOGIN", "ratelimit",
                      "Слишком много попыток входа. Подождите несколько минут и попробуйте снова."}}));
}

TEST_F(Ftp, NamesAndPathsAreCheckedAndLoweredBeforeAnythingIsStored) {
    const ClientId id = online("Vasya");
    ASSERT_EQ(open(id, "Vasya").size(), 1u);
    // Each MKD is answered with FTPOK plus a listing, hence two lines. pic.htm becomes a folder so
    // that a file cannot be put under that name below.
    for (const char* path : {"/a", "/a/b", "/a/b/c", "/a/b/c/d", "/a/b/c/d/e", "/pic.htm"})
        ASSERT_EQ(send(id, {"FTPMKD", path}).size(), 2u) << path;
    struct Case {
        Fields command;
        std::string_view answer;
    };
    // Name rules come first (553), then folder existence and name clashes (550), then size (552)
    // and malformed numbers or base64 (501).
    const Case cases[] = {
        {{"FTPPUT", "/../x.htm", "1", "0", "eA=="}, "553 Имена"},
        {{"FTPPUT", "/a/b", "1", "0", "eA=="}, "553 Имена"}, // a file name needs its type
        {{"FTPPUT", "/a\\b.htm", "1", "0", "eA=="}, "553 Имена"},
        {{"FTPMKD", "/."}, "553 Имена"},
        {{"FTPMKD", "/.."}, "553 Имена"},
        {{"FTPMKD", "/CON"}, "553 Имена"},
        {{"FTPPUT", "/con.htm", "1", "0", "eA=="}, "553 Имена"},
        {{"FTPPUT", "/x.php", "1", "0", "eA=="}, "553 Имена"},
        {{"FTPPUT", "/кот.gif", "1", "0", "eA=="}, "553 Имена"},
        {{"FTPPUT", "/" + std::string(300, 'a') + ".htm", "1", "0", "eA=="}, "553 Путь длиннее 99 знаков"},
        {{"FTPMKD", "/a/b/c/d/e/f"}, "553 Не больше 5 уровней папок"},
        {{"FTPPUT", "/a/b/c/d/e/f/x.htm", "1", "0", "eA=="}, "553 Не больше 5 уровней папок"},
        {{"FTPMKD", "/no/sub"}, "550 Нет такой папки"},
        {{"FTPPUT", "/no/x.htm", "1", "0", "eA=="}, "550 Нет такой папки"},
        {{"FTPPUT", "/pic.htm", "1", "0", "eA=="}, "550 Это имя на сервере уже занято"}, // a folder's name
        {{"FTPMKD", "/a"}, "550 Это имя на сервере уже занято"},
        {{"FTPLIST", "/none/"}, "550 Нет такой папки"},
        {{"FTPGET", "/none.htm"}, "550 Нет такого файла"},
        {{"FTPDEL", "/none.htm"}, "550 Нет такого файла"},
        {{"FTPRMD", "/none", "r"}, "550 Нет такой папки"},
        {{"FTPPUT", "/x.htm", "204801", "0", "eA=="}, "552 Файл больше 200 КБ"},
        {{"FTPPUT", "/x.htm", "-1", "0", "eA=="}, "501"},
        {{"FTPPUT", "/x.htm", "1", "x", "eA=="}, "501"},
        {{"FTPPUT", "/x.htm", "1", "0", "e!=="}, "501"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(refused(send(id, c.command), c.answer)) << c.command[0] << " " << c.command[1];
    // Bytes that are not UTF-8 on the wire are no name either.
    h.server->on_line(id, "FTPMKD\t/\xC3(\xFF", h.now);
    EXPECT_TRUE(refused(h.take(id), "553"));

    // After all the refusals the root holds only the two folders made above, each of size 0 with
    // the folder flag. No refused command left anything behind.
    const std::string folders = "a:0:1;pic.htm:0:1;";
    EXPECT_EQ(send(id, {"FTPLIST", "/"}), Lines{folder("/", "0", folders)}) << "nothing else stored";
    // The answer already carries the lowered path, and a one-piece file is committed at once (flag
    // 1).
    EXPECT_EQ(put(id, "/Index.HTM", 5, 0, "hello"),
              (Lines{{"FTPACK", "/index.htm", "5", "1"}, files("5", "index.htm:5;")}));
    // A file may sit in the fifth folder level even though a sixth folder is refused. Used grows
    // from 5 to 6.
    EXPECT_EQ(
        put(id, "/A/B/C/D/E/Deep.Gif", 1, 0, "x"),
        (Lines{{"FTPACK", "/a/b/c/d/e/deep.gif", "1", "1"}, files("6", "a/b/c/d/e/deep.gif:1;index.htm:5;")}))
        << "a file in the fifth folder";
    // A file is fetched by its path in any case.
    EXPECT_EQ(download(id, "/INDEX.htm"), "hello");
}

TEST_F(Ftp, AFileComesInPiecesInOrderAndIsCommittedWithItsLast) {
    const ClientId id = online("Vasya");
    ASSERT_EQ(open(id, "Vasya").size(), 1u);
    const std::string picture = binary(7000);
    EXPECT_EQ(upload(id, "/pic.gif", picture),
              (Lines{{"FTPACK", "/pic.gif", "7000", "1"}, files("7000", "pic.gif:7000;")}));
    // FTPGET answers at once with every piece: 7000 bytes come as three FTPDATA lines at offsets
    // 0, 3000 and 6000, each giving the total.
    const Lines pieces = send(id, {"FTPGET", "/pic.gif"});
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[i][1], "/pic.gif");
        EXPECT_EQ(pieces[i][2], "7000");
        EXPECT_EQ(pieces[i][3], num(i * 3000));
    }
    EXPECT_EQ(download(id, "/pic.gif"), picture);

    // A zero-byte file is committed by its only, empty piece and leaves used at 7000.
    EXPECT_EQ(put(id, "/empty.txt", 0, 0, ""),
              (Lines{{"FTPACK", "/empty.txt", "0", "1"}, files("7000", "empty.txt:0;pic.gif:7000;")}));
    // An empty file is still sent as one FTPDATA with an empty piece.
    EXPECT_EQ(send(id, {"FTPGET", "/empty.txt"}), (Lines{{"FTPDATA", "/empty.txt", "0", "0", ""}}));
    // Replacing a file counts only the new size: used goes to 6, not to 7006.
    EXPECT_EQ(upload(id, "/pic.gif", "GIF89a"),
              (Lines{{"FTPACK", "/pic.gif", "6", "1"}, files("6", "empty.txt:0;pic.gif:6;")}))
        << "replaced, counted once";
    // Exactly kFileLimit bytes is accepted; 204801 was refused in the naming test.
    const std::string largest = binary(Sites::kFileLimit);
    EXPECT_EQ(upload(id, "/big.jpg", largest).at(0), (Fields{"FTPACK", "/big.jpg", "204800", "1"}));
    EXPECT_EQ(download(id, "/big.jpg"), largest);
}

TEST_F(Ftp, APieceOutOfOrderOrPastTheEndDropsTheUpload) {
    const ClientId id = online("Vasya");
    ASSERT_EQ(open(id, "Vasya").size(), 1u);
    const std::string file = binary(9000);
    // `first` starts, or starts again, the upload of f.htm with its first piece. The ack has 3000
    // received.
    const auto first = [&] { ASSERT_EQ(put(id, "/f.htm", 9000, 0, file.substr(0, 3000)).at(0)[2], "3000"); };
    // A piece that does not follow a started upload of the same path and total gets 451.
    EXPECT_TRUE(refused(put(id, "/f.htm", 9000, 3000, file.substr(3000, 3000)), "451")) << "no first piece";
    first();
    // The skipped piece also drops the upload, so even the right next piece gets 451 afterwards.
    EXPECT_TRUE(refused(put(id, "/f.htm", 9000, 6000, file.substr(6000)), "451")) << "a piece skipped";
    EXPECT_TRUE(refused(put(id, "/f.htm", 9000, 3000, file.substr(3000, 3000)), "451"))
        << "the upload is gone";
    first();
    ASSERT_EQ(put(id, "/f.htm", 9000, 3000, file.substr(3000, 3000)).at(0)[2], "6000");
    // 3001 bytes at offset 6000 run past 9000: this is 552, and it too drops the upload, as the
    // next line shows.
    EXPECT_TRUE(
        refused(put(id, "/f.htm", 9000, 6000, file.substr(6000) + "x"), "552 Кусок выходит за конец"));
    EXPECT_TRUE(refused(put(id, "/f.htm", 9000, 6000, file.substr(6000)), "451"));
    first();
    // The same path with another total is taken as another upload.
    EXPECT_TRUE(refused(put(id, "/f.htm", 8000, 3000, file.substr(3000, 3000)), "451")) << "another total";
    first();
    EXPECT_TRUE(refused(put(id, "/g.htm", 9000, 3000, file.substr(3000, 3000)), "451")) << "another file";
    // A too-long piece is refused with 552 even as a first piece, for a declared total of 2 and 3
    // bytes sent.
    EXPECT_TRUE(refused(put(id, "/f.htm", 2, 0, "abc"), "552 Кусок выходит за конец"));
    // None of these tries committed anything.
    EXPECT_EQ(send(id, {"FTPLIST"}), Lines{files("0", "")});
}

TEST_F(Ftp, AnUnfinishedUploadIsNeitherListedServedNorCountedAndEndsWithItsSession) {
    int64_t account = 0;
    ClientId id = online("Vasya", &account);
    const ClientId visitor = online("Petya");
    const std::string file = binary(6000);
    enum End { Close, NewUpload, HangUp, Disconnect };
    for (End end : {Close, NewUpload, HangUp, Disconnect}) {
        // A session is opened in each round, because the previous round's ending may have closed
        // it.
        ASSERT_EQ(open(id, "Vasya").size(), 1u) << end;
        ASSERT_EQ(put(id, "/half.htm", 6000, 0, file.substr(0, 3000)),
                  (Lines{{"FTPACK", "/half.htm", "3000", "0"}}));
        EXPECT_EQ(send(id, {"FTPLIST"}), Lines{files("0", "")}) << end;
        EXPECT_EQ(send(id, {"FTPLIST", "/"}), Lines{folder("/", "0", "")}) << end;
        EXPECT_TRUE(refused(send(id, {"FTPGET", "/half.htm"}), "550")) << end;
        // Each round's request gets its own number, 10 + end.
        h.line(visitor, {"WGET", num(10 + end), "http://home.frinet.free/~vasya/half.htm"});
        EXPECT_EQ(H::named(h.take(visitor), "WPAGE").at(0)[3], "404") << end;
        std::string bytes;
        // The half file is absent from the database too, not only hidden from listings.
        EXPECT_EQ(h.storage->load_site_file(account, "half.htm", bytes), StoreResult::NotFound);

        switch (end) {
            case Close:
                EXPECT_TRUE(send(id, {"FTPCLOSE"}).empty());
                EXPECT_TRUE(refused(put(id, "/half.htm", 6000, 3000, file.substr(3000)), "530"))
                    << "no session";
                ASSERT_EQ(open(id, "Vasya").size(), 1u);
                break;
            case NewUpload:
                // A session holds one upload, so starting another file drops half.htm's.
                ASSERT_EQ(put(id, "/other.htm", 6000, 0, file.substr(0, 3000)).at(0)[0], "FTPACK");
                break;
            case HangUp:
                h.line(id, {"WHANG"});
                // A second's tick notices the line is down and ends the session, even though the
                // line is dialled again at once.
                h.advance(1);
                dial(id);
                EXPECT_TRUE(refused(put(id, "/half.htm", 6000, 3000, file.substr(3000)), "530"))
                    << "no session";
                ASSERT_EQ(open(id, "Vasya").size(), 1u);
                break;
            case Disconnect:
                // The disconnect ends the session, and a new connection logs in again to reach the
                // account.
                h.server->on_disconnect(id, h.now);
                id = back("Vasya");
                ASSERT_EQ(open(id, "Vasya").size(), 1u);
                break;
        }
        // Whatever ended it, the half upload is not resumed: its next piece gets 451.
        EXPECT_TRUE(refused(put(id, "/half.htm", 6000, 3000, file.substr(3000)), "451")) << end;
    }
}

TEST_F(Ftp, EveryChangeIsAnsweredAndFollowedByAListing) {
    const ClientId id = online("Vasya");
    ASSERT_EQ(open(id, "Vasya").size(), 1u);
    struct Step {
        Fields command;
        Lines answer;
    };
    // MKD and RMD are followed by FTPDIR of the parent folder. PUT and DEL are followed by FTPLS
    // of all files. A folder listing still reports the whole site's used bytes (9).
    const Step steps[] = {
        {{"FTPMKD", "/Site"}, {{"FTPOK", "MKD", "/site"}, folder("/", "0", "site:0:1;")}},
        {{"FTPMKD", "/site/img"}, {{"FTPOK", "MKD", "/site/img"}, folder("/site/", "0", "img:0:1;")}},
        {{"FTPPUT", "/site/index.htm", "6", "0", base64::encode("<html>")},
         {{"FTPACK", "/site/index.htm", "6", "1"}, files("6", "site/index.htm:6;")}},
        {{"FTPPUT", "/site/img/a.gif", "3", "0", base64::encode("GIF")},
         {{"FTPACK", "/site/img/a.gif", "3", "1"}, files("9", "site/img/a.gif:3;site/index.htm:6;")}},
        {{"FTPLIST", "/site/"}, {folder("/site/", "9", "img:0:1;index.htm:6:0;")}},
        {{"FTPLIST"}, {files("9", "site/img/a.gif:3;site/index.htm:6;")}},
        {{"FTPRMD", "/site"}, {{"FTPERR", "550 Папка не пуста."}}},
        {{"FTPDEL", "/site/index.htm"},
         {{"FTPOK", "DELE", "/site/index.htm"}, files("3", "site/img/a.gif:3;")}},
        {{"FTPMKD", "/site/empty"},
         {{"FTPOK", "MKD", "/site/empty"}, folder("/site/", "3", "empty:0:1;img:0:1;")}},
        {{"FTPRMD", "/site/empty"}, {{"FTPOK", "RMD", "/site/empty"}, folder("/site/", "3", "img:0:1;")}},
        {{"FTPRMD", "/site", "r"}, {{"FTPOK", "RMD", "/site"}, folder("/", "0", "")}},
        {{"FTPLIST"}, {files("0", "")}},
    };
    for (const Step& s : steps)
        EXPECT_EQ(send(id, s.command), s.answer) << s.command[0] << " " << s.command[1];
}

class FtpLimits : public Ftp {
  protected:
    // A quota of 10000 bytes makes the quota reachable with a few small files.
    FtpLimits() : Ftp(site_settings(10000)) {}
};

TEST_F(FtpLimits, TheQuotaAndTheCountOfEntriesHold) {
    int64_t account = 0;
    const ClientId id = online("Vasya", &account);
    ASSERT_EQ(open(id, "Vasya"), (Lines{{"FTPLS", "0", "10000", "", ""}}));
    EXPECT_EQ(upload(id, "/a.gif", binary(6000)).at(0)[3], "1");
    // Room is checked against the declared total of 5000 on the first piece, before its bytes
    // matter. The message gives used and quota in KB, from 6000 and 10000.
    EXPECT_EQ(refusal(put(id, "/b.gif", 5000, 0, "x")),
              (Fields{"FTPERR", "552 Не хватает места: занято 6 из 9 КБ."}));
    // The 9500 bytes replace a.gif's 6000, so the check is against 9500, not 15500.
    EXPECT_EQ(upload(id, "/a.gif", binary(9500)).at(0)[3], "1") << "a file replaced counts once";
    // 9500 + 500 equals the quota exactly, which is allowed.
    EXPECT_EQ(put(id, "/b.gif", 500, 0, binary(500)).back(),
              (Fields{"FTPLS", "10000", "10000", "", "a.gif:9500;b.gif:500;"}));
    // One byte past the quota is refused.
    EXPECT_TRUE(refused(put(id, "/c.txt", 1, 0, "x"), "552 Не хватает места"));

    // 597 folders are made in storage directly, skipping as many FTP round trips. With a.gif and
    // b.gif the site has 599 entries, so /last is the 600th.
    for (size_t i = 0; i < Sites::kEntryLimit - 3; ++i)
        ASSERT_EQ(h.storage->make_site_folder(account, std::string("d").append(num(i))), StoreResult::Ok);
    EXPECT_EQ(send(id, {"FTPMKD", "/last"}).at(0), (Fields{"FTPOK", "MKD", "/last"})) << "the 600th";
    EXPECT_TRUE(refused(send(id, {"FTPMKD", "/more"}), "552 На сайте не больше 600 файлов и папок"));
    // A new file of zero bytes still needs an entry, so it is refused at the limit.
    EXPECT_TRUE(refused(put(id, "/more.htm", 0, 0, ""), "552 На сайте не больше 600 файлов и папок"));
    // Replacing b.gif adds no entry, so it is allowed at the limit.
    EXPECT_EQ(put(id, "/b.gif", 1, 0, "x").at(0), (Fields{"FTPACK", "/b.gif", "1", "1"})) << "no new entry";
    // Deleting b.gif frees an entry, so /more can now be made.
    EXPECT_EQ(send(id, {"FTPDEL", "/b.gif"}).size(), 2u);
    EXPECT_EQ(send(id, {"FTPMKD", "/more"}).at(0)[0], "FTPOK");
}

TEST(FtpRestart, AnAcknowledgedFileOutlivesTheServer) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / "sites_restart.db").string();
    // The database file and its side files with these suffixes are removed, so the test starts
    // from nothing and leaves nothing behind.
    const auto remove_files = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    };
    remove_files();
    const ServerSettings settings = site_settings();
    // Ftp is a gtest fixture. Deriving with an empty TestBody lets this plain TEST build one, to
    // reuse its helpers.
    struct Harness : Ftp {
        explicit Harness(const ServerSettings& s) : Ftp(s) {}
        void TestBody() override {}
    } f(settings);
    // The server is moved onto a file database, so its contents can outlast the server.
    f.h.restart(path, settings);
    ClientId id = f.online("Vasya");
    ASSERT_EQ(f.open(id, "Vasya").size(), 1u);
    ASSERT_EQ(f.upload(id, "/index.htm", "<html>Вася</html>").at(0)[3], "1");

    // The restart reopens the same file. The citizen must log in again, which shows that the
    // account survived too.
    f.h.restart(path, settings);
    id = f.back("Vasya");
    EXPECT_EQ(f.open(id, "Vasya"), Lines{Ftp::files("17", "index.htm:17;")});
    EXPECT_EQ(f.download(id, "/index.htm"), "<html>Вася</html>");
    f.h.line(id, {"WGET", "1", "http://home.frinet.free/~vasya/"});
    // The address of the site itself is served with index.htm's contents, in field 5 of WPAGE.
    EXPECT_EQ(H::named(f.h.take(id), "WPAGE").at(0)[5], "<html>Вася</html>");
    // The server and the storage are released before their files are removed.
    f.h.server.reset();
    f.h.storage.reset();
    remove_files();
}

TEST_F(Ftp, APlayersSiteIsOnTheWebUnderHisNick) {
    const ClientId vasya = online("Vasya"), vanya = online("Ваня"), visitor = online("Petya");
    ASSERT_EQ(open(vasya, "Vasya").size(), 1u);
    ASSERT_EQ(send(vasya, {"FTPMKD", "/img"}).size(), 2u);
    const std::string picture = "GIF89a" + binary(7000);
    for (const auto& [path, bytes] : {std::pair<std::string, std::string>{"/index.htm", "<html>Вася</html>"},
                                      {"/img/kot.gif", picture},
                                      {"/notes.txt", "a<b"},
                                      {"/big.htm", std::string(70000, 'x')}})
        ASSERT_EQ(upload(vasya, path, bytes).at(0)[3], "1") << path;
    // A Cyrillic login matches in any case as well.
    ASSERT_EQ(open(vanya, "ваня").size(), 1u);
    ASSERT_EQ(upload(vanya, "/index.htm", "<html>Ваня</html>").at(0)[3], "1");

    struct Case {
        std::string_view address, status, answered_as, says;
    };
    // A folder's address with a slash serves its index.htm, and case and queries are ignored.
    // Without the slash the answer is a 302 to the slashed address. A gif is wrapped in an img
    // page, text is escaped inside pre, and a page over 64 KB (70000 bytes) gives 500. Paths that
    // leave ~nick get 404 as an unknown server.
    const Case cases[] = {
        {"http://home.frinet.free/~vasya/", "200", "", "<html>Вася</html>"},
        {"http://HOME.frinet.free/~VASYA/Index.htm?x=1", "200", "", "<html>Вася</html>"},
        {"http://home.frinet.free/~ВАНЯ/", "200", "", "<html>Ваня</html>"},
        {"http://home.frinet.free/~vasya", "302", "http://home.frinet.free/~vasya/", "Документ перемещён"},
        {"http://home.frinet.free/~vasya/img", "302", "http://home.frinet.free/~vasya/img/",
         "Документ перемещён"},
        {"http://home.frinet.free/~vasya/img/", "404", "", "Страница не найдена"},
        {"http://home.frinet.free/~vasya/none.htm", "404", "", "нет страницы /~vasya/none.htm"},
        {"http://home.frinet.free/~nobody/", "404", "", "Страница не найдена"},
        {"http://home.frinet.free/~vasya/img/kot.gif", "200", "",
         "<img src=\"http://home.frinet.free/~vasya/img/kot.gif\">"},
        {"http://home.frinet.free/~vasya/notes.txt", "200", "", "<pre>a&lt;b</pre>"},
        {"http://home.frinet.free/~vasya/big.htm", "500", "", "Страница больше 64 КБ"},
        {"http://home.frinet.free/~vasya/../petya/", "404", "", "Сервер не найден"},
        {"http://home.frinet.free/x/~vasya/", "404", "", "Сервер не найден"},
    };
    int number = 0;
    for (const Case& c : cases) {
        h.line(visitor, {"WGET", num(++number), c.address});
        const Lines pages = H::named(h.take(visitor), "WPAGE");
        ASSERT_EQ(pages.size(), 1u) << c.address;
        // Field 2 is the address the page is answered as. It differs from the request only for
        // redirects.
        EXPECT_EQ(pages[0][2], c.answered_as.empty() ? c.address : c.answered_as) << c.address;
        EXPECT_EQ(pages[0][3], c.status) << c.address;
        EXPECT_NE(pages[0][5].find(c.says), std::string::npos) << c.address << ": " << pages[0][5];
    }

    // WIMG brings the picture's bytes as WIMGD pieces with base64 in field 4. Any other line adds
    // "?" and breaks the comparison.
    h.line(visitor, {"WIMG", "http://home.frinet.free/~Vasya/img/kot.gif"});
    std::string file;
    for (const Fields& l : h.take(visitor))
        file += l.at(0) == "WIMGD" ? base64::decode_strict(l.at(4)).value_or("?") : "?";
    EXPECT_EQ(file, picture);
    // WIMG refuses a page that is not a picture, as well as a missing picture, with WIMGERR naming
    // the address.
    for (std::string_view none :
         {"http://home.frinet.free/~vasya/index.htm", "http://home.frinet.free/~vasya/no.gif"}) {
        h.line(visitor, {"WIMG", none});
        EXPECT_EQ(h.take(visitor), (Lines{{"WIMGERR", std::string(none)}})) << none;
    }

    // The catalogue lists the sites that have a home page.
    h.line(visitor, {"WGET", num(++number), "http://home.frinet.free/catalog.htm"});
    // Only Vasya and Ваня have a home page. Each link uses the lowered nick, while the bold text
    // keeps the nick as registered.
    const std::string catalogue = H::named(h.take(visitor), "WPAGE").at(0)[5];
    EXPECT_NE(catalogue.find("<a href=\"http://home.frinet.free/~vasya/\"><b>Vasya</b></a>"),
              std::string::npos)
        << catalogue;
    EXPECT_NE(catalogue.find("<a href=\"http://home.frinet.free/~ваня/\"><b>Ваня</b></a>"),
              std::string::npos);
    EXPECT_EQ(catalogue.find("Petya"), std::string::npos);
}

} // namespace

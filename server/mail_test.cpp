// The free provider's mail as the game's mail client drives it: letters handed over, the mailbox read.
#include "server/test_support.h"

#include <filesystem>

namespace {

using H = ServerHarness;
using Lines = std::vector<Fields>;

// The refusal both protocols give when the connection has no line up; the same text comes in MERR
// and in POPERR.
const std::string kNoLine = "Нет соединения с провайдером: сначала дозвонись.";

std::string num(size_t v) {
    return std::to_string(v);
}

// "first;...;last", as POPLS lists a mailbox.
std::string numbers(size_t first, size_t last) {
    // For example numbers(2, 4) gives "2;3;4", and numbers(5, 5) gives "5".
    std::string out = num(first);
    for (size_t i = first + 1; i <= last; ++i) out.append(";").append(num(i));
    return out;
}

// Each test gets a fresh ServerHarness h; the helpers below drive it the way one client's lines
// would and return only the mail answers.
class MailTest : public ::testing::Test {
  public:
    // A citizen on a card's line.
    ClientId online(const std::string& nick, int64_t* account = nullptr) {
        // h.citizen makes the nick a logged-in citizen and fills *account when asked; dialling
        // then gives it the line that every mail command needs.
        const ClientId id = h.citizen(nick, account);
        dial(id);
        return id;
    }
    void dial(ClientId id) {
        // Expects exactly one WUP back; any other count means the line did not come up, and every
        // later mail answer would be a refusal.
        h.line(id, {"WDIAL", "555501"});
        EXPECT_EQ(H::named(h.take(id), "WUP").size(), 1u);
    }
    // One line and the mail lines it was answered with; time moves on a little, as between a client's lines.
    Lines send(ClientId id, const Fields& f) {
        // Drains whatever the client was already owed, so the lines taken at the end answer only
        // this one.
        h.take(id);
        std::string wire;
        const std::vector<std::string_view> views(f.begin(), f.end());
        dgc::append_line(wire, views);
        // append_line ends the wire form with one terminating character, and on_line takes a line
        // without it, hence size - 1.
        h.server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), h.now);
        // Work queued by the line, such as a password check, is run to its end here, so its answer
        // is already there when take is called.
        h.finish_jobs();
        h.advance(0.1);
        Lines lines = h.take(id);
        // Only lines named with M (MSENT, MERR) or POP are kept; dial-up and other lines that a
        // step can bring would otherwise break the equality checks.
        std::erase_if(lines, [](const Fields& l) { return l[0][0] != 'M' && !l[0].starts_with("POP"); });
        return lines;
    }
    // A letter as the client hands it over, with a forged sender address the server is to ignore.
    Lines letter(ClientId id, const std::string& login, const std::string& to,
                 const std::string& body = "Привет!", const std::string& subject = "Тема",
                 const std::string& name = "") {
        // Field order: server, login, password, sender, recipient, subject, body, display name.
        // The sender is forged as admin's address, and the tests check it never reaches the
        // mailbox.
        return send(id, {"MSEND", "smtp.frinet.free", login, "secret1", "admin@frinet.free", to, subject,
                         body, name});
    }
    Lines open(ClientId id, const std::string& login) {
        return send(id, {"POPOPEN", "pop.frinet.free", login, "secret1"});
    }
    // The mailbox's numbers as a fresh POPOPEN lists them.
    std::string listing(ClientId id, const std::string& login) {
        const Lines lines = open(id, login);
        // Any other answer, a POPERR or none at all, turns into "?", which no expected listing
        // equals, so a failed log-in cannot pass for an empty mailbox "".
        return lines.size() == 1 && lines[0].size() == 2 && lines[0][0] == "POPLS" ? lines[0][1] : "?";
    }
    static Lines merr(const std::string& text) { return {{"MERR", text}}; }
    static Lines poperr(const std::string& text) { return {{"POPERR", text}}; }

    // The single answer an accepted letter gets.
    const Lines sent{{"MSENT"}};
    ServerHarness h;
};

// The cases run in order on one server, so a later case sees what earlier ones left: the accepted
// MSEND puts one letter in Vasya's box, which is why the POPOPEN after it lists "1".
TEST_F(MailTest, EveryCommandTakesTheLineTheServerAndTheConnectionsOwnAccountAndPassword) {
    const ClientId guest = h.guest("10.0.0.7");
    const ClientId dark = h.citizen("Dark");
    const ClientId vasya = online("Vasya");
    online("Petya"); // with the same password as Vasya
    struct Case {
        ClientId who;
        std::string command, host, login, password;
        Lines answer;
    };
    // Guest and Dark have no line up, so they are refused before the server name or login is
    // looked at; Vasya then meets a server of the other protocol, another nick's account, a wrong
    // password, and names in mixed case that are still accepted.
    const Case cases[] = {
        {guest, "MSEND", "smtp.frinet.free", "Vasya", "secret1", merr(kNoLine)},
        {guest, "POPOPEN", "pop.frinet.free", "Vasya", "secret1", poperr(kNoLine)},
        {dark, "MSEND", "smtp.frinet.free", "Dark", "secret1", merr(kNoLine)},
        {dark, "POPOPEN", "pop.frinet.free", "Dark", "secret1", poperr(kNoLine)},
        {vasya, "MSEND", "pop.frinet.free", "Vasya", "secret1", merr("Сервер «pop.frinet.free» не найден.")},
        {vasya, "POPOPEN", "mail.frinet.free", "Vasya", "secret1",
         poperr("Сервер «mail.frinet.free» не найден.")},
        {vasya, "MSEND", "smtp.frinet.free", "Petya", "secret1", merr("535 Неверный логин или пароль.")},
        {vasya, "POPOPEN", "pop.frinet.free", "Petya", "secret1", poperr("-ERR Неверный логин или пароль.")},
        {vasya, "MSEND", "smtp.frinet.free", "Vasya", "secret2", merr("535 Неверный логин или пароль.")},
        {vasya, "POPOPEN", "pop.frinet.free", "Vasya", "", poperr("-ERR Неверный логин или пароль.")},
        {vasya, "MSEND", "SMTP.Frinet.FREE", "vASYA", "secret1", {{"MSENT"}}},
        {vasya, "POPOPEN", "Pop.Frinet.Free", "VASYA", "secret1", {{"POPLS", "1"}}},
        // A password once right on the connection is not taken for another.
        {vasya, "MSEND", "smtp.frinet.free", "Vasya", "secret2", merr("535 Неверный логин или пароль.")},
        {vasya, "POPOPEN", "pop.frinet.free", "Vasya", "secret3", poperr("-ERR Неверный логин или пароль.")},
    };
    // Info level lets the refusal's log line into the captured stderr; the level is set back to
    // Warn afterwards.
    log_set_level(LogLevel::Info);
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        Fields command{c.command, c.host, c.login, c.password};
        if (c.command == "MSEND")
            command.insert(command.end(), {"", "vasya@frinet.free", "Тема", "Текст", ""});
        EXPECT_EQ(send(c.who, command), c.answer) << c.command << " " << c.host << " " << c.login;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    log_set_level(LogLevel::Warn);
    // The log tells of the refused log-in as another account, yet neither any password tried nor
    // the letter's text appears in it.
    EXPECT_NE(log.find("mail log-in as another account refused"), std::string::npos) << log;
    for (const char* secret : {"secret1", "secret2", "secret3", "Текст"})
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

// Forty letters in a row on one connection all go through, and all forty are delivered in order,
// as the listing shows.
TEST_F(MailTest, ARunOfLettersCostsOnePasswordCheckNotTheLogInLimits) {
    const ClientId vasya = online("Vasya");
    for (size_t i = 1; i <= 40; ++i)
        ASSERT_EQ(letter(vasya, "Vasya", "vasya@frinet.free", num(i)), sent) << i;
    EXPECT_EQ(listing(vasya, "Vasya"), numbers(1, 40));
}

TEST_F(MailTest, TheServerWritesTheSenderAndTheDateAndKeepsTheRestAsSent) {
    const ClientId vasya = online("Vasya"), petya = online("Petya");
    struct Case {
        std::string name, from;
    };
    // Each display name against the sender line the recipient sees: trimmed, blank names dropped
    // to the bare address, 45 characters cut to kNameLimit's 39, angle brackets taken out of the
    // name, and the address always the sender's registered nick at the provider.
    const Case cases[] = {
        {"", "Vasya@frinet.free"},
        {"  Вася Пупкин  ", "Вася Пупкин <Vasya@frinet.free>"},
        {"   ", "Vasya@frinet.free"},
        {std::string(45, 'x'), std::string(39, 'x') + " <Vasya@frinet.free>"},
        {"Admin <admin@frinet.free>", "Admin admin@frinet.free <Vasya@frinet.free>"},
    };
    // A body with a line break, a tab and a backslash, to show it comes back byte for byte.
    const std::string body = "Строка 1\n\tСтрока 2 \\ конец";
    for (const Case& c : cases)
        ASSERT_EQ(letter(vasya, "Vasya", " Петя <PETYA@Frinet.Free> ", body, "О деле", c.name), sent)
            << c.name;
    // Petya logs in as "petya": the login matches without regard to case, and this POPOPEN opens
    // the session the POPGETs below need.
    ASSERT_EQ(listing(petya, "petya"), "1;2;3;4;5");
    // POPMSG fields: number, sender, recipient as written but trimmed, subject, the date the game
    // clock shows, body.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(send(petya, {"POPGET", num(i + 1)}),
                  (Lines{{"POPMSG", num(i + 1), cases[i].from, "Петя <PETYA@Frinet.Free>", "О деле",
                          "20.11.2001 18:00", body}}))
            << cases[i].name;
    // The sender keeps no copy: his own box lists as an empty POPLS.
    EXPECT_EQ(listing(vasya, "Vasya"), "") << "nothing in the sender's own mailbox";
}

TEST_F(MailTest, NumbersRiseAndAreNeverGivenAgainAfterDeletions) {
    const ClientId vasya = online("Vasya");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(letter(vasya, "Vasya", "vasya@frinet.free"), sent);
    ASSERT_EQ(listing(vasya, "Vasya"), "1;2;3");
    // Deleting 3 first and then 1 leaves only letter 2.
    EXPECT_TRUE(send(vasya, {"POPDEL", "3"}).empty()) << "deleted without an answer";
    EXPECT_TRUE(send(vasya, {"POPDEL", "1"}).empty());
    // A deleted number, zero, text, a negative number and an empty field all get the same
    // no-such-message refusal.
    for (const Fields& command : {Fields{"POPGET", "3"}, Fields{"POPDEL", "3"}, Fields{"POPGET", "0"},
                                  Fields{"POPGET", "x"}, Fields{"POPGET", "-2"}, Fields{"POPDEL", ""}})
        EXPECT_EQ(send(vasya, command), poperr("-ERR Нет такого сообщения."))
            << command[0] << " " << command[1];
    ASSERT_EQ(letter(vasya, "Vasya", "vasya@frinet.free"), sent);
    // The new letter gets 4, not the freed 3: numbers only rise.
    EXPECT_EQ(listing(vasya, "Vasya"), "2;4");
    EXPECT_TRUE(send(vasya, {"POPDEL", "2"}).empty());
    EXPECT_TRUE(send(vasya, {"POPDEL", "4"}).empty());
    ASSERT_EQ(letter(vasya, "Vasya", "vasya@frinet.free"), sent);
    EXPECT_EQ(listing(vasya, "Vasya"), "5") << "an emptied mailbox goes on counting";
}

TEST_F(MailTest, RecipientsMustBeMailboxesOfTheFreeProviderAndLettersWithinTheirSize) {
    const ClientId vasya = online("Vasya"), vanya = online("Ваня");
    struct Case {
        std::string to, subject, body;
        Lines answer;
    };
    // The refusal for any address outside the provider, including a bare name and an empty field.
    const std::string only_ours = "550 Сервер Фринета доставляет письма только на адреса @frinet.free.";
    // The address matches without regard to case, Cyrillic nicks too; a display name around a
    // bracketed address is accepted, and two addresses joined by a comma are taken as one unknown
    // mailbox.
    const Case cases[] = {
        {"ваня@frinet.free", "", "", sent},
        {"Ваня Петров <ВАНЯ@FRINET.FREE>", "Тема", "Текст", sent},
        {"vanya@mail.ru", "", "", merr(only_ours)},
        {"Ваня <ваня@frinet.free.ru>", "", "", merr(only_ours)},
        {"ваня", "", "", merr(only_ours)},
        {"", "", "", merr(only_ours)},
        {"nobody@frinet.free", "", "", merr("550 Нет такого почтового ящика: nobody@frinet.free.")},
        {"Кто-то <@frinet.free>", "", "", merr("550 Нет такого почтового ящика: @frinet.free.")},
        {"ваня@frinet.free, vasya@frinet.free", "", "",
         merr("550 Нет такого почтового ящика: ваня@frinet.free, vasya@frinet.free.")},
        // Characters are counted, not the bytes of their UTF-8 form.
        {"ваня@frinet.free", std::string(Mail::kSubjectLimit, 'я'), std::string(Mail::kBodyLimit, 'я'), sent},
        {"ваня@frinet.free", std::string(Mail::kSubjectLimit + 1, 'a'), "",
         merr("552 Письмо слишком большое.")},
        {"ваня@frinet.free", "", std::string(Mail::kBodyLimit + 1, 'a'), merr("552 Письмо слишком большое.")},
    };
    // The size printed beside a failure is the subject's byte count.
    for (const Case& c : cases)
        EXPECT_EQ(letter(vasya, "Vasya", c.to, c.body, c.subject), c.answer)
            << c.to << " " << c.subject.size();
    // Of the twelve cases three were accepted: the first two and the one at the limits.
    EXPECT_EQ(listing(vanya, "Ваня"), "1;2;3") << "only the accepted letters";
    const Lines third = send(vanya, {"POPGET", "3"});
    ASSERT_EQ(third.size(), 1u);
    // Subject and body at their limits come back whole, not cut.
    EXPECT_EQ(third[0][4], std::string(Mail::kSubjectLimit, 'я'));
    EXPECT_EQ(third[0][6], std::string(Mail::kBodyLimit, 'я'));
}

TEST_F(MailTest, AFullMailboxRefusesTheLetterAndKeepsWhatItHolds) {
    int64_t petya_account = 0, masha_account = 0;
    const ClientId vasya = online("Vasya"), petya = online("Petya", &petya_account);
    const ClientId masha = online("Masha", &masha_account);
    // Petya's mailbox one letter short of its count.
    for (size_t i = 1; i < Mail::kMailboxLetters; ++i) {
        // Letters put straight into storage with a count limit of 1000 and a byte limit of 1 <<
        // 30, far above the mailbox's own, so none of the 199 is refused on the way in.
        Letter small{0, "a@frinet.free", "Petya@frinet.free", "", "01.09.2001 8:00", num(i)};
        ASSERT_EQ(h.storage->deliver_letter(petya_account, small, 1000, 1 << 30), StoreResult::Ok);
    }
    // Masha's one letter of 3,050 bytes short of its bytes: what a letter below takes, its sender
    // "Vasya@frinet.free", its recipient "Masha@frinet.free" and its date "20.11.2001 18:00" counted.
    Letter big{0, "", "", "", "", std::string(Mail::kMailboxBytes - 3050, 'x')};
    ASSERT_EQ(h.storage->deliver_letter(masha_account, big, 1000, 1 << 30), StoreResult::Ok);

    // The 200th letter fills Petya's count exactly and is still taken.
    EXPECT_EQ(letter(vasya, "Vasya", "Petya@frinet.free", "the 200th"), sent);
    // This letter fills Masha's bytes exactly: a letter may reach the limit but not pass it.
    EXPECT_EQ(letter(vasya, "Vasya", "Masha@frinet.free", std::string(3000, 'y'), ""), sent);
    // Petya's box now holds kMailboxLetters, so even a small letter is refused, and the refusal
    // names the address as the client wrote it.
    EXPECT_EQ(letter(vasya, "Vasya", "petya@frinet.free", "one more"),
              merr("552 Ящик petya@frinet.free переполнен: письмо не принято."));
    // Masha's box is full by bytes, so even a letter with empty subject and body is refused; the
    // address keeps its case as written.
    EXPECT_EQ(letter(vasya, "Vasya", "Маша <MASHA@frinet.free>", "", ""),
              merr("552 Ящик MASHA@frinet.free переполнен: письмо не принято."));

    // The refused letters added nothing and pushed nothing out: both ends of Petya's box are as
    // before.
    EXPECT_EQ(listing(petya, "Petya"), numbers(1, Mail::kMailboxLetters));
    EXPECT_EQ(send(petya, {"POPGET", "200"}).at(0).at(6), "the 200th");
    EXPECT_EQ(send(petya, {"POPGET", "1"}).at(0).at(6), "1");
    EXPECT_EQ(listing(masha, "Masha"), "1;2");
    EXPECT_EQ(send(masha, {"POPGET", "2"}).at(0).at(6), std::string(3000, 'y'));

    // Room made, the next letter goes in under a new number.
    EXPECT_TRUE(send(petya, {"POPDEL", "1"}).empty());
    EXPECT_EQ(letter(vasya, "Vasya", "petya@frinet.free", "one more"), sent);
    // The refused letter used up no number: the accepted one gets 201, right after 200.
    EXPECT_EQ(listing(petya, "Petya"), numbers(2, Mail::kMailboxLetters + 1));
    EXPECT_EQ(send(petya, {"POPGET", "201"}).at(0).at(6), "one more");
}

TEST_F(MailTest, TheMailboxIsReadOnlyInAnOpenSessionThatEndsWithTheLineOrTheClient) {
    const ClientId vasya = online("Vasya");
    ASSERT_EQ(letter(vasya, "Vasya", "vasya@frinet.free"), sent);
    // POPGET and POPDEL before any POPOPEN get this refusal, the same one each ending below must
    // bring back.
    const Lines no_session = poperr("-ERR Сначала войдите (POPOPEN).");
    EXPECT_EQ(send(vasya, {"POPGET", "1"}), no_session);
    EXPECT_EQ(send(vasya, {"POPDEL", "1"}), no_session);

    // Each pass reopens the mailbox, reads letter 1 to show the session works, ends it in one way
    // and then checks the session is gone.
    enum End { Quit, WrongPassword, HangUp, WireOut, Reconnect };
    ClientId id = vasya;
    for (End end : {Quit, WrongPassword, HangUp, WireOut, Reconnect}) {
        ASSERT_EQ(listing(id, "Vasya"), "1") << end;
        ASSERT_EQ(send(id, {"POPGET", "1"}).size(), 1u) << end;
        switch (end) {
            case Quit:
                EXPECT_TRUE(send(id, {"POPQUIT"}).empty());
                break;
            case WrongPassword:
                // A POPOPEN refused for its password closes the session that was already open, not
                // just the new attempt.
                EXPECT_EQ(send(id, {"POPOPEN", "pop.frinet.free", "Vasya", "wrong"}),
                          poperr("-ERR Неверный логин или пароль."));
                break;
            case HangUp:
                // Hanging up ends the session with the very next line, without waiting for the
                // once-a-second tick, and MSEND is refused for the missing line; dialling again
                // leaves the session closed.
                h.line(id, {"WHANG"});
                EXPECT_EQ(send(id, {"POPGET", "1"}), no_session) << "at once";
                EXPECT_EQ(letter(id, "Vasya", "vasya@frinet.free"), merr(kNoLine));
                dial(id);
                break;
            case WireOut:
                // Here the line goes down without the client asking, and one second on the tick
                // ends the session; the two HACT lines after it put the line back before dialling
                // again.
                h.line(id, {"HACT", "line", "0"});
                h.advance(1);
                EXPECT_EQ(send(id, {"POPGET", "1"}), no_session);
                h.line(id, {"HACT", "line", "1"});
                h.line(id, {"HACT", "line", "2"});
                dial(id);
                break;
            case Reconnect:
                // A new connection for the same nick gets a new ClientId and none of the old
                // connection's session.
                h.server->on_disconnect(id, h.now);
                id = h.log_in("Vasya");
                dial(id);
                break;
        }
        EXPECT_EQ(send(id, {"POPGET", "1"}), no_session) << end;
    }
}

TEST(MailRestart, AnAcknowledgedLetterAndTheMailboxCounterOutliveTheServer) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / "mail_restart.db").string();
    // The -wal and -shm files SQLite may keep beside the database go too, before the test and
    // after it.
    const auto remove_files = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    };
    remove_files();
    // testing::Test leaves TestBody pure virtual, so this empty override is what lets the fixture
    // be built by hand and its helpers reused here.
    struct Harness : MailTest {
        void TestBody() override {}
    } f;
    f.h.restart(path);
    ClientId id = f.online("Vasya");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(f.letter(id, "Vasya", "vasya@frinet.free", "Письмо"), f.sent);
    // Opens the mailbox so that the POPDEL below has a session.
    ASSERT_TRUE(f.send(id, {"POPOPEN", "pop.frinet.free", "Vasya", "secret1"}).size() == 1);
    ASSERT_TRUE(f.send(id, {"POPDEL", "2"}).empty());

    // The server restarts over the same file; the client must log in and dial again, as its
    // connection did not survive.
    f.h.restart(path);
    id = f.h.log_in("Vasya");
    f.dial(id);
    // Letter 1 outlived the restart, and letter 2 stays deleted.
    EXPECT_EQ(f.listing(id, "Vasya"), "1");
    EXPECT_EQ(f.send(id, {"POPGET", "1"}).at(0).at(6), "Письмо");
    ASSERT_EQ(f.letter(id, "Vasya", "vasya@frinet.free"), f.sent);
    // The new letter gets 3, not 2: the mailbox's counter was kept in the database.
    EXPECT_EQ(f.listing(id, "Vasya"), "1;3");
    // The server goes before the storage it uses, and only then are the files removed.
    f.h.server.reset();
    f.h.storage.reset();
    remove_files();
}

TEST(MailAddress, IsTheAddressOfTheRecipientField) {
    // The address is the last bracketed part, trimmed inside; a bracket without its pair leaves
    // the field as it is, and an empty field stays empty.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"vasya@frinet.free", "vasya@frinet.free"},
        {"  Вася <vasya@frinet.free>  ", "vasya@frinet.free"},
        {"<vasya@frinet.free>", "vasya@frinet.free"},
        {"Вася < vasya@frinet.free >", "vasya@frinet.free"},
        {"a <b@c> <d@e>", "d@e"},
        {"Вася <vasya@frinet.free", "Вася <vasya@frinet.free"},
        {"vasya@frinet.free>", "vasya@frinet.free>"},
        {"", ""},
    };
    for (const auto& [to, address] : cases) EXPECT_EQ(mail_address(to), address) << to;
}

} // namespace

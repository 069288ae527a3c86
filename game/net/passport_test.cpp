/*
 * Tests the passport module through its public functions. They cover the arrival form checks, the
 * mapping of server error codes to the officer's line, focus and password clearing, appearance
 * codes, the legacy digest, the machine line, and the stamp and loading timelines. The `Answers`
 * fixture feeds server lines through `link_dispatch` into a fresh `GameState` and inspects the
 * passport state that results. Most tests are tables, and each row changes one input from a known
 * baseline.
 */
#include "game/net/passport.h"

#include "common/fnv1a.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A card that passes every check, so a case that changes one field can only fail on that field.
ArrivalCard valid_card() {
    ArrivalCard c;
    c.nick = "abc";
    c.password = c.password_again = "pass";
    c.sex = 1;
    c.year = "1989";
    c.city = "Ереван";
    return c;
}

TEST(ArrivalCard, ChecksRunInOrderWithTheirFieldAndLine) {
    struct Case {
        const char* name;
        void (*change)(ArrivalCard&);
        // -2 means `check_arrival_card` returns no verdict. Otherwise it is the field expected to
        // get focus, or `kFocusUnchanged` for the sex choice, which has no field here.
        int focus; // -2: passes
        const char* line_start;
    };
    const Case cases[] = {
        {"valid 3 Latin letters", [](ArrivalCard&) {}, -2, ""},
        {"Cyrillic with Ё", [](ArrivalCard& c) { c.nick = "Ёжик"; }, -2, ""},
        {"dot minus underscore digits", [](ArrivalCard& c) { c.nick = "a.b-c_9"; }, -2, ""},
        {"empty nick", [](ArrivalCard& c) { c.nick.clear(); }, FieldNick, "Ник-то"},
        {"two letters", [](ArrivalCard& c) { c.nick = "ab"; }, FieldNick, "Ник коротковат"},
        {"a space", [](ArrivalCard& c) { c.nick = "ab cd"; }, FieldNick, "В нике только"},
        {"digits only pass the client", [](ArrivalCard& c) { c.nick = "12345"; }, -2, ""},
        {"short password", [](ArrivalCard& c) { c.password = c.password_again = "abc"; }, FieldPassword,
         "Пароль слабенький"},
        {"mismatch", [](ArrivalCard& c) { c.password_again = "pasS"; }, FieldPasswordAgain,
         "Пароли не совпадают"},
        {"no sex", [](ArrivalCard& c) { c.sex = 0; }, kFocusUnchanged, "Пол отметьте"},
        {"1919", [](ArrivalCard& c) { c.year = "1919"; }, FieldYear, "Год рождения"},
        {"1920", [](ArrivalCard& c) { c.year = "1920"; }, -2, ""},
        {"2000", [](ArrivalCard& c) { c.year = "2000"; }, -2, ""},
        {"2001", [](ArrivalCard& c) { c.year = "2001"; }, FieldYear, "Год рождения"},
        {"three digits", [](ArrivalCard& c) { c.year = "989"; }, FieldYear, "Год рождения"},
        {"city of one letter", [](ArrivalCard& c) { c.city = "Я"; }, FieldCity, "А город?"},
        {"nick checked before password",
         [](ArrivalCard& c) {
             // Both the nick and the password are invalid, and only the nick verdict comes back,
             // so checks stop at the first failure in their fixed order.
             c.nick = "ab";
             c.password = "x";
         },
         FieldNick, "Ник коротковат"},
    };
    for (const Case& k : cases) {
        ArrivalCard card = valid_card();
        k.change(card);
        const auto verdict = check_arrival_card(card);
        // A passing case must yield an empty optional; the remaining assertions only apply to
        // failures.
        if (k.focus == -2) {
            EXPECT_FALSE(verdict) << k.name;
            continue;
        }
        ASSERT_TRUE(verdict) << k.name;
        EXPECT_EQ(verdict->focus, k.focus) << k.name;
        // `rfind(prefix, 0) == 0` is a starts-with test, so only the opening words of the
        // officer's line are pinned.
        EXPECT_EQ(verdict->line.rfind(k.line_start, 0), 0u) << k.name << ": " << verdict->line;
        // Only the password mismatch asks for the password to be cleared; every other failure
        // keeps what was typed.
        EXPECT_EQ(verdict->clear_password, k.focus == FieldPasswordAgain) << k.name;
    }
}

// The same code can mean different things per request: "badpass" on login counts attempts, while
// on registration it states the password rules. A non-empty server text replaces the default line
// for "banned" and "ratelimit".
TEST(LoginErrors, CodesGiveTheOfficersLineAndFocus) {
    struct Case {
        PendingRequest request;
        const char* code;
        const char* text;
        int wrong;
        const char* expected;
        int focus;
        bool clear;
    };
    const Case cases[] = {
        {PendingLogin, "unknown", "", 0, "Ник «Вася» в базе не значится. Может, вы здесь впервые?",
         kFocusUnchanged, false},
        {PendingLogin, "badpass", "", 1, "Нет, пароль не тот. Ещё разок? Только без паники.", FieldPassword,
         true},
        {PendingLogin, "badpass", "", 2, "Нет, пароль не тот. Ещё разок? Только без паники.", FieldPassword,
         true},
        {PendingLogin, "badpass", "", 3,
         "Пароль опять не тот. Вспоминайте, я не тороплюсь. Очередь подождёт.", FieldPassword, true},
        {PendingLogin, "banned", "", 0, "Паспорт аннулирован.", kFocusUnchanged, false},
        {PendingLogin, "banned", "До завтра.", 0, "До завтра.", kFocusUnchanged, false},
        {PendingLogin, "ratelimit", "Не так часто.", 0, "Не так часто.", kFocusUnchanged, false},
        {PendingLogin, "ratelimit", "", 0, "База паспортов что-то капризничает. Попробуйте ещё раз.",
         kFocusUnchanged, false},
        {PendingRegister, "taken", "", 0, "Ник «Вася» уже занят другим жителем. Придумайте другой.",
         FieldNick, false},
        {PendingRegister, "mixed", "", 0,
         "Не смешивайте русские и латинские буквы в нике — так делают жулики.", FieldNick, false},
        {PendingRegister, "reserved", "", 0, "Этот ник служебный. Выберите другой, пожалуйста.", FieldNick,
         false},
        {PendingRegister, "badpass", "", 0, "Пароль: от 4 до 32 символов и не такой же, как ник.",
         FieldPassword, false},
        {PendingRegister, "weird", "", 0, "Что-то в анкете не так. Проверьте год рождения и город.",
         kFocusUnchanged, false},
    };
    for (const Case& k : cases) {
        // "Вася" is the nick placed inside the «» quotes of the "unknown" and "taken" lines;
        // `wrong` is the attempt count, and at 3 the badpass wording changes.
        const OfficerVerdict v = login_error_verdict(k.request, k.code, k.text, "Вася", k.wrong);
        EXPECT_EQ(v.line, k.expected) << k.code;
        EXPECT_EQ(v.focus, k.focus) << k.code;
        EXPECT_EQ(v.clear_password, k.clear) << k.code;
    }
}

TEST(AppearanceCode, ParsesAndWrapsValues) {
    // Out-of-range parts are folded back rather than rejected: face 5 reads as 1, hairstyle 4 as 0
    // and hair colour 7 as 2, while sex 2 is kept.
    const auto look = parse_appearance_code("2.5.4.7.13.6");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->sex, 2);
    EXPECT_EQ(look->face, 1);
    EXPECT_EQ(look->hairstyle, 0);
    EXPECT_EQ(look->hair_colour, 2);
    EXPECT_EQ(look->clothes, 1);
    EXPECT_EQ(look->trousers, 2);
    EXPECT_EQ(appearance_code(*look), "2.1.0.2.1.2");
    // A five-part code is accepted, yet formatting always writes six parts, as the default
    // `Appearance{}` shows.
    EXPECT_TRUE(parse_appearance_code("1.0.0.0.0"));
    // Rejected: empty input, sex 3 or 0, four parts, an empty part, a non-digit part and a leading
    // dot.
    for (const char* bad : {"", "3.0.0.0.0", "0.1.1.1.1", "1.0.0.0", "1..0.0.0.0", "1.a.0.0.0", ".1.0.0.0.0"})
        EXPECT_FALSE(parse_appearance_code(bad)) << bad;
    EXPECT_EQ(appearance_code(Appearance{}), "1.0.0.0.0.0");
}

TEST(LegacyPassport, DigestFoldsTheNickAndCoversSaltAndPassword) {
    // The digest is `fnv1a` over salt, nick and password joined as shown. The nick is lowercased,
    // Cyrillic included, before hashing, but the password's case and the salt change the result.
    const std::string_view expected = "abc-1234:вася:secret";
    EXPECT_EQ(legacy_digest("abc-1234:", "ВАСЯ", "secret"), fnv1a(expected));
    EXPECT_NE(legacy_digest("abc-1234:", "вася", "Secret"), fnv1a(expected));
    EXPECT_NE(legacy_digest("xyz-1234:", "вася", "secret"), fnv1a(expected));
    // Nick matching ignores case in both scripts but not length, so a trailing digit breaks the
    // match.
    EXPECT_TRUE(legacy_nick_matches("VasyaПУПКИН", "vasyaпупкин"));
    EXPECT_FALSE(legacy_nick_matches("vasya", "vasya1"));
}

TEST(PassportCard, MachineLineKeepsTwoFillersForALongNick) {
    // A three-letter nick is padded with '<' to 13 characters, and a 16-letter nick still gets
    // exactly two fillers.
    EXPECT_EQ(passport_machine_line("abcdefghijklmnop"), "abcdefghijklmnop<<");
    EXPECT_EQ(passport_machine_line("abc"), "abc<<<<<<<<<<");
}

TEST(Timelines, StampHandAndLoadingScreen) {
    // The hand starts at -260, is near -100 just before 0.45 s, reaches 0 at 0.7 s and is at -320
    // by 1.4 s.
    EXPECT_FLOAT_EQ(stamp_hand_offset(0), -260);
    EXPECT_FLOAT_EQ(stamp_hand_offset(0.45f - 1e-6f), -100.0004f);
    EXPECT_NEAR(stamp_hand_offset(0.525f), -50, 1e-3);
    EXPECT_FLOAT_EQ(stamp_hand_offset(0.7f), 0);
    EXPECT_NEAR(stamp_hand_offset(1.4f), -320, 1e-3);
    // Progress is t/6.4 at 1, 3 and 6 s but holds 0.3 at 2.5 s and 0.72 at 5 s, and it is capped
    // at 1 by 7 s.
    EXPECT_NEAR(loading_progress(1.0f), 1 / 6.4f, 1e-6);
    EXPECT_FLOAT_EQ(loading_progress(2.5f), 0.3f);
    EXPECT_NEAR(loading_progress(3.0f), 3 / 6.4f, 1e-6);
    EXPECT_FLOAT_EQ(loading_progress(5.0f), 0.72f);
    EXPECT_NEAR(loading_progress(6.0f), 6 / 6.4f, 1e-6);
    EXPECT_FLOAT_EQ(loading_progress(7.0f), 1);
    EXPECT_STREQ(loading_stage(1.5f), "Набор номера 8-800-200-20-01...");
    EXPECT_STREQ(loading_stage(6.3f), "Соединено на скорости 33 600 бит/с");
    // The tip switches between 3.4 s and 3.6 s, from the value passed in to 0.
    EXPECT_EQ(loading_tip(3.4f, 19), 19);
    EXPECT_EQ(loading_tip(3.6f, 19), 0);
}

class Answers : public ::testing::Test {
  protected:
    // Each test gets a new `GameState`, so no passport state leaks between tests.
    void SetUp() override { game = std::make_unique<GameState>(); }
    void dispatch(std::initializer_list<std::string_view> fields) {
        dgc::Line line;
        // Fields are views into the caller's literals, which outlive the synchronous dispatch
        // call.
        for (const std::string_view f : fields) line.fields[line.count++] = f;
        link_dispatch(*game, line);
    }
    std::unique_ptr<GameState> game;
};

TEST_F(Answers, UserWithEmptyTokenKeepsTheSavedOneAndStampsAPendingRequest) {
    game->app.session_token = "old";
    game->passport.pending = PendingRegister;
    // An empty last field keeps the saved session token. The user is registered from the fields,
    // hair colour 3 comes from the appearance code's fourth part, the pending request clears and
    // the scene moves to the stamp.
    dispatch({"OK", "USER", "7", "Вася", "2.1.2.3.4.0", "2", "1989", "Ереван", "1234", "1", ""});
    const PassportState& p = game->passport;
    EXPECT_EQ(game->app.session_token, "old");
    EXPECT_TRUE(p.citizen.registered);
    EXPECT_EQ(p.citizen.nick, "Вася");
    EXPECT_EQ(p.citizen.appearance.hair_colour, 3);
    EXPECT_EQ(p.citizen.number, 1234u);
    EXPECT_EQ(p.pending, PendingNone);
    EXPECT_EQ(game->world.scene, ScenePassportStamp);
    dispatch({"OK", "USER", "7", "Вася", "2.1.2.3.4.0", "2", "1989", "Ереван", "1234", "2", "new"});
    EXPECT_EQ(game->app.session_token, "new");
}

TEST_F(Answers, WrongPasswordsCountUntilTheFormReopens) {
    PassportState& p = game->passport;
    game->world.scene = ScenePassportLogin;
    for (int i = 1; i <= 3; ++i) {
        p.pending = PendingLogin;
        // Each round re-arms the login request and types a password; the answer must clear it and
        // count one more wrong attempt.
        p.login_password.assign(1, 'x');
        dispatch({"ERR", "LOGIN", "badpass"});
        EXPECT_EQ(p.wrong_passwords, i);
        EXPECT_TRUE(p.login_password.empty());
    }
    EXPECT_NE(p.officer_line.find("опять"), std::string::npos);
    // The previous answer cleared `pending`, so a stray ERR changes nothing.
    dispatch({"ERR", "LOGIN", "badpass"}); // nothing pending: ignored
    EXPECT_EQ(p.wrong_passwords, 3);
}

TEST_F(Answers, ALegacyOwnersUnknownLoginBecomesALegacyRegistration) {
    LegacyPassport& legacy = game->app.legacy_passport;
    legacy.present = true;
    legacy.nick = "Вася";
    // The stored digest uses the lowercased nick, so the upper-case sent nick still matches and
    // the unknown login turns into a legacy registration.
    legacy.password_digest = legacy_digest(legacy_salt(*game), "вася", "secret");
    PassportState& p = game->passport;
    p.pending = PendingLogin;
    p.sent_nick = "ВАСЯ";
    p.sent_password = "secret";
    dispatch({"ERR", "LOGIN", "unknown"});
    EXPECT_EQ(p.pending, PendingLegacyRegister);
    p.pending = PendingLogin;
    // With a wrong password the legacy path is not taken, and the normal "unknown" line quotes the
    // nick as it was sent.
    p.sent_password = "wrong";
    dispatch({"ERR", "LOGIN", "unknown"});
    EXPECT_EQ(p.pending, PendingNone);
    EXPECT_EQ(p.officer_line, "Ник «ВАСЯ» в базе не значится. Может, вы здесь впервые?");
}

} // namespace

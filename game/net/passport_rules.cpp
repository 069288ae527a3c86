// Passport control's rules: the questionnaire's checks, the officer's answers to errors, the legacy
// passport digest and the timelines of the stamp and the connecting screen.
#include "common/fnv1a.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/net/passport.h"
#include "game/net/passport_ui.h"

#include <cstdio>

namespace {

// This matches only ASCII '0' to '9', so it is locale-independent.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Latin A-Z and Cyrillic А-Я (CP1251) to lower case; anything else unchanged.
unsigned char fold(unsigned char c) {
    // The ranges shift by 32: 'A' becomes 'a', and CP1251 0xC0 becomes 0xE0.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);
    return c;
}

// Each byte is folded on its own, so the result has the same length as the input.
std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return out;
}

// The nick is passed as an argument, not as the format, so any '%' in it prints literally. Lines
// past 255 bytes are truncated.
std::string with_nick(const char* format, std::string_view nick) {
    char line[256];
    std::snprintf(line, sizeof line, format, std::string(nick).c_str());
    return line;
}

// The size and digit checks run before stoi, so stoi never sees a sign, spaces or an overflowing
// value. 1920 and 2000 are both accepted.
bool year_valid(const std::string& year) {
    if (year.size() != 4) return false;
    for (const char c : year)
        if (!is_digit(c)) return false;
    const int value = std::stoi(year);
    return value >= 1920 && value <= 2000;
}

// The badpass line changes once wrong_passwords reaches 3: answers 1 and 2 get the mild line. Each
// badpass refocuses the password field and clears it. The other codes keep the focus.
OfficerVerdict login_verdict(std::string_view code, std::string_view text, std::string_view nick,
                             int wrong_passwords) {
    if (code == "unknown") return {with_nick("Ник «%s» в базе не значится. Может, вы здесь впервые?", nick)};
    if (code == "badpass") {
        const char* line = wrong_passwords < 3
                               ? "Нет, пароль не тот. Ещё разок? Только без паники."
                               : "Пароль опять не тот. Вспоминайте, я не тороплюсь. Очередь подождёт.";
        return {line, FieldPassword, true};
    }
    if (code == "banned") return {text.empty() ? "Паспорт аннулирован." : std::string(text)};
    return {"База паспортов что-то капризничает. Попробуйте ещё раз."};
}

// Nick problems refocus the nick field. A REG badpass focuses the password without clearing it.
// Any other code gets the general questionnaire line.
OfficerVerdict register_verdict(std::string_view code, std::string_view nick) {
    if (code == "taken")
        return {with_nick("Ник «%s» уже занят другим жителем. Придумайте другой.", nick), FieldNick};
    if (code == "badnick")
        return {
            "Такой ник не пойдёт: 3–16 букв или цифр, можно точку, минус, подчёркивание, хоть одна буква.",
            FieldNick};
    if (code == "mixed")
        return {"Не смешивайте русские и латинские буквы в нике — так делают жулики.", FieldNick};
    if (code == "reserved") return {"Этот ник служебный. Выберите другой, пожалуйста.", FieldNick};
    if (code == "badpass") return {"Пароль: от 4 до 32 символов и не такой же, как ник.", FieldPassword};
    return {"Что-то в анкете не так. Проверьте год рождения и город."};
}

} // namespace

bool nick_character_allowed(unsigned char c) {
    const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Every byte from 0xC0 upward counts as a letter, covering CP1251 А through я.
    const bool cyrillic = c >= 0xC0 || c == 0xA8 || c == 0xB8; // А-я, Ё, ё
    return latin || cyrillic || is_digit(static_cast<char>(c)) || c == '.' || c == '-' || c == '_';
}

// The checks run in a fixed order and the first failure wins. For example, a 2-character nick with
// empty passwords reports only the short nick. Lengths count bytes.
std::optional<OfficerVerdict> check_arrival_card(const ArrivalCard& card) {
    if (card.nick.empty()) return OfficerVerdict{"Ник-то как ваш? Без ника не пропущу.", FieldNick};
    if (card.nick.size() < 3)
        return OfficerVerdict{"Ник коротковат. Хотя бы три буквы, пожалуйста.", FieldNick};
    for (const char c : card.nick)
        if (!nick_character_allowed(static_cast<unsigned char>(c)))
            return OfficerVerdict{"В нике только буквы, цифры, точка, минус и подчёркивание. Без пробелов.",
                                  FieldNick};
    if (card.password.size() < 4)
        return OfficerVerdict{"Пароль слабенький. Минимум четыре символа — хакеры не дремлют.",
                              FieldPassword};
    if (card.password != card.password_again)
        return OfficerVerdict{"Пароли не совпадают. Перепишите внимательно, я подожду.", FieldPasswordAgain,
                              true};
    if (card.sex != 1 && card.sex != 2) return OfficerVerdict{"Пол отметьте, пожалуйста. Галочкой."};
    if (!year_valid(card.year))
        return OfficerVerdict{"Год рождения какой-то странный. Четыре цифры, от 1920 до 2000.", FieldYear};
    if (card.city.size() < 2) return OfficerVerdict{"А город? Откуда прибыли?", FieldCity};
    return std::nullopt;
}

OfficerVerdict login_error_verdict(PendingRequest request, std::string_view code, std::string_view text,
                                   std::string_view nick_sent, int wrong_passwords) {
    // A ratelimit with server text shows that text for either request. Without text it falls
    // through to the request's own table.
    if (code == "ratelimit" && !text.empty()) return {std::string(text)};
    // Every request other than PendingLogin, including PendingLegacyRegister, is answered with the
    // REG table.
    if (request == PendingLogin) return login_verdict(code, text, nick_sent, wrong_passwords);
    return register_verdict(code, nick_sent);
}

// Each fnv1a call continues from the previous hash. The nick is folded, so the digest ignores its
// letter case, while the password is hashed as typed.
uint32_t legacy_digest(std::string_view salt, std::string_view nick, std::string_view password) {
    uint32_t hash = fnv1a(salt);
    hash = fnv1a(folded(nick), hash);
    hash = fnv1a(std::string_view(":"), hash);
    return fnv1a(password, hash);
}

bool legacy_nick_matches(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

// With no settings path, the built-in salt is used without reading any file. It is also the
// fallback when the key is absent.
std::string legacy_salt(const GameState& game) {
    static constexpr const char* kDefault = "dgv-2001:";
    if (game.app.settings_path.empty()) return kDefault;
    return plat::ini_get(game.app.settings_path, "passport", "legacysalt", kDefault);
}

// The hand descends from -260 to -100 by 0.45 s, then to 0 by 0.6 s. It rests on the page until
// 0.75 s, then rises to -320 at 1.4 s.
float stamp_hand_offset(float t) {
    if (t < 0.45f) return t / 0.45f * 160 - 260;
    if (t < 0.6f) return (t - 0.45f) / 0.15f * 100 - 100;
    if (t < 0.75f) return 0;
    return (t - 0.75f) / 0.65f * -320;
}

// Progress is linear over 6.4 s but held at 0.3 until 2.6 s and at 0.72 until 5.4 s. For example,
// t = 5 gives 0.78, which is clamped to 0.72.
float loading_progress(float t) {
    float p = t / 6.4f;
    if (t < 2.6f)
        p = std::min(p, 0.3f);
    else if (t < 5.4f)
        p = std::min(p, 0.72f);
    return std::min(p, 1.0f);
}

const char* loading_stage(float t) {
    if (t < 1.6f) return "Набор номера 8-800-200-20-01...";
    if (t < 3.2f) return "Проверка имени пользователя и пароля...";
    if (t < 4.6f) return "Регистрация компьютера в сети...";
    if (t < 6.2f) return "Загрузка квартиры...";
    return "Соединено на скорости 33 600 бит/с";
}

// The tip advances every 3.5 s from tip_start. For example, t = 7.2 with tip_start 18 gives (2 +
// 18) % 20 = 0.
int loading_tip(float t, int tip_start) {
    return (static_cast<int>(t / 3.5f) + tip_start) % 20;
}

// This copies calendar(day)'s fields into the three out-parameters.
void calendar_date(int day, int& d, int& m, int& y) {
    const CalendarDate date = calendar(day);
    d = date.day, m = date.month, y = date.year;
}

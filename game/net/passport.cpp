// Passport control's scenes: the officer's conversation, the two forms and their submission, the
// server's answers, the stamp sequence and the saved session.
#include "game/net/passport.h"

#include "common/keys.h"
#include "game/app/settings.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"
#include "game/net/passport_ui.h"
#include "game/render/random.h"

#include <charconv>
#include <cstdio>

namespace {

// Characters of the officer's line revealed per second. At dt = 0.05 a frame shows 2.1 more
// characters.
constexpr float kRevealRate = 42;
// Seconds into the stamp scene: the stamp appears at kStampShown, and the farewell line starts at
// kFarewellAt.
constexpr float kStampShown = 0.6f, kFarewellAt = 1.5f;
constexpr int kClickSound = 4, kKeySound = 3, kStampSound = 2;
// Byte limits for typed fields: the year field gets kYearLimit, the city kCityLimit and every
// other field kFieldLimit.
constexpr size_t kFieldLimit = 16, kYearLimit = 4, kCityLimit = 24;

// Parses leading decimal digits. An empty or non-numeric field gives 0, since from_chars leaves
// value untouched on failure.
long field_int(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The format must take exactly one %s. snprintf cuts the result to 319 bytes.
std::string format_nick(const char* format, const std::string& nick) {
    char line[320];
    std::snprintf(line, sizeof line, format, nick.c_str());
    return line;
}

// Replaces the line, kept to 299 bytes, and the options. Resetting revealed to 0 restarts the
// typewriter reveal from the first character.
void say(PassportState& p, TalkKind kind, std::string line, std::initializer_list<TalkOption> options) {
    p.talk.kind = kind;
    p.talk.line = line.substr(0, 299);
    p.talk.option_count = 0;
    for (const TalkOption o : options) p.talk.options[static_cast<size_t>(p.talk.option_count++)] = o;
    p.talk.revealed = 0;
}

void greet_stranger(PassportState& p, std::string line) {
    say(p, TalkStranger, std::move(line), {OptFirstTime, OptHavePassport, OptWhereAmI});
}

void open_conversation(PassportState& p) {
    // A registered citizen is greeted by nick and offered the stamp. Everyone else gets the
    // stranger's greeting and options.
    if (p.citizen.registered)
        say(p, TalkCitizen,
            format_nick("С возвращением, %s! Паспорт при вас? Давайте, отмечу въезд.", p.citizen.nick),
            {OptHereItIs, OptNotMine, OptWhereAmI});
    else
        greet_stranger(p, "Добрый день! Документы, пожалуйста.");
}

// A line said under a form.
void officer_says(PassportState& p, std::string_view line) {
    // Kept to 199 bytes. Each new line also plays the click sound.
    p.officer_line = std::string(line.substr(0, 199));
    play_sound(kClickSound, 0.6f);
}

void set_scene(GameState& game, SceneId scene) {
    game.world.scene = scene;
    // Resetting scene_time with every scene change restarts the new scene's timing from 0.
    game.world.scene_time = 0;
}

void open_login_form(GameState& game) {
    PassportState& p = game.passport;
    // Every open starts clean: fields, the officer line, the wrong-password count and any pending
    // request are reset.
    p.login_nick.clear();
    p.login_password.clear();
    p.officer_line.clear();
    p.wrong_passwords = 0;
    p.pending = PendingNone;
    std::string path;
    // The nick is prefilled from session.ini, or else from the legacy passport. When a nick is
    // known, focus skips to the password field.
    if (!game.app.data_folder.empty() && data_path(game.app, "session.ini", path))
        p.login_nick = plat::ini_get(path, "session", "nick").substr(0, kFieldLimit);
    if (p.login_nick.empty() && game.app.legacy_passport.present)
        p.login_nick = game.app.legacy_passport.nick.substr(0, kFieldLimit);
    p.focus = p.login_nick.empty() ? FieldNick : FieldPassword;
    set_scene(game, ScenePassportLogin);
}

void not_my_passport(GameState& game) {
    PassportState& p = game.passport;
    // LOGOUT is sent with the token before it is cleared. Then the profile, chat name and saved
    // session are reset so the player is a stranger again.
    send_message(game, {"LOGOUT", game.app.session_token});
    game.app.session_token.clear();
    p.citizen.registered = false;
    p.citizen.nick.clear();
    game.players.chat_name.clear();
    save_session(game);
    greet_stranger(p, "А, обознался. Бывает! Тогда документы, пожалуйста.");
}

void choose(GameState& game, TalkOption option) {
    PassportState& p = game.passport;
    play_sound(kClickSound, 0.5f);
    const bool citizen = p.citizen.registered;
    switch (option) {
        case OptFirstTime:
            // A citizen in the where-am-I talk came from the citizen greeting, so either answer
            // goes straight to the stamp and not to a form.
            if (citizen && p.talk.kind == TalkWhereAmI) return stamp_passport(game);
            return say(p, TalkOfferForm,
                       "Впервые? Тогда заполните «Анкету прибывающего». Ручка на верёвочке, не уносите.",
                       {OptGiveForm});
        case OptHavePassport:
            if (citizen && p.talk.kind == TalkWhereAmI) return stamp_passport(game);
            return say(p, TalkOfferLogin,
                       "Так, посмотрим... Назовите ник и пароль, я сверю с базой жителей Сети.", {OptAgree});
        case OptWhereAmI:
            return say(
                p, TalkWhereAmI,
                "Это аэропорт Dialgrad Veve, зона прилёта. Отсюда — прямиком в двухтысячные: модемы, чаты, "
                "гостевые книги. Но сначала — документы.",
                {OptFirstTime, OptHavePassport});
        case OptHereItIs:
            return stamp_passport(game);
        case OptNotMine:
            return not_my_passport(game);
        case OptGiveForm:
            return open_arrival_form(game);
        case OptAgree:
            return open_login_form(game);
        case OptThanks:
            // Picks a starting tip before connecting. The % 20 keeps the index within 0..19.
            p.tip_start = static_cast<int>(random_unit() * 20) % 20;
            return start_connecting(game);
    }
}

// The digit of a pressed 1-9 key (main row or keypad), or 0.
int pressed_digit(const InputState& input) {
    // Digits are checked from 1 up, so when several are pressed the lowest wins.
    for (int d = 1; d <= 9; ++d)
        if (key_pressed(input, '0' + d) || key_pressed(input, vk::Numpad0 + d)) return d;
    return 0;
}

void conversation_frame(GameState& game, float dt) {
    PassportState& p = game.passport;
    InputState& input = game.input;
    Conversation& talk = p.talk;
    const float length = static_cast<float>(talk.line.size());
    const bool skip = key_pressed(input, vk::Return) || key_pressed(input, vk::Space) || input.left_clicked;
    if (talk.revealed < length) {
        const int before = static_cast<int>(talk.revealed);
        // Return, Space or a click shows the whole line at once instead of revealing kRevealRate *
        // dt more.
        talk.revealed = skip ? length : std::min(length, talk.revealed + kRevealRate * dt);
        const int after = static_cast<int>(talk.revealed);
        // A voice blip plays for every even-numbered newly revealed character that is not a space.
        // A skip plays none.
        for (int i = before + 1; i <= after && !skip; ++i)
            if (i % 2 == 0 && i < static_cast<int>(talk.line.size()) &&
                talk.line[static_cast<size_t>(i)] != ' ')
                play_voice_blip(static_cast<unsigned char>(talk.line[static_cast<size_t>(i)]), 0.78f, 0.6f);
        // The skipping click is consumed here, so it cannot also pick an option in a later frame.
        if (skip) input.left_clicked = false;
        return;
    }
    int chosen = pressed_digit(input);
    // The option under the mouse is one-based. A miss that returns -1 becomes 0 and selects
    // nothing.
    if (chosen == 0 && input.left_clicked) chosen = talk_option_at(game, input.mouse_x, input.mouse_y) + 1;
    // With a single option, Return, Space or a click picks it.
    if (chosen == 0 && talk.option_count == 1 && skip) chosen = 1;
    if (chosen < 1 || chosen > talk.option_count) return;
    input.left_clicked = false;
    choose(game, talk.options[static_cast<size_t>(chosen - 1)]);
}

// Typing into the focused field of a form with `fields` text fields.
void edit_focused(GameState& game, std::string* const* fields, int count) {
    PassportState& p = game.passport;
    InputState& input = game.input;
    if (key_pressed(input, vk::Tab)) {
        const bool back = input.key_down[vk::Shift] != 0;
        // Shift+Tab steps back by adding count - 1. With 5 fields, focus 0 goes back to 4, and Tab
        // from 4 wraps to 0.
        p.focus = (p.focus + (back ? count - 1 : 1)) % count;
    }
    std::string& text = *fields[p.focus];
    const size_t limit = p.focus == FieldYear ? kYearLimit : p.focus == FieldCity ? kCityLimit : kFieldLimit;
    for (int i = 0; i < input.char_count; ++i) {
        const unsigned char c = input.chars[static_cast<size_t>(i)];
        // Byte 8 is backspace and deletes one byte. Other control bytes, 127, input over the
        // field's limit and non-digits in the year field are skipped without a sound.
        if (c == 8) {
            if (!text.empty()) text.pop_back();
        } else if (c < 32 || c == 127 || text.size() >= limit ||
                   (p.focus == FieldYear && (c < '0' || c > '9'))) {
            continue;
        } else {
            text.push_back(static_cast<char>(c));
        }
        play_sound(kKeySound, 0.4f);
    }
}

// Returns true when the link is down. In that case the officer's line is set and a reconnect is
// started, so the caller must not send.
bool link_missing(GameState& game, const char* line) {
    if (link_state(game) == LinkConnected) return false;
    officer_says(game.passport, line);
    link_reconnect(game);
    return true;
}

void submit_login(GameState& game) {
    PassportState& p = game.passport;
    if (p.login_nick.empty()) {
        officer_says(p, "Ник назовите, пожалуйста.");
        p.focus = FieldNick;
        return;
    }
    if (p.login_password.empty()) {
        officer_says(p, "А пароль? Без пароля не пропущу.");
        p.focus = FieldPassword;
        return;
    }
    if (link_missing(game, "Связь с базой паспортов пропала. Минутку — переподключаемся.")) return;
    // Only one LOGIN or REG may be waiting at a time. A second submit before the answer does
    // nothing.
    if (p.pending != PendingNone) return;
    // The sent nick and password are kept for the error answer, and for migrating a legacy
    // passport if the login is unknown.
    p.sent_nick = p.login_nick;
    p.sent_password = p.login_password;
    p.pending = PendingLogin;
    send_message(game, {"LOGIN", p.login_nick, p.login_password});
    officer_says(p, "Секундочку, ищу вас в базе...");
}

void submit_arrival_card(GameState& game) {
    PassportState& p = game.passport;
    // check_arrival_card returns a verdict only when the card is invalid. In that case the officer
    // explains and nothing is sent.
    if (const auto verdict = check_arrival_card(p.card)) {
        if (verdict->clear_password) p.card.password_again.clear();
        if (verdict->focus != kFocusUnchanged) p.focus = verdict->focus;
        officer_says(p, verdict->line);
        return;
    }
    if (link_missing(game,
                     "Связь с базой паспортов пропала. Минутку — переподключаемся, потом подайте ещё раз."))
        return;
    if (p.pending != PendingNone) return;
    const ArrivalCard& c = p.card;
    Appearance look = c.look;
    // The chosen sex is copied into the appearance so the appearance code carries it.
    look.sex = c.sex;
    send_message(game,
                 {"REG", c.nick, c.password, std::to_string(c.sex), c.year, c.city, appearance_code(look)});
    p.sent_nick = c.nick;
    p.sent_password = c.password;
    p.pending = PendingRegister;
    officer_says(p, "Так... сверяю с базой. Минуточку.");
    play_sound(kClickSound, 0.5f);
}

void form_frame(GameState& game) {
    PassportState& p = game.passport;
    InputState& input = game.input;
    const bool login = game.world.scene == ScenePassportLogin;
    if (key_pressed(input, vk::Escape)) return passport_back(game);
    if (login) {
        std::string* fields[] = {&p.login_nick, &p.login_password};
        // Focus may still point at one of the arrival form's later fields, so it is clamped to the
        // login form's two fields.
        p.focus = std::min(p.focus, 1);
        edit_focused(game, fields, 2);
    } else {
        ArrivalCard& c = p.card;
        std::string* fields[] = {&c.nick, &c.password, &c.password_again, &c.year, &c.city};
        edit_focused(game, fields, 5);
    }
    if (key_pressed(input, vk::Return)) passport_submit(game);
}

void stamp_frame(GameState& game, float dt) {
    PassportState& p = game.passport;
    const float before = p.stamp_timer;
    p.stamp_timer += dt;
    // The stamp appears once, with its sound, when the timer first reaches kStampShown.
    if (!p.stamp_shown && p.stamp_timer >= kStampShown) {
        p.stamp_shown = true;
        play_sound(kStampSound, 1);
    }
    // The farewell is said only in the frame where the timer crosses kFarewellAt, so it is not
    // restarted every frame.
    if (before < kFarewellAt && p.stamp_timer >= kFarewellAt) {
        // Fewer than 2 recorded entries get the first-entry wording; more get the welcome-back
        // wording.
        const char* format = p.citizen.entries < 2
                                 ? "Готово, %s. Отметка о въезде стоит. Добро пожаловать в двухтысячные!"
                                 : "С возвращением, %s! Отметочку поставил. Добро пожаловать в двухтысячные!";
        say(p, TalkFarewell, format_nick(format, p.citizen.nick), {OptThanks});
    }
    // From the farewell on, the normal conversation handles the reveal and the single "thanks"
    // option.
    if (p.stamp_timer >= kFarewellAt) conversation_frame(game, dt);
}

// Sends REG for the legacy passport when the failed LOGIN was its owner's: true when sent.
bool migrate_legacy_passport(GameState& game) {
    PassportState& p = game.passport;
    const LegacyPassport& legacy = game.app.legacy_passport;
    // Migration needs a legacy passport whose nick matches the one sent and whose stored digest
    // matches the password sent.
    if (!legacy.present || !legacy_nick_matches(legacy.nick, p.sent_nick)) return false;
    if (legacy_digest(legacy_salt(game), p.sent_nick, p.sent_password) != legacy.password_digest)
        return false;
    Appearance look;
    // A legacy sex of 0 is registered as 1.
    look.sex = legacy.sex == 0 ? 1 : legacy.sex;
    look.face = legacy.appearance[0];
    look.hairstyle = legacy.appearance[1];
    look.hair_colour = legacy.appearance[2];
    look.clothes = legacy.appearance[3];
    // Unlike a form REG, this one ends with an extra "1" field and uses the legacy year and city.
    send_message(game, {"REG", legacy.nick, p.sent_password, std::to_string(look.sex),
                        std::to_string(legacy.year), legacy.city, appearance_code(look), "1"});
    officer_says(p, "О, паспорт старого образца! Сейчас перепишу его в новую базу.");
    // Pending stays set, so the server's answer to this REG is handled like a normal registration.
    p.pending = PendingLegacyRegister;
    return true;
}

void accept_citizen(GameState& game, const dgc::Line& line) {
    PassportState& p = game.passport;
    CitizenProfile& c = p.citizen;
    c.registered = true;
    // The profile comes from fields 3..10 of the OK USER line. The caller has checked that at
    // least 11 fields are present.
    c.nick = std::string(line[3].substr(0, 19));
    game.players.chat_name = c.nick;
    // An unreadable appearance code falls back to Appearance{1}. Any sex other than 2 is stored as
    // 1.
    c.appearance = parse_appearance_code(line[4]).value_or(Appearance{1});
    c.appearance.sex = static_cast<int>(field_int(line[5])) == 2 ? 2 : 1;
    c.year = static_cast<int>(field_int(line[6]));
    c.city = std::string(line[7].substr(0, 27));
    c.number = static_cast<uint32_t>(field_int(line[8]));
    c.entries = static_cast<int>(field_int(line[9]));
    // An empty token field keeps the token already saved.
    if (!line[10].empty()) game.app.session_token = std::string(line[10].substr(0, 39));
    save_session(game);
    // An entry accepted with no request pending only records the profile. An answer to a form's
    // LOGIN or REG also moves on to the stamp.
    if (p.pending == PendingNone) return;
    p.officer_line.clear();
    p.pending = PendingNone;
    stamp_passport(game);
}

} // namespace

void passport_back(GameState& game) {
    open_conversation(game.passport);
    set_scene(game, ScenePassportWindow);
}

void passport_submit(GameState& game) {
    if (game.world.scene == ScenePassportLogin)
        submit_login(game);
    else if (game.world.scene == SceneArrivalForm)
        submit_arrival_card(game);
}

std::string passport_line(const GameState& game) {
    const CitizenProfile& c = game.passport.citizen;
    // Guests get a fixed line; citizens get their nick and city.
    if (!c.registered) return "Вы прилетели гостем: паспорт выдают на паспортном контроле";
    return "Паспорт: " + c.nick + ", " + c.city;
}

void open_window_talk(GameState& game) {
    open_conversation(game.passport);
    set_scene(game, ScenePassportWindow);
}

void open_arrival_form(GameState& game) {
    PassportState& p = game.passport;
    // A fresh card each time, with the player's face repainted to match the card's default look.
    p.card = ArrivalCard{};
    p.focus = FieldNick;
    p.officer_line.clear();
    repaint_player_face(game, p.card.look);
    set_scene(game, SceneArrivalForm);
}

void fill_arrival_card(GameState& game, const ArrivalCard& card) {
    // Opening the form first resets focus and the officer line. The supplied card then replaces
    // the blank one and the face is repainted with its look.
    open_arrival_form(game);
    game.passport.card = card;
    repaint_player_face(game, card.look);
}

void passport_update(GameState& game, float dt) {
    switch (game.world.scene) {
        case ScenePassportWindow:
            // Escape leaves the window for the airport. Unlike set_scene, this does not reset
            // scene_time.
            if (key_pressed(game.input, vk::Escape)) {
                game.world.scene = SceneAirport;
                return;
            }
            return conversation_frame(game, dt);
        case SceneArrivalForm:
        case ScenePassportLogin:
            return form_frame(game);
        case ScenePassportStamp:
            return stamp_frame(game, dt);
        default:
            return;
    }
}

void stamp_passport(GameState& game) {
    PassportState& p = game.passport;
    const int day = clock_day(game);
    int d = 0, m = 0, y = 0;
    // The stamp date comes from the game clock's current day, formatted as DD.MM.YYYY.
    calendar_date(day, d, m, y);
    char date[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%d", d, m, y);
    p.stamp_date = date;
    p.stamp_shown = false;
    p.stamp_timer = 0;
    // The talk is emptied so no line or option shows until the farewell at kFarewellAt.
    p.talk.option_count = 0;
    p.talk.line.clear();
    repaint_player_face(game, p.citizen.appearance);
    set_scene(game, ScenePassportStamp);
}

void save_session(GameState& game) {
    std::string path;
    if (game.app.data_folder.empty() || !data_path(game.app, "session.ini", path)) return;
    const CitizenProfile& c = game.passport.citizen;
    plat::ini_set(path, "session", "token", game.app.session_token, true);
    plat::ini_set(path, "session", "guest", game.app.session_guest, true);
    // The nick is saved only for a registered citizen; a guest's session saves an empty nick.
    plat::ini_set(path, "session", "nick", c.registered ? c.nick : std::string(), true);
}

std::string demo_password(const GameState& game) {
    static constexpr const char* kDefault = "modem336";
    if (game.app.settings_path.empty()) return kDefault;
    // The default password is returned when there is no settings file or the key is missing.
    return plat::ini_get(game.app.settings_path, "demo", "password", kDefault);
}

float stamp_phase(const GameState& game) {
    return game.passport.stamp_timer;
}

// [Answers from the dispatcher]

void on_entry_accepted(GameState& game, const dgc::Line& line) {
    // OK USER needs at least 11 fields and OK GUEST at least 4. Any other OK returns early, so
    // after_entry does not run for it.
    if (line[1] == "USER" && line.size() >= 11) {
        accept_citizen(game, line);
    } else if (line[1] == "GUEST" && line.size() >= 4) {
        // The guest id the server accepted is kept to 39 bytes and saved for the next GUEST
        // greeting.
        game.app.session_guest = std::string(line[2].substr(0, 39));
        save_session(game);
    } else {
        return;
    }
    after_entry(game);
}

void on_passport_error(GameState& game, const dgc::Line& line) {
    PassportState& p = game.passport;
    const bool login = line[1] == "LOGIN";
    // Only errors for LOGIN or REG are handled, and only while a request is waiting. Anything else
    // is dropped.
    if ((!login && line[1] != "REG") || p.pending == PendingNone) return;
    const PendingRequest request = p.pending;
    // Pending is cleared before the answer is handled, so the same request cannot be answered
    // twice.
    p.pending = PendingNone;
    const std::string_view code = line[2];
    const std::string_view text = line.size() > 3 ? line[3] : std::string_view();
    // An unknown nick on a login may belong to a legacy passport. If migration sends REG, no error
    // is shown yet.
    if (request == PendingLogin && code == "unknown" && migrate_legacy_passport(game)) return;
    // The wrong-password count grows only on badpass, and login_error_verdict uses it to choose
    // the officer's reply.
    if (request == PendingLogin && code == "badpass") ++p.wrong_passwords;
    const OfficerVerdict v = login_error_verdict(request, code, text, p.sent_nick, p.wrong_passwords);
    if (v.clear_password) p.login_password.clear();
    if (v.focus != kFocusUnchanged) p.focus = v.focus;
    officer_says(p, v.line);
}

void passport_forget_request(GameState& game) {
    // A late answer to a forgotten request is then ignored by on_passport_error and
    // accept_citizen.
    game.passport.pending = PendingNone;
}

void passport_refused(GameState& game, std::string_view text) {
    PassportState& p = game.passport;
    // Citizen standing always ends here. The officer speaks only if a form request was waiting,
    // and that request is cancelled.
    p.citizen.registered = false;
    if (p.pending == PendingNone) return;
    p.pending = PendingNone;
    officer_says(p, text);
}

// Passport control: the officer's dialogue at the booth window, the passport and arrival forms with
// their checks, LOGIN/REG/LOGOUT and their answers, the stamped passport, the connecting screen and
// the saved session (session.ini).
#pragma once

#include "common/appearance.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GameState;
struct LegacyPassport;

enum PendingRequest { PendingNone, PendingRegister, PendingLogin, PendingLegacyRegister };

enum TalkKind {
    TalkStranger = 0,
    TalkOfferForm = 1,
    TalkOfferLogin = 2,
    TalkWhereAmI = 4,
    TalkFarewell = 5,
    TalkCitizen = 6
};

enum TalkOption {
    OptFirstTime,
    OptHavePassport,
    OptWhereAmI,
    OptHereItIs,
    OptNotMine,
    OptGiveForm,
    OptAgree,
    OptThanks
};

// Text fields of the two forms, in Tab order. The passport form uses only the first two.
enum FormField { FieldNick, FieldPassword, FieldPasswordAgain, FieldYear, FieldCity };
inline constexpr int kFocusUnchanged = -1;

struct CitizenProfile {
    bool registered = false;
    std::string nick; // at most 19 characters; also the player's chat name
    Appearance appearance;
    int year = 0;
    std::string city; // at most 27 characters
    uint32_t number = 0;
    int entries = 0; // below 2: a first entry
};

struct Conversation {
    TalkKind kind = TalkStranger;
    std::string line; // at most 299 characters
    std::array<TalkOption, 3> options{};
    int option_count = 0;
    float revealed = 0; // characters shown so far
};

struct ArrivalCard {
    std::string nick, password, password_again, year, city;
    int sex = 0; // 0 not chosen, 1 male, 2 female
    Appearance look;
};

struct PassportState {
    CitizenProfile citizen;
    Conversation talk;
    std::string login_nick, login_password;
    ArrivalCard card;
    int focus = FieldNick;
    std::string officer_line; // at most 199 characters, under the form
    PendingRequest pending = PendingNone;
    int wrong_passwords = 0;
    std::string sent_nick, sent_password;
    // The stamp and the connecting screen.
    float stamp_timer = 0;
    bool stamp_shown = false;
    std::string stamp_date;
    int tip_start = 0;
};

// [Rules: plain functions, no drawing and no link]

// The officer's answer to a failed check or an error code: the line, the field to focus (or
// kFocusUnchanged), and whether the password (REG: the repeated one) is cleared.
struct OfficerVerdict {
    std::string line;
    int focus = kFocusUnchanged;
    bool clear_password = false;
};

// The questionnaire's checks in their order; nothing when it may be submitted.
std::optional<OfficerVerdict> check_arrival_card(const ArrivalCard& card);
bool nick_character_allowed(unsigned char c);
// ERR LOGIN / ERR REG `code` to a request: `wrong_passwords` counts LOGIN badpass answers (this one
// included).
OfficerVerdict login_error_verdict(PendingRequest request, std::string_view code, std::string_view text,
                                   std::string_view nick_sent, int wrong_passwords);

// FNV-1a over salt, the nick folded to lower case, ':' and the password.
uint32_t legacy_digest(std::string_view salt, std::string_view nick, std::string_view password);
bool legacy_nick_matches(std::string_view a, std::string_view b);
// The salt of legacy passports (settings.ini [passport] legacysalt, 9 ASCII bytes).
std::string legacy_salt(const GameState& game);

// The stamping hand's offset from the stamp's centre in px at `timer` seconds (drawn below 1.4 s).
float stamp_hand_offset(float timer);
// The passport's machine-readable nick line: the nick and '<' filler, 18 characters.
std::string passport_machine_line(std::string_view nick);
// The connecting screen: bar fraction, stage text and tip number at `timer` seconds.
float loading_progress(float timer);
const char* loading_stage(float timer);
int loading_tip(float timer, int tip_start);

// [The scenes]

// The title screen's line about the player's passport in this run.
std::string passport_line(const GameState& game);

// The player uses the booth window: the conversation opens with its greeting.
void open_window_talk(GameState& game);
// Per-frame input and timing for the scenes PassportWindow to PassportStamp.
void passport_update(GameState& game, float dt);
void stamp_passport(GameState& game);
void save_session(GameState& game);
// Fills the questionnaire (tours): a fresh card with these values, focus on the nick.
void fill_arrival_card(GameState& game, const ArrivalCard& card);
// Opens the questionnaire as its offer in the conversation does.
void open_arrival_form(GameState& game);
// The fixed password the tours register with (settings.ini [demo] password).
std::string demo_password(const GameState& game);
// Rebuilds the player's face texture from an appearance.
void repaint_player_face(GameState& game, const Appearance& look);

void draw_passport_scene(GameState& game);
void draw_connecting_screen(GameState& game);
// The stamp timer in seconds (the camera shakes while it is between 0.6 and 0.85: the stamp's blow).
float stamp_phase(const GameState& game);

// The server's side of the home: the home state (HOME), its events (HEV) and refused requests
// (ERR HACT).
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/home.h"
#include "game/net/dispatch.h"

#include <charconv>

namespace {

constexpr size_t kMaxKey = 15;
constexpr int kCoinSound = 31;

// The whole text must be one int for from_chars: a leading minus is allowed, but a plus, spaces,
// trailing characters or an out-of-range value fail. On failure, value is left as it was.
bool parse_int(std::string_view text, int& value) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || error != std::errc() || stop != end) return false;
    value = v;
    return true;
}

// Exactly N integers separated by commas.
template <size_t N>
bool parse_int_list(std::string_view text, std::array<int, N>& values) {
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = text.find(',');
        const bool last = i + 1 == N;
        // A comma must follow every part but the last, so for N = 3 "1,2,3" passes while "1,2" and
        // "1,2,3,4" fail. Callers parse into a local array, so a failure part-way changes nothing
        // in HomeLife.
        if ((comma == std::string_view::npos) != last || !parse_int(text.substr(0, comma), values[i]))
            return false;
        if (!last) text.remove_prefix(comma + 1);
    }
    return true;
}

struct IntKey {
    std::string_view key;
    int HomeLife::*field;
};
// Each HOME key that holds a plain integer points straight at its HomeLife field.
constexpr IntKey kIntKeys[] = {
    {"money", &HomeLife::pocket},     {"piggy", &HomeLife::piggy},   {"tired", &HomeLife::tiredness},
    {"asks", &HomeLife::asks},        {"scold", &HomeLife::scold},   {"fight", &HomeLife::fight},
    {"gopd", &HomeLife::gopd},        {"mood", &HomeLife::mood},     {"errand", &HomeLife::errand},
    {"club", &HomeLife::club},        {"clubpm", &HomeLife::clubpm}, {"diary", &HomeLife::diary},
    {"onboard", &HomeLife::onboard},  {"lesson", &HomeLife::lesson}, {"cable", &HomeLife::cable},
    {"catch", &HomeLife::catch_time}, {"gs", &HomeLife::gs},         {"ignored", &HomeLife::ignored},
    {"warned", &HomeLife::warned},    {"tvon", &HomeLife::tvon},     {"modem", &HomeLife::modem},
    {"line", &HomeLife::line},        {"mshop", &HomeLife::mshop},   {"card", &HomeLife::card},
};

struct TextKey {
    std::string_view key;
    std::string HomeLife::*field;
    size_t limit;
};
// The limits match the lengths that HomeLife's fields promise.
constexpr TextKey kTextKeys[] = {
    {"items", &HomeLife::items, 1200},     {"bag", &HomeLife::bag, 1200},
    {"grades", &HomeLife::grades, 1200},   {"clue", &HomeLife::clue, 160},
    {"clueroom", &HomeLife::clueroom, 12}, {"cards", &HomeLife::cards, 1200},
    {"date", &HomeLife::date, 64},
};

void apply_list(HomeLife& life, std::string_view key, std::string_view value) {
    if (key == "needs") {
        std::array<int, kNeedCount> needs{};
        if (!parse_int_list(value, needs)) return;
        for (size_t i = 0; i < needs.size(); ++i) life.needs[i] = static_cast<float>(needs[i]);
    } else if (key == "pos") {
        std::array<int, 3> pos{};
        if (!parse_int_list(value, pos)) return;
        life.pos_x = pos[0];
        life.pos_z = pos[1];
        life.pos_yaw = pos[2];
    } else if (key == "fridge") {
        // parse_fridge is told to skip foods this client does not know.
        parse_fridge(value, life.fridge, UnknownFoods::Skip); // a newer server's foods are not ours
    }
}

void apply_token(HomeLife& life, std::string_view key, std::string_view value) {
    for (const TextKey& t : kTextKeys)
        if (key == t.key) {
            (life.*t.field).assign(value.substr(0, t.limit));
            return;
        }
    // Lists are handled before the integer parse, which their commas would fail.
    if (key == "needs" || key == "pos" || key == "fridge") {
        apply_list(life, key, value);
        return;
    }
    int number = 0;
    // A value that is not an integer is ignored, as is an unknown key after the search below.
    if (!parse_int(value, number)) return;
    if (key == "tvch") {
        // A channel outside 1..5 falls back to 1.
        life.tvch = number >= 1 && number <= 5 ? number : 1;
    } else if (key == "sleep") {
        life.asleep = number != 0;
    } else {
        for (const IntKey& k : kIntKeys)
            if (key == k.key) life.*k.field = number;
    }
}

// [Events]

void on_woke(GameState& game, const dgc::Line& line) {
    int penalty = 0;
    // A penalty below 1 means full rest; otherwise penalty / 10 is shown as a percent, so 150
    // reads -15%. The hours text is shown as the server sent it.
    if (!parse_int(line[2], penalty)) return;
    const bool girl = player_is_girl(game);
    const std::string hours(line[3]);
    if (penalty < 1)
        home_message(game.life, home_text("%s %s ч. Бодрость восстановлена.", girl ? "Поспала" : "Поспал",
                                          hours.c_str()));
    else
        home_message(game.life, home_text("Поздно %s: бодрость не восстановилась полностью (-%d%%).",
                                          girl ? "легла" : "лёг", penalty / 10));
}

void on_piggy(GameState& game, const dgc::Line& line) {
    HomeLife& life = game.life;
    // Any piggy event ends the wait, whatever its outcome.
    life.piggy_pending = false;
    const std::string amount(line[3]);
    int n = 0;
    // The parse result is not checked: a non-numeric amount leaves n at 0, so "in" shows nothing
    // and "out" reads as an empty piggy bank.
    parse_int(amount, n);
    if (line[2] == "in" && n > 0) {
        home_message(life,
                     home_text("Дзынь! %s р. в копилке. Дома они целее, чем в кармане.", amount.c_str()));
        play_sound(kCoinSound, 0.5f);
    } else if (line[2] == "out") {
        if (n > 0) {
            home_message(life, home_text("Вытряс из копилки %s р. Теперь они в кармане.", amount.c_str()));
            play_sound(kCoinSound, 0.5f);
        } else {
            home_message(life, "Копилка пустая — только пыль внутри.");
        }
    }
}

// ERR HACT: the server refused a home request; its text, when it gave one, goes to the message line.
void on_request_refused(GameState& game, const dgc::Line& line) {
    game.life.piggy_pending = false;
    // mother_refused is called for every refused home request, not only mother ones.
    mother_refused(game);
    if (!line[3].empty()) home_message(game.life, line[3]);
}

} // namespace

void home_apply(HomeLife& life, const dgc::Line& line) {
    for (size_t i = 1; i < line.size(); ++i) {
        const std::string_view token = line[i];
        const size_t equals = token.find('=');
        // Tokens are key=value with a key of 1..kMaxKey characters; anything else is skipped.
        if (equals == std::string_view::npos || equals == 0 || equals > kMaxKey) continue;
        apply_token(life, token.substr(0, equals), token.substr(equals + 1));
    }
    life.piggy_pending = false; // the whole state supersedes a request the link may have lost
    life.fresh_home = true;
    ++life.home_count;
}

void hev_handle(GameState& game, const dgc::Line& line) {
    if (line.size() < 3) return; // events without an argument
    const std::string_view event = line[1];
    HomeLife& life = game.life;
    if (event == "accident") {
        home_message(life, accident_text(player_is_girl(game)));
    } else if (event == "woke") {
        on_woke(game, line);
    } else if (event == "nosleep") {
        life.asleep = false;
        const std::string time(line[2]);
        home_message(life,
                     home_text("Сейчас не время спать: на часах %s. Спать можно с 22:00.", time.c_str()));
    } else if (event == "piggy") {
        on_piggy(game, line);
    } else if (event == "pay") {
        const std::string who(line[2]), amount(line[3]);
        home_message(life, home_text("%s: +%s р.", who.c_str(), amount.c_str()));
    } else if (!mother_event(game, line)) {
        story_event(game, line);
    }
}

void on_home_message(GameState& game, const dgc::Line& line) {
    const std::string_view name = line.name();
    if (name == "HOME") {
        home_apply(game.life, line);
        sitecd_goods_changed(game);
    } else if (name == "HEV") {
        hev_handle(game, line);
    } else if (name == "ERR" && line[1] == "HACT") {
        on_request_refused(game, line);
    }
}

// The server messages that concern the whole game, and the steps after an accepted entry.
#include "game/app/settings.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"
#include "game/net/passport.h"

#include <charconv>

namespace {

// Minimum gap in seconds of running_time between two applied position corrections; a CORR arriving
// sooner after the last applied one is dropped whole.
constexpr double kCorrectionGap = 1.5;
// Blend factor handed to hall_correct_position with each applied correction.
constexpr float kCorrectionBlend = 0.3f;
// kCrashReadChars is the CP1251 character count taken from the crash file, and kCrashTextMax caps
// the text that crash_report_text returns.
constexpr size_t kCrashReadChars = 1499, kCrashTextMax = 1496;

// Parses the leading decimal digits of a field. An empty or non-numeric field gives 0 because
// from_chars leaves value untouched on failure, and "12x" gives 12.
long field_int(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Maps a weather name to its index in kNames ("rain" gives 2). Any name not listed, such as
// "hail", falls back to WeatherCloudy.
int weather_kind(std::string_view name) {
    static constexpr std::string_view kNames[] = {"clear", "cloudy", "rain", "snow", "sleet"};
    for (int i = 0; i < 5; ++i)
        if (kNames[i] == name) return i;
    return WeatherCloudy;
}

// Keeps the link's count and the airport's copy equal. A non-numeric count becomes 0.
void set_players_online(GameState& game, std::string_view count) {
    game.link.players_online = static_cast<int>(field_int(count));
    game.airport.players_online = game.link.players_online;
}

// The saved token was refused: the player goes on as a guest.
// A refused token also ends the citizen's standing: the officer greets a stranger from now on.
void forget_token(GameState& game) {
    // registered is cleared before save_session, so the saved nick is written empty along with the
    // token, as the refused-token test expects.
    game.app.session_token.clear();
    game.passport.citizen.registered = false;
    save_session(game);
    send_message(game, {"GUEST", game.app.session_guest});
}

void send_crash_report(GameState& game) {
    // State 1 means a report is waiting. It becomes 2 before the file is read, so a missing or
    // unreadable file is not tried again on later entries.
    if (game.app.crash_report_state != 1) return;
    game.app.crash_report_state = 2;
    std::string path;
    if (game.app.data_folder.empty() || !data_path(game.app, "crash.txt", path)) return;
    // The file is in the host's text encoding, where no character takes more than 4 bytes: the first
    // 1,499 characters, back in CP1251.
    std::string raw(4 * kCrashReadChars, '\0');
    // A read of 0 bytes or an error returns without sending anything.
    const int64_t size = plat::load_file_bytes(path, raw.data(), raw.size());
    if (size <= 0) return;
    raw.resize(static_cast<size_t>(size));
    // In CP1251 each character is one byte, so the substr below cuts at exactly 1,499 characters
    // before crash_report_text filters and shortens the text further.
    const std::string cp1251 = plat::host_text_to_cp1251(raw);
    send_message(game, {"CRASH", crash_report_text(std::string_view(cp1251).substr(0, kCrashReadChars))});
}

void rejoin_room(GameState& game) {
    WorldState& world = game.world;
    // Room 9 is ended locally and recorded as 4. Since 4 matches neither branch below, it rejoins
    // the airport only when left_airport is 0.
    if (world.presence_room == 9) {
        end_visit_locally(game);
        world.presence_room = 4;
    }
    // A drop moves room 1 to 3 (see the server-close test), so rooms 1 and 3 both lead back to the
    // airport here. The player list is cleared before JOIN so the new room's players start from
    // empty.
    if (world.presence_room == 1 || world.presence_room == 3 || world.left_airport == 0) {
        clear_players(game);
        send_message(game, {"JOIN", "airport"});
        world.presence_room = 1;
    } else if (world.presence_room == 2) {
        send_message(game, {"JOIN", "home"});
    }
}

} // namespace

std::string crash_report_text(std::string_view raw) {
    std::string text;
    for (const char c : raw) {
        // Checked before each character, so the result never exceeds 1,496 characters. A
        // 2,000-character input comes back at exactly that length.
        if (text.size() >= kCrashTextMax) break;
        if (c == '\r') continue;
        // Chars are compared as signed values, so bytes of 0x80 and above fail the range test and
        // become '?', as do tabs and other control codes. "a\r\nb\tc\xC0" gives "a|b?c?".
        text.push_back(c == '\n' ? '|' : c >= 0x20 && c <= 0x7E ? c : '?');
    }
    return text;
}

void after_entry(GameState& game) {
    // The crash report goes first, so its CRASH line is the first one sent after the accepted
    // entry. The room rejoin comes after the address request.
    send_crash_report(game);
    request_address(game);
    rejoin_room(game);
    ServerLink& link = game.link;
    // The "restored" chat line appears only if the loss was announced. loss_time returns to -1
    // either way.
    if (link.loss_announced) add_system_chat_line(game, "Связь восстановлена.", kSystemGreen);
    link.loss_time = -1;
    link.loss_announced = false;
}

void on_chat_error(GameState& game, const dgc::Line& line) {
    add_system_chat_line(game, line[1], kSystemOrange);
}

void on_correction(GameState& game, const dgc::Line& line) {
    ServerLink& link = game.link;
    // The sequence in field 3 is optional. When it is absent or 0, the threshold check is skipped
    // and only the time gap applies.
    const long sequence = line.size() > 3 ? field_int(line[3]) : 0;
    // A nonzero sequence below the threshold belongs to a position sent before the last applied
    // correction, so it is stale.
    if (sequence != 0 && sequence < link.correction_threshold) return;
    const double now = game.world.running_time;
    if (now - link.last_correction < kCorrectionGap) return;
    link.last_correction = now;
    // Later corrections must answer a position sent after this one, or the sequence check above
    // drops them.
    link.correction_threshold = position_sequence(game) + 1;
    // Coordinates arrive in hundredths. At running_time 100, "CORR 200 300" moves toward (2, 3).
    // At 101 the gap is 1 s and the message is ignored; at 101.6 the gap is 1.6 s and it applies.
    hall_correct_position(game, static_cast<float>(field_int(line[1])) / 100,
                          static_cast<float>(field_int(line[2])) / 100, kCorrectionBlend);
    request_position_update(game);
}

void on_weather(GameState& game, const dgc::Line& line) {
    Weather& weather = game.weather;
    weather.kind = weather_kind(line[1]);
    for (size_t i = 0; i < weather.values.size(); ++i)
        weather.values[i] = static_cast<int>(field_int(line[2 + i]));
    const CalendarDate date = calendar(clock_day(game));
    const int month_day = date.month * 100 + date.day;
    // With month_day = month*100 + day, 16 March (316) through 31 October (1031) are capped to
    // 150. 15 March (315) and 1 November (1101) keep the sent value.
    if (month_day >= 316 && month_day <= 1100) weather.values[3] = std::min(weather.values[3], 150);
}

void on_clock(GameState& game, const dgc::Line& line) {
    // Field 1 is skipped. The clock handler gets the name, the game seconds and the rate, so
    // "CLOCK - 7000000 20" syncs to 7000000 at rate 20.
    on_clock_message(game, {std::string(line[0]), std::string(line[2]), std::string(line[3])});
}

void on_welcome(GameState& game, const dgc::Line& line) {
    // WELCOME carries the online count in field 3, while ONLINE carries it in field 1.
    set_players_online(game, line[3]);
}

void on_online(GameState& game, const dgc::Line& line) {
    set_players_online(game, line[1]);
}

void on_joined(GameState& game, const dgc::Line& line) {
    const std::string_view room = line[1];
    // The server's airport spawn point, in hundredths, is taken only while left_airport is 0 and
    // the player has not moved yet, so a late JOINED never teleports a walking player.
    if (room == "airport" && game.world.left_airport == 0 && !game.airport.player_moved) {
        game.airport.player.x = static_cast<float>(field_int(line[2])) / 100;
        game.airport.player.z = static_cast<float>(field_int(line[3])) / 100;
    }
    static constexpr std::string_view kPresenceRooms[] = {"airport", "stair",  "flat", "yard",
                                                          "street",  "school", "syard"};
    // Only these room names set own_id from field 7 and ask for a position update. JOINED for
    // "home" leaves own_id unchanged.
    for (const std::string_view r : kPresenceRooms) {
        if (r != room) continue;
        game.link.own_id = static_cast<int>(field_int(line[7]));
        request_position_update(game);
    }
}

void on_update_offer(GameState& game, const dgc::Line& line) {
    UpdateOffer& offer = game.link.update;
    // Every text field is cut to a fixed length: 15 for the version, 95 for the address and 1,599
    // for the notes.
    offer.version = std::string(line[1].substr(0, 15));
    offer.build = static_cast<int>(field_int(line[2]));
    offer.must_update = field_int(line[3]) != 0;
    offer.address = std::string(line[4].substr(0, 95));
    offer.notes = std::string(line[5].substr(0, 1599));
    offer.pending = true;
    const std::string& settings = game.app.settings_path;
    if (settings.empty()) return;
    // "upd/tried" holds a build that was tried earlier. A record at or below this game's own build
    // is stale and is deleted. A record equal to the offered build marks the offer as already
    // tried.
    const int tried = plat::ini_get_int(settings, "upd", "tried", 0);
    if (tried != 0 && tried <= kGameBuild)
        plat::ini_delete_key(settings, "upd", "tried");
    else if (tried == offer.build)
        offer.already_tried = true;
}

void on_bye(GameState& game, const dgc::Line& line) {
    const std::string_view reason = line[1];
    const std::string_view text = line[2].empty() ? "Сервер закрыл соединение." : line[2];
    // The text is stored before the quit check, so even BYE quit leaves it in last_server_text.
    // Without a text field, the default line is used.
    game.link.last_server_text = std::string(text.substr(0, 199));
    if (reason == "quit") return;
    // These reasons stop the link with no automatic retry; the player must call link_reconnect.
    // Other reasons keep the link connected and only post the chat line.
    static constexpr std::string_view kStopping[] = {"other_login", "ban", "kick", "old_version", "banned"};
    for (const std::string_view r : kStopping)
        if (r == reason) link_stop(game);
    if (reason == "old_version") {
        // old_version also turns the update offer into a pending, mandatory one.
        game.link.update.must_update = true;
        game.link.update.pending = true;
    }
    add_system_chat_line(game, game.link.last_server_text, kSystemOrange);
}

void on_error(GameState& game, const dgc::Line& line) {
    const std::string_view request = line[1];
    // The failed request's name in field 1 picks the handler. Anything that is not HACT, TOKEN or
    // AUTH goes to the passport handler, which ignores all but LOGIN and REG.
    if (request == "HACT") {
        on_home_message(game, line);
    } else if (request == "TOKEN") {
        forget_token(game);
    } else if (request == "AUTH") {
        // The server's text in field 3 is optional, and each of the two uses has its own default
        // line.
        const bool has_text = line.size() > 3;
        add_system_chat_line(game, has_text ? line[3] : "Вход запрещён.", kSystemOrange);
        forget_token(game);
        passport_refused(game, has_text ? line[3] : "Паспорт аннулирован.");
    } else {
        on_passport_error(game, line);
    }
}

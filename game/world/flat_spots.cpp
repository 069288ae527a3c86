// The flat's spots: the one under the gaze, its prompt and its action; the television's channel.
#include "game/world/flat_spots.h"

#include "common/keys.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/life/home.h"
#include "game/net/link.h"
#include "game/render/random.h"

#include <cmath>
#include <cstdio>

namespace {

// Sound indices passed to play_sound.
constexpr int kTvOnSound = 22, kChannelSound = 4, kFrontDoorSound = 25;

// These ranges depend on FlatSpot's order. Seats span the 7 spots from SpotChair to SpotStoolEnd,
// matching kSeats; windows span 4 spots; hiding places fill 25..35, matching kHidingPlaces' 11
// entries.
bool is_seat(int spot) {
    return spot >= SpotChair && spot <= SpotStoolEnd;
}
bool is_window(int spot) {
    return spot >= SpotWindowMine && spot <= SpotWindowMother;
}
bool is_hiding_place(int spot) {
    return spot >= SpotFirstHidingPlace && spot < kFlatSpots;
}

// The mother's point follows her position, at 0.7 m height asleep, 1.1 m sitting and 1.45 m
// otherwise. Hiding places read kHidingPlaces. All other spots index kSpotPoints, which has 25
// entries.
SpotPoint spot_point(const GameState& game, int spot) {
    if (spot == SpotMother) {
        const MotherState& m = game.mother;
        return {m.x, m.pose == MotherAsleep ? 0.7f : m.pose == MotherSitting ? 1.1f : 1.45f, m.z};
    }
    if (is_hiding_place(spot)) return kHidingPlaces[static_cast<size_t>(spot - SpotFirstHidingPlace)].at;
    return kSpotPoints[static_cast<size_t>(spot)];
}

// An axis-aligned cube of half-size r around the point.
Box around(SpotPoint p, float r) {
    return {p.x - r, p.y - r, p.z - r, p.x + r, p.y + r, p.z + r};
}

// Large objects get fixed boxes rather than a cube around their point. For example, the hiding
// place at (5, 0.05, 1.2) gets 4.78..5.22 × −0.17..0.27 × 0.98..1.42.
Box spot_box(const GameState& game, int spot) {
    const SpotPoint p = spot_point(game, spot);
    switch (spot) {
        case SpotFridge:
            return {4.12f, 0, 4.6f, 4.75f, 1.65f, 5.25f};
        case SpotTelevision:
            return {7.45f, 0, -0.6f, 7.98f, 1.05f, 0.6f};
        case SpotBath:
            return {1.62f, 0, 5.9f, 3.18f, 0.6f, 6.58f};
        case SpotFrontDoor:
            return {7.85f, 0, 2.8f, 8, 2.05f, 3.7f};
        case SpotComputer:
            return {0.1f, 0.55f, -2.5f, 1.1f, 1.4f, -1.85f};
        case SpotBed:
            return {-2, 0, -1.6f, -1.1f, 0.66f, 0.5f};
        case SpotMother:
            // The mother's box is 0.6 m square and runs from the floor up to her point's height,
            // so it shrinks when she lies down.
            return {p.x - 0.3f, 0, p.z - 0.3f, p.x + 0.3f, p.y, p.z + 0.3f};
        default:
            if (is_seat(spot)) return {p.x - 0.3f, 0, p.z - 0.3f, p.x + 0.3f, 0.9f, p.z + 0.3f};
            return around(p, is_window(spot) ? 0.6f : 0.22f);
    }
}

bool far_reaching(int spot) {
    return spot == SpotTelevision || spot == SpotFridge || spot == SpotBath;
}

// This is the longest ray hit that counts for the spot. A guest uses 2.4 m for every spot;
// otherwise the television, fridge and bath reach 2.8 m and hiding places only 1.8 m.
float ray_reach(const GameState& game, int spot) {
    if (game.flat.guest) return 2.4f;
    return far_reaching(spot) ? 2.8f : is_hiding_place(spot) ? 1.8f : 2.4f;
}

// The fallback cone's distance limit, shorter than the ray reach for each kind of spot.
float aim_reach(const GameState& game, int spot) {
    if (game.flat.guest) return 2.4f;
    if (far_reaching(spot)) return 2.6f;
    if (is_window(spot)) return 1.8f;
    return is_hiding_place(spot) ? 1.6f : 2.2f;
}

// The mother, the front door and the windows are seen from any room; the rest only from their own.
bool reachable_from(int spot, SpotPoint p, int player_room) {
    if (spot == SpotMother || spot == SpotFrontDoor || is_window(spot)) return true;
    return room_at(p.x, p.z) == player_room;
}

// While visiting, only these spots are active; all others are neither picked nor prompted.
bool guest_spot(int spot) {
    return spot == SpotFrontDoor || spot == SpotComputer || spot == SpotBed || spot == SpotTelevision ||
           spot == SpotFridge || is_seat(spot);
}

// This is the fallback when no box is hit. It looks for active spots within reach whose direction
// lies close to the view direction; unlike the ray test, it does not filter by room.
int aim_pick(const GameState& game) {
    const FlatCamera& c = game.flat.camera;
    // The view direction for yaw and pitch: yaw 0 looks toward −z, and positive pitch looks up.
    const float dir[3] = {std::sin(c.yaw) * std::cos(c.pitch), std::sin(c.pitch),
                          -std::cos(c.yaw) * std::cos(c.pitch)};
    int best = -1;
    float best_score = -1e9f;
    for (int spot = 0; spot < kFlatSpots; ++spot) {
        if (!spot_active(game, spot)) continue;
        const SpotPoint p = spot_point(game, spot);
        const float v[3] = {p.x - c.x, p.y - c.y, p.z - c.z};
        const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Points closer than 0.05 m are skipped, which also keeps the division below away from
        // near-zero distances.
        if (d < 0.05f || d > aim_reach(game, spot)) continue;
        const float cosine = (dir[0] * v[0] + dir[1] * v[1] + dir[2] * v[2]) / d;
        // The cone is wider close up: the cosine must be at least 0.8 within 1 m and 0.9 beyond.
        if (cosine < (d < 1 ? 0.8f : 0.9f)) continue;
        // A spot at 2 m with cosine 0.95 scores 0.89. A hiding place at 1.5 m with cosine 0.92
        // scores 0.92 − 0.045 + 0.04 = 0.915 and wins. Ties keep the lower spot number.
        float score = cosine - 0.03f * d;
        if (spot == SpotMother) score += 0.05f;
        if (is_hiding_place(spot)) score += 0.04f;
        if (score > best_score) best = spot, best_score = score;
    }
    return best;
}

// [Prompts]

std::string computer_prompt(const GameState& game) {
    // These checks run in the same order as use_computer's, so the prompt names the action E will
    // take; the cabling steps come first.
    if (game.life.modem == 1) return "[E] Подключить модем к компьютеру";
    if (game.life.modem >= 2 && game.life.line == 1) return "[E] Воткнуть телефонный провод в модем";
    if (game.pc.power == PcOn) return "[E] Сесть за компьютер";
    return lesson_done(game) ? "[E] Включить компьютер" : "[E] Компьютер";
}

std::string television_prompt(const GameState& game) {
    const FlatState& flat = game.flat;
    // Until the lesson is done, once the computer is given, this prompt wins regardless of whether
    // the set is on, as in use_television.
    if (computer_given(game) && !lesson_done(game)) return "[E] Включить телевизор: «Компьютерный час»";
    if (!flat.tv.on) return "[E] Включить телевизор";
    char text[64];
    std::snprintf(text, sizeof text, "[E] Выключить   [Q] Канал (%d)", flat.tv.channel);
    return text;
}

// Expects a spot that guest_spot accepts; anything outside the named cases is taken as a seat and
// indexes kSeats.
std::string guest_prompt(int spot) {
    switch (spot) {
        case SpotFrontDoor:
            return "[E] Выйти в подъезд";
        case SpotComputer:
            return "Компьютер хозяина";
        case SpotBed:
            return "Чужая кровать";
        case SpotTelevision:
            return "Телевизор";
        case SpotFridge:
            return "Холодильник";
        default:
            return std::string("[E] Сесть на ") + kSeats[static_cast<size_t>(spot - SpotChair)].name;
    }
}

// [Actions]

std::string window_view(const GameState& game, int spot) {
    static constexpr const char* kWeather[] = {"ясно", "пасмурно", "идёт дождь", "идёт снег", "мокрый снег"};
    const Weather& w = game.weather;
    // Tenths are rounded to whole degrees: −37 becomes −3.7, then −4, printed as a "-" sign and 4.
    // Zero prints as "+0".
    const long degrees = std::lround(static_cast<double>(w.temperature_tenths()) / 10);
    const float hour = clock_hour(game);
    // Daytime runs from 7:00 up to, but not including, 18:00.
    const bool day = hour >= 7 && hour < 18;
    const bool street = spot == SpotWindowKitchen || spot == SpotWindowMother;
    const char* scene = street ? (day ? "Улица шумит, ходят автобусы." : "По улице едут редкие машины.")
                               : (day ? "Во дворе гуляют с собаками, у киоска очередь за газетами."
                                      : "Во дворе горят фонари, у киоска кто-то топчется.");
    char text[200];
    // The weather kind is wrapped into 0..4 even when negative: kind −1 gives (−1 + 5) % 5 = 4.
    std::snprintf(text, sizeof text, "За окном %s, %s%ld°C. %s", kWeather[((w.kind % 5) + 5) % 5],
                  degrees < 0 ? "-" : "+", std::labs(degrees), scene);
    return text;
}

// Marks the spot as just used; flat_pick clears the mark once the gaze leaves it.
void say(GameState& game, int spot, const std::string& text) {
    home_message(game.life, text);
    game.flat.used_spot = spot;
}

// The cabling steps come before the power checks. The computer then needs the lesson, the cable
// not confiscated and vigour of at least 100 before the player sits at it.
void use_computer(GameState& game) {
    if (game.life.modem == 1) return cabling_open(game, false);
    if (game.life.modem >= 2 && game.life.line == 1) return cabling_open(game, true);
    if (!lesson_done(game)) {
        say(game, SpotComputer,
            "Компьютер не включается. Мама сказала: сначала посмотри передачу про компьютеры — телевизор в "
            "зале.");
    } else if (game.story.confiscated) {
        say(game, SpotComputer, "Нет питания: мама забрала провод от компьютера!");
    } else if (game.life.needs[NeedVigour] < 100) {
        say(game, SpotComputer,
            "Глаза слипаются... Сил хватит только посидеть, поесть или посмотреть телевизор.");
    } else {
        flat_sit_at_computer(game);
    }
}

void switch_television(GameState& game, bool on) {
    FlatState& flat = game.flat;
    flat.tv.on = on;
    // The gain is taken at the television's floor position (7.5, 0), plus 0.05 so switching on is
    // always audible.
    if (on) play_sound(kTvOnSound, flat_sound_gain(flat, 7.5f, 0, 0.6f) + 0.05f);
    // The new state and the current channel are reported through hact.
    hact(game, {"tv", on ? "1" : "0", std::to_string(flat.tv.channel)});
}

void use_television(GameState& game) {
    const FlatState& flat = game.flat;
    // The first use after the computer is given starts the lesson and reports channel 4 on,
    // without changing flat.tv here.
    if (computer_given(game) && !lesson_done(game)) {
        flat_start_lesson(game);
        hact(game, {"tv", "1", "4"});
        return;
    }
    switch_television(game, !flat.tv.on);
}

void use_front_door(GameState& game) {
    if (game.life.asleep) {
        say(game, SpotFrontDoor, "Сначала проснись.");
        return;
    }
    const float hour = clock_hour(game);
    // Going out is refused from 22:00 until 7:00; the asleep check comes before this.
    if (hour >= 22 || hour < 7) {
        say(game, SpotFrontDoor, "Мама: «Куда на ночь глядя? Завтра сходишь».");
        return;
    }
    play_sound(kFrontDoorSound, 0.5f);
    hact(game, {"pos"});
    // The stairwell beyond the door is not built yet: the player stays in the flat.
}

// The four objects the guest may not use only show a refusal. Seats sit the guest down, and the
// front door or any other spot does nothing here.
void guest_act(GameState& game, int spot) {
    FlatState& flat = game.flat;
    const char* text = nullptr;
    switch (spot) {
        case SpotComputer:
            text = "Компьютер хозяина. Без спроса чужой компьютер не включают.";
            break;
        case SpotBed:
            text = "Чужая кровать. Валяться на ней в гостях — неприлично.";
            break;
        case SpotTelevision:
            text = "Пульт у хозяина. Попросите — может, включит.";
            break;
        case SpotFridge:
            text = "В чужой холодильник без спроса не лезут.";
            break;
        default:
            if (is_seat(spot)) flat_sit(game, spot);
            return; // the front door ends the visit, which belongs to the doorbell's code
    }
    show_place_message(flat.message, text, flat.player, 5);
}

} // namespace

// Guests are limited to guest_spot. Otherwise the computer needs to have been given, the mother
// must be home, in and not part of a surprise, the socket needs the modem, and hiding places are
// active only while a search is open. Every other spot is always active.
bool spot_active(const GameState& game, int spot) {
    const FlatState& flat = game.flat;
    if (flat.guest) return guest_spot(spot);
    switch (spot) {
        case SpotComputer:
            return computer_given(game);
        case SpotMother:
            return flat.home_applied && !game.mother.out && !surprise_running(game);
        case SpotSocket:
            return game.life.modem >= 1;
        default:
            return !is_hiding_place(spot) || search_open(game);
    }
}

// Casts the camera ray at the box of every active spot reachable from the player's room and keeps
// the nearest hit. A negative distance counts as a miss. If nothing is hit it falls back to the
// view cone.
int flat_pick_spot(const GameState& game) {
    const FlatCamera& c = game.flat.camera;
    const int room = room_at(game.flat.player.x, game.flat.player.z);
    int best = -1;
    float nearest = 0;
    for (int spot = 0; spot < kFlatSpots; ++spot) {
        if (!spot_active(game, spot)) continue;
        const SpotPoint p = spot_point(game, spot);
        if (!reachable_from(spot, p, room)) continue;
        const float d =
            ray_box_distance(c.x, c.y, c.z, c.yaw, c.pitch, spot_box(game, spot), ray_reach(game, spot));
        if (d >= 0 && (best < 0 || d < nearest)) best = spot, nearest = d;
    }
    return best >= 0 ? best : aim_pick(game);
}

void flat_pick(GameState& game) {
    FlatState& flat = game.flat;
    flat.gaze_spot = flat_pick_spot(game);
    // A used spot stays marked only while it is still under the gaze.
    if (flat.used_spot >= 0 && flat.used_spot != flat.gaze_spot) flat.used_spot = -1;
}

std::string spot_prompt(const GameState& game, int spot) {
    // The guest check comes first, so guests see only the guest prompts.
    if (game.flat.guest) return guest_prompt(spot);
    if (is_seat(spot))
        return std::string("[E] Сесть на ") + kSeats[static_cast<size_t>(spot - SpotChair)].name;
    if (is_window(spot)) return "[E] Посмотреть в окно";
    if (is_hiding_place(spot))
        return std::string("[E] Поискать провод ") +
               kHidingPlaces[static_cast<size_t>(spot - SpotFirstHidingPlace)].phrase;
    switch (spot) {
        case SpotComputer:
            return computer_prompt(game);
        case SpotBed:
            return "[E] Лечь спать";
        case SpotTelevision:
            return television_prompt(game);
        case SpotFridge:
            return "[E] Открыть холодильник";
        case SpotStove:
            return "Плита";
        case SpotWashbasin:
            return "[E] Умыться";
        case SpotBath:
            return "[E] Принять ванну";
        case SpotToilet:
            return "[E] Сходить в туалет";
        case SpotSink:
            return "[E] Помыть руки";
        case SpotTelephone:
            return "[E] Телефон";
        case SpotMother:
            return mother_asleep(game.mother) ? "Мама спит" : "[E] Поговорить с мамой";
        case SpotFrontDoor:
            return "[E] Выйти в подъезд";
        case SpotSocket:
            // The socket prompt switches to plugging the telephone back in once the line has been
            // pulled (line at least 1).
            return game.life.line >= 1 ? "[E] Воткнуть телефон обратно в розетку"
                                       : "[E] Телефонная розетка: протянуть провод к компьютеру";
        case SpotPiggyBank:
            return piggy_prompt(game.life);
        default:
            // Any other value yields an empty prompt.
            return {};
    }
}

// Dispatches in the same order as spot_prompt: guest, seat, window, hiding place, then the named
// spots.
void flat_act(GameState& game, int spot) {
    FlatState& flat = game.flat;
    if (flat.guest) {
        guest_act(game, spot);
        return;
    }
    if (is_seat(spot)) {
        flat_sit(game, spot);
        return;
    }
    if (is_window(spot)) {
        say(game, spot, window_view(game, spot));
        return;
    }
    if (is_hiding_place(spot)) return search_place(game, spot - SpotFirstHidingPlace);
    switch (spot) {
        case SpotComputer:
            return use_computer(game);
        case SpotBed:
            return flat_go_to_sleep(game);
        case SpotTelevision:
            return use_television(game);
        case SpotFridge:
            // The fridge view opens with no food selected.
            flat.fridge_food = -1;
            return flat_set_view(flat, ViewFridge);
        case SpotStove:
            return say(game, spot,
                       mother_cooking(game.mother) ? "Мама готовит. Пахнет так, что живот урчит!"
                                                   : "Плиту без мамы трогать нельзя!");
        case SpotMother:
            return mother_talk(game);
        case SpotSocket:
            return socket_act(game);
        case SpotTelephone:
            mother_telephone(game); // dialling out belongs to the telephone's own menu
            return;
        case SpotWashbasin:
            // Timed actions run for the given time, and finish_timed_action applies their effect
            // when they end.
            return flat_start_timed(flat, TimedWash, "Умываешься...", 1.8f);
        case SpotBath:
            return flat_start_timed(flat, TimedBath, "Плещешься в ванной...", 4);
        case SpotToilet:
            return flat_start_timed(flat, TimedToilet, "Туалет...", 2.2f);
        case SpotSink:
            return flat_start_timed(flat, TimedSink, "Моешь руки...", 1.8f);
        case SpotFrontDoor:
            return use_front_door(game);
        case SpotPiggyBank:
            // The piggy bank is marked as used before putting money in; Q takes money out while it
            // stays under the gaze.
            flat.used_spot = spot;
            return piggy_in(game);
        default:
            return;
    }
}

void flat_q_key(GameState& game) {
    FlatState& flat = game.flat;
    if (flat.guest) return;
    // Looking at the piggy bank while walking takes priority over the television.
    if (flat.view == ViewWalking && flat.gaze_spot == SpotPiggyBank) {
        piggy_out(game);
        return;
    }
    if (!flat.tv.on || room_at(flat.player.x, flat.player.z) != RoomLiving) return;
    // Channels cycle from 1 to 5 and back: 3 becomes 4, and 5 becomes 1.
    flat.tv.channel = flat.tv.channel % 5 + 1;
    flat.tv.banner = 2.5f;
    play_sound(kChannelSound, 0.5f);
    hact(game, {"tv", "1", std::to_string(flat.tv.channel)});
}

void flat_update_television(GameState& game, float dt) {
    FlatState& flat = game.flat;
    FlatTelevision& tv = flat.tv;
    // The channel banner counts down by dt and stops at zero.
    tv.banner = std::fmax(0.0f, tv.banner - dt);
    // Murmur plays only on channels 1–3, while the set is on and the player is not in the
    // television view.
    if (!tv.on || tv.channel > 3 || flat.view == ViewTelevision) return;
    // Murmuring voices: a random syllable now and then, quieter through the doors.
    tv.murmur -= 0.016f;
    if (tv.murmur > 0) return;
    // Roughly one gap in seven is a long 0.6 pause; the rest are 0.09.
    tv.murmur = next_random() % 7 == 0 ? 0.6f : 0.09f;
    const float gain = flat_sound_gain(flat, 7.5f, 0, 1) * 0.5f;
    if (gain > 0) {
        static constexpr char kLetters[] = "аеиоуыэюябвгдзклмнпрстфх";
        // Picks an entry of kLetters other than its terminating null; channel 2 murmurs at a
        // higher pitch.
        const auto letter = static_cast<unsigned char>(kLetters[next_random() % (sizeof kLetters - 1)]);
        play_voice_blip(letter, tv.channel == 2 ? 1.05f : 0.9f, gain);
    }
}

// Washing and the sink share home_wash. Searching and pulling the line finish their tasks, and any
// other kind does nothing.
void finish_timed_action(GameState& game) {
    switch (game.flat.timed.kind) {
        case TimedWash:
        case TimedSink:
            return home_wash(game);
        case TimedBath:
            return home_bath(game);
        case TimedToilet:
            return home_toilet(game);
        case TimedSearch:
            return search_done(game);
        case TimedLine:
            return line_pulled(game);
        default:
            return;
    }
}

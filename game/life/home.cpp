// The home's rules: the message line, the needs over time, the actions at home, sleep and the piggy
// bank. The server owns money and the fridge; the client simulates needs between its messages.
#include "game/life/home.h"

#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/net/link.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <span>

namespace {

// This matches the 159-character limit of a message slot, and the cut happens before the duplicate
// check, so the comparison sees the stored text.
constexpr size_t kMessageMax = 159;
constexpr float kMessageShown = 6.5f, kMessageWaiting = 1.0f, kRepeatShown = 3.0f;
constexpr float kActivityReportGap = 1.5f;
// Needs advance in game hours at a fixed rate, whatever rate the server's clock runs at: 360 real
// seconds are one game hour.
constexpr float kGameHoursPerSecond = 10.0f / 3600; // needs run at the fixed rate 10
constexpr int kStomachSound = 28, kEatSound = 20, kFlushSound = 18;
constexpr const char* kNoLink = "Нет связи с сервером.";

// [Reminders]

// In the order they are checked; the toilet's urgent text and vigour's by the hour are below.
struct Reminder {
    Need need;
    float below;
    const char* text;
    float cooldown; // real seconds
};
// Checked in this order on every frame. Each entry gives the threshold below which its text fires
// and the real seconds before it may fire again.
constexpr Reminder kReminders[] = {
    {NeedToilet, 250, "Надо бы в туалет...", 25},
    {NeedSatiety, 150, "Живот урчит. Загляни в холодильник на кухне.", 35},
    {NeedHygiene, 200, "Пора бы помыться. Ванная — напротив кухни.", 60},
    {NeedVigour, 150, "Глаза слипаются... Спать можно только с 22:00.", 45},
    {NeedFun, 150, "Скучно... Посмотри телевизор.", 70},
    {NeedSocial, 150, "Не с кем поговорить... Поболтай с мамой или загляни в аэропорт — там люди.", 80},
};

void run_reminders(GameState& game, float dt) {
    HomeLife& life = game.life;
    const bool night = is_night(clock_hour(game));
    for (const Reminder& r : kReminders) {
        // Each need's countdown only falls while it is not zero. A reminder fires once the
        // countdown reaches zero and the value is below the threshold, and firing restarts the
        // countdown. For example, toilet at 200 repeats every 25 s, and below 120 it repeats every
        // 12 s with the urgent text.
        float& wait = life.reminder_wait[r.need];
        wait = std::max(0.0f, wait - dt);
        const float value = life.needs[r.need];
        if (wait > 0 || value >= r.below) continue;
        const char* text = r.text;
        wait = r.cooldown;
        if (r.need == NeedToilet && value < 120) {
            text = "Ой-ой-ой! Срочно в туалет!!!";
            wait = 12;
        }
        if (r.need == NeedVigour && night) text = "Глаза слипаются. Пора в кровать.";
        if (r.need == NeedSatiety) play_sound(kStomachSound, 0.7f);
        home_message(life, text);
    }
}

void report_activity(GameState& game, Activity kind, float dt) {
    HomeLife& life = game.life;
    life.since_activity_report += dt;
    // Reports a change only once kActivityReportGap seconds have passed since the last report. The
    // time keeps accumulating, so after a long stretch of one activity a change is sent at once.
    if (kind == life.reported_activity || life.since_activity_report < kActivityReportGap) return;
    // Sleep is still recorded as reported, so it is not retried on every frame.
    if (kind != Activity::Sleep) hact(game, {"act", activity_name(kind)}); // sleep has its own request
    life.reported_activity = kind;
    life.since_activity_report = 0;
}

} // namespace

std::string home_text(const char* pattern, ...) {
    char text[256];
    va_list args;
    va_start(args, pattern);
    // vsnprintf cuts the output at 255 characters plus the terminator.
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

const char* accident_text(bool girl) {
    return girl ? "Ой... Не добежала. Срочно в ванную!" : "Ой... Не добежал. Срочно в ванную!";
}

bool player_is_girl(const GameState& game) {
    return game.passport.citizen.appearance.sex == 2;
}

// [Home message line]

void home_message(HomeLife& life, std::string_view text) {
    text = text.substr(0, kMessageMax);
    auto& slots = life.messages;
    // A line that is already showing or waiting is not queued again; if it is the one showing, it
    // gets at least kRepeatShown seconds more.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].timer <= 0 || slots[i].text != text) continue;
        if (i == 0) slots[0].timer = std::max(slots[0].timer, kRepeatShown);
        return;
    }
    // With nothing showing, the line appears at once for the full kMessageShown.
    if (slots[0].timer <= 0) {
        slots[0] = {std::string(text), kMessageShown};
        return;
    }
    for (size_t i = 1; i < slots.size(); ++i)
        if (slots[i].timer <= 0) {
            // Waiting timers are never counted down and only mark the slot as occupied; promotion
            // gives the full time.
            slots[i] = {std::string(text), kMessageWaiting};
            return;
        }
    // With the queue full, waiting slots 2 and 3 move down to 1 and 2, dropping slot 1, and the
    // new line takes the last slot.
    std::move(slots.begin() + 2, slots.end(), slots.begin() + 1); // the oldest waiting line goes
    slots.back() = {std::string(text), kMessageWaiting};
}

void home_message_update(HomeLife& life, float dt) {
    auto& slots = life.messages;
    // The shown line runs down twice as fast while another waits, so 6.5 s becomes 3.25 s.
    if (slots[0].timer > 0) slots[0].timer -= slots[1].timer > 0 ? 2 * dt : dt;
    if (slots[0].timer > 0 || slots[1].timer <= 0) return;
    // Promotes the queue by one slot: the next line gets the full time and the last slot is
    // emptied.
    std::move(slots.begin() + 1, slots.end(), slots.begin());
    slots[0].timer = kMessageShown;
    slots.back() = {};
}

// [Needs]

bool advance_needs(HomeLife& life, Activity kind, float dt) {
    return advance_needs(life.needs, kind, life.tiredness, dt * kGameHoursPerSecond);
}

void needs_update(GameState& game, Activity kind, bool reminders_allowed, float dt) {
    HomeLife& life = game.life;
    // With the link up the server has the accident and reports it.
    if (advance_needs(life, kind, dt) && !link_up(game)) {
        apply_accident(life.needs);
        home_message(life, accident_text(player_is_girl(game)));
    }
    if (reminders_allowed) run_reminders(game, dt);
    report_activity(game, kind, dt);
}

// [Server requests]

void hact(GameState& game, std::initializer_list<std::string_view> action_and_args) {
    if (!link_up(game)) return;
    // Holds "HACT" plus at most four entries from the list; any further entries are dropped.
    std::array<std::string_view, 5> fields{"HACT"};
    size_t count = 1;
    for (const std::string_view a : action_and_args)
        if (count < fields.size()) fields[count++] = a;
    send_fields(game, std::span(fields.data(), count));
}

// [Actions at home]

void home_wash(GameState& game) {
    apply_wash(game.life.needs);
    home_message(game.life, "Чистота! Гигиена +22%");
    hact(game, {"wash"});
}

void home_bath(GameState& game) {
    apply_bath(game.life.needs);
    home_message(game.life, "Как заново родился! Гигиена 100%");
    hact(game, {"bath"});
}

void home_toilet(GameState& game) {
    apply_toilet(game.life.needs);
    play_sound(kFlushSound, 0.6f);
    home_message(game.life, "Фух. Полегчало.");
    hact(game, {"toilet"});
}

void home_call_friend(GameState& game, int friend_number) {
    HomeLife& life = game.life;
    const double now = game.world.running_time;
    // The real time since the last chat is scaled by the clock rate into game seconds for
    // apply_friend_chat. The initial last_friend_call of -1e9 makes the first chat count as long
    // ago.
    const bool again = apply_friend_chat(life.needs, (now - life.last_friend_call) * game.clock.rate);
    home_message(life, again ? "Поболтали ещё немного. Общение +4%" : "Поболтали! Общение +15%");
    life.last_friend_call = now;
    hact(game, {"call", std::to_string(friend_number)});
}

bool eat_food(GameState& game, int food) {
    // The index is checked before it touches the fridge or kFoods.
    if (food < 0 || food >= kFoodCount) return false;
    HomeLife& life = game.life;
    int& count = life.fridge[static_cast<size_t>(food)];
    const EatRefusal refusal = eat_refusal(life.needs, count);
    // A refused meal leaves the fridge and the needs untouched and only shows the reason.
    if (refusal != EatRefusal::None) {
        home_message(life, eat_refusal_text(refusal, player_is_girl(game)));
        return false;
    }
    // The local count drops at once; the next HOME overwrites the whole fridge.
    --count;
    play_sound(kEatSound, 0.7f);
    const Food& f = kFoods[static_cast<size_t>(food)];
    apply_food(life.needs, f);
    // Needs are on a 0..1000 scale, so satiety 150 reads as +15%.
    home_message(life, home_text("Ням! %s: Сытость +%d%%", f.name, f.satiety / 10));
    hact(game, {"eat", f.id});
    return true;
}

// [Sleep]

bool try_sleep(GameState& game) {
    HomeLife& life = game.life;
    const float hour = clock_hour(game);
    if (!is_night(hour)) {
        home_message(life, home_text("Сейчас не время спать. Сейчас %s, спать можно с 22:00.",
                                     clock_time_text(hour).c_str()));
        // This second line queues behind the first, so low vigour shows both in turn.
        if (life.needs[NeedVigour] < 100)
            home_message(life, "Сил нет... Но можно посидеть, поесть или посмотреть телевизор.");
        return false;
    }
    // Set locally at once; a nosleep event from the server clears it again.
    life.asleep = true;
    hact(game, {"sleep"});
    return true;
}

void wake_up(GameState& game) {
    HomeLife& life = game.life;
    life.asleep = false;
    hact(game, {"wake"});
    // Only offline: with the link up, the server's woke event supplies the message.
    if (!link_up(game)) home_message(life, "Доброе утро!");
}

bool should_wake_automatically(const GameState& game) {
    const float hour = clock_hour(game);
    // Outside the night, waking happens only between 9:00 and 21:00.
    return !is_night(hour) && hour >= 9 && hour <= 21;
}

// [Piggy bank]

void piggy_in(GameState& game) {
    HomeLife& life = game.life;
    if (!link_up(game)) {
        home_message(life, kNoLink);
    } else if (life.pocket <= 0) {
        home_message(life, "Класть нечего: в кармане пусто.");
    } else {
        // The amount is capped at kPiggyMostPerPress. piggy_pending holds until a piggy event, an
        // ERR HACT or the next HOME clears it.
        hact(game, {"piggy", "in", std::to_string(std::min(life.pocket, kPiggyMostPerPress))});
        life.piggy_pending = true;
    }
}

void piggy_out(GameState& game) {
    if (!link_up(game))
        home_message(game.life, kNoLink);
    else
        hact(game, {"piggy", "out"});
}

std::string piggy_prompt(const HomeLife& life) {
    if (life.piggy_pending) return "Копилка...";
    if (life.pocket <= 0) return home_text("Копилка: там %d р.   [Q] Достать всё", life.piggy);
    return home_text("[E] Положить в копилку %d р.   [Q] Достать всё (там %d р.)",
                     std::min(life.pocket, kPiggyMostPerPress), life.piggy);
}

// The computer's story at home: surprise, modem, cabling, line, curfew and the cable's search.
#include "game/life/story.h"

#include "common/keys.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/mother.h"
#include "game/net/link.h"
#include "game/pc/dialup/dialup.h"
#include "game/render/random.h"
#include "game/world/flat_spots.h"

#include <cmath>

namespace {

// Seconds: the wait before the surprise starts, the gap between repeated notes, how long a
// wrong-socket hint stays, and how long she must sleep on schedule before the search opens.
constexpr float kSurpriseDelay = 8, kNoteGap = 6, kHintTime = 4.5f, kSearchOpensAfter = 4;
// The player counts as at their door within 0.89 of (1.2, 2.5).
constexpr float kMyDoorX = 1.2f, kMyDoorZ = 2.5f, kAtDoor = 0.89f;
// Game hours from her leaving until the modem arrives; multiplied by 3600 to give clock seconds.
constexpr double kModemHours = 2;
constexpr int kDoorSound = 25, kThumpSound = 16, kSnapSound = 12, kHintSound = 32, kFoundSound = 36;

StoryState& story(GameState& game) {
    return game.story;
}

bool girl(const GameState& game) {
    return player_is_girl(game);
}

bool online(GameState& game) {
    return dialup_state(game) != dialup::State::Offline;
}

// Distance on the floor plane only; height plays no part.
bool player_at_my_door(const GameState& game) {
    return std::hypot(game.flat.player.x - kMyDoorX, game.flat.player.z - kMyDoorZ) < kAtDoor;
}

void hold_my_door(GameState& game, bool held) {
    game.flat.doors[DoorMine].locked = held;
}

// A countdown that is ticked only while this is called: when it reaches 0 the note shows and the
// timer reloads with `gap`. With `door_note` starting at 0, the first visit to the door shows the
// note at once, then every 6 s while the player stays there.
void every(float& timer, float dt, float gap, GameState& game, const char* text) {
    timer -= dt;
    if (timer > 0) return;
    timer = gap;
    home_message(game.life, text);
}

// [Surprise]

const char* surprise_line(int n, bool is_girl) {
    switch (n) {
        case 0:
            return "Сюрприз! За хорошие оценки я купила тебе компьютер. Настоящий, с «Шиндоусом»!";
        case 1:
            return "Продавец сказал — «пентиум»! Что это значит, я не знаю, но звучит дорого.";
        case 2:
            return is_girl ? "Пожалуйста, доченька. Только глаза береги: час посидел — в окно посмотрел."
                           : "Пожалуйста, сынок. Только глаза береги: час посидел — в окно посмотрел.";
        case 3:
            return "Нет. Будешь хорошо учиться — куплю.";
        case 4:
            return "Модем-шмодем... Это та коробочка, что по телефону пищит?";
        case 5:
            return "По телефону?! И телефон будет занят? А если мне тётя Галя позвонит?";
        case 6:
            return is_girl ? "Ночью ты будешь спать, умница. Ладно. В зале по телевизору сейчас передача про "
                             "компьютеры. Посмотри — может, и я пойму, зачем тебе этот модем."
                           : "Ночью ты будешь спать, умник. Ладно. В зале по телевизору сейчас передача про "
                             "компьютеры. Посмотри — может, и я пойму, зачем тебе этот модем.";
        default:
            return "Сначала передача! А то включишь, а он как зашипит... Иди-иди, телевизор в зале.";
    }
}

std::vector<std::string> surprise_answers(int n) {
    switch (n) {
        case 0:
            return {"Ух ты! Спасибо, мама!", "А он быстрый?"};
        case 1:
            return {"Спасибо, мама!"};
        case 2:
            return {"Мам... а модем в нём есть?"};
        case 3:
            return {"Мам, без модема же не будет Интернета!", "А что такое модем, кстати?"};
        case 4:
            return {
                "Да! Модем подключает компьютер к телефонной линии и звонит провайдеру — и ты в Интернете!"};
        case 5:
            return {"Я только вечером... А ночью — ночью дешевле!", "Ну... немножко будет занят."};
        case 6:
            return {"А компьютер пока можно включить?"};
        default:
            return {"Хорошо, мам!"};
    }
}

// The index is kept in `mother.chain` so `story_answer` knows which line an answer belongs to.
void say_surprise(GameState& game, int n) {
    game.mother.chain = n;
    mother_say(game, TalkSurprise, kSpeakerMother, surprise_line(n, girl(game)), surprise_answers(n));
}

// The next line after line n's answer `index`; -1 ends the chain.
int surprise_next(int n, int index) {
    switch (n) {
        case 0:
            return index == 1 ? 1 : 2;
        case 7:
            return -1;
        default:
            return n + 1;
    }
}

// `surprise` is cleared first so `surprise_running` turns false; "onboard" is sent before "talk".
// Offline, the talk's effect is added locally as 70 to the social need.
void surprise_ends(GameState& game) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    s.surprise = SurpriseNone;
    game.life.onboard = 1;
    hact(game, {"onboard"});
    hact(game, {"talk"});
    if (!link_up(game)) add_need(game.life.needs, NeedSocial, 70);
    hold_my_door(game, false);
    home_message(game.life, "Дверь открыта. Телевизор — в зале, по коридору направо.");
    m.scene = SceneSchedule;
    m.activity = -1;
}

// `surprise_clock` is reset at each change of stage, so it always measures time in the current
// stage.
void update_surprise(GameState& game, float dt) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    s.surprise_clock += dt;
    switch (s.surprise) {
        case SurpriseWaiting:
            if (player_at_my_door(game))
                every(s.door_note, dt, kNoteGap, game, "Мама сказала подождать в комнате — у неё сюрприз!");
            // After 8 s of waiting she appears in the corridor at (1.2, 3.7) and walks into the
            // room; her arrival is handled by `story_mother_arrived`, which moves the stage on to
            // Placed.
            if (s.surprise_clock < kSurpriseDelay) return;
            s.surprise = SurpriseComing;
            s.surprise_clock = 0;
            m.out = false;
            m.x = 1.2f;
            m.z = 3.7f;
            m.scene = SceneSurprise;
            mother_walk_to(m, 0.6f, -1.1f);
            home_message(game.life, "Кто-то идёт по коридору...");
            play_sound(kDoorSound, 0.5f);
            return;
        case SurpriseComing:
            if (player_at_my_door(game))
                every(s.door_note, dt, kNoteGap, game, "Мама сказала подождать в комнате — у неё сюрприз!");
            return;
        case SurprisePlaced:
            if (!s.computer_shown && s.surprise_clock >= 0.8f) {
                s.computer_shown = true;
                play_sound(kThumpSound, 0.65f);
            }
            if (s.surprise_clock >= 1.7f) {
                s.surprise = SurpriseTalking;
                say_surprise(game, 0);
            }
            return;
        default:
            return;
    }
}

// [Modem]

void modem_bought(GameState& game) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    HomeLife& life = game.life;
    // `modem_due` goes back to -1 and `mshop` to 0, so `update_modem_purchase` stops; the modem is
    // raised to 1 but never lowered, and offline a trial card of 3600 is given only if the card is
    // empty.
    s.modem_due = -1;
    life.mshop = 0;
    if (life.modem < 1) life.modem = 1;
    if (!link_up(game) && life.card <= 0) life.card = 3600;
    if (s.staged) { // a tour's desk: she slips in without a word
        m.out = false;
        m.activity = -1;
        return;
    }
    if (life.asleep) {
        home_message(life, girl(game) ? "Пока ты спала, мама купила модем: коробка у тебя на столе."
                                      : "Пока ты спал, мама купила модем: коробка у тебя на столе.");
        m.out = false;
        m.activity = -1;
        return;
    }
    // Awake and not staged, she comes in by the front door and walks up to the player; answering
    // leads to the phone deal in `story_answer`.
    m.out = false;
    m.x = kMotherPlacePoints[PlaceFrontDoor].x;
    m.z = kMotherPlacePoints[PlaceFrontDoor].z;
    play_sound(kDoorSound, 0.5f);
    home_message(life, "Хлопнула входная дверь: мама вернулась из магазина.");
    mother_come(
        game, TalkModemBack,
        "Я вернулась! Купила тебе в «Бит и Байт» модем — 56k, как по телевизору. Коробка у тебя на столе. "
        "Там ещё карточка от провайдера: «Пробный час».",
        {"Спасибо, мама! Ты лучшая!"});
}

// Runs only while she is shopping and offline; online the modem comes with the server's
// "modem_gift" event. The first call sets the due time: bought at clock 36000 s (10:00), it
// arrives at 43200 s (12:00).
void update_modem_purchase(GameState& game) {
    StoryState& s = story(game);
    if (game.life.mshop == 0 || link_up(game)) return;
    if (s.modem_due < 0) s.modem_due = clock_seconds(game) + kModemHours * 3600;
    if (clock_seconds(game) >= s.modem_due) modem_bought(game);
}

// [Curfew]

double local_check_time(const GameState& game) {
    // `% 1000` gives 0 to 999, so the check falls between 1.5 and just under 4 hours ahead: 400
    // gives 1.5 + 2.5 × 0.4 = 2.5 hours.
    const double hours = 1.5 + 2.5 * static_cast<double>(next_random() % 1000) / 1000;
    return clock_seconds(game) + hours * 3600;
}

void watch_ends(StoryState& s) {
    s.check_at = -1;
}

// A check the server has newly set (after a warning) is taken from its HOME.
void take_server_check(GameState& game) {
    // A HOME that repeats the catch value already taken does not arm the check again; the delay is
    // the server's catch minus its `gs`, added to the local clock, so catch 2000 with gs 1000 puts
    // the check 1000 s ahead.
    StoryState& s = story(game);
    const HomeLife& life = game.life;
    if (life.catch_time <= 0 || life.catch_time == s.catch_seen) return;
    s.catch_seen = life.catch_time;
    s.check_at = clock_seconds(game) + (life.catch_time - life.gs);
}

// Nothing happens until a check is set and due, or while the cable is already confiscated. If the
// player sleeps the check just ends; while a dialogue is open or she is already coming it stays
// due for a later frame. After that the check is used up either way, and she comes only at a
// night-check hour.
void update_check(GameState& game) {
    StoryState& s = story(game);
    take_server_check(game);
    if (s.check_at < 0 || clock_seconds(game) < s.check_at || s.confiscated) return;
    if (game.life.asleep) return watch_ends(s);
    if (game.flat.view == ViewDialogue || game.mother.coming.open) return;
    watch_ends(s);
    if (!night_check_hour(clock_hour(game))) return;
    MotherState& m = game.mother;
    home_message(game.life, "Скрипнула дверь маминой комнаты... Шаги!");
    play_sound(kDoorSound, 0.4f);
    // "At the computer" needs both the computer view and the power on; otherwise she only scolds
    // the player for being awake.
    const bool at_computer = game.flat.view == ViewComputer && game.pc.power != PcOff;
    const std::string text = std::string("Ах вот ты как! На часах ") + clock_time_text(clock_hour(game)) +
                             ", а ты " + (at_computer ? "за компьютером" : "не спишь") + "!";
    m.out = false;
    mother_come(game, TalkCaught, text, {"Мам, я случайно..."}, SceneCaught);
}

void start_hiding(GameState& game) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    // An unknown or empty room gives no index, so she does not move until the server names the
    // room.
    const int room = hiding_room_index(s.room);
    if (room < 0) return;
    m.scene = SceneHiding;
    mother_walk_to(m, kHidingRooms[static_cast<size_t>(room)].x, kHidingRooms[static_cast<size_t>(room)].z);
}

// Sends "caught", cuts the computer's power, moves a player who is outside their room to (0, 0.6)
// inside it and holds the door. Offline she hides the cable in one of six rooms picked at random;
// online the room is cleared and the server's "hidden" event supplies it.
void confiscate(GameState& game) {
    StoryState& s = story(game);
    FlatState& flat = game.flat;
    hact(game, {"caught"});
    s.confiscated = true;
    s.search = SearchWaitSleep;
    s.asleep_for = 0;
    pc_power_cut(game);
    if (room_at(flat.player.x, flat.player.z) != RoomMine) {
        flat.player.x = 0;
        flat.player.z = 0.6f;
        home_message(game.life, "Мама отвела тебя в комнату.");
    }
    hold_my_door(game, true);
    if (!link_up(game)) {
        static constexpr const char* kRooms[] = {"liv", "kit", "bath", "toilet", "hall", "mom"};
        s.room = kRooms[next_random() % 6];
        s.clue = "Где-то в квартире скрипнула дверца...";
    } else {
        s.room.clear(); // the server names it
    }
    game.mother.scene = SceneHiding;
    start_hiding(game);
}

// Clears the whole search and frees the door; she leaves only the hiding scene, so a scene she is
// in for another reason is kept. A null `text` shows no message.
void cable_returned(GameState& game, const char* text) {
    StoryState& s = story(game);
    s.confiscated = false;
    s.search = SearchNone;
    s.noise = 0;
    s.room.clear();
    hold_my_door(game, false);
    if (game.mother.scene == SceneHiding) game.mother.scene = SceneSchedule;
    if (text) home_message(game.life, text);
}

void update_search(GameState& game, float dt) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    // `listen` is set when she reaches the hiding room; once it drops below 0 the clue shows once,
    // and the timer stays negative afterwards.
    if (s.listen >= 0) {
        s.listen -= dt;
        if (s.listen < 0)
            home_message(game.life, "Ты прислушиваешься... " +
                                        (s.clue.empty() ? std::string("Где-то скрипнула дверца.") : s.clue));
    }
    if (game.flat.doors[DoorMine].locked && player_at_my_door(game))
        every(s.held_note, dt, kNoteGap, game, "Мама держит дверь: «Ни шагу из комнаты, пока я не лягу!»");
    if (s.search == SearchWaitSleep) {
        // The count builds up only while she sleeps in her schedule scene; any break resets it, so
        // she must sleep 4 s in a row before the search opens and the door is freed.
        s.asleep_for = mother_asleep(m) && m.scene == SceneSchedule ? s.asleep_for + dt : 0;
        if (s.asleep_for >= kSearchOpensAfter) {
            s.search = SearchOpen;
            s.noise = 0;
            hold_my_door(game, false);
            home_message(game.life, "Мама легла спать. Можно тихонько поискать провод... или лечь спать.");
        }
        return;
    }
    if (s.search != SearchOpen) return;
    const FlatState& flat = game.flat;
    const bool her_room = room_at(flat.player.x, flat.player.z) == RoomMother;
    // Noise comes from the distance walked since the last frame; a change of 1 or more in one
    // frame adds none. It then fades by 6 per second and stays between 0 and `kNoiseMax`.
    const float moved = flat.walked - s.last_walked;
    s.last_walked = flat.walked;
    if (moved > 0 && moved < 1) s.noise += step_noise(moved, read_walk_keys(game.input).run, her_room);
    s.noise = std::fmax(0.0f, std::fmin(kNoiseMax, s.noise - 6 * dt));
    // She wakes only at a night-check hour while the player is up; the search then stops until her
    // "wandering" dialogue is answered.
    if (s.noise >= kNoiseWakes && night_check_hour(clock_hour(game)) && !game.life.asleep) {
        s.search = SearchWoke;
        home_message(game.life, "Ой! Мама проснулась...");
        mother_come(game, TalkWandering, "Опять ты бродишь?! Ну-ка марш в кровать! Ночь на дворе!",
                    {"Иду, иду..."}, SceneWandering);
    }
}

void morning_return(GameState& game) {
    StoryState& s = story(game);
    // Offline only: she gives the cable back between 7:00 and 8:00; online the server's
    // "cable_back" event does this.
    if (!s.confiscated || link_up(game)) return;
    const float hour = clock_hour(game);
    if (hour >= 7 && hour < 8)
        cable_returned(game, "Мама вернула провод: «Но сегодня — в десять в кровать!»");
}

// [Task line]

void update_task(GameState& game) {
    // Gathers this frame's facts for `task_line`; holding a loaf means at least one "bread" in the
    // bag.
    StoryState& s = story(game);
    const HomeLife& life = game.life;
    TaskFacts f;
    f.errand = life.errand == 1;
    f.loaf = bag_count(life.bag, "bread") > 0;
    f.mother_x = game.mother.x;
    f.mother_z = game.mother.z;
    f.surprise_pending = s.surprise != SurpriseNone;
    f.given = computer_given(game);
    f.lesson = lesson_done(game);
    f.searching = s.confiscated && s.search == SearchOpen;
    f.booted = s.booted || game.pc.booted_noted;
    f.mother_buying = life.mshop != 0;
    f.modem = life.modem;
    f.line = life.line;
    f.been_online = s.been_online;
    f.trial_left = life.card > 0;
    s.task = task_line(f);
}

// The first connection is stored in the settings, and `story_enter` reads it back, so
// `been_online` survives a restart.
void note_online(GameState& game) {
    StoryState& s = story(game);
    if (s.been_online || dialup_state(game) != dialup::State::Connected) return;
    s.been_online = true;
    plat::ini_set(game.app.settings_path, "pc", "online", "1");
}

} // namespace

// [Frame]

void story_enter(GameState& game) {
    // Replaces the whole story state, then reloads the two flags kept in the settings; `check_at`
    // of -1 means no night check is pending.
    StoryState& s = story(game);
    s = StoryState{};
    s.been_online = plat::ini_get_int(game.app.settings_path, "pc", "online", 0) == 1;
    s.booted = plat::ini_get_int(game.app.settings_path, "pc", "booted", 0) == 1;
    s.check_at = -1;
}

void story_home_arrived(GameState& game) {
    StoryState& s = story(game);
    const HomeLife& life = game.life;
    s.warned = life.warned != 0;
    s.ignored = life.ignored != 0;
    // A confiscated cable is restored with the server's room and clue; the search opens at once if
    // she already sleeps, and `last_walked` is synced so distance walked earlier does not count as
    // noise.
    if (life.cable != 0) {
        s.confiscated = true;
        s.room = life.clueroom;
        s.clue = life.clue;
        s.search = mother_asleep(game.mother) ? SearchOpen : SearchWaitSleep;
        s.last_walked = game.flat.walked;
    }
    // Without the computer the surprise starts: she is out, her scene is the surprise and the
    // player's door is held shut.
    if (life.onboard == 0) {
        s.surprise = SurpriseWaiting;
        s.surprise_clock = 0;
        s.door_note = 0;
        game.mother.out = true; // she comes in with the surprise
        game.mother.scene = SceneSurprise;
        hold_my_door(game, true);
    }
}

void story_update(GameState& game, float dt) {
    StoryState& s = story(game);
    // Nothing runs until the home has been applied; `update_task` comes last so the task line
    // reflects everything changed in this frame.
    if (!game.flat.home_applied) return;
    s.hint_time = std::fmax(0.0f, s.hint_time - dt);
    if (s.surprise != SurpriseNone) update_surprise(game, dt);
    update_modem_purchase(game);
    update_check(game);
    update_search(game, dt);
    morning_return(game);
    note_online(game);
    update_task(game);
}

void story_lesson_done(GameState& game) {
    HomeLife& life = game.life;
    home_message(life, "Задание выполнено! Теперь понятно: модем продают в компьютерном магазине.");
    home_message(life, "Урок пройден — теперь можно включить компьютер. Он в твоей комнате.");
    // Only without a modem does she go shopping: `mshop` set to 1 arms `update_modem_purchase`,
    // and she leaves the flat standing still.
    if (life.modem == 0) {
        home_message(life, "Мама: «Ладно, убедил меня телевизор. Схожу в «Бит и Байт» за модемом!» Хлопнула "
                           "входная дверь.");
        life.mshop = 1;
        game.mother.out = true;
        game.mother.walking = false;
        play_sound(kDoorSound, 0.5f);
    }
}

void story_stage(GameState& game, bool lesson) {
    HomeLife& life = game.life;
    story(game).staged = true;
    // A running surprise is cut short and its door freed; she counts as out only if she is still
    // shopping.
    if (story(game).surprise != SurpriseNone) {
        story(game).surprise = SurpriseNone;
        hold_my_door(game, false);
        game.mother.scene = SceneSchedule;
        game.mother.out = game.life.mshop != 0;
        game.mother.activity = -1;
    }
    // Each step is sent only if it is not yet set, so staging twice sends nothing new.
    if (life.onboard == 0) {
        life.onboard = 1;
        hact(game, {"onboard"});
    }
    if (lesson && life.lesson == 0) {
        life.lesson = 1;
        hact(game, {"lesson"});
    }
}

void story_stage_modem(GameState& game) {
    HomeLife& life = game.life;
    if (life.modem < 2) hact(game, {"modem_on"});
    if (life.line < 1) hact(game, {"line", "1"});
    if (life.line < 2) hact(game, {"line", "2"});
    life.modem = life.line = 2;
}

bool surprise_running(const GameState& game) {
    return game.story.surprise != SurpriseNone;
}

bool computer_on_desk(const GameState& game) {
    // True from the thump on, before `onboard` is set at the end of the chain.
    return computer_given(game) || game.story.computer_shown;
}

void story_morning_reset(GameState& game) {
    StoryState& s = story(game);
    s.warned = s.ignored = false;
}

void story_bedtime_due(GameState& game) {
    StoryState& s = story(game);
    const int day = clock_day(game);
    // She warns at most once per clock day, and never when the player is asleep, was already
    // warned or ignored her, or has no computer yet.
    if (s.warned || s.ignored || game.life.asleep || s.warned_day == day || !computer_given(game)) return;
    s.warned_day = day;
    const bool computer_on = game.pc.power != PcOff;
    mother_come(game, TalkBedtime,
                computer_on
                    ? "Так, уже десять часов! Выключай свой компьютер и марш спать. Завтра опять будешь как "
                      "варёный."
                    : "Уже десять часов! Всё, умываться — и марш в кровать.",
                {"Хорошо, мам. Иду спать.", "Ну мам, ещё пять минуточек!", "Я уроки делаю!"}, SceneBedtime);
}

// [Answers to the story's dialogues]

void story_answer(GameState& game, int id, int index) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    // `id` is the dialogue answered and `index` the chosen answer.
    switch (id) {
        case TalkSurprise: {
            const int next = surprise_next(m.chain, index);
            if (next < 0) return surprise_ends(game);
            return say_surprise(game, next);
        }
        case TalkModemBack:
            return mother_say(
                game, TalkModemDeal, kSpeakerMother,
                "Только уговор: вечером телефон не занимать, мне тётя Галя звонит. Телефонная розетка — "
                "в зале, у телефона. Провод длинный, дотянешь.",
                {"Договорились!"});
        case TalkModemDeal:
            hact(game, {"talk"});
            if (!link_up(game)) add_need(game.life.needs, NeedSocial, 70);
            return;
        // Any answer counts as warned. Answer 0 sends "warn sleep" and puts the player to bed; the
        // others send "warn ignore" and get a reply picked by index. Offline each path arms a
        // local check; if the player then sleeps, `update_check` just ends it.
        case TalkBedtime:
            s.warned = true;
            if (index == 0) {
                hact(game, {"warn", "sleep"});
                if (!link_up(game)) s.check_at = local_check_time(game);
                flat_go_to_sleep(game);
                return;
            }
            s.ignored = true;
            hact(game, {"warn", "ignore"});
            if (!link_up(game)) s.check_at = local_check_time(game);
            return mother_say(game, TalkStoryPlain, kSpeakerMother,
                              index == 1 ? "Пять минут! Я проверю."
                                         : "Уроки — днём. А ночью спят. Смотри у меня!",
                              {"Угу..."});
        case TalkCaught:
            return mother_say(
                game, TalkCaughtCable, kSpeakerMother,
                "Никаких «случайно». Провод от компьютера я забираю. И из комнаты — ни шагу, пока я не "
                "лягу!",
                {"Ну мааам..."});
        // Answering the cable line is what takes the cable away.
        case TalkCaughtCable:
            return confiscate(game);
        // The search ends but the cable stays confiscated. At a night-check hour or from 22:00 the
        // player goes to sleep; otherwise they are put at (-0.75, -0.5) facing a yaw of π/2.
        case TalkWandering:
            s.search = SearchNone;
            s.noise = 0;
            m.scene = SceneSchedule;
            m.activity = -1;
            if (night_check_hour(clock_hour(game)) || clock_hour(game) >= 22) {
                flat_go_to_sleep(game);
            } else {
                game.flat.player = {-0.75f, -0.5f, kMotherPi / 2, -0.1f};
            }
            return;
        default:
            return;
    }
}

void story_mother_arrived(GameState& game) {
    StoryState& s = story(game);
    MotherState& m = game.mother;
    // Her arrival is handled by the scene she walked in: the surprise moves to Placed and restarts
    // its clock.
    if (m.scene == SceneSurprise && s.surprise == SurpriseComing) {
        s.surprise = SurprisePlaced;
        s.surprise_clock = 0;
        m.pose = MotherStanding;
        return;
    }
    if (m.scene == SceneHiding) {
        // The door sound's gain falls off with her distance from the player, plus 0.15; the clue
        // comes 3.5 to just under 10 s later.
        play_sound(kDoorSound, flat_sound_gain(game.flat, m.x, m.z, 0.9f) + 0.15f);
        s.listen = 3.5f + 6.5f * static_cast<float>(next_random() % 1000) / 1000;
        m.scene = SceneSchedule;
        m.activity = -1;
        return;
    }
    // At the phone she takes the phone pose facing the telephone's yaw and keeps her schedule
    // scene.
    if (m.scene == SceneToPhone) {
        m.scene = SceneSchedule;
        m.pose = MotherOnPhone;
        m.yaw = kMotherPlacePoints[PlaceTelephone].yaw;
        return;
    }
    m.scene = SceneSchedule;
    m.activity = -1;
}

// [Spots]

void socket_act(GameState& game) {
    HomeLife& life = game.life;
    FlatState& flat = game.flat;
    if (life.line >= 1) {
        if (online(game)) dialup_hang_up(game, "Связь разорвана: телефонный провод вынут из розетки.");
        life.line = 0;
        hact(game, {"line", "0"});
        home_message(
            life, girl(game) ? "Ты воткнула телефон обратно в розетку. Телефон снова работает, модем — нет."
                             : "Ты воткнул телефон обратно в розетку. Телефон снова работает, модем — нет.");
        return;
    }
    // Pulling the line needs the modem on and the phone free; it then starts a 2.6 s timed action,
    // and `line_pulled` sets `line` to 1.
    if (life.modem < 2) {
        home_message(life, "Сначала подключи модем к компьютеру — коробка у тебя на столе.");
        return;
    }
    if (mother_on_phone(game.mother)) {
        home_message(life, "Мама разговаривает по телефону. Подожди, пока она закончит.");
        return;
    }
    flat_start_timed(flat, TimedLine, "Тянешь провод через коридор...", 2.6f);
}

void line_pulled(GameState& game) {
    game.life.line = 1;
    hact(game, {"line", "1"});
    home_message(game.life,
                 "Длинный провод тянется через коридор в твою комнату. Теперь воткни его в модем.");
}

bool search_open(const GameState& game) {
    return game.story.confiscated && game.story.search == SearchOpen;
}

void search_place(GameState& game, int place) {
    StoryState& s = story(game);
    // A search needs at least 100 vigour; otherwise nothing is searched and no noise is made.
    if (game.life.needs[NeedVigour] < 100) {
        home_message(game.life, "Сил нет даже на поиски. Лучше лечь спать.");
        return;
    }
    const SpotPoint p = kHidingPlaces[static_cast<size_t>(place)].at;
    // Searching adds noise at once, with a flag for her room; `searched` keeps the place for
    // `search_done`.
    s.noise = std::fmin(kNoiseMax, s.noise + search_noise(room_at(p.x, p.z) == RoomMother));
    s.searched = place;
    flat_start_timed(game.flat, TimedSearch, "Ищешь...", 1.6f);
}

void search_done(GameState& game) {
    StoryState& s = story(game);
    // Offline searches never find anything; online the place's id goes to the server, whose
    // "found" event gives the result.
    if (s.searched < 0 || !search_open(game)) return;
    if (!link_up(game)) {
        home_message(game.life, "Здесь пусто. (Без связи с сервером поиски не засчитываются.)");
        return;
    }
    hact(game, {"search", kHidingPlaces[static_cast<size_t>(s.searched)].id});
}

// [Cabling]

void cabling_open(GameState& game, bool wire_only) {
    StoryState& s = story(game);
    s.wire_only = wire_only;
    s.dragging = -1;
    // Every plug goes back to the centre of its rest box, unfitted; `wire_only` decides which
    // plugs can be dragged.
    for (int p = 0; p < kCablePlugs; ++p) {
        const PanelBox& rest = kPlugRests[static_cast<size_t>(p)];
        s.plugs[static_cast<size_t>(p)] = {rest.x + rest.w / 2, rest.y + rest.h / 2, false};
    }
    s.hint = wire_only ? "Перетащи телефонный провод в нужное гнездо модема.   Esc — отойти"
                       : "Перетащи мышью: кабель COM — в компьютер, блок питания — в модем.   Esc — отойти";
    s.hint_time = 0;
    flat_set_view(game.flat, ViewCabling);
}

bool plug_in_play(const StoryState& s, int plug) {
    return s.wire_only ? plug == PlugWire : plug != PlugWire;
}

void cabling_drop(GameState& game, int plug, int x, int y) {
    StoryState& s = story(game);
    PlugState& p = s.plugs[static_cast<size_t>(plug)];
    const CableDrop drop = cable_drop(plug, x, y);
    // `cable_drop` decides: with no socket the plug stays where it was dropped; with a wrong one
    // the hint shows for 4.5 s and the plug returns to its rest.
    if (drop.socket < 0) {
        p.x = x;
        p.y = y;
        return;
    }
    if (!drop.fits) {
        s.hint = drop.hint;
        s.hint_time = kHintTime;
        play_sound(kHintSound, 0.4f);
        const PanelBox& rest = kPlugRests[static_cast<size_t>(plug)];
        p.x = rest.x + rest.w / 2;
        p.y = rest.y + rest.h / 2;
        return;
    }
    const PanelBox& box = kSocketPlans[static_cast<size_t>(drop.socket)].box;
    p = {box.x + box.w / 2, box.y + box.h / 2, true};
    play_sound(kSnapSound, 0.7f);
    HomeLife& life = game.life;
    // The phone wire fitting gives `line` 2 and closes the panel.
    if (plug == PlugWire) {
        life.line = 2;
        hact(game, {"line", "2"});
        home_message(life,
                     "Щёлк! Модем подключён к телефонной линии. Теперь на компьютере — «Удалённый доступ».");
        flat_set_view(game.flat, ViewWalking);
        return;
    }
    // The modem turns on only when the COM and power plugs are both fitted, whichever came first.
    if (s.plugs[PlugCom].fitted && s.plugs[PlugPower].fitted) {
        life.modem = 2;
        hact(game, {"modem_on"});
        home_message(
            life, "Модем подключён: на нём загорелась лампочка. Теперь нужен телефонный провод — розетка в "
                  "зале.");
        flat_set_view(game.flat, ViewWalking);
    }
}

void cabling_frame(GameState& game) {
    StoryState& s = story(game);
    InputState& in = game.input;
    // Esc or E leaves the panel; plugs keep their places until `cabling_open` resets them.
    if (key_pressed(in, vk::Escape) || key_pressed(in, 'E')) {
        flat_set_view(game.flat, ViewWalking);
        return;
    }
    // The mouse is turned into panel coordinates by removing the offset of the centred panel.
    const int px = in.mouse_x - (game.app.width - kCablingPanelW) / 2;
    const int py = in.mouse_y - (game.app.height - kCablingPanelH) / 2;
    // A click grabs an unfitted plug in play within 30 px sideways and 20 px up or down; the loop
    // does not stop, so if two plugs are in reach the later one wins. The click is consumed either
    // way.
    if (s.dragging < 0 && in.left_clicked) {
        for (int p = 0; p < kCablePlugs; ++p) {
            const PlugState& plug = s.plugs[static_cast<size_t>(p)];
            if (!plug_in_play(s, p) || plug.fitted) continue;
            if (std::abs(px - plug.x) <= 30 && std::abs(py - plug.y) <= 20) s.dragging = p;
        }
        in.left_clicked = false;
    }
    if (s.dragging < 0) return;
    PlugState& plug = s.plugs[static_cast<size_t>(s.dragging)];
    plug.x = px;
    plug.y = py;
    // The plug follows the mouse while the button is held, and on release it is dropped where it
    // is.
    if (!in.left_held) {
        const int p = s.dragging;
        s.dragging = -1;
        cabling_drop(game, p, px, py);
    }
}

// [Events]

bool story_event(GameState& game, const dgc::Line& line) {
    // Returns false for an event it does not know, so the caller can pass it on.
    StoryState& s = story(game);
    const std::string_view event = line[1];
    if (event == "hidden") {
        // The room name is cut to 12 characters and the clue to 160; she sets off only if she is
        // in the hiding scene and standing still.
        s.room = std::string(line[2]).substr(0, 12);
        s.clue = std::string(line[3]).substr(0, 160);
        if (s.confiscated && game.mother.scene == SceneHiding && !game.mother.walking) start_hiding(game);
    } else if (event == "found") {
        if (line[2] == "yes") {
            cable_returned(game, girl(game) ? "Нашла! Провод снова у тебя. Только тихо..."
                                            : "Нашёл! Провод снова у тебя. Только тихо...");
            play_sound(kFoundSound, 0.6f);
        } else {
            home_message(game.life, "Здесь пусто. Где же он может быть?..");
        }
    } else if (event == "cable_back") {
        cable_returned(game, "Мама вернула провод от компьютера. «Но сегодня — в десять в кровать!»");
    } else if (event == "let_go") {
        cable_returned(game,
                       "Мама заглянула: «Опять ночью за компьютером? Ладно, на первый раз прощаю. Спать!»");
        game.mother.scene = SceneSchedule;
        game.mother.activity = -1;
    } else if (event == "modem_gift") {
        // A modem gift is taken only when there is no modem yet.
        if (game.life.modem < 1) modem_bought(game);
    } else {
        return false;
    }
    return true;
}

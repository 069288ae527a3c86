// The mother's day, walk, talk and events.
#include "game/life/mother.h"

#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/story.h"
#include "game/net/link.h"
#include "game/pc/dialup/dialup.h"
#include "game/render/random.h"
#include "game/world/flat_spots.h"

#include <cmath>

namespace {

// Speeds are in units per second, since walk_path multiplies them by dt. kStepEvery is the
// distance walked between footstep sounds, kReachPlayer is the distance at which she starts
// talking, and kMoneyWait and kFatherRingLimit are seconds.
constexpr float kWalk = 1.1f, kHurry = 1.87f, kStepEvery = 0.5f, kStepVolume = 0.55f;
constexpr float kReachPlayer = 1.2f, kMoneyWait = 6, kFatherRingLimit = 45;
constexpr int kFootstepSound = 7, kSweepSound = 26, kFridgeSound = 16, kRingLoop = 15, kDoorSound = 25;
constexpr int kHappySound = 49, kSadSound = 48;
// Position of the telephone; ring_sound takes the ring loop's gain from this point.
constexpr float kTelephoneX = 2.33f, kTelephoneZ = -2.2f;

MotherState& mother(GameState& game) {
    return game.mother;
}

bool girl(const GameState& game) {
    return player_is_girl(game);
}

const char* child_word(const GameState& game) {
    return girl(game) ? "доченька" : "сынок";
}

int today(const GameState& game) {
    return clock_day(game);
}

bool sunday(const GameState& game) {
    return calendar(clock_day(game)).weekday == 6;
}

// A slot's identity within the day, to remember a telephone slot the player cut short.
int slot_key(const GameState& game, const ScheduleSlot& slot) {
    // Quarter-hour index of the slot's start, offset by the day. Day 12 with a slot from 18.5
    // gives 1200 + 74 = 1274. Since from·4 stays below 100, keys from different days never
    // collide.
    return today(game) * 100 + static_cast<int>(slot.from * 4);
}

bool player_free_for_offer(const GameState& game) {
    const int v = game.flat.view;
    // She only comes with an offer while the player is walking, sitting or at the computer.
    return v == ViewWalking || v == ViewSitting || v == ViewComputer;
}

bool loaf_in_bag(const GameState& game) {
    return bag_count(game.life.bag, "bread") > 0;
}

void turn_toward(MotherState& m, float x, float z, float rate, float dt) {
    // atan2(dx, −dz) makes yaw 0 face toward −z. remainder takes the shorter way round, and fmin
    // caps the turn at the whole gap: at rate 8 and 1/60 s, each frame closes about 13% of the
    // gap.
    const float want = std::atan2(x - m.x, -(z - m.z));
    m.yaw += std::remainder(want - m.yaw, 2 * kMotherPi) * std::fmin(1.0f, rate * dt);
}

float walk_speed(const MotherState& m) {
    // In these scenes she hurries at kHurry; otherwise she walks at kWalk.
    return m.scene == SceneCaught || m.scene == SceneWandering || m.scene == SceneToPhone ? kHurry : kWalk;
}

// [Arrival at a schedule place]

void switch_tv_to_two(GameState& game) {
    FlatTelevision& tv = game.flat.tv;
    const bool player_watching = room_at(game.flat.player.x, game.flat.player.z) == RoomLiving;
    // If the set is off she switches it on to channel 2 and marks that she did, so follow_schedule
    // switches it off when she leaves the sofa. If it is already on, she changes the channel only
    // when the player is not in the living room.
    if (!tv.on) {
        tv.on = true;
        tv.channel = 2;
        game.mother.tv_on_by_her = true;
    } else if (!player_watching) {
        tv.channel = 2;
    }
}

void arrive_at_place(GameState& game) {
    MotherState& m = mother(game);
    // The place's point gives her facing; her position is wherever the walk or mother_home_arrived
    // put her.
    const MotherPlace& p = kMotherPlacePoints[static_cast<size_t>(m.place)];
    m.yaw = p.yaw;
    switch (m.place) {
        // At the bed her position and facing are replaced by the lying pose.
        case PlaceBed:
            m.x = kMotherLying.x;
            m.z = kMotherLying.z;
            m.yaw = kMotherLying.yaw;
            m.pose = MotherAsleep;
            break;
        case PlaceSofa:
            m.pose = MotherSitting;
            switch_tv_to_two(game);
            break;
        case PlaceTelephone:
            m.pose = MotherOnPhone;
            m.phone_ringing = false;
            break;
        case PlaceFrontDoor:
            m.pose = MotherStanding;
            // The front door takes her out only for the shopping slot; mother_update brings her
            // back through the same door.
            if (m.activity == ActShopping) {
                m.out = true;
                play_sound(kDoorSound, flat_sound_gain(game.flat, m.x, m.z, 0.5f));
            }
            break;
        case PlaceFridge:
            m.pose = MotherUnpacking;
            play_sound(kFridgeSound, flat_sound_gain(game.flat, m.x, m.z, 0.5f));
            break;
        default:
            // Places from PlaceFirstCleaning upward are cleaning spots and make her sweep; any
            // other place leaves her standing.
            m.pose = m.place >= PlaceFirstCleaning ? MotherSweeping : MotherStanding;
            break;
    }
    // The wake-up comes at most once a day, never on Sunday, and only while the player is asleep.
    // Resetting morning starts a new run of the morning state that morning() and the answers use.
    if (m.activity == ActWakes && game.life.asleep && m.woken_day != today(game) && !sunday(game)) {
        m.woken_day = today(game);
        m.morning = 0;
        mother_come(game, TalkWakeUp,
                    std::string("Подъём, соня! Семь утра, в школу пора! Первый урок в 8:30."),
                    {"Встаю...", "Ещё пять минуточек..."}, SceneWakeUp);
    }
    if (m.activity == ActCallsToBed) story_bedtime_due(game);
}

// [The schedule]

void telephone_slot_starts(GameState& game) {
    MotherState& m = mother(game);
    HomeLife& life = game.life;
    // A nonzero line means the phone cable is in use. An online dial-up session is hung up with a
    // message, while offline only the mother's remark is shown. Either way the line is set back to
    // 0 and the change is reported.
    if (life.line != 0) {
        const bool online = dialup_state(game) != dialup::State::Offline;
        if (online)
            dialup_hang_up(game,
                           "Связь разорвана: мама воткнула телефон обратно в розетку — ей звонить надо.");
        else
            home_message(
                life, "Мама: «Кто опять утащил телефонный провод?!» Она воткнула телефон обратно в розетку.");
        life.line = 0;
        hact(game, {"line", "0"});
    }
    // Ringing drives both ring_sound and the answer offered by mother_telephone.
    m.phone_ringing = true;
}

void follow_schedule(GameState& game) {
    MotherState& m = mother(game);
    ScheduleSlot slot = mother_slot(game);
    // Returning while the slot is unchanged means a walk is planned only once per slot change, not
    // on every frame.
    if (slot.activity == m.activity && slot.place == m.place) return;
    // Both flags must be read before activity and place are overwritten below, since each compares
    // the old values with the new slot.
    const bool starts_phone = is_telephone_slot(slot) && m.activity != ActOnPhone;
    const bool leaves_sofa = m.place == PlaceSofa && slot.place != PlaceSofa;
    m.activity = slot.activity;
    m.place = slot.place;
    // The set she switched on (for her programme, or for the rest of a telephone hour cut short) goes
    // off when she gets up.
    if (leaves_sofa && m.tv_on_by_her) {
        game.flat.tv.on = false;
        m.tv_on_by_her = false;
    }
    if (starts_phone) telephone_slot_starts(game);
    // The walk ends in walk_path returning true, and mother_update then calls arrive_at_place.
    mother_walk_to(m, kMotherPlacePoints[static_cast<size_t>(m.place)].x,
                   kMotherPlacePoints[static_cast<size_t>(m.place)].z);
}

// [Walking]

void footstep(GameState& game) {
    const MotherState& m = game.mother;
    const float gain = flat_sound_gain(game.flat, m.x, m.z, kStepVolume);
    // Footsteps too faint to hear are skipped.
    if (gain > 0.01f) play_sound_pitched(kFootstepSound, gain, 1.05f);
}

// True on the frame she reaches the path's end.
bool walk_path(GameState& game, float dt) {
    MotherState& m = mother(game);
    if (!m.walking) return false;
    const float speed = walk_speed(m);
    const FlatPoint target = m.path.points[static_cast<size_t>(m.next)];
    const float dx = target.x - m.x, dz = target.z - m.z, d = std::hypot(dx, dz);
    const float step = speed * dt;
    turn_toward(m, target.x, target.z, 8, dt);
    // Snapping within 0.02 keeps small frame steps from circling the point. At kWalk and 1/60 s a
    // step is about 0.018, so the 0.02 floor applies.
    if (d <= std::fmax(step, 0.02f)) {
        m.x = target.x;
        m.z = target.z;
        // Reaching the last point ends the walk and makes this the one frame that returns true.
        if (++m.next >= m.path.count) {
            m.walking = false;
            m.pose = MotherStanding;
            return true;
        }
        return false;
    }
    // Here d is greater than the snap distance, so the division is by at least 0.02.
    m.x += dx / d * step;
    m.z += dz / d * step;
    m.stepped += step;
    // A footstep sounds every half unit walked; resetting to 0 drops whatever was walked past the
    // mark.
    if (m.stepped >= kStepEvery) {
        m.stepped = 0;
        footstep(game);
    }
    return false;
}

// [Pose sounds]

void pose_sounds(GameState& game, float dt) {
    MotherState& m = mother(game);
    m.sweep_wait -= dt;
    // The sweep sound is tied to sin(5·anim) near its peak, which is about once every 1.26 s, and
    // sweep_wait keeps one peak from sounding twice.
    if (m.pose == MotherSweeping && m.sweep_wait <= 0 && std::sin(5 * m.anim) > 0.95f) {
        m.sweep_wait = 0.4f;
        play_sound(kSweepSound, flat_sound_gain(game.flat, m.x, m.z, 0.6f));
    }
    if (m.pose != MotherOnPhone) return;
    m.murmur_wait -= dt;
    if (m.murmur_wait > 0) return;
    // Between voice blips on the telephone she pauses 0.11 s, or 0.9 s with a one-in-nine chance.
    m.murmur_wait = next_random() % 9 == 0 ? 0.9f : 0.11f;
    const float gain = flat_sound_gain(game.flat, m.x, m.z, 0.5f);
    static constexpr char kSyllables[] = "аеиоуябвгдклмнпрст";
    if (gain > 0.01f)
        play_voice_blip(static_cast<unsigned char>(kSyllables[next_random() % (sizeof kSyllables - 1)]),
                        1.12f, gain);
}

// [Coming to the player]

void open_coming(GameState& game) {
    MotherState& m = mother(game);
    // The waiting line becomes the active dialogue and is shown from its first character.
    m.dialogue = m.coming;
    m.dialogue.revealed = 0;
    m.dialogue.age = 0;
    m.coming.open = false;
    m.walking = false;
    m.pose = MotherTalking;
    // Resetting since_approach makes later approaches wait, as the loaf thanks needs at least 30
    // s.
    m.since_approach = 0;
    flat_begin_dialogue(game);
}

// Washing, the fridge, the cables or the programme are let finish before she speaks.
bool player_occupied(const GameState& game) {
    const int v = game.flat.view;
    return v == ViewTimed || v == ViewFridge || v == ViewCabling || v == ViewTelevision;
}

void come_closer(GameState& game) {
    MotherState& m = mother(game);
    if (!m.coming.open) return;
    // The wake-up is said from the bedside; everything else face to face.
    const PlayerPose& p = game.flat.player;
    const bool bedside = m.scene == SceneWakeUp;
    const FlatPoint goal = bedside ? FlatPoint{-0.9f, 0.9f} : FlatPoint{p.x, p.z};
    const float left = std::hypot(goal.x - m.x, goal.z - m.z);
    // The wake-up is reached within 0.3 of the bedside point, anything else within kReachPlayer of
    // the player. While the player is busy she waits where she stands, without planning a new
    // walk.
    if (bedside ? left < 0.3f : left <= kReachPlayer) {
        if (!player_occupied(game)) open_coming(game);
        return;
    }
    // The walk is planned again only when the player has moved away from where it leads.
    if (m.walking && std::hypot(goal.x - m.goal.x, goal.z - m.goal.z) < 0.6f) return;
    m.goal = goal;
    mother_walk_to(m, goal.x, goal.z);
}

// [Offers she comes with]

void approaches(GameState& game) {
    MotherState& m = mother(game);
    HomeLife& life = game.life;
    // No approach while she is busy, while another line is already waiting, or during any
    // dialogue.
    if (!mother_free(game) || m.coming.open || game.flat.view == ViewDialogue) return;
    const float hour = clock_hour(game);
    // Scolding comes first and only while the player walks. scold is zeroed before she speaks, so
    // it comes once.
    if (m.scold > 0 && game.flat.view == ViewWalking) {
        const int missed = m.scold;
        m.scold = 0;
        mother_come(game, TalkScolding, scolding_line(girl(game), missed), {"Мам, я больше не буду..."});
        return;
    }
    if (life.errand == 1 && loaf_in_bag(game) && game.flat.view == ViewWalking && m.since_approach >= 30) {
        mother_come(game, TalkLoafThanks, "О, батон! Спасибо, ты у меня молодец.", {"Держи, мам!"});
        return;
    }
    // OfferFacts feeds errand_offer_due and diary_offer_due. home_and_free is set to true because
    // mother_free was already checked above.
    OfferFacts f;
    f.hour = hour;
    f.sunday = sunday(game);
    f.given = computer_given(game);
    f.lesson = lesson_done(game);
    f.linked = link_up(game);
    f.home_and_free = true;
    f.player_free = player_free_for_offer(game);
    f.since_approach = m.since_approach;
    // The errand offer is made at most once a day, and only when no errand is in progress.
    if (m.errand_offer_day != today(game) && life.errand == 0 && errand_offer_due(f)) {
        m.errand_offer_day = today(game);
        mother_come(game, TalkErrandOffer,
                    std::string(girl(game) ? "Доченька" : "Сынок") +
                        ", будь другом: сходи в «Продукты» за батоном. Магазин на улице — через двор и арку, "
                        "напротив остановки. Вот тебе десять рублей.",
                    {"Хорошо, мам, схожу!", "Мам, потом..."});
        return;
    }
    // The diary is asked for at most once a day, only when it has not been shown and the grades
    // list has an entry for today. Each earlier branch returns, so at most one approach starts per
    // frame.
    if (m.diary_day != today(game) && life.diary == 0 && grades_list_day(life.grades, today(game)) &&
        diary_offer_due(f)) {
        m.diary_day = today(game);
        mother_come(game, TalkDiaryOffer, "Ну, как сегодня в школе? Что получил? Покажи-ка дневник.",
                    {"Показать дневник"});
    }
}

// [The telephone]

void father_call(GameState& game, float dt) {
    MotherState& m = mother(game);
    const HomeLife& life = game.life;
    // A negative father_ring means no call is ringing. A call starts at most once a day, inside
    // the window, and only when the computer has been given, the line is free, the player is awake
    // and the link is up.
    if (m.father_ring < 0) {
        if (m.father_day == today(game) || !father_call_window(sunday(game), clock_hour(game))) return;
        if (!computer_given(game) || life.line != 0 || life.asleep || !link_up(game)) return;
        m.father_day = today(game);
        m.father_ring = 0;
        home_message(game.life, "Звонит телефон! Телефон — в зале, на тумбочке.");
        return;
    }
    // The call rings for up to 45 s; mother_telephone ends it sooner when the player answers.
    // Otherwise it stops, she explains, and the call is reported as dad.
    m.father_ring += dt;
    if (m.father_ring < kFatherRingLimit) return;
    m.father_ring = -1;
    home_message(game.life, "Телефон перестал звонить. Мама: «Это папа звонил! Что же ты не подошёл? Ладно, "
                            "перевод он и так прислал».");
    hact(game, {"dad"});
}

void ring_sound(GameState& game) {
    const MotherState& m = game.mother;
    // The aunt's ring sounds only while she is home; the father's rings whenever it is active.
    // Otherwise the loop is silenced.
    const bool ringing = (m.phone_ringing && !m.out) || m.father_ring >= 0;
    set_loop_volume(kRingLoop, ringing ? flat_sound_gain(game.flat, kTelephoneX, kTelephoneZ, 0.7f) : 0);
}

// [Morning]

void morning(GameState& game) {
    MotherState& m = mother(game);
    const float hour = clock_hour(game);
    // After noon the morning state is reset once; the morning != 0 guard keeps this from repeating
    // every frame.
    if (hour >= 12 && m.morning != 0) {
        m.morning = 0;
        m.snooze_until = -1;
        story_morning_reset(game);
    }
    // The second wake-up comes only before hour 8.4. For example, a snooze at 7.0 sets 7.3, and
    // she comes back from then on while the player still sleeps and she is free.
    if (m.snooze_until >= 0 && hour >= m.snooze_until && hour < 8.4f && game.life.asleep &&
        mother_free(game) && !m.coming.open) {
        m.snooze_until = -1;
        mother_come(game, TalkWakeAgain, "Всё, пять минут прошли! Вставай, опоздаешь в школу!",
                    {"Встаю...", "Не пойду, ещё посплю"}, SceneWakeUp);
    }
}

void money_verdict(GameState& game, std::string_view verdict, int amount) {
    MotherState& m = mother(game);
    // Clearing money_wait ends the wait that mother_update times and that mother_event and
    // mother_refused check.
    m.money_wait = -1;
    const std::string line = money_line(verdict, amount, static_cast<int>(next_random() % 12));
    mother_say(game, TalkPlain, kSpeakerMother, line, {verdict == "ok" ? "Спасибо, мам!" : "Ну ладно..."});
}

void money_locally(GameState& game) {
    HomeLife& life = game.life;
    // Without the link, each request uses up one ask; with none left the answer is the limit
    // refusal.
    if (life.asks <= 0) {
        money_verdict(game, "limit", 0);
        return;
    }
    --life.asks;
    const int amount = kLocalAmounts[next_random() % kLocalAmounts.size()];
    life.pocket += amount;
    money_verdict(game, "ok", amount);
}

// A talk that counts: the server raises Общение; without it, the same rule runs here.
void talk_counts(GameState& game) {
    MotherState& m = mother(game);
    const double now = clock_seconds(game);
    // Offline, the talk raises Общение here, using the time since the last counted talk. last_talk
    // is updated in every case.
    if (!link_up(game)) apply_mother_talk(game.life.needs, now - m.last_talk);
    m.last_talk = now;
    hact(game, {"talk"});
}

void answer_menu(GameState& game, int answer) {
    MotherState& m = mother(game);
    switch (answer) {
        case TalkLoaf:
            hact(game, {"errand_done"});
            return mother_say(game, TalkPlain, kSpeakerMother, "О, батон! Спасибо, ты у меня молодец.",
                              {"Пожалуйста, мам!"});
        case TalkMoney:
            mother_say(game, TalkMoneyWait, kSpeakerMother, "Ну-ка, ну-ка... Сейчас посмотрю в кошельке.",
                       {});
            // With the link, money_wait starts at 0 and the answer comes from a money event, from
            // mother_refused, or from the busy verdict after kMoneyWait seconds. Offline she
            // decides at once.
            if (link_up(game)) {
                m.money_wait = 0;
                hact(game, {"money"});
            } else {
                money_locally(game);
            }
            return;
        case TalkHowAreYou:
            talk_counts(game);
            return mother_say(game, TalkPlain, kSpeakerMother,
                              how_are_you_line(static_cast<int>(next_random() % kHowAreYouLines), girl(game)),
                              {"Понятно, мам."});
        case TalkWork:
            talk_counts(game);
            return mother_say(
                game, TalkPlain, kSpeakerMother,
                "Я бухгалтер в нашем ЖЭКе, на полставки: отчёты беру на дом, поэтому и дома сижу. С зарплаты "
                "— "
                "продукты в холодильник. А папа на Севере, на вахте — нефтяник: месяц там, месяц дома. Он "
                "деньги "
                "присылает и по воскресеньям вечером звонит. Подходи к телефону, он про тебя спрашивает!",
                {"Понятно, мам."});
        default:
            return;
    }
}

void answer_cover(GameState& game, int index) {
    MotherState& m = mother(game);
    // Only the first answer asks for the phone; the other closes the talk and leaves her on the
    // call.
    if (index != 0) return;
    const int slot = slot_key(game, mother_slot(game));
    // The first request in a slot is refused half the time, and phone_asked_slot makes a second
    // request in the same slot always succeed. phone_cut_slot then makes mother_slot turn this
    // telephone slot into sofa and TV.
    if (m.phone_asked_slot != slot && next_random() % 2 == 0) {
        m.phone_asked_slot = slot;
        mother_say(game, TalkPlain, kSpeakerMother, "Пять минут! Мы ещё не договорили. Не стой над душой.",
                   {"Ну ладно..."});
        return;
    }
    m.phone_asked_slot = slot;
    m.phone_cut_slot = slot;
    mother_say(game, TalkPlain, kSpeakerMother,
               "Галя, я тебе перезвоню, тут ребёнку телефон срочно нужен... Всё, держи. Только недолго!",
               {"Спасибо, мам!"});
}

void answer_wake(GameState& game, int id, int index) {
    MotherState& m = mother(game);
    if (index == 0) {
        m.morning = 2;
        game.life.asleep = true; // woken through the flat's own path below
        wake_up(game);
        home_message(game.life, "Первый урок в 8:30. Школа — в конце улицы Строителей: из двора через арку и "
                                "направо, до ворот школы.");
        return;
    }
    // From the first wake-up, the second answer snoozes her for 0.3 hour.
    if (id == TalkWakeUp) {
        m.morning = 1;
        m.snooze_until = clock_hour(game) + 0.3f;
        mother_say(game, TalkPlain, kSpeakerMother, "Ладно, пять минуток. Но потом встаёшь, а то опоздаешь!",
                   {"Zzz..."});
        return;
    }
    // The second answer to the repeated wake-up ends the morning with the player left in bed.
    m.morning = 2;
    mother_say(game, TalkPlain, kSpeakerMother,
               "Как хочешь. Только не жалуйся, когда из школы позвонят про прогул.", {"Zzz..."});
}

void answer_father(GameState& game, int index) {
    // The reply depends on the answer chosen, and the goodbye dialogue that follows reports the
    // call when it closes.
    const std::string text =
        index == 0
            ? std::string("Папа: «Вот это молодец! Учись, головой работать легче, чем лопатой. Я перевод "
                          "отправил — мама тебе выделит. Ну всё, тут очередь к телефону, целую!»")
            : std::string("Папа: «Через две недели вахта кончится — и сразу домой. Привезу тебе "
                          "чего-нибудь... Маму слушайся! Перевод отправил, мама выделит. Ну всё, ")
                  .append(girl(game) ? "дочка" : "сынок")
                  .append(", очередь к телефону!»");
    mother_say(game, TalkFatherGoodbye, "Папа (звонит с Севера)", text, {"Пока, пап!"});
}

// The scene ends with its dialogue; she goes back to her day.
void back_to_schedule(GameState& game) {
    MotherState& m = mother(game);
    // These scenes carry on after the dialogue, and SceneSchedule needs nothing.
    if (m.scene == SceneSurprise || m.scene == SceneHiding || m.scene == SceneToPhone ||
        m.scene == SceneSchedule)
        return;
    m.scene = SceneSchedule;
    // No slot has activity −1, so follow_schedule sees a change on the next frame and plans the
    // walk back.
    m.activity = -1; // walk back to wherever the hour puts her
}

void close_dialogue_view(GameState& game) {
    FlatState& flat = game.flat;
    if (flat.view != ViewDialogue) return;
    flat_set_view(flat, ViewWalking);
    // A player still asleep lies down again. One who answered from bed and is awake is set beside
    // it.
    if (game.life.asleep)
        flat_lie_down(game);
    else if (flat.dialogue_in_bed)
        flat.player = {-0.75f, -0.5f, kMotherPi / 2, -0.1f}; // got up to answer
}

} // namespace

// [Frame]

void mother_enter(GameState& game) {
    // Resetting the whole state also clears any ring, so the ring loop is silenced with it.
    game.mother = MotherState{};
    set_loop_volume(kRingLoop, 0);
}

void mother_home_arrived(GameState& game) {
    MotherState& m = mother(game);
    const ScheduleSlot slot = mother_slot(game);
    // She is out for the shopping slot, or whenever mshop is set. She is placed straight at the
    // slot's point with no walk, and only arrives there if she is home.
    m.out = slot.activity == ActShopping || game.life.mshop != 0;
    m.scold = game.life.scold;
    m.activity = slot.activity;
    m.place = slot.place;
    const MotherPlace& p = kMotherPlacePoints[static_cast<size_t>(m.place)];
    m.x = p.x;
    m.z = p.z;
    m.walking = false;
    if (!m.out) arrive_at_place(game);
}

void mother_update(GameState& game, float dt) {
    MotherState& m = mother(game);
    m.anim += dt;
    m.since_approach += dt;
    // A money wait left without an answer for kMoneyWait seconds ends as busy.
    if (m.money_wait >= 0) {
        m.money_wait += dt;
        if (m.money_wait >= kMoneyWait) money_verdict(game, "busy", 0);
    }
    // The story, the father's call and the ring sound run even while she is out.
    story_update(game, dt);
    father_call(game, dt);
    ring_sound(game);
    if (m.out) {
        // She comes back once the slot is no longer shopping and mshop is clear. Activity −1 makes
        // follow_schedule walk her from the door to the current place.
        if (m.activity == ActShopping && mother_slot(game).activity != ActShopping && game.life.mshop == 0) {
            // Back from the shops through the front door.
            m.out = false;
            m.x = kMotherPlacePoints[PlaceFrontDoor].x;
            m.z = kMotherPlacePoints[PlaceFrontDoor].z;
            play_sound(kDoorSound, flat_sound_gain(game.flat, m.x, m.z, 0.5f));
            m.activity = -1;
        }
        return;
    }
    // busy is read before walking, so a dialogue closed during this frame still counts as open for
    // the pose below.
    const bool busy = m.dialogue.open;
    if (m.scene == SceneSchedule && !busy && !m.coming.open) follow_schedule(game);
    come_closer(game);
    // When a walk ends, what happens next depends on what she walked for: a waiting line tries to
    // open, a schedule walk arrives at its place, and anything else goes to the story.
    if (walk_path(game, dt)) {
        if (m.coming.open)
            come_closer(game);
        else if (m.scene == SceneSchedule)
            arrive_at_place(game);
        else
            story_mother_arrived(game);
    }
    if (m.walking) m.pose = MotherWalking;
    if (busy) {
        // During a dialogue a sleeping or sitting pose is kept; any other becomes talking. She
        // turns to the player at half the walking turn rate.
        m.pose = m.pose == MotherAsleep || m.pose == MotherSitting ? m.pose : MotherTalking;
        turn_toward(m, game.flat.player.x, game.flat.player.z, 4, dt);
    }
    pose_sounds(game, dt);
    morning(game);
    approaches(game);
}

bool mother_dialogue_frame(GameState& game, float dt) {
    MotherState& m = mother(game);
    if (m.dialogue.open) {
        // A negative result means no answer yet. mother_answer may open the next dialogue through
        // mother_say, so open is checked again.
        const int chosen = dialogue_frame(game, m.dialogue, computer_given(game), dt);
        if (chosen >= 0) mother_answer(game, chosen);
        if (m.dialogue.open) return true;
    }
    // Over, by an answer, a timeout or Esc. A verdict still awaited opens its own line when it comes.
    if (m.money_wait < 0 && !m.coming.open) back_to_schedule(game);
    close_dialogue_view(game);
    return false;
}

// [Dialogues]

void mother_say(GameState& game, int id, std::string_view speaker, std::string_view text,
                std::vector<std::string> answers) {
    MotherState& m = mother(game);
    dialogue_open(m.dialogue, id, speaker, text, std::move(answers));
    // Only her own lines set the talking pose, and only while she is home and neither asleep nor
    // sitting.
    if (speaker == kSpeakerMother && !m.out && m.pose != MotherAsleep && m.pose != MotherSitting)
        m.pose = MotherTalking;
    if (game.flat.view != ViewDialogue) flat_begin_dialogue(game);
}

void mother_come(GameState& game, int id, std::string_view text, std::vector<std::string> answers,
                 int scene) {
    MotherState& m = mother(game);
    // The line waits in coming until come_closer reaches the player and open_coming moves it into
    // dialogue.
    dialogue_open(m.coming, id, kSpeakerMother, text, std::move(answers));
    m.scene = scene;
    m.walking = false; // planned toward the player on the next frame
}

void mother_answer(GameState& game, int index) {
    MotherState& m = mother(game);
    const int id = m.dialogue.id;
    // Closed before the handlers run, so any of them can open the next line.
    m.dialogue.open = false;
    switch (id) {
        case TalkMenu: {
            // The menu is rebuilt with the same condition mother_talk used, so the index picks the
            // entry it showed; an index out of range does nothing.
            const std::vector<int> menu = talk_menu(game.life.errand == 1 && loaf_in_bag(game));
            if (index >= 0 && index < static_cast<int>(menu.size()))
                answer_menu(game, menu[static_cast<size_t>(index)]);
            return;
        }
        case TalkCoverReceiver:
            return answer_cover(game, index);
        case TalkErrandOffer:
            hact(game, {index == 0 ? "errand_take" : "errand_refuse"});
            return;
        case TalkLoafThanks:
            hact(game, {"errand_done"});
            return;
        case TalkDiaryOffer:
            hact(game, {"diary"});
            return;
        case TalkWakeUp:
        case TalkWakeAgain:
            return answer_wake(game, id, index);
        case TalkScolding:
            hact(game, {"scolded"});
            return;
        case TalkAuntCall:
            // Once the player calls her, the ring stops and she hurries to the telephone. Since
            // the scene is not the schedule, her arrival goes to story_mother_arrived.
            m.phone_ringing = false;
            m.scene = SceneToPhone;
            m.activity = ActOnPhone;
            m.place = PlaceTelephone;
            mother_walk_to(m, kMotherPlacePoints[PlaceTelephone].x, kMotherPlacePoints[PlaceTelephone].z);
            home_message(game.life, "Мама спешит к телефону.");
            return;
        case TalkFatherCall:
            return answer_father(game, index);
        case TalkFatherGoodbye:
            hact(game, {"dad"});
            // Offline, the talk with the father adds 120 to Общение directly.
            if (!link_up(game)) add_need(game.life.needs, NeedSocial, 120);
            return;
        default:
            // Any id not handled here belongs to the story.
            story_answer(game, id, index);
            return;
    }
}

void mother_talk(GameState& game) {
    MotherState& m = mother(game);
    // Asleep, she is not spoken to. On the phone she only covers the receiver. Otherwise the main
    // menu opens.
    if (m.pose == MotherAsleep) {
        home_message(game.life, "Мама спит. Лучше не будить.");
        return;
    }
    if (m.pose == MotherOnPhone) {
        mother_say(game, TalkCoverReceiver, kSpeakerMother,
                   "(прикрывает трубку рукой) Что такое? Я с тётей Галей разговариваю!",
                   {"Мам, мне очень нужен телефон!", "Ничего, говори."});
        return;
    }
    std::vector<std::string> answers;
    for (const int a : talk_menu(game.life.errand == 1 && loaf_in_bag(game)))
        answers.emplace_back(talk_answer_text(a));
    // Stopping the walk keeps her in place while the menu is open.
    m.walking = false;
    mother_say(game, TalkMenu, kSpeakerMother, std::string("Что, ") + child_word(game) + "?",
               std::move(answers));
}

bool mother_telephone(GameState& game) {
    MotherState& m = mother(game);
    // The father's call is answered before the aunt's ring. The return value tells the caller
    // whether the telephone had a call to take.
    if (m.father_ring >= 0) {
        m.father_ring = -1;
        mother_say(
            game, TalkFatherCall, "Папа (звонит с Севера)",
            "Алло! Это папа! Слышно меня? Тут связь плохая, с Севера звоню... Ну, как ты там? Как в школе?",
            {"Нормально, пап! Учусь.", "Пап, а когда ты приедешь?"});
        return true;
    }
    if (m.phone_ringing && !m.out) {
        m.phone_ringing = false;
        mother_say(game, TalkAuntCall, kSpeakerVoice,
                   "Алло! Это квартира Петровых? Позовите маму, пожалуйста. Это тётя Галя.",
                   {"Мааам! Тебя к телефону!"});
        return true;
    }
    return false;
}

// [Queries]

bool mother_asleep(const MotherState& m) {
    return m.pose == MotherAsleep;
}

bool mother_cooking(const MotherState& m) {
    // She counts as cooking only when home, in the cooking slot and not walking.
    return !m.out && m.activity == ActCooks && !m.walking;
}

bool mother_on_phone(const MotherState& m) {
    return !m.out && m.pose == MotherOnPhone;
}

bool mother_free(const GameState& game) {
    const MotherState& m = game.mother;
    // Free means the home state is applied, she is in, not talking, following the schedule and
    // awake; approaches and the school events depend on this.
    return game.flat.home_applied && !m.out && !m.dialogue.open && m.scene == SceneSchedule &&
           !mother_asleep(m);
}

std::string mother_status(const GameState& game) {
    const MotherState& m = game.mother;
    if (!game.flat.home_applied) return {};
    if (m.out && surprise_running(game)) return {}; // she is about to come in with it
    if (m.out) return std::string("Мама: ") + (game.life.mshop ? "ушла за модемом" : "в магазине");
    // Activity −1, set while she walks back, falls back to the current slot's activity.
    const int activity = m.activity >= 0 ? m.activity : mother_slot(game).activity;
    return std::string("Мама: ") + mother_activity_name(activity);
}

ScheduleSlot mother_slot(const GameState& game) {
    const MotherState& m = game.mother;
    ScheduleSlot slot = mother_schedule(clock_hour(game));
    // A telephone slot cut short turns into sofa and TV. follow_schedule then walks her to the
    // sofa, where switch_tv_to_two marks the set as hers.
    if (is_telephone_slot(slot) && m.phone_cut_slot == slot_key(game, slot)) {
        slot.activity = ActWatchesTv;
        slot.place = PlaceSofa;
    }
    return slot;
}

void mother_walk_to(MotherState& m, float x, float z) {
    // The path starts from where she stands, and walk_path follows it from point 0.
    m.path = mother_path({m.x, m.z}, {x, z});
    m.next = 0;
    m.walking = true;
    m.pose = MotherWalking;
}

// [Events]

bool mother_event(GameState& game, const dgc::Line& line) {
    MotherState& m = mother(game);
    HomeLife& life = game.life;
    const std::string_view event = line[1];
    // Field 2 is read as a number for every event; atoi gives 0 for text such as given or morning.
    const int amount = std::atoi(std::string(line[2]).c_str());
    if (event == "money") {
        // A money answer after the wait has ended, by timeout or refusal, is ignored.
        if (m.money_wait >= 0) money_verdict(game, line[3], amount);
    } else if (event == "errand") {
        const std::string_view what = line[2];
        if (what == "given")
            home_message(life,
                         "Мама дала 10 р. на батон. «Продукты» — на улице: из подъезда во двор, через арку, "
                         "магазин напротив остановки.");
        else if (what == "refused")
            home_message(life, "Мама вздохнула: «Ладно, сама схожу...»");
        else if (what == "done") {
            const std::string more(line[3]);
            home_message(life,
                         home_text("Мама довольна: «Сдачу оставь себе, и вот ещё %s р.»", more.c_str()));
            play_sound(kHappySound, 0.3f);
        } else if (what == "failed")
            home_message(life, "Мама: «Так и не сходил за хлебом? Магазин уже закрыт...» Она расстроилась.");
        else if (what == "nobread")
            home_message(life, "Батона в рюкзаке нет.");
    } else if (event == "diary") {
        const std::string_view verdict = line[3];
        home_message(life, diary_line(verdict, amount, std::atoi(std::string(line[4]).c_str())));
        play_sound(diary_is_happy(verdict) ? kHappySound : kSadSound, 0.3f);
    } else if (event == "school") {
        const std::string_view what = line[2];
        if (what == "morning") {
            home_message(life,
                         "Мама: «Подъём! В школу пора — первый урок в 8:30. Школа в конце улицы Строителей»");
        } else if (what == "late" || what == "home") {
            const std::string text =
                what == "late" ? "Ты почему ещё дома?! Урок уже идёт — бегом в школу!"
                               : home_from_school_line(static_cast<int>(next_random() % 3), girl(game));
            // She comes to say it in person when free; otherwise the words appear as a message.
            if (mother_free(game) && !m.coming.open)
                mother_come(game, TalkPlain, text, {"Иду, мам..."});
            else
                home_message(life, "Мама: «" + text + "»");
        } else if (what == "called") {
            // The number stored here is acted on by approaches the next time the player walks.
            m.scold = std::atoi(std::string(line[3]).c_str());
            home_message(life, "Звонит телефон. Мама берёт трубку: «Да... Да, это мама... Как прогулял?!»");
        }
    } else if (event == "restock") {
        // The restock is only announced when the player is in the kitchen or she is unpacking at
        // the fridge.
        if (room_at(game.flat.player.x, game.flat.player.z) == RoomKitchen || m.pose == MotherUnpacking)
            home_message(life, "Мама принесла продукты: холодильник снова полный!");
    } else if (event == "cooked") {
        home_message(life, line[2] == "borsch" ? "Мама сварила борщ. Он в холодильнике."
                                               : "Мама нажарила котлет! Они в холодильнике.");
    } else if (event == "dad") {
        // A father's transfer is announced only for a positive amount.
        if (amount > 0) {
            const std::string a(line[2]);
            home_message(life,
                         home_text("Мама: «Папа перевод прислал. Вот тебе %s р. — от папы».", a.c_str()));
            play_sound(kHappySound, 0.3f);
        }
    } else {
        // False lets the caller handle events this function does not know.
        return false;
    }
    return true;
}

void mother_refused(GameState& game) {
    // A refused request while she is waiting for money ends the wait as busy; at any other time it
    // does nothing.
    if (game.mother.money_wait >= 0) money_verdict(game, "busy", 0);
}

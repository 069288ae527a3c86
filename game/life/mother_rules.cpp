/*
 * Holds the rules of the mother's day that need no game state: a fixed 24-hour schedule, way
 * points through the flat's doorways, and the words of her lines for talk, pocket money, the diary
 * and school. Verdict strings from the caller (such as "ok", "grades" or "great") choose a line,
 * and amounts and counts are printed into its pattern by the fill helpers. The approach checks
 * join the OfferFacts flags with an hour window and a minimum gap since her last approach.
 */
#include "game/life/mother_rules.h"

#include "game/world/flat_plan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The slots run back to back from 0 to 24 in order, and mother_schedule depends on that order
// because it returns the first slot that has not yet ended.
constexpr std::array<ScheduleSlot, 17> kSchedule{{
    {ActSleeps, PlaceBed, 0, 6.5f},
    {ActWashes, PlaceWashbasin, 6.5f, 7},
    {ActWakes, PlaceMyDoor, 7, 7.25f},
    {ActCooks, PlaceStove, 7.25f, 8.5f},
    {ActCleans, PlaceFirstCleaning, 8.5f, 10.5f},
    {ActWatchesTv, PlaceSofa, 10.5f, 12},
    {ActCooks, PlaceStove, 12, 13.5f},
    {ActOnPhone, PlaceTelephone, 13.5f, 14},
    {ActCleans, PlaceFirstCleaning, 14, 16},
    {ActShopping, PlaceFrontDoor, 16, 17},
    {ActUnpacks, PlaceFridge, 17, 17.3f},
    {ActCooks, PlaceStove, 17.3f, 19},
    {ActOnPhone, PlaceTelephone, 19, 19.75f},
    {ActWatchesTv, PlaceSofa, 19.75f, 22},
    {ActCallsToBed, PlaceMyDoor, 22, 22.25f},
    {ActReads, PlaceReading, 22.25f, 23},
    {ActSleeps, PlaceBed, 23, 24},
}};

// kInsideDoorway is how far past the wall a doorway way point lies. kCorridorLine is the z of the
// corridor's walking line, and it also tells which side of the corridor a door's room lies on.
constexpr float kInsideDoorway = 0.55f, kCorridorLine = 3.25f;

// The doorway a room is entered by: its centre x, the wall's z and the side the room lies on.
struct Doorway {
    float x, wall_z, inward;
};

// The living room is entered by an arch that kDoorPlans lacks, so it is handled first. A room with
// no plan gets an all-zero doorway.
Doorway doorway_of(int room) {
    if (room == RoomLiving) return {3.5f, 2.5f, -1}; // the arch
    for (const FlatDoorPlan& d : kDoorPlans)
        if (d.room == room) return {d.centre_x(), d.wall_z, d.wall_z < kCorridorLine ? -1.0f : 1.0f};
    return {0, 0, 0};
}

// count is the next free index, and mother_path adds at most five points.
void add(MotherPath& path, float x, float z) {
    path.points[static_cast<size_t>(path.count++)] = {x, z};
}

// snprintf cuts a longer result to 399 bytes.
std::string fill(const char* pattern, const char* a) {
    char text[400];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string fill(const char* pattern, int n) {
    char text[400];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

} // namespace

// Hours outside 0..24 wrap around, so -1 becomes 23 and gets the last sleeping slot. In a cleaning
// slot the place moves through seven places, one every 0.2 hours: at 9.0 in the 8.5 slot,
// floor(0.5 * 5) = 2 gives PlaceFirstCleaning + 2.
ScheduleSlot mother_schedule(float hour) {
    if (hour < 0 || hour >= 24) hour = std::fmod(std::fmod(hour, 24.0f) + 24.0f, 24.0f);
    for (ScheduleSlot slot : kSchedule) {
        if (hour >= slot.to) continue;
        if (slot.activity == ActCleans)
            slot.place = PlaceFirstCleaning + static_cast<int>(std::floor((hour - slot.from) * 5)) % 7;
        return slot;
    }
    return kSchedule.back();
}

bool is_telephone_slot(const ScheduleSlot& slot) {
    return slot.activity == ActOnPhone;
}

const char* mother_activity_name(int activity) {
    static constexpr const char* kNames[] = {
        "спит",       "умывается",           "будит",      "готовит",         "убирает",
        "смотрит ТВ", "говорит по телефону", "в магазине", "разбирает сумки", "зовёт спать",
        "читает"};
    // An activity outside the table's range gives an empty name.
    return activity >= 0 && activity <= ActReads ? kNames[activity] : "";
}

// The bands at 20, 40, 60 and 80 are the same as in mother_mood_colour, so the word and the face
// colour always agree.
const char* mother_mood_word(int mood) {
    if (mood < 20) return "сердита";
    if (mood < 40) return "недовольна";
    if (mood < 60) return "спокойна";
    if (mood < 80) return "довольна";
    return "очень довольна";
}

uint32_t mother_mood_colour(int mood) {
    if (mood < 20) return 0xE04030;
    if (mood < 40) return 0xF09040;
    if (mood < 60) return 0xF0D040;
    if (mood < 80) return 0xC8E040;
    return 0x80D850;
}

// Between rooms she goes to a point just inside the doorway she leaves, out to the corridor line,
// along it to the target's doorway and in. Inside one room she walks straight. Starting in the
// corridor within 0.3 of the target doorway's x, she skips the corridor point.
MotherPath mother_path(FlatPoint from, FlatPoint to) {
    MotherPath path;
    const int a = room_at(from.x, from.z), b = room_at(to.x, to.z);
    if (a != b) {
        if (a != RoomCorridor) {
            const Doorway d = doorway_of(a);
            add(path, d.x, d.wall_z + d.inward * kInsideDoorway);
            add(path, d.x, kCorridorLine);
        }
        if (b != RoomCorridor) {
            const Doorway d = doorway_of(b);
            // Already in line with the doorway: straight in, not back to the corridor's middle.
            if (a != RoomCorridor || std::fabs(from.x - d.x) > 0.3f) add(path, d.x, kCorridorLine);
            add(path, d.x, d.wall_z + d.inward * kInsideDoorway);
        }
    }
    add(path, to.x, to.z);
    // A way point she already stands on is skipped: a walk planned again from the corridor line
    // must not send her back to it.
    int skip = 0;
    // Leading points within 0.35 of her are dropped. skip < count - 1 keeps the destination, so
    // the path is never empty.
    while (skip < path.count - 1 && std::hypot(path.points[static_cast<size_t>(skip)].x - from.x,
                                               path.points[static_cast<size_t>(skip)].z - from.z) < 0.35f)
        ++skip;
    if (skip > 0) {
        for (int i = skip; i < path.count; ++i)
            path.points[static_cast<size_t>(i - skip)] = path.points[static_cast<size_t>(i)];
        path.count -= skip;
    }
    return path;
}

// [Talk]

std::vector<int> talk_menu(bool errand_with_loaf) {
    // With an errand on, the loaf answer takes the place of the work question. "Nothing" stays
    // last in both menus.
    if (errand_with_loaf) return {TalkLoaf, TalkMoney, TalkHowAreYou, TalkNothing};
    return {TalkMoney, TalkHowAreYou, TalkWork, TalkNothing};
}

const char* talk_answer_text(int answer) {
    switch (answer) {
        case TalkLoaf:
            return "Мам, вот батон!";
        case TalkMoney:
            return "Мам, дай денег...";
        case TalkHowAreYou:
            return "Как дела, мам?";
        case TalkWork:
            return "Мам, а где вы с папой работаете?";
        default:
            return "Ничего, я так.";
    }
}

std::string how_are_you_line(int pick, bool girl) {
    static constexpr const char* kLines[kHowAreYouLines] = {
        "Тётя Галя говорит, у её сына модем. Он теперь ночами не спит и разговаривает непонятными словами.",
        "Не сиди долго у компьютера — испортишь глаза. Час посидел — в окно посмотрел.",
        "Ты поел%s? В холодильнике котлеты. Сама жарила!",
        "Сериал вчера такой был! Она ему: «Ты сидел в чате всю ночь?!» А он молчит. Ужас.",
        "Портфель с вечера собери, чтобы утром не бегать. И сменку не забудь.",
        "Опять свет на площадке перегорел. Надо дяде Вите сказать.",
        "Я в твои годы письма писала. Ручкой! На бумаге! И ждала ответа месяц.",
        "Цены-то какие! Пельмени опять подорожали.",
    };
    const int i = ((pick % kHowAreYouLines) + kHowAreYouLines) % kHowAreYouLines;
    return i == 2 ? fill(kLines[i], girl ? "а" : "") : kLines[i];
}

// [Pocket money]

std::string money_line(std::string_view verdict, int amount, int pick) {
    // Negative picks are mirrored before the modulo. Any verdict not named below gets one of the
    // daily-limit lines.
    pick = pick < 0 ? -pick : pick;
    if (verdict == "ok") {
        static constexpr const char* kOk[] = {
            "Держи %d рублей. Только не на жвачку!", "Вот %d рублей. Сдачу принесёшь.",
            "На, %d рублей. Только не всё на чипсы!", "Возьми %d рублей. Трать с умом!"};
        return fill(kOk[pick % 4], amount);
    }
    if (verdict == "soon") return "Я же только что давала! Подожди хоть немного.";
    if (verdict == "dirty") return "Сначала помойся, а потом деньги проси. Ишь ты!";
    // Here amount is the number of bad grades: below 2 the singular "двойка" is printed.
    if (verdict == "grades")
        return fill(
            "Какие деньги? У тебя %s в дневнике! Получишь по этому предмету четвёрку или пятёрку — тогда и "
            "поговорим.",
            amount < 2 ? "двойка" : "двойки");
    if (verdict == "ban")
        return "Никаких денег! Из школы звонили: кто прогуливает уроки, тот без карманных. Завтра посмотрим.";
    if (verdict == "busy") return "Ой, кошелёк в сумке, а сумка... Попозже спроси, ладно?";
    static constexpr const char* kLimit[] = {"Я тебе сегодня уже давала. Завтра спросишь.",
                                             "Сегодня уже давала! Деньги на деревьях не растут.",
                                             "Уже давала сегодня. Экономь — завтра ещё дам."};
    return kLimit[pick % 3];
}

// [Diary]

std::string diary_line(std::string_view verdict, int amount, int bad_left) {
    // "bad" returns at once and never gets the reminder. Every other verdict appends it when
    // bad_left is at least 1, and an unknown verdict gives the teacher's remark.
    std::string line;
    if (verdict == "great")
        line =
            fill("Мама: «Одни пятёрки? Вот молодец! Держи %d р. на мороженое». Мама очень довольна.", amount);
    else if (verdict == "good")
        line = fill("Мама: «Неплохо, неплохо. Вот тебе %d р. Но можно и лучше».", amount);
    else if (verdict == "so")
        line = "Мама: «Тройки... Надо подтянуться. Садись за уроки, а потом уже компьютер».";
    else if (verdict == "bad")
        return "Мама: «Двойка?! Ну всё, я расстроена. Никаких карманных денег, пока не исправишь — получишь "
               "по "
               "этому предмету четвёрку или пятёрку».";
    else
        line = "Мама: «Замечание от учительницы?! Как ты себя ведёшь на уроках?»";
    if (bad_left >= 1) line += " «А двойку когда исправишь? Пока не исправишь — карманных не будет».";
    return line;
}

bool diary_is_happy(std::string_view verdict) {
    return verdict == "great" || verdict == "good";
}

// Items are separated by commas, trimmed of spaces and compared exactly with the decimal day, so
// "3, 14" matches day 14 but not day 1. Because the loop runs while start <= size, a trailing
// empty item is still checked.
bool grades_list_day(std::string_view grades, int day) {
    const std::string wanted = std::to_string(day);
    size_t start = 0;
    while (start <= grades.size()) {
        size_t end = grades.find(',', start);
        if (end == std::string_view::npos) end = grades.size();
        std::string_view item = grades.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item == wanted) return true;
        start = end + 1;
    }
    return false;
}

// Items have the form "id:count". The first item with a matching id returns its count through
// atoi, and an item without a colon is skipped. A missing id gives 0.
int bag_count(std::string_view bag, std::string_view id) {
    size_t start = 0;
    while (start < bag.size()) {
        size_t end = bag.find(',', start);
        if (end == std::string_view::npos) end = bag.size();
        const std::string_view item = bag.substr(start, end - start);
        const size_t colon = item.find(':');
        if (colon != std::string_view::npos && item.substr(0, colon) == id)
            return std::atoi(std::string(item.substr(colon + 1)).c_str());
        start = end + 1;
    }
    return 0;
}

// [School]

std::string scolding_line(bool girl, int missed) {
    char text[400];
    // The girl's ending is added to the verb. Fewer than five missed lessons take "урока",
    // otherwise "уроков".
    std::snprintf(
        text, sizeof text,
        "А ну-ка стой! Мне звонили из школы: ты прогулял%s %d %s! Я тебя в школу отправляю, а ты по "
        "улицам шатаешься? Завтра без карманных денег. И чтобы завтра — на все уроки!",
        girl ? "а" : "", missed, missed < 5 ? "урока" : "уроков");
    return text;
}

std::string home_from_school_line(int pick, bool girl) {
    // The pick wraps the same way as in how_are_you_line, so negative values still choose one of
    // the three lines.
    switch (((pick % 3) + 3) % 3) {
        case 0:
            return fill(
                "Ты почему дома?! Сейчас урок идёт! А ну марш в школу, и чтобы до конца уроков сидел%s там!",
                girl ? "а" : "");
        case 1:
            return "Это что такое? Уроки ещё не кончились! Из школы позвонят — я со стыда сгорю. Бегом в "
                   "школу!";
        default:
            return "Я не поняла, почему ты не в школе? Урок идёт! Прогул — это прогул, а ну одевайся!";
    }
}

// [Approaches]

namespace {

// Every flag must hold, no scolding may be pending, and at least gap must have passed since her
// last approach.
bool may_approach(const OfferFacts& f, float gap) {
    return f.given && f.lesson && f.linked && f.home_and_free && f.player_free && !f.scolding_pending &&
           f.since_approach >= gap;
}

} // namespace

bool errand_offer_due(const OfferFacts& f) {
    // On Sunday the errand window opens at 9, on other days at 14.5. It closes at 19 either way,
    // with a gap of 60.
    const float from = f.sunday ? 9 : 14.5f;
    return may_approach(f, 60) && f.hour >= from && f.hour < 19;
}

bool diary_offer_due(const OfferFacts& f) {
    // Diary offers come between 14.3 and 21.5 with the shorter gap of 45.
    return may_approach(f, 45) && f.hour >= 14.3f && f.hour < 21.5f;
}

// The father calls only on Sundays, from 19 up to 21.
bool father_call_window(bool sunday, float hour) {
    return sunday && hour >= 19 && hour < 21;
}

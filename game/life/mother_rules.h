// The mother's fixed rules: her places, the daily schedule, the walk through the flat's doors, her
// mood's words and colours, the talk menu and the lines her answers choose from. No game state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum MotherPose : int {
    MotherStanding,
    MotherWalking,
    MotherSweeping,
    MotherUnpacking,
    MotherSitting,
    MotherOnPhone,
    MotherAsleep,
    MotherTalking = 8,
};

enum MotherScene : int {
    SceneSchedule,
    SceneSurprise,
    SceneBedtime,
    SceneCaught,
    SceneHiding,
    SceneWakeUp,
    SceneWandering,
    SceneToPhone,
    SceneComing,
};

enum MotherActivity : int {
    ActSleeps,
    ActWashes,
    ActWakes,
    ActCooks,
    ActCleans,
    ActWatchesTv,
    ActOnPhone,
    ActShopping,
    ActUnpacks,
    ActCallsToBed,
    ActReads,
};

enum MotherPlaceId : int {
    PlaceBed,
    PlaceWashbasin,
    PlaceMyDoor,
    PlaceStove,
    PlaceSofa,
    PlaceTelephone,
    PlaceFrontDoor,
    PlaceFridge,
    PlaceReading,
    PlaceFirstCleaning,
    kMotherPlaces = 16,
};

struct MotherPlace {
    float x, z, yaw;
};

inline constexpr float kMotherPi = 3.14159265f;
inline constexpr std::array<MotherPlace, kMotherPlaces> kMotherPlacePoints{{
    {-1.1f, 6.5f, kMotherPi / 2},
    {2.95f, 4.85f, kMotherPi / 2},
    {1.2f, 3.2f, 0},
    {7.0f, 5.3f, kMotherPi / 2},
    {2.45f, 0, kMotherPi / 2},
    {2.75f, -1.75f, -0.971f},
    {7.5f, 3.25f, kMotherPi / 2},
    {5.3f, 4.9f, -kMotherPi / 2},
    {0.4f, 5.0f, kMotherPi},
    {5, 0.8f, 0.3f},
    {3.6f, -1, 2.0f},
    {1, 3.3f, kMotherPi / 2},
    {6, 3.2f, -kMotherPi / 2},
    {6.2f, 6.2f, 1.0f},
    {-0.6f, 0.6f, 2.5f},
    {0, 6, -1.2f},
}};
// Asleep she lies on the bed, not at its side.
inline constexpr MotherPlace kMotherLying{-0.05f, 6.5f, -kMotherPi / 2};

struct ScheduleSlot {
    int activity;
    int place;
    float from, to; // hours of the day
};
// The row holding `hour` (0 <= hour < 24); while cleaning, the spot moves every 12 game minutes.
ScheduleSlot mother_schedule(float hour);
// The telephone rows: 13:30-14:00 and 19:00-19:45.
bool is_telephone_slot(const ScheduleSlot& slot);

const char* mother_activity_name(int activity);
const char* mother_mood_word(int mood);
uint32_t mother_mood_colour(int mood); // 0xRRGGBB

struct FlatPoint {
    float x, z;
};
struct MotherPath {
    std::array<FlatPoint, 5> points{};
    int count = 0;
};
// Out of the room she is in through its doorway to the corridor's centre line, along it and in
// through the target room's doorway, then to the target.
MotherPath mother_path(FlatPoint from, FlatPoint to);

// [Talk]
enum TalkAnswer : int { TalkLoaf, TalkMoney, TalkHowAreYou, TalkWork, TalkNothing };
// In order; the loaf answer replaces the question about work.
std::vector<int> talk_menu(bool errand_with_loaf);
const char* talk_answer_text(int answer);
// One of the eight "how are you" lines; `girl` fills the "поел%s".
std::string how_are_you_line(int pick, bool girl);
inline constexpr int kHowAreYouLines = 8;

// [Pocket money] Her line for the verdict; `pick` chooses among the random variants.
std::string money_line(std::string_view verdict, int amount, int pick);
inline constexpr std::array<int, 6> kLocalAmounts{10, 15, 20, 25, 30, 50};

// [Diary] The event's line, with the reminder of a bad mark still to put right.
std::string diary_line(std::string_view verdict, int amount, int bad_left);
bool diary_is_happy(std::string_view verdict);
// Whether `day` is one of the comma-separated day numbers of the "grades" value.
bool grades_list_day(std::string_view grades, int day);

// The count of a pile in the backpack's "bag" value ("id:count,..."); 0 when absent.
int bag_count(std::string_view bag, std::string_view id);

// [School]
std::string scolding_line(bool girl, int missed);
std::string home_from_school_line(int pick, bool girl);

// [Approaches] When she may come to the player with an offer.
struct OfferFacts {
    float hour = 0;
    bool sunday = false;
    bool given = false, lesson = false, linked = false;
    bool home_and_free = false; // at home, not busy, not in a scene
    bool player_free = false;   // walking, sitting or at the computer
    bool scolding_pending = false;
    float since_approach = 1e9f; // real seconds since she last came to the player
};
bool errand_offer_due(const OfferFacts& f);
bool diary_offer_due(const OfferFacts& f);
// The father calls on Sundays from 19:00 to 21:00.
bool father_call_window(bool sunday, float hour);

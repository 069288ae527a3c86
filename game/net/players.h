// Other players and the chat: the table of players in the room fed by the server's presence
// messages, the server clock they are shown against, the player's own position reports, the chat
// history and input, and the roster of who is on-line.
#pragma once

#include "common/appearance.h"
#include "common/dgc.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct GameState;
struct InputState;

// Flags of a position (MV, S, ENTER).
inline constexpr uint32_t kFlagWalking = 0x1, kFlagRunning = 0x2, kFlagTyping = 0x4, kFlagPassport = 0x8,
                          kFlagHidden = 0x100;

struct Snapshot {
    double time = 0; // server clock, seconds (a day of server ticks needs more than a float)
    float x = 0, z = 0, yaw = 0, elevation = 0;
    uint32_t flags = 0;
};

struct OtherPlayer {
    static constexpr int kSnapshots = 8;
    bool active = false;
    int id = 0;
    bool named = false; // a registered citizen
    std::string name;   // at most 19 characters; empty for guests
    Appearance appearance;
    int texture = 0;
    std::array<Snapshot, kSnapshots> snapshots{};
    int snapshot_count = 0;
    float x = 0, z = 0, yaw = 0; // as drawn
    float walk_phase = 0, walk_blend = 0, elevation = 0;
    uint32_t flags = 0;
    std::string bubble; // at most 163 characters
    float bubble_time = 0;
};

struct ServerClock {
    double local = 0;  // seconds, advanced by every frame's dt
    double offset = 0; // local minus server time
    double jitter = 0;
    bool synced = false;
};

struct ChatLine {
    std::string name, text; // at most 19 and 303 characters
    uint32_t colour = 0xFFFFFF;
    double time = 0; // running time of arrival
};

struct ChatHistory {
    static constexpr int kLines = 40;
    std::array<ChatLine, kLines> lines{}; // oldest first
    int count = 0;
};

struct ChatInput {
    bool open = false;
    std::string text; // at most 300 characters
    std::string last_sent;
    double sent_time = -1e9; // running time the last text was sent
};

struct RosterEntry {
    std::string name; // at most 19 characters
    int place = 9;    // index into the place labels; 9 has none
};

struct Roster {
    static constexpr int kEntries = 46;
    int total = -1; // players on the server; -1 until the first WHO
    std::array<RosterEntry, kEntries> entries{};
    int count = 0;
    int scroll = 0; // first row of the full list
};

// The player's own position as MV carries it.
struct PositionReport {
    long x = 0, z = 0, yaw = 0; // × 100
    uint32_t flags = 0;
    long elevation = 0; // × 50, 0..2000
    bool operator==(const PositionReport&) const = default;
};

struct PositionSender {
    static constexpr long kForceX = -99999;
    float since_check = 0, since_sent = 0;
    PositionReport last{kForceX};
    unsigned long sequence = 0;
};

// A scene's mapping from reported (x, z) to a world position, and its test whether a figure at a
// world position is shown; both are reset by every JOIN.
using PositionMapping = void (*)(float x, float z, float& wx, float& wy, float& wz);
using FigureVisibility = bool (*)(const GameState& game, float wx, float wy, float wz);

struct NearbyPlayer {
    int id = 0;
    std::string_view name; // "Гость" for a guest
};

struct PlayersState {
    static constexpr int kSlots = 64;
    std::array<OtherPlayer, kSlots> slots{};
    ServerClock clock;
    ChatHistory chat;
    ChatInput input;
    Roster roster;
    PositionSender sender;
    std::string chat_name; // the player's own name in the chat; empty for a guest
    PositionMapping mapping = nullptr;
    FigureVisibility visibility = nullptr;
    // The chat box as drawn this frame (for the prompt's placement); zero when not drawn.
    int chat_box_right = 0, chat_box_height = 0, chat_box_bottom = 0;
    std::string scratch; // drawing's reusable text buffer
};

// [Table and clock]: pure operations over the section.
// The slot of this id, else -1.
int find_player(const PlayersState& players, int id);
// ENTER: the slot it filled, or -1 (too few fields, table full). The caller sets the texture.
int player_enter(PlayersState& players, const dgc::Line& line);
void player_leave(PlayersState& players, int id);
// NAME: the slot updated, or -1; `appearance_changed` when the code was valid.
int player_rename(PlayersState& players, const dgc::Line& line, bool& appearance_changed);
// S: synchronises the clock and appends the batch's snapshots (own id skipped).
void positions_batch(PlayersState& players, const dgc::Line& line, int own_id);
void clock_sample(ServerClock& clock, double server_time);
// The server time figures are shown at: a little in the past.
double render_time(const ServerClock& clock);
void append_snapshot(OtherPlayer& player, const Snapshot& snapshot);
// Where the figure should be at this render time (interpolated or briefly extrapolated).
Snapshot interpolation_target(const OtherPlayer& player, double render_time);
// One frame of smoothing toward the target.
void follow_target(OtherPlayer& player, const Snapshot& target, float dt);
// The world position of a player's figure: the scene's mapping, else (x, 0, z).
void figure_world_position(const PlayersState& players, const OtherPlayer& player, float& wx, float& wy,
                           float& wz);
// Another visible player stands within `radius` of (x, z) (reported coordinates).
bool player_near(const PlayersState& players, float x, float z, float radius);
// Up to out.size() visible players within `radius` horizontally of the world point and less than
// sqrt(6) m above or below it; returns the count.
int players_nearby(const PlayersState& players, float px, float py, float pz, float radius,
                   std::span<NearbyPlayer> out);
// Pose number 0..6 from the pose bits.
int pose_from_flags(uint32_t flags);
// The angle in -pi..pi.
float wrap_angle(float a);

// [Bubbles]
struct BubbleRect {
    int x, y, w, h;
};
// Moves a speech bubble up past the ones already placed this frame (at most 12 tries); true when
// it moved.
bool place_bubble(std::span<const BubbleRect> placed, BubbleRect& r);

// [Own position]
// The MV gate and skip rule: true when `report` is to be sent now (then it is remembered).
bool position_report_due(PositionSender& sender, const PositionReport& report, float dt, size_t queued);
PositionReport make_position_report(float x, float z, float yaw, uint32_t flags, float elevation);

// [Chat]
void chat_add(ChatHistory& chat, std::string_view name, std::string_view text, uint32_t colour, double time);
bool chat_has_text(const ChatHistory& chat, std::string_view text);
enum ChatKey { ChatKeyNone, ChatKeySend, ChatKeyClose };
// Applies typed characters to the input text; returns what Enter or Esc asked for.
ChatKey chat_type(ChatInput& input, const InputState& typed, int& appended);
// A live CHAT from another player (not hist, not sys): false when it is the player's own echo.
bool chat_accept_live(ChatInput& input, std::string_view chat_name, std::string_view name,
                      std::string_view text, double now);

// [Roster]
void roster_parse(Roster& roster, const dgc::Line& line);
int place_index(std::string_view wire_name);
// The own place index of a presence room (9 when it has none).
int place_of_room(int presence_room);
// Entry indices in display order: the player's own place first; returns the count.
int roster_order(const Roster& roster, int own_place, std::array<int, Roster::kEntries>& order);
// The corner list's rows and its "more" line (empty when everyone fits).
int corner_rows(int entries, int screen_height);
std::string roster_more_line(int total, int rows_shown);

// [Game]: what the frame and the scenes call.
void players_service(GameState& game, float dt); // the table, then the own MV
void draw_other_players(GameState& game);
void reset_layout_hints(GameState& game);
bool chat_input_open(const GameState& game);
void chat_open(GameState& game);
// While the input is open: takes this frame's typed characters.
void chat_take_input(GameState& game);
void chat_send(GameState& game);
void draw_name_plates(GameState& game);
void draw_chat_lines(GameState& game);
void draw_chat_input(GameState& game);
void draw_online_panel(GameState& game, bool full_list);

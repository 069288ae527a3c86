// The chat history, the chat input and the roster of who is on-line.
#include "game/app/help.h"
#include "game/app/input.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/players.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr size_t kNameMax = 19, kLineTextMax = 303, kInputMax = 300, kBubbleMax = 163;
// Seconds during which the server's copy of our own message is recognised and dropped.
constexpr double kEchoWindow = 20;
constexpr uint32_t kOwnColour = 0xA0E0FF, kHistoryColour = 0xB8C0C8, kServerColour = 0xFFB040,
                   kGuestColour = 0xC8C8C8, kOrange = 0xFF8060;

} // namespace

void chat_add(ChatHistory& chat, std::string_view name, std::string_view text, uint32_t colour, double time) {
    // When the history is full, the oldest line at index 0 is rotated out and every other line
    // moves up one.
    if (chat.count == ChatHistory::kLines) {
        std::rotate(chat.lines.begin(), chat.lines.begin() + 1, chat.lines.end());
        --chat.count;
    }
    ChatLine& line = chat.lines[chat.count++];
    line.name.assign(name.substr(0, kNameMax));
    line.text.assign(text.substr(0, kLineTextMax));
    line.colour = colour;
    line.time = time;
}

bool chat_has_text(const ChatHistory& chat, std::string_view text) {
    for (int i = 0; i < chat.count; ++i)
        if (chat.lines[i].text == text.substr(0, kLineTextMax)) return true;
    return false;
}

ChatKey chat_type(ChatInput& input, const InputState& typed, int& appended) {
    appended = 0;
    for (int i = 0; i < typed.char_count; ++i) {
        const uint8_t c = typed.chars[i];
        // Enter and Esc end the scan at once; characters after them in the same frame are dropped.
        if (c == 13) return ChatKeySend;
        if (c == 27) return ChatKeyClose;
        // Backspace counts as a change only when there was something to delete.
        if (c == 8) {
            if (!input.text.empty()) {
                input.text.pop_back();
                ++appended;
            }
        } else if (c >= 32 && c != 127 && input.text.size() < kInputMax) {
            input.text.push_back(static_cast<char>(c));
            ++appended;
        }
    }
    return ChatKeyNone;
}

bool chat_accept_live(ChatInput& input, std::string_view chat_name, std::string_view name,
                      std::string_view text, double now) {
    // A live line is our echo only if we sent something, under 20 seconds ago, under the same name
    // and with identical text.
    const bool echo = !input.last_sent.empty() && now - input.sent_time < kEchoWindow && name == chat_name &&
                      text == input.last_sent;
    if (!echo) return true;
    // Clearing last_sent lets only one echo be swallowed; a second identical line is shown.
    input.last_sent.clear();
    return false;
}

int place_index(std::string_view wire_name) {
    static constexpr std::string_view kPlaces[] = {"airport", "home",   "pc",    "stair", "yard",
                                                   "street",  "school", "syard", "flat"};
    for (int i = 0; i < 9; ++i)
        if (kPlaces[i] == wire_name) return i;
    // Any name not in the list maps to 9, one past the last place.
    return 9;
}

int place_of_room(int presence_room) {
    static constexpr int kRoomPlaces[] = {9, 0, 1, 0, 3, 4, 5, 6, 7, 8};
    // Rooms outside 0..9 fall back to place 9; room 2, for example, gives place 1.
    return presence_room >= 0 && presence_room <= 9 ? kRoomPlaces[presence_room] : 9;
}

void roster_parse(Roster& roster, const dgc::Line& line) {
    const std::string_view total = line[1];
    roster.total = 0;
    std::from_chars(total.data(), total.data() + total.size(), roster.total);
    roster.count = 0;
    for (size_t f = 2; f < line.size() && roster.count < Roster::kEntries; ++f) {
        std::string_view entry = line[f];
        const size_t bar = entry.find('|');
        // Each entry is skipped up to its first bar: "x|Name|yard" gives the name "Name" and place
        // index 4, while an entry with no bar gets an empty name and place 9.
        entry = bar == std::string_view::npos ? std::string_view{} : entry.substr(bar + 1);
        const size_t second = entry.find('|');
        RosterEntry& e = roster.entries[roster.count++];
        e.name.assign(entry.substr(0, std::min(second, entry.size())).substr(0, kNameMax));
        e.place = second == std::string_view::npos ? 9 : place_index(entry.substr(second + 1).substr(0, 15));
    }
}

int roster_order(const Roster& roster, int own_place, std::array<int, Roster::kEntries>& order) {
    const auto same = [own_place](int place) {
        const auto group = [](int p) { return p == 2 ? 1 : p; }; // at the computer is at home
        return group(place) == group(own_place);
    };
    int n = 0;
    // Two passes keep the roster's order: the first takes players in the same place group as ours,
    // the second everyone else, so n ends equal to roster.count.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < roster.count; ++i)
            if (same(roster.entries[i].place) == (pass == 0)) order[n++] = i;
    return n;
}

int corner_rows(int entries, int screen_height) {
    // A screen under 560 pixels shows at most 4 rows, but only when more than 4 are wanted;
    // otherwise up to 7. Six entries on a 500-pixel screen give 4.
    const int most = screen_height < 560 && entries > 4 ? 4 : 7;
    return std::min(entries, most);
}

std::string roster_more_line(int total, int rows_shown) {
    if (total <= rows_shown) return {};
    char text[64];
    std::snprintf(text, sizeof text, "...и ещё %d (Tab — все)", total - rows_shown);
    return text;
}

// [Game]

void add_system_chat_line(GameState& game, std::string_view text, uint32_t colour) {
    chat_add(game.players.chat, "Система", text, colour, game.world.running_time);
}

bool chat_input_open(const GameState& game) {
    return game.players.input.open;
}

void chat_open(GameState& game) {
    game.players.input.text.clear();
    game.players.input.open = true;
    offer_tip(
        game, "chat", "Чат",
        "Сообщение увидят все, кто сейчас в игре, над головой — те, кто рядом. Enter — отправить, Esc — "
        "закрыть.");
}

void chat_send(GameState& game) {
    PlayersState& players = game.players;
    ChatInput& input = players.input;
    if (!input.text.empty()) {
        const double now = game.world.running_time;
        // Only a live link sends; our own line goes into history at once, and last_sent with
        // sent_time lets on_chat drop the server's copy.
        if (link_state(game) == LinkConnected) {
            send_message(game, {"SAY", input.text});
            chat_add(players.chat, players.chat_name.empty() ? "Вы" : players.chat_name, input.text,
                     kOwnColour, now);
            input.last_sent = input.text;
            input.sent_time = now;
        } else {
            chat_add(players.chat, "Система", "Нет связи с сервером — сообщение не отправлено.", kOrange,
                     now);
        }
    }
    // The input is closed and emptied whether or not anything was sent.
    input.text.clear();
    input.open = false;
}

void chat_take_input(GameState& game) {
    ChatInput& input = game.players.input;
    int changed = 0;
    const ChatKey key = chat_type(input, game.input, changed);
    for (int i = 0; i < changed; ++i) play_sound(3, 0.25f);
    if (key == ChatKeySend) chat_send(game);
    if (key == ChatKeyClose) {
        input.text.clear();
        input.open = false;
    }
}

void on_chat(GameState& game, const dgc::Line& line) {
    PlayersState& players = game.players;
    const double now = game.world.running_time;
    // CHAT is routed only with at least five fields, so indexes 1 to 4 exist.
    const std::string_view name = line[2], text = line[3], kind = line[4];
    if (kind == "hist") {
        if (!chat_has_text(players.chat, text))
            chat_add(players.chat, name.empty() ? "Гость" : name, text, kHistoryColour, now - 100);
        return;
    }
    if (kind == "sys") {
        chat_add(players.chat, name, text, kServerColour, now);
        play_sound(1, 0.3f);
        return;
    }
    int id = 0;
    std::from_chars(line[1].data(), line[1].data() + line[1].size(), id);
    // Our own lines were added when sent, so the copy carrying our id is skipped.
    if (id == game.link.own_id) return;
    if (!chat_accept_live(players.input, players.chat_name, name, text, now)) return;
    if (name.empty())
        chat_add(players.chat, "Гость", text, kGuestColour, now);
    else
        chat_add(players.chat, name, text, 0xFFFFFF, now);
    const int slot = find_player(players, id);
    if (slot < 0) return;
    OtherPlayer& p = players.slots[slot];
    p.bubble.assign(text.substr(0, kBubbleMax));
    p.flags &= ~kFlagTyping;
    // Bubble time grows with length and is capped: 50 bytes give 7 s, while 150 bytes would give 9
    // s and are held to 8.5 s.
    p.bubble_time = std::min(8.5f, static_cast<float>(text.size()) / 50 + 6);
}

void on_who(GameState& game, const dgc::Line& line) {
    roster_parse(game.players.roster, line);
}

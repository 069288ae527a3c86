// The home's dialogue box: a speaker's line typed out with voice blips and up to four numbered
// answers, chosen with digits, letters or the mouse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GameState;

struct HomeDialogue {
    bool open = false;
    int id = 0; // what the answers mean, for whoever opened it
    std::string speaker, text;
    std::vector<std::string> answers; // at most four
    float revealed = 0;               // characters shown
    float age = 0;                    // seconds open
    float pitch = 1.12f;              // of the voice blips
};

inline constexpr std::string_view kSpeakerMother = "Мама";
inline constexpr std::string_view kSpeakerVoice = "Голос в трубке";
inline constexpr std::string_view kSpeakerTelephone = "Телефон";

void dialogue_open(HomeDialogue& d, int id, std::string_view speaker, std::string_view text,
                   std::vector<std::string> answers);

// What one frame of input did to an open dialogue.
enum : int { DialogueWaits = -1, DialogueClosed = -2 };
// The chosen answer's index, DialogueClosed (no answers: after 8 s, Esc or Enter; with answers: Esc
// when `esc_closes`) or DialogueWaits. A choice or a close leaves the box closed.
int dialogue_frame(GameState& game, HomeDialogue& d, bool esc_closes, float dt);
// The answer under the pointer, -1 for none.
int dialogue_answer_at(const GameState& game, const HomeDialogue& d, int x, int y);
void draw_dialogue(GameState& game, const HomeDialogue& d);

/*
 * Drives the home dialogue box. dialogue_open fills a HomeDialogue, and dialogue_frame is called
 * once per frame: first it reveals the text at kRevealRate characters a second with a voice blip
 * per revealed non-space byte, then it turns keys or a click into an answer index or a close.
 * draw_dialogue paints the box. layout recomputes the box from the screen size and the wrapped
 * text on every call, so the hit-testing in dialogue_answer_at and the drawing always use the same
 * geometry. Answers are only drawn or accepted once the text is fully shown.
 */
#include "game/life/dialogue.h"

#include "common/keys.h"
#include "game/audio/sound.h"
#include "game/game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kRevealRate = 40, kQuietClose = 8, kBlipVolume = 0.55f;
constexpr int kAnswerStep = 20, kTextLeft = 16, kMargin = 10;

struct DialogueLayout {
    int x, y, w, h;
    int text_h;
    int answers_y;
};

// The box is 40 px of header and text area, the wrapped text, 10 px, one 20 px row per answer and
// 10 px, placed 34 px above the screen's bottom. The answers start 10 px below the text, which
// itself begins at y + 36.
DialogueLayout layout(const GameState& game, const HomeDialogue& d) {
    const Font& f = game.fonts.small;
    const int w = std::min(720, game.app.width - 2 * kMargin);
    const int x = (game.app.width - w) / 2;
    const int text_h = wrapped_line_count(f, w - 2 * kTextLeft, d.text) * (f.line_height + 3);
    const int h = 40 + text_h + 10 + static_cast<int>(d.answers.size()) * kAnswerStep + 10;
    const int y = game.app.height - h - 34;
    return {x, y, w, h, text_h, y + 36 + text_h + 10};
}

// revealed and the comparison both count bytes of text, not glyphs.
bool fully_shown(const HomeDialogue& d) {
    return d.revealed >= static_cast<float>(d.text.size());
}

// Digits 1..4 or the letters a..d (Latin or the Cyrillic keys under them) pick an answer.
int picked_answer(const InputState& input) {
    for (int i = 0; i < 4; ++i) {
        if (key_pressed(input, '1' + i) || key_pressed(input, vk::Numpad0 + 1 + i)) return i;
        if (key_pressed(input, 'A' + i)) return i;
    }
    return -1;
}

// Blips for the bytes newly revealed this frame, in the range [from, to), bounded by the text's
// length.
void voice(const HomeDialogue& d, int from, int to) {
    for (int i = from; i < to && i < static_cast<int>(d.text.size()); ++i) {
        const auto c = static_cast<unsigned char>(d.text[static_cast<size_t>(i)]);
        if (c != ' ') play_voice_blip(c, d.pitch, kBlipVolume);
    }
}

} // namespace

void dialogue_open(HomeDialogue& d, int id, std::string_view speaker, std::string_view text,
                   std::vector<std::string> answers) {
    d.open = true;
    d.id = id;
    d.speaker = speaker;
    d.text = text;
    // Answers beyond the fourth are dropped, since only four keys per row can pick one.
    if (answers.size() > 4) answers.resize(4);
    d.answers = std::move(answers);
    d.revealed = 0;
    d.age = 0;
    d.pitch = speaker == kSpeakerMother ? 1.12f : 1.3f;
}

int dialogue_frame(GameState& game, HomeDialogue& d, bool esc_closes, float dt) {
    if (!d.open) return DialogueWaits;
    InputState& in = game.input;
    d.age += dt;
    const bool enter = key_pressed(in, vk::Return) || key_pressed(in, vk::Space);
    if (!fully_shown(d)) {
        const int before = static_cast<int>(d.revealed);
        const bool skip = enter || in.left_clicked;
        // A skip jumps straight to the full text and plays no blips for the skipped part.
        d.revealed = skip ? static_cast<float>(d.text.size())
                          : std::min(static_cast<float>(d.text.size()), d.revealed + kRevealRate * dt);
        if (!skip) voice(d, before, static_cast<int>(d.revealed));
        // The click is consumed so that the same click cannot pick an answer on the next frame.
        in.left_clicked = false;
        // During the reveal, Escape closes the box only when there are no answers.
        if (d.answers.empty() && key_pressed(in, vk::Escape)) d.open = false;
        return d.open ? DialogueWaits : DialogueClosed;
    }
    int chosen = DialogueWaits;
    if (d.answers.empty()) {
        if (d.age >= kQuietClose || key_pressed(in, vk::Escape) || key_pressed(in, vk::Return))
            chosen = DialogueClosed;
    } else {
        chosen = picked_answer(in);
        // A key past the last answer is ignored; for example, 3 with two answers keeps waiting.
        if (chosen >= static_cast<int>(d.answers.size())) chosen = DialogueWaits;
        if (chosen < 0 && in.left_clicked) chosen = dialogue_answer_at(game, d, in.mouse_x, in.mouse_y);
        // Enter or Space confirms the answer when it is the only one.
        if (chosen < 0 && d.answers.size() == 1 && enter) chosen = 0;
        if (chosen < 0 && esc_closes && key_pressed(in, vk::Escape)) chosen = DialogueClosed;
        if (chosen < 0) chosen = DialogueWaits;
    }
    if (chosen != DialogueWaits) {
        in.left_clicked = false;
        d.open = false;
    }
    return chosen;
}

int dialogue_answer_at(const GameState& game, const HomeDialogue& d, int x, int y) {
    if (!d.open || !fully_shown(d)) return -1;
    const DialogueLayout b = layout(game, d);
    if (x < b.x || x >= b.x + b.w) return -1;
    for (int i = 0; i < static_cast<int>(d.answers.size()); ++i)
        if (y >= b.answers_y + i * kAnswerStep - 3 && y < b.answers_y + (i + 1) * kAnswerStep - 3) return i;
    return -1;
}

void draw_dialogue(GameState& game, const HomeDialogue& d) {
    if (!d.open) return;
    const DialogueLayout b = layout(game, d);
    const Font& f = game.fonts.small;
    fill_rect(b.x, b.y, b.w, b.h, 0xD8141C2C);
    frame_rect(b.x, b.y, b.w, b.h, 0x8898B0);
    draw_text(game.fonts.bold, b.x + kTextLeft, b.y + 12, d.speaker, 0xFFE060);
    const int shown = static_cast<int>(d.revealed);
    draw_text_wrapped(f, b.x + kTextLeft, b.y + 36, b.w - 2 * kTextLeft, f.line_height + 3, d.text, shown,
                      0xFFFFFF);
    if (!fully_shown(d)) return;
    // The answer under the pointer is drawn in the highlight colour.
    const int hover = dialogue_answer_at(game, d, game.input.mouse_x, game.input.mouse_y);
    for (int i = 0; i < static_cast<int>(d.answers.size()); ++i) {
        char label[200];
        std::snprintf(label, sizeof label, "%d. %s", i + 1, d.answers[static_cast<size_t>(i)].c_str());
        draw_text(f, b.x + kTextLeft + 10, b.answers_y + i * kAnswerStep, label,
                  i == hover ? 0xFFE060 : 0xC0D0FF);
    }
}

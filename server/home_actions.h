// The rows of the home-action table and the answers a handler gives, for the files that implement
// home actions (home.cpp: needs, food, sleep, money boxes; home_story.cpp: the story, the mother
// and the curfew).
#pragma once

#include "home.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HactArgs = std::span<const std::string_view>;
using HactHandler = HactResult (*)(HomeState&, HactArgs, const HactContext&, const HomeEconomy&);

struct ActionRule {
    std::string_view name;
    bool at_home;   // only in the player's own flat
    bool awake;     // not while asleep
    double min_gap; // timed actions: real seconds since the previous one
    HactHandler apply;
};

// The story's, the mother's and the curfew's rows.
std::span<const ActionRule> story_actions();

namespace hact {

inline HactResult refused(std::string code, std::string text) {
    HactResult r;
    r.refusal = std::move(code);
    r.text = std::move(text);
    return r;
}

inline HactResult bad_arguments() {
    return refused("args", "Сервер не понял запрос.");
}

// Done, answered with these events and a fresh HOME; `changed` false when it was done already.
inline HactResult answered(std::vector<std::vector<std::string>> events = {}, bool changed = true) {
    HactResult r;
    r.changed = changed;
    r.answer_home = true;
    r.events = std::move(events);
    return r;
}

// Answered with events only (or nothing at all).
inline HactResult silent(bool changed, std::vector<std::vector<std::string>> events = {}) {
    HactResult r;
    r.changed = changed;
    r.events = std::move(events);
    return r;
}

} // namespace hact

// The player's life at home: needs, money, fridge, sleep, the home message line, and the server's
// home state (HOME) and events (HEV).
#pragma once

#include <array>
#include <string>

struct HomeLife {
    std::array<float, 6> needs{700, 800, 700, 800, 600, 600};
};

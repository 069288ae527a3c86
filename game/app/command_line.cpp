/*
 * Turns the command line into a tour choice by testing the switch table in order and taking the
 * first switch found. Because CommandLine::has is a substring test, each longer switch sits before
 * any switch that is its prefix, and "/demo", a prefix of them all, comes last. The chosen switch
 * sets the tour, its variant text and two picture and posing flags, and decides whether the loaded
 * session is kept. The window size switches are read only after a tour has matched.
 */
#include "game/app/command_line.h"

namespace {

struct DemoSwitch {
    const char* text;
    DemoTour tour;
};

// The order in which the switches are tested: the first found wins.
constexpr DemoSwitch kDemoSwitches[] = {
    {"/demoimgs", DemoTour::Computer},  {"/demozorbo", DemoTour::Computer},
    {"/demoslice", DemoTour::Computer}, {"/democnt", DemoTour::Computer},
    {"/demotabs", DemoTour::Computer},  {"/demoie", DemoTour::Computer},
    {"/demoerrand", DemoTour::Errand},  {"/demosel", DemoTour::Computer},
    {"/demoui", DemoTour::Computer},    {"/demopost", DemoTour::Computer},
    {"/democq", DemoTour::Computer},    {"/demophone", DemoTour::Computer},
    {"/demooptim", DemoTour::Computer}, {"/demokopi", DemoTour::Computer},
    {"/demoimg", DemoTour::Computer},   {"/demoftp", DemoTour::Computer},
    {"/demofs", DemoTour::Computer},    {"/demoweb", DemoTour::Computer},
    {"/demonet3", DemoTour::Computer},  {"/demonet2", DemoTour::Computer},
    {"/demonet", DemoTour::Computer},   {"/demomoney", DemoTour::Money},
    {"/demoschool", DemoTour::School},  {"/demosyard", DemoTour::SchoolYard},
    {"/demostreet", DemoTour::Street},  {"/demopose", DemoTour::Yard},
    {"/demoyard", DemoTour::Yard},      {"/demoowner", DemoTour::Owner},
    {"/demoguest", DemoTour::Guest},    {"/demostair", DemoTour::Stairwell},
    {"/demokiosk", DemoTour::Kiosk},    {"/demopolish", DemoTour::Polish},
    {"/demoview", DemoTour::View},      {"/demohome", DemoTour::Home},
    {"/demo", DemoTour::Airport},
};

// Only the tours listed here keep the session; apply_switches clears the token and guest for every
// other tour.
bool keeps_session(DemoTour tour) {
    switch (tour) {
        case DemoTour::School:
        case DemoTour::SchoolYard:
        case DemoTour::Street:
        case DemoTour::Yard:
        case DemoTour::Stairwell:
        case DemoTour::Airport:
            return true;
        default:
            return false;
    }
}

} // namespace

DemoChoice resolve_demo(const CommandLine& line) {
    DemoChoice choice;
    for (const DemoSwitch& s : kDemoSwitches) {
        if (!line.has(s.text)) continue;
        choice.tour = s.tour;
        // The mode is the enum's value, so the airport tour gives 1 and no tour stays 0.
        choice.mode = static_cast<int>(s.tour);
        // Adding 5 skips "/demo", so "/demonet2" gives "net2" and plain "/demo" gives an empty
        // variant.
        choice.variant = std::string(s.text + 5);
        choice.picture = choice.variant == "img";
        choice.posing = choice.variant == "pose";
        choice.keeps_session = keeps_session(s.tour);
        // When both size switches are present, /r640 wins. Only the 1280x800 size sets wide_mode.
        if (line.has("/r640")) {
            choice.width = 640, choice.height = 480;
        } else if (line.has("/r1280")) {
            choice.width = 1280, choice.height = 800, choice.wide_mode = true;
        }
        // The loop stops at the first match, so any later, shorter switches in the table are never
        // tested.
        break;
    }
    return choice;
}

// The command-line switches of a run: diagnostics and the scripted tours.
#pragma once

#include <string>

struct CommandLine {
    std::string text; // the arguments after the program name, joined by spaces (CP1251)

    // A plain substring test, so longer switches must be tested before their prefixes.
    bool has(const char* switch_text) const { return text.find(switch_text) != std::string::npos; }
};

enum class DemoTour {
    None,
    Airport,
    Computer,
    Money,
    School,
    SchoolYard,
    Street,
    Yard,
    Owner,
    Guest,
    Stairwell,
    Kiosk,
    Polish,
    View,
    Home,
    Errand,
};

struct DemoChoice {
    int mode = 0; // 0 no tour, 1 the airport tour, 2 and above the others
    DemoTour tour = DemoTour::None;
    std::string variant;  // the switch's own name after "/demo" ("imgs", "net2", "pose"...)
    bool picture = false; // "/demoimg": the picture variant of the computer tour
    bool posing = false;  // "/demopose": the posing variant of the yard tour
    bool keeps_session = true;
    int width = 800, height = 600; // tours run in a window of this size
    bool wide_mode = false;        // "/r1280": the size is offered as a display mode
};

DemoChoice resolve_demo(const CommandLine& line);

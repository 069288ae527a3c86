/*
 * Checks resolve_demo against its substring matching. Longer switches such as "/demonet3" and
 * "/demoimgs" must win over their prefixes, and a switch must still be found among other switches.
 * The size switches must take effect only together with a tour.
 */
#include "game/app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, LongerDemoSwitchesWinOverTheirPrefixes) {
    struct Case {
        const char* line;
        DemoTour tour;
        const char* variant;
        bool keeps_session;
    };
    // The empty line keeps DemoChoice's defaults, and those include keeps_session set to true.
    const Case cases[] = {
        {"", DemoTour::None, "", true},
        {"/demo", DemoTour::Airport, "", true},
        {"/demohome", DemoTour::Home, "home", false},
        {"/demonet3", DemoTour::Computer, "net3", false},
        {"/demonet", DemoTour::Computer, "net", false},
        {"/demoimgs", DemoTour::Computer, "imgs", false},
        {"/demopose", DemoTour::Yard, "pose", true},
        {"/fps /demostair /nomip", DemoTour::Stairwell, "stair", true},
        {"/demosyard", DemoTour::SchoolYard, "syard", true},
    };
    for (const auto& c : cases) {
        const DemoChoice d = resolve_demo(CommandLine{c.line});
        EXPECT_EQ(d.tour, c.tour) << c.line;
        EXPECT_EQ(d.variant, c.variant) << c.line;
        EXPECT_EQ(d.keeps_session, c.keeps_session) << c.line;
        // The mode is zero exactly when no tour matched.
        EXPECT_EQ(d.mode == 0, c.tour == DemoTour::None) << c.line;
    }
    EXPECT_EQ(resolve_demo(CommandLine{"/demo"}).mode, 1);
    EXPECT_TRUE(resolve_demo(CommandLine{"/demoimg"}).picture);
    EXPECT_TRUE(resolve_demo(CommandLine{"/demopose"}).posing);
}

TEST(CommandLine, WindowSizeSwitchesNeedATour) {
    const DemoChoice small = resolve_demo(CommandLine{"/demo /r640"});
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 480);
    // /r1280 placed before the tour's switch still applies, because has() searches the whole text.
    const DemoChoice wide = resolve_demo(CommandLine{"/r1280 /demoweb"});
    EXPECT_EQ(wide.width, 1280);
    EXPECT_TRUE(wide.wide_mode);
    // Without a tour the size switch is ignored and the default 800 width stays.
    const DemoChoice none = resolve_demo(CommandLine{"/r640"});
    EXPECT_EQ(none.mode, 0);
    EXPECT_EQ(none.width, 800);
}

} // namespace

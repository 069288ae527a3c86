/*
 * Checks two pure helpers of the texture code. One is the version test that decides between
 * GL_CLAMP_TO_EDGE and GL_CLAMP; the other is the choice of the computer screen's copy-target
 * side. Both run without a GL context.
 */
#include "game/render/textures.h"

#include <gtest/gtest.h>

namespace {

TEST(Textures, EdgeClampingNeedsAVersionAbove1_1) {
    // The cases cover both sides of the 1.1 boundary, vendor suffixes after the version, and the
    // short or malformed strings that must read as not above 1.1.
    const std::vector<std::pair<const char*, bool>> cases{{"1.1", false},
                                                          {"1.1.0", false},
                                                          {"1.0 Mesa", false},
                                                          {"1.2", true},
                                                          {"1.5 Mesa 22.3", true},
                                                          {"2.1", true},
                                                          {"4.5 (Compatibility Profile) Mesa 23.2.1", true},
                                                          {"", false},
                                                          {"1", false},
                                                          {"1.x", false}};
    for (const auto& [version, above] : cases) EXPECT_EQ(gl_version_above_1_1(version), above) << version;
    // A null string, as glGetString can return without a context, must also read as not above 1.1.
    EXPECT_FALSE(gl_version_above_1_1(nullptr));
}

TEST(Textures, ComputerTargetIsTheLargestAllowedOf1024_512_256) {
    // Each boundary is probed on both sides: 1024 and 1023, 512 and 511. A very large or very
    // small limit must still clamp to 1024 or 256.
    const std::vector<std::pair<int, int>> cases{{16384, 1024}, {1024, 1024}, {1023, 512},
                                                 {512, 512},    {511, 256},   {64, 256}};
    for (const auto& [max_size, side] : cases) EXPECT_EQ(computer_target_size(max_size), side) << max_size;
}

} // namespace

/*
 * Tests the byte-to-blip mapping on sample letters and over all 256 byte values.
 */
#include "game/audio/blips.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Blips, CharactersMapToTheirVowelOrAConsonant) {
    // Literals are CP1251 here, as everywhere in the game.
    const struct {
        const char* character;
        int sound;
    } cases[] = {
        {"а", 51}, {"Я", 51}, {"a", 51}, {"ё", 52}, {"Э", 52}, {"E", 52}, {"й", 53}, {"y", 53}, {"Ы", 53},
        {"I", 53}, {"о", 54}, {"O", 54}, {"ю", 55}, {"У", 55}, {"u", 55}, {" ", 60}, {"б", 56},
    };
    // The cast keeps bytes above 127 from turning negative: a space, 32, gives 56 + 224 % 5 = 60,
    // and 225 gives 56 + 1575 % 5 = 56.
    for (const auto& c : cases)
        EXPECT_EQ(voice_blip_sound(static_cast<unsigned char>(c.character[0])), c.sound) << c.character;
    // Checks that the literals are single CP1251 bytes; in another source encoding this byte would
    // not be 225.
    EXPECT_EQ(static_cast<unsigned char>(std::string("б")[0]), 225);
}

TEST(Blips, EveryByteGivesABlipOfTheBank) {
    int consonants = 0;
    for (int c = 0; c < 256; ++c) {
        const int sound = voice_blip_sound(static_cast<unsigned char>(c));
        ASSERT_GE(sound, kFirstVowelBlip) << c;
        ASSERT_LT(sound, kFirstConsonantBlip + 5) << c;
        if (sound >= kFirstConsonantBlip) ++consonants;
    }
    EXPECT_EQ(consonants, 256 - 34); // the five groups hold 34 letters
    // Byte 0 lands on the first consonant, since 0 * 7 % 5 is 0.
    EXPECT_EQ(voice_blip_sound(0), kFirstConsonantBlip);
}

} // namespace

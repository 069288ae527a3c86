// Speech babble: which blip sound a character of speech plays.
#pragma once

inline constexpr int kFirstVowelBlip = 51;
inline constexpr int kFirstConsonantBlip = 56;

// The blip for a CP1251 byte: a vowel's own sound 51-55, any other byte one of the consonant
// blips 56-60. Takes the byte unsigned, so that a Cyrillic letter maps by its code (225 for "б").
int voice_blip_sound(unsigned char character);

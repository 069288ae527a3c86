/*
 * Tests parse_profile on a file built as the reader's exact inverse. make_profile fills a plain
 * record, takes its checksum before scrambling, then writes the magic, the checksum and the
 * scrambled record into 80 bytes. One good file must decode to the expected fields. Copies with
 * one flipped bit, one extra byte or one missing byte must all give no passport.
 */
#include "game/app/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> make_profile() {
    uint8_t record[kProfileRecordSize] = {};
    std::memcpy(record, "\xC2\xE0\xF1\xFF", 4); // "Вася"
    record[20] = 0x78, record[21] = 0x56, record[22] = 0x34, record[23] = 0x12;
    record[26] = 0xC5, record[27] = 0x07;                    // 1989
    std::memcpy(record + 28, "\xCC\xEE\xF1\xEA\xE2\xE0", 6); // "Москва"
    record[56] = 2, record[57] = 3, record[58] = 1, record[59] = 4;
    record[60] = 2;
    record[19] = 'x'; // forced to 0 when read
    const uint32_t sum = profile_checksum(record, sizeof record);
    profile_scramble(record, sizeof record);
    std::vector<uint8_t> file(kProfileSize);
    std::memcpy(file.data(), "DGC1", 4);
    // The checksum is written low byte first, matching how parse_profile reads it back.
    for (int i = 0; i < 4; ++i) file[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
    std::memcpy(file.data() + 8, record, sizeof record);
    return file;
}

TEST(Profile, ReadsAGoodRecord) {
    const std::vector<uint8_t> file = make_profile();
    ASSERT_EQ(file.size(), kProfileSize);
    const LegacyPassport p = parse_profile(file.data(), file.size());
    ASSERT_TRUE(p.present);
    EXPECT_EQ(p.nick, "\xC2\xE0\xF1\xFF");
    EXPECT_EQ(p.password_digest, 0x12345678u);
    EXPECT_EQ(p.year, 1989);
    EXPECT_EQ(p.city, "\xCC\xEE\xF1\xEA\xE2\xE0");
    EXPECT_EQ(p.appearance[3], 4);
    EXPECT_EQ(p.sex, 2);
}

TEST(Profile, RejectsDamagedFiles) {
    const std::vector<uint8_t> good = make_profile();
    // The flips land in the magic (0), the checksum (5), the first record byte (8), the middle of
    // the record and the last byte. Each must fail either the magic test or the checksum test.
    for (size_t at : {size_t{0}, size_t{5}, size_t{8}, size_t{40}, kProfileSize - 1}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x01;
        EXPECT_FALSE(parse_profile(bad.data(), bad.size()).present) << "byte " << at;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(parse_profile(longer.data(), longer.size()).present);
    EXPECT_FALSE(parse_profile(good.data(), good.size() - 1).present);
    // A file that cannot be read must come back as an absent passport, not as an error.
    EXPECT_FALSE(read_profile("\\nonexistent\\profile.dat").present);
}

} // namespace

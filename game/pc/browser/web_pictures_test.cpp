// The picture cache's room and the modem's bytes shared among a page's pictures.
#include "game/pc/browser/web_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WebPictures, BytesBeyondTheHtmlGoToFourPicturesAtATimeInPageOrder) {
    struct Case {
        std::vector<int> costs;
        int64_t extra;
        std::vector<int64_t> received;
    } cases[] = {
        {{100, 100, 100, 100, 100}, 200, {50, 50, 50, 50, 0}},
        {{40, 100, 100, 100, 100},
         400,
         {40, 100, 100, 100, 60}},       // the first completes; the fifth takes its place
        {{0, 100}, 30, {0, 30}},         // a picture that costs nothing takes no place
        {{10, 10}, 1000, {10, 10}},      // nothing beyond the costs
        {{100, 100, 100}, 2, {1, 1, 0}}, // fewer bytes than pictures
    };
    for (const Case& c : cases) {
        std::vector<int64_t> got(c.costs.size());
        web::share_picture_bytes(c.costs, c.extra, got);
        EXPECT_EQ(got, c.received) << c.extra;
    }
}

TEST(WebPictures, TheLeastRecentlyUsedEntryMakesRoom) {
    auto cache = std::make_unique<web::WebPictures>();
    for (int i = 0; i < web::kPictureEntries; ++i)
        cache->take("http://a.free/" + std::to_string(i)).state = web::PictureState::failed;
    ASSERT_NE(cache->find("http://a.free/0"), nullptr); // used again: now the newest
    cache->take("http://a.free/new").state = web::PictureState::failed;
    EXPECT_NE(cache->find("http://a.free/0"), nullptr);
    EXPECT_EQ(cache->find("http://a.free/1"), nullptr);
    EXPECT_NE(cache->find("http://a.free/new"), nullptr);
    // A file that cannot be decoded fails its entry.
    web::WebPicture& broken = cache->take("http://a.free/broken.gif");
    EXPECT_FALSE(cache->decode(broken, "GIF89a garbage", false));
    EXPECT_EQ(broken.state, web::PictureState::failed);
}

} // namespace

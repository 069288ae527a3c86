/*
 * Keeps a fixed table of picture entries found by a linear scan of addresses. Every hit or new
 * entry is stamped from one shared clock, so take() can replace the least recently used entry when
 * no entry is empty. decode() turns a whole file into RGBA pixels, or marks the entry failed.
 * share_picture_bytes() splits the modem's bytes beyond the HTML among the pictures.
 */
#include "game/pc/browser/web_pictures.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdint>

namespace web {

WebPicture* WebPictures::find(std::string_view address) {
    // Empty entries never match. A hit is stamped as most recently used.
    for (WebPicture& p : entries_)
        if (p.state != PictureState::empty && p.address == address) {
            p.used = ++clock_;
            return &p;
        }
    return nullptr;
}

WebPicture& WebPictures::take(std::string_view address) {
    // Starting from the first entry means there is always a candidate. The first empty entry ends
    // the search; otherwise the lowest stamp wins.
    WebPicture* chosen = &entries_[0];
    for (WebPicture& p : entries_) {
        if (p.state == PictureState::empty) {
            chosen = &p;
            break;
        }
        if (p.used < chosen->used) chosen = &p;
    }
    *chosen = WebPicture{};
    chosen->address.assign(address.substr(0, kPictureAddress));
    chosen->used = ++clock_;
    return *chosen;
}

bool WebPictures::decode(WebPicture& picture, std::string_view file, bool from_disk) {
    plat::Picture decoded;
    // The pieces are dropped whether decoding succeeds or fails.
    picture.pieces = PictureAssembly{};
    if (!plat::decode_picture(file, decoded)) {
        picture.state = PictureState::failed;
        return false;
    }
    picture.image.width = decoded.width;
    picture.image.height = decoded.height;
    picture.image.rgba = std::move(decoded.rgba);
    picture.image.id = pc_new_image_id();
    picture.bytes = static_cast<int>(file.size());
    if (file.size() <= kMaxCachedPicture) picture.file.assign(file);
    picture.state = PictureState::ready;
    // Disk-cache pictures get stamp 0. Fresh ones get the next counter value, starting at 1.
    picture.ready_stamp = from_disk ? 0 : ++ready_counter_;
    return true;
}

// For example, costs {100, 0, 30, 50} with 100 extra bytes: the zero cost is skipped, and each of
// the three gets 30. That completes the 30-byte picture, and the 10 bytes left give 5 to each of
// the two others, ending at {35, 0, 30, 35}.
void share_picture_bytes(std::span<const int> costs, int64_t extra, std::span<int64_t> received) {
    std::fill(received.begin(), received.end(), 0);
    constexpr size_t kAtOnce = 4;
    size_t next = 0;
    std::array<size_t, kAtOnce> active{};
    size_t count = 0;
    const auto refill = [&] {
        while (count < kAtOnce && next < costs.size()) {
            if (costs[next] > 0) active[count++] = next;
            ++next;
        }
    };
    refill();
    while (extra > 0 && count > 0) {
        int64_t smallest = INT64_MAX;
        for (size_t i = 0; i < count; ++i)
            smallest = std::min(smallest, costs[active[i]] - received[active[i]]);
        const int64_t share = std::min<int64_t>(smallest, extra / static_cast<int64_t>(count));
        // For example, 2 bytes among 3 pictures go 1 each to the first two.
        if (share == 0) { // fewer bytes left than pictures: the first ones get them
            for (size_t i = 0; i < count && extra > 0; ++i, --extra) ++received[active[i]];
            break;
        }
        for (size_t i = 0; i < count; ++i) received[active[i]] += share;
        extra -= share * static_cast<int64_t>(count);
        // Completed pictures leave their places.
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i)
            if (received[active[i]] < costs[active[i]]) active[kept++] = active[i];
        count = kept;
        refill();
    }
}

} // namespace web

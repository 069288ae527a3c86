// The browser's picture cache: 160 entries by address, each asked for, assembled from its pieces,
// decoded and ready to draw, or failed; the least recently used entry makes room. And how the
// modem's bytes beyond a page's HTML are shared among its pictures.
#pragma once

#include "game/pc/browser/browser_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace web {

constexpr int kPictureEntries = 160;
constexpr size_t kPictureAddress = 159;

enum class PictureState : uint8_t { empty, asked, ready, failed };

struct WebPicture {
    std::string address;
    PictureState state = PictureState::empty;
    int bytes = 0;    // the file's size once known
    std::string file; // the file itself once ready, when it is at most 512 KiB (for saving it)
    PictureAssembly pieces;
    PcImage image;
    uint64_t used = 0;
    unsigned ready_stamp = 0; // the ready counter when it became ready; 0 from the disk cache
};

class WebPictures {
  public:
    // The entry for the address, stamped as used; null when there is none.
    WebPicture* find(std::string_view address);
    // A fresh entry for the address: an empty one, else the least recently used.
    WebPicture& take(std::string_view address);
    // Decodes a whole file into the entry: ready (stamped from the counter, or 0 for the disk cache)
    // or failed. True when ready.
    bool decode(WebPicture& picture, std::string_view file, bool from_disk);
    unsigned ready_counter() const { return ready_counter_; }

  private:
    std::array<WebPicture, kPictureEntries> entries_;
    uint64_t clock_ = 0;
    unsigned ready_counter_ = 0;
};

// Bytes delivered beyond the HTML go to the pictures still arriving, at most four at a time in page
// order, shared equally; a picture that completes leaves its place to the next. `costs` are the
// pictures' byte costs in page order; `received` gets what each has had.
void share_picture_bytes(std::span<const int> costs, int64_t extra, std::span<int64_t> received);

} // namespace web

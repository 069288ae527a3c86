// Pictures of the computer's disk decoded for drawing and kept while they are used: Explorer's
// thumbnails and the wallpaper. A file is looked at again every few seconds and read again when
// its size or time changed; one that cannot be read or decoded is not tried again until then.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PictureCache {
  public:
    // The picture of a file below the documents root, shrunk to `max_side` (0: as it is); nullptr
    // when there is none.
    const PcImage* below_root(const std::string& root, const std::string& path, int max_side, double now);

    static constexpr size_t kEntries = 48;
    static constexpr size_t kMaxFileBytes = 8u << 20;

  private:
    struct Entry {
        std::string key; // the path and the size asked for
        uint64_t size = 0;
        int64_t time = 0;
        double checked = 0;
        uint64_t used = 0;
        std::unique_ptr<PcImage> image; // null: the file could not be shown
    };
    Entry& slot(const std::string& key);

    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

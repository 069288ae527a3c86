/*
 * Keeps up to kEntries decoded pictures, keyed by path and requested side, and evicts the one
 * looked up longest ago. below_root finds or makes a slot through slot(), stats the file at most
 * once per kCheckSeconds, and loads and decodes it only when its size or write time differ from
 * what the slot recorded.
 */
#include "game/pc/fs/picture_cache.h"

#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr double kCheckSeconds = 3;

std::unique_ptr<PcImage> decode(const std::string& bytes, int max_side) {
    plat::Picture picture;
    if (!plat::decode_picture(bytes, picture)) return nullptr;
    auto image = std::make_unique<PcImage>();
    image->width = picture.width;
    image->height = picture.height;
    image->rgba = std::move(picture.rgba);
    image->id = pc_new_image_id();
    // A shrunk result with width 0 is discarded and the full-size decode is kept.
    if (PcImage shrunk = pc_image_shrunk(*image, max_side); shrunk.width > 0) *image = std::move(shrunk);
    return image;
}

} // namespace

PictureCache::Entry& PictureCache::slot(const std::string& key) {
    ++clock_;
    for (Entry& entry : entries_)
        if (entry.key == key) {
            entry.used = clock_;
            return entry;
        }
    // clock_ rises on every lookup, so the smallest used stamp marks the slot looked up longest
    // ago.
    if (entries_.size() >= kEntries)
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const Entry& a, const Entry& b) { return a.used < b.used; }));
    Entry& entry = entries_.emplace_back();
    entry.key = key;
    entry.used = clock_;
    // A check time far in the past makes the first below_root call on a new slot stat the file at
    // once.
    entry.checked = -1e9;
    entry.time = -1;
    return entry;
}

const PcImage* PictureCache::below_root(const std::string& root, const std::string& path, int max_side,
                                        double now) {
    if (root.empty()) return nullptr;
    // The newline joins path and side, so one file asked for at 0 and at 128 takes two slots, each
    // with its own image and id.
    Entry& entry = slot(path + '\n' + std::to_string(max_side));
    if (now - entry.checked < kCheckSeconds) return entry.image.get();
    entry.checked = now;
    plat::RootEntry found;
    if (!plat::root_stat(root, path, found) || found.folder) {
        entry.image.reset();
        entry.time = -1;
        return nullptr;
    }
    // Unchanged size and time keep the earlier result, including a null one, so a file that failed
    // to decode is not decoded again.
    if (found.size == entry.size && found.write_time == entry.time) return entry.image.get();
    entry.size = found.size;
    entry.time = found.write_time;
    entry.image.reset();
    std::string bytes;
    uint64_t full = 0;
    if (found.size <= kMaxFileBytes && plat::root_load(root, path, bytes, kMaxFileBytes, &full) &&
        full == bytes.size())
        entry.image = decode(bytes, max_side);
    return entry.image.get();
}

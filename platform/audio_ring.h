// The blocks of a wave output and their done flags, shared by the backends: the program writes
// blocks, the device reads them in the order written and marks each done when used up. Not locked:
// a backend whose device reads on another thread guards every call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

class AudioRing {
  public:
    // Allocates the blocks (every one done); nothing is allocated afterwards.
    void open(int block_samples, int block_count) {
        block_samples_ = block_samples;
        data_.assign(static_cast<size_t>(block_samples) * static_cast<size_t>(block_count), 0);
        done_.assign(static_cast<size_t>(block_count), 1);
        queue_.assign(static_cast<size_t>(block_count), 0);
        head_ = size_ = offset_ = 0;
    }

    bool valid(int index) const { return index >= 0 && index < static_cast<int>(done_.size()); }
    bool done(int index) const { return valid(index) && done_[static_cast<size_t>(index)]; }

    void write(int index, const int16_t* samples) {
        if (!done(index)) return;
        std::memcpy(block(index), samples, static_cast<size_t>(block_samples_) * sizeof(int16_t));
        done_[static_cast<size_t>(index)] = 0;
        queue_[(static_cast<size_t>(head_ + size_)) % queue_.size()] = index;
        ++size_;
    }

    // Copies up to `count` queued samples to `out`, marking blocks done as they are used up.
    // Returns how many were copied; the caller fills the rest (silence).
    int read(int16_t* out, int count) {
        int copied = 0;
        while (copied < count && size_ > 0) {
            const int index = queue_[static_cast<size_t>(head_)];
            const int take = std::min(count - copied, block_samples_ - offset_);
            std::memcpy(out + copied, block(index) + offset_, static_cast<size_t>(take) * sizeof(int16_t));
            copied += take;
            offset_ += take;
            if (offset_ == block_samples_) {
                done_[static_cast<size_t>(index)] = 1;
                head_ = (head_ + 1) % static_cast<int>(queue_.size());
                --size_;
                offset_ = 0;
            }
        }
        return copied;
    }

    int block_samples() const { return block_samples_; }

  private:
    int16_t* block(int index) {
        return data_.data() + static_cast<size_t>(index) * static_cast<size_t>(block_samples_);
    }

    int block_samples_ = 0;
    std::vector<int16_t> data_;
    std::vector<uint8_t> done_;
    std::vector<int> queue_; // indices of the written blocks, oldest at head_
    int head_ = 0, size_ = 0, offset_ = 0;
};

} // namespace plat

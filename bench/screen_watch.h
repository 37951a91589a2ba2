// The pixels of a virtual X server's screen as the server draws them: Xvfb started with
// -fbdir keeps its screen in a file (an XWD image) that it maps and draws into, so that
// a benchmark can see when a client's pixels are on the screen, without taking part in
// the client's drawing. A grid of samples is compared with the screen as first seen.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

class ScreenWatch {
  public:
    // `file` is the server's screen file; the screen as it is now is the blank one.
    explicit ScreenWatch(const std::string& file) {
        const int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 100) {
            void* mapped = mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED) {
                base_ = static_cast<const uint8_t*>(mapped);
                size_ = st.st_size;
            }
        }
        close(fd);
        if (base_ && FindSamples()) blank_ = Look();
    }
    ~ScreenWatch() {
        if (base_) munmap(const_cast<uint8_t*>(base_), size_);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool ready() const { return !blank_.empty(); }
    // Whether any sample differs from the blank screen.
    bool Changed() const { return Look() != blank_; }

  private:
    // The XWD header: big-endian 32-bit fields, then the colour table, then the pixels.
    uint32_t Field(int index) const {
        const uint8_t* p = base_ + 4 * index;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }

    bool FindSamples() {
        constexpr int kStep = 8;  // every 8th pixel of every 8th row
        constexpr uint32_t kColourBytes = 12;
        const uint32_t width = Field(4), height = Field(5), bitsPerPixel = Field(11);
        const uint32_t bytesPerLine = Field(12), colours = Field(19);
        const uint64_t pixels = Field(0) + uint64_t(colours) * kColourBytes;
        if (bitsPerPixel != 32 || pixels + uint64_t(height) * bytesPerLine > size_) return false;
        for (uint32_t y = 0; y < height; y += kStep)
            for (uint32_t x = 0; x < width; x += kStep)
                samples_.push_back(pixels + uint64_t(y) * bytesPerLine + 4 * x);
        return !samples_.empty();
    }

    std::vector<uint32_t> Look() const {
        std::vector<uint32_t> look;
        look.reserve(samples_.size());
        for (const uint64_t offset : samples_) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, base_ + offset, sizeof pixel);
            look.push_back(pixel);
        }
        return look;
    }

    const uint8_t* base_ = nullptr;
    size_t size_ = 0;
    std::vector<uint64_t> samples_;
    std::vector<uint32_t> blank_;
};

}  // namespace bench

#include "render/opaque_pixels.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace folionix::render {

namespace {

// Asks the kernel to back a fresh page image with 2 MiB pages: a 150 dpi page is some 2,000
// small pages, and faulting each in on first write cost more than drawing the page.
void advise_huge_pages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Gives the physical pages of an image's whole pages back to the system; its address range stays
// the vector's, and the next write faults fresh zeroed pages in, as for a new image. The pages the
// allocator's bookkeeping shares with neighbours are left alone.
std::size_t drop_resident_pages(std::vector<std::uint32_t>& pixels) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto data = reinterpret_cast<std::uintptr_t>(pixels.data());
    const std::uintptr_t begin = (data + page - 1) & ~(page - 1);
    const std::uintptr_t end = (data + pixels.capacity() * sizeof(std::uint32_t)) & ~(page - 1);
    if (end <= begin || madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) != 0)
        return 0;
    return end - begin;
}

// Page images kept for reuse. Few and bounded: an idle window holds at most these, and a renderer's
// workers with one image in flight each fill them.
class KeptPixels {
public:
    std::vector<std::uint32_t> take(std::size_t count) {
        const std::lock_guard lock(mutex_);
        // The smallest that fits, and not one far larger: a thumbnail keeps no page-sized image.
        // Of equal sizes the one handed back last: the fewer images a run of pages cycles
        // through, the more of their memory the processor still has mapped and cached.
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            const std::size_t room = it->pixels.capacity();
            if (room >= count && room / 2 <= count &&
                (best == kept_.end() || room <= best->pixels.capacity()))
                best = it;
        }
        if (best == kept_.end()) return {};
        std::vector<std::uint32_t> found = std::move(best->pixels);
        kept_.erase(best);
        return found;
    }

    void give(std::vector<std::uint32_t> pixels) {
        const std::size_t bytes = pixels.capacity() * sizeof(std::uint32_t);
        if (bytes < kSmallest) return;
        const std::lock_guard lock(mutex_);
        std::size_t held = bytes;
        for (const Kept& kept : kept_) held += kept.pixels.capacity() * sizeof(std::uint32_t);
        if (kept_.size() >= kMostImages || held > kMostBytes) return;
        kept_.push_back({std::move(pixels), true});
    }

    // Not freed: glibc would keep an image freed at the top of a worker thread's heap resident
    // (malloc_trim leaves those tops alone), and a freed image would be faulted in again anyway.
    std::size_t release() {
        const std::lock_guard lock(mutex_);
        std::size_t bytes = 0;
        for (Kept& kept : kept_) {
            if (!kept.resident) continue;
            bytes += drop_resident_pages(kept.pixels);
            kept.resident = false;
        }
        return bytes;
    }

private:
    struct Kept {
        std::vector<std::uint32_t> pixels;
        bool resident;  // false once its pages went back to the system, until it is used again
    };

    // Below a megabyte (a thumbnail, a tile) allocation costs little; above the bounds the image
    // is freed as before. Four workers drawing 150 dpi pages keep seven images going (one each,
    // the finished pages on their way back): with room for only four, images handed back were
    // freed while the next pages faulted fresh ones in, which the kernel clears first.
    static constexpr std::size_t kSmallest = std::size_t{1} << 20;
    static constexpr std::size_t kMostImages = 8;
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

    std::mutex mutex_;
    std::vector<Kept> kept_;
};

// Never destroyed: a worker may hand an image back while the program ends.
KeptPixels& kept_pixels() {
    static KeptPixels* kept = new KeptPixels;
    return *kept;
}

// Writes `word` over a kept image with stores that go straight to memory. A 150 dpi page image is
// larger than the caches: ordinary stores (memset's too) would first evict the lines of the
// images cycled through before it, and push out the fonts, glyphs and objects the page is about
// to be drawn from; drawing reads back only the few lines it paints on.
void stream_fill(std::uint32_t* pixels, std::size_t count, std::uint32_t word) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 16 != 0; ++i) pixels[i] = word;
    const __m128i four = _mm_set1_epi32(static_cast<int>(word));
    for (; i + 4 <= count; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    _mm_sfence();
#endif
    std::fill(pixels + i, pixels + count, word);
}

// Writes fresh memory once, with the background rather than zeros first, as copies of one block:
// the C library copies with wide stores, where the vector's own fill stores a pixel at a time.
// Ordinary stores: the kernel has just cleared these pages, their lines are in the caches.
void append_copies(std::vector<std::uint32_t>& pixels, std::size_t count, std::uint32_t word) {
    std::array<std::uint32_t, 1024> block;
    block.fill(word);
    while (pixels.size() < count) {
        const std::size_t n = std::min(block.size(), count - pixels.size());
        pixels.insert(pixels.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

}  // namespace

void give_back_pixels(std::vector<std::uint32_t> pixels) {
    kept_pixels().give(std::move(pixels));
}

std::size_t release_kept_pixels() {
    return kept_pixels().release();
}

void make_opaque(std::uint32_t* pixels, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), alpha));
    }
#endif
    for (; i < count; ++i) pixels[i] |= 0xff000000u;
}

bool all_opaque(const std::uint32_t* pixels, std::size_t count) {
    // The alpha bytes are and-ed a block at a time, without a test per pixel; a translucent
    // picture (an icon) is told after its first block that has one.
    constexpr std::size_t block = 256;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + block <= count; i += block) {
        __m128i all = alpha;
        for (std::size_t j = i; j < i + block; j += 4) {
            all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + j)));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, alpha)) != 0xffff) return false;
    }
#endif
    std::uint32_t all = 0xff000000u;
    for (; i < count; ++i) all &= pixels[i];
    return all == 0xff000000u;
}

std::vector<std::uint32_t> filled_pixels(std::size_t count, std::uint32_t word) {
    // A kept image keeps its old length and pixels: all are overwritten below.
    std::vector<std::uint32_t> pixels = kept_pixels().take(count);
    if (pixels.capacity() < count) {
        pixels.reserve(count);
        advise_huge_pages(pixels.data(), count * sizeof(std::uint32_t));
        append_copies(pixels, count, word);
        return pixels;
    }
    pixels.resize(count);
    stream_fill(pixels.data(), count, word);
    return pixels;
}

}  // namespace folionix::render

#include "render/opaque_pixels.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace folionix::render {

namespace {

static_assert(std::endian::native == std::endian::little);
constexpr std::uint32_t opaque = 0xff000000u;

void widen_plain(const std::uint8_t* rgb, std::uint32_t* rgba, std::size_t count) {
    // Four pixels are twelve bytes: three word loads give four words.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4, rgb += 12) {
        std::uint32_t a, b, c;
        std::memcpy(&a, rgb, 4);
        std::memcpy(&b, rgb + 4, 4);
        std::memcpy(&c, rgb + 8, 4);
        rgba[i] = a | opaque;
        rgba[i + 1] = (a >> 24) | (b << 8) | opaque;
        rgba[i + 2] = (b >> 16) | (c << 16) | opaque;
        rgba[i + 3] = (c >> 8) | opaque;
    }
    for (; i < count; ++i, rgb += 3)
        rgba[i] = rgb[0] | (rgb[1] << 8) | (std::uint32_t{rgb[2]} << 16) | opaque;
}

#if defined(__x86_64__)
__attribute__((target("ssse3"))) void widen_ssse3(const std::uint8_t* rgb, std::uint32_t* rgba,
                                                  std::size_t count) {
    // Each 16-byte load holds five whole pixels; four of them are spread into one register of
    // words at a time, and the reads stay inside the 48 bytes of sixteen pixels.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaque));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16, rgb += 48) {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 16));
        const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 32));
        const __m128i q1 = _mm_alignr_epi8(p1, p0, 12);  // bytes 12..27
        const __m128i q2 = _mm_alignr_epi8(p2, p1, 8);   // bytes 24..39
        const __m128i q3 = _mm_srli_si128(p2, 4);        // bytes 36..47
        auto* out = reinterpret_cast<__m128i*>(rgba + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(p0, spread), alpha));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(q1, spread), alpha));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(q2, spread), alpha));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(q3, spread), alpha));
    }
    widen_plain(rgb, rgba + i, count - i);
}
#endif

// Asks the kernel to back a fresh page image with 2 MiB pages: a 150 dpi page is some 2,000
// small pages, and faulting each in on first write cost more than drawing the page.
void advise_huge_pages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Page images kept for reuse. Few and bounded: an idle window holds at most these, and a renderer's
// workers with one image in flight each fill them.
class KeptPixels {
public:
    std::vector<std::uint32_t> take(std::size_t count) {
        const std::lock_guard lock(mutex_);
        // The smallest that fits, and not one far larger: a thumbnail keeps no page-sized image.
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            const std::size_t room = it->capacity();
            if (room >= count && room / 2 <= count && (best == kept_.end() || room < best->capacity()))
                best = it;
        }
        if (best == kept_.end()) return {};
        std::vector<std::uint32_t> found = std::move(*best);
        kept_.erase(best);
        found.clear();
        return found;
    }

    void give(std::vector<std::uint32_t> pixels) {
        const std::size_t bytes = pixels.capacity() * sizeof(std::uint32_t);
        if (bytes < kSmallest) return;
        const std::lock_guard lock(mutex_);
        std::size_t held = bytes;
        for (const auto& kept : kept_) held += kept.capacity() * sizeof(std::uint32_t);
        if (kept_.size() >= kMostImages || held > kMostBytes) return;
        kept_.push_back(std::move(pixels));
    }

private:
    // Below a megabyte (a thumbnail, a tile) allocation costs little; above the bounds the image
    // is freed as before.
    static constexpr std::size_t kSmallest = std::size_t{1} << 20;
    static constexpr std::size_t kMostImages = 4;
    static constexpr std::size_t kMostBytes = std::size_t{48} << 20;

    std::mutex mutex_;
    std::vector<std::vector<std::uint32_t>> kept_;
};

// Never destroyed: a worker may hand an image back while the program ends.
KeptPixels& kept_pixels() {
    static KeptPixels* kept = new KeptPixels;
    return *kept;
}

}  // namespace

void give_back_pixels(std::vector<std::uint32_t> pixels) {
    kept_pixels().give(std::move(pixels));
}

void widen_to_opaque_rgba(const std::uint8_t* rgb, std::uint32_t* rgba, std::size_t count) {
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        widen_ssse3(rgb, rgba, count);
        return;
    }
#endif
    widen_plain(rgb, rgba, count);
}

std::vector<std::uint32_t> opaque_rgba_pixels(const std::uint8_t* rgb, std::size_t count) {
    // Widened a cache-sized piece at a time and appended, so the vector's fresh memory is written
    // once rather than zeroed and then written again.
    std::vector<std::uint32_t> pixels = kept_pixels().take(count);
    if (pixels.capacity() < count) {
        pixels.reserve(count);
        advise_huge_pages(pixels.data(), count * sizeof(std::uint32_t));
    }
    std::array<std::uint32_t, 4096> piece;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(piece.size(), count - done);
        widen_to_opaque_rgba(rgb + 3 * done, piece.data(), n);
        pixels.insert(pixels.end(), piece.data(), piece.data() + n);
        done += n;
    }
    return pixels;
}

}  // namespace folionix::render

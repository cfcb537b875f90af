/*
 * Packs a page's output, or a failure message, into the result a view receives, and measures the
 * storage that result holds. finish() fills in the drawn page or its error, and failed() needs
 * only the job and a message. Times and sizes stop at the largest value instead of wrapping, so a
 * huge result cannot look small to the queue's byte budget.
 */
#include "render/render_result.hpp"

#include <limits>

namespace folionix::render {

namespace {

// Comparing with max - b before adding keeps the test itself from overflowing.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
    // The test for zero keeps the division defined; a zero factor gives 0.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return a * b;
}

}  // namespace

std::uint32_t elapsed_ms_since(std::chrono::steady_clock::time_point start) {
    const auto now = std::chrono::steady_clock::now();
    // A negative difference would wrap in the unsigned sum and be reported as the longest time.
    if (now < start) return 0;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
    // 1'234'567'890 ns gives 1 * 1000 + 234 = 1234 ms; the rest is cut off, not rounded.
    const std::uint64_t ms =
        static_cast<std::uint64_t>(ns / 1'000'000'000) * 1000 + (ns % 1'000'000'000) / 1'000'000;
    return ms > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                          : static_cast<std::uint32_t>(ms);
}

RenderResult RenderResult::finish(const PageJob& job, std::chrono::steady_clock::time_point start,
                                  PageOutput output, std::vector<std::string> warnings) {
    RenderResult r;
    r.elapsed_ms = elapsed_ms_since(start);
    r.job = job;
    r.warnings = std::move(warnings);
    // A failed page keeps its time and warnings but gets no pixels, dimensions or text.
    if (output.error) {
        r.error = std::move(output.error);
        return r;
    }
    r.pixels = std::move(output.pixels);
    r.width = output.width;
    r.height = output.height;
    r.text = std::move(output.text);
    return r;
}

RenderResult RenderResult::failed(const PageJob& job, std::string message) {
    RenderResult r;
    r.job = job;
    r.error = std::move(message);
    return r;
}

std::uint64_t RenderResult::accounted_size() const {
    std::uint64_t size = sizeof(RenderResult);
    // Four bytes per pixel: room for 1'000'000 pixels counts 4'000'000 bytes, however many are
    // used.
    size = sat_add(size, sat_mul(4, pixels.capacity()));
    if (error) size = sat_add(size, error->capacity());
    if (text) {
        size = sat_add(size, sizeof(PageText));
        size = sat_add(size, sat_mul(sizeof(PageChar), text->chars.capacity()));
        size = sat_add(size, sat_mul(4, text->lines.capacity()));
        size = sat_add(size, text->space_before.capacity());
        for (const PageChar& c : text->chars) size = sat_add(size, c.text.capacity());
    }
    return size;
}

}  // namespace folionix::render

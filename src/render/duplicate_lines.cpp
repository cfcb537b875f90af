/*
 * Detects a line whose item texts repeat, at nearly the same spot, those of a line kept earlier. A
 * line's key joins its text hash with the grid cell of its first item; the nine cells around that
 * key are searched, and a full comparison with the lines found there decides. Lines sharing a key
 * form a chain through the kept lines, newest first. Lines name their items by index, so the item
 * vector must outlive the map and keep its order.
 */
#include "render/duplicate_lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::render {

namespace {

std::int32_t saturating_i32(double v) {
    // NaN fails both range tests below, and casting it or an out-of-range double to an integer is
    // undefined.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

std::int32_t saturating_add(std::int32_t a, int b) {
    return saturating_i32(static_cast<double>(a) + b);
}

}  // namespace

std::size_t DuplicateLineMap::KeyHash::operator()(const Key& k) const noexcept {
    std::uint64_t h = k.hash;
    // Going through uint32 stops a negative cy from sign-extending over the bits of cx.
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.cx)) << 32) |
         static_cast<std::uint32_t>(k.cy);
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::uint64_t line_text_hash(const std::vector<TextItem>& items, std::size_t first,
                             std::size_t last) {
    constexpr std::uint64_t prime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](unsigned char byte) { h = (h ^ byte) * prime; };
    for (std::size_t i = first; i < last; ++i) {
        const std::string_view text = items[i].text;
        std::uint64_t length = text.size();
        for (int b = 0; b < 8; ++b, length >>= 8) {
            mix(static_cast<unsigned char>(length & 0xFF));
        }
        for (const char c : text) {
            mix(static_cast<unsigned char>(c));
        }
    }
    return h;
}

std::uint64_t DuplicateLineMap::text_hash(const LineRef& line) const {
    return line_text_hash(items_, line.first, line.last);
}

DuplicateLineMap::Key DuplicateLineMap::key_of(const LineRef& line) const {
    const Box& first = items_[line.first].box;
    // With height 10 a cell is 2 wide: starts at 7.9 and 8.1 fall in cells 3 and 4, which is why
    // neighbouring cells are searched too.
    const double cell = 0.2 * static_cast<double>(line.height);
    return Key{text_hash(line), saturating_i32(std::floor(first.x0 / cell)),
               saturating_i32(std::floor(first.y0 / cell))};
}

bool DuplicateLineMap::same_line(const LineRef& kept, const LineRef& line) const {
    if (kept.last - kept.first != line.last - line.first) {
        return false;
    }
    for (std::size_t i = 0; i < line.last - line.first; ++i) {
        const TextItem& a = items_[kept.first + i];
        const TextItem& b = items_[line.first + i];
        const float tolerance = 0.2f * item_height(b.box);
        // The negated comparison makes a NaN coordinate count as different, so such a line is
        // kept.
        if (a.text != b.text || !(std::fabs(a.box.x0 - b.box.x0) < tolerance) ||
            !(std::fabs(a.box.y0 - b.box.y0) < tolerance)) {
            return false;
        }
    }
    return true;
}

bool DuplicateLineMap::probe_duplicate_line(const LineRef& line, Key key, int dx, int dy,
                                            int& budget) const {
    key.cx = saturating_add(key.cx, dx);
    key.cy = saturating_add(key.cy, dy);
    auto it = newest_.find(key);
    if (it == newest_.end()) {
        return false;
    }
    std::optional<std::size_t> candidate = it->second;
    // The budget is shared by all nine cells; once it is spent the line counts as new, so a
    // crowded cell costs bounded time.
    while (candidate && budget > 0) {
        --budget;
        if (same_line(kept_[*candidate], line)) {
            return true;
        }
        candidate = previous_[*candidate];
    }
    return false;
}

bool DuplicateLineMap::find_duplicate(const LineRef& line, const Key& key) const {
    int budget = comparison_budget;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (probe_duplicate_line(line, key, dx, dy, budget)) {
                return true;
            }
        }
    }
    return false;
}

void DuplicateLineMap::insert(const LineRef& line) {
    insert(line, key_of(line));
}

void DuplicateLineMap::insert(const LineRef& line, const Key& key) {
    const std::size_t index = kept_.size();
    kept_.push_back(line);
    auto [it, inserted] = newest_.try_emplace(key, index);
    previous_.push_back(inserted ? std::nullopt : std::optional<std::size_t>(it->second));
    it->second = index;
}

bool DuplicateLineMap::insert_unless_duplicate(const LineRef& line) {
    const Key key = key_of(line);
    if (find_duplicate(line, key)) {
        return false;
    }
    insert(line, key);
    return true;
}

}  // namespace folionix::render

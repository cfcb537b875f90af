#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

// A line of the reading-order pass: its item range and its line height.
struct LineRef {
    std::size_t first = 0;
    std::size_t last = 0;
    float height = 0;
};

// Hash of the texts of items [first, last): 64-bit FNV-1a over each item's byte length (eight
// bytes, little-endian, so that item boundaries count) followed by its bytes.
std::uint64_t line_text_hash(const std::vector<TextItem>& items, std::size_t first,
                             std::size_t last);

// Finds lines that repeat a kept line at almost the same place (text drawn twice, for example
// by a generator that writes each line once for fill and once for stroke). Lines are hashed by
// their text and a grid cell of their start, so each line is compared with few others.
class DuplicateLineMap {
public:
    // Comparisons one line may spend over its nine neighbouring cells.
    static constexpr int comparison_budget = 32;

    explicit DuplicateLineMap(const std::vector<TextItem>& items) : items_(items) {}

    // Records `line` as kept.
    void insert(const LineRef& line);
    // Both at once, hashing the line once: true when `line` was new and is now kept.
    bool insert_unless_duplicate(const LineRef& line);

private:
    struct Key {
        std::uint64_t hash;
        std::int32_t cx;
        std::int32_t cy;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };

    std::uint64_t text_hash(const LineRef& line) const;
    Key key_of(const LineRef& line) const;
    bool find_duplicate(const LineRef& line, const Key& key) const;
    void insert(const LineRef& line, const Key& key);
    bool same_line(const LineRef& kept, const LineRef& line) const;
    // Looks in the cell of `key` shifted by (dx, dy), each -1, 0 or +1, spending `budget`.
    bool probe_duplicate_line(const LineRef& line, Key key, int dx, int dy, int& budget) const;

    const std::vector<TextItem>& items_;
    std::vector<LineRef> kept_;
    std::vector<std::optional<std::size_t>> previous_;  // chain link per kept line
    std::unordered_map<Key, std::size_t, KeyHash> newest_;
};

}  // namespace folionix::render

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace folionix::engine {

// A set of (object number, page object number) pairs, held as runs of consecutive object numbers
// read for one page. A page's annotations are mostly numbered one after another, so a file with
// hundreds of thousands of annotations keeps a few thousand runs instead of one pair each.
//
// The runs are kept in the order of the pairs they stand for (by number, then page), each pair
// once: the runs holding a number are next to each other and found by one binary search.
class NumberRuns {
  public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    struct Run {
        std::uint32_t first = 0;
        std::uint32_t last = 0;  // inclusive
        std::uint32_t page = 0;
        bool operator==(const Run&) const = default;
    };

    // Adds a pair; until settle() is called, lookups may miss it.
    void add(std::uint32_t number, std::uint32_t page);
    // Puts what add() gathered in order and merges duplicates.
    void settle();

    // Calls `found` with each page held for `number`. Only on a settled set.
    void pages_of(std::uint32_t number, const std::function<void(std::uint32_t)>& found) const;

    // The union of two settled sets, without the pairs whose page `keep` rejects.
    static NumberRuns merged(const NumberRuns& a, const NumberRuns& b,
                             const std::function<bool(std::uint32_t)>& keep);

    std::size_t size() const { return runs_.size(); }
    bool empty() const { return runs_.empty(); }
    void clear() { runs_.clear(); }
    // Clears and hands the storage back: a first reading may have grown it large.
    void release() { std::vector<Run>().swap(runs_); }

  private:
    // Appends a pair known to follow every pair held.
    void append_in_order(std::uint32_t number, std::uint32_t page);

    std::vector<Run> runs_;
};

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "cos/xref_entry.hpp"

namespace folionix::cos {

struct XrefMapItem {
    std::uint32_t number = 0;
    XrefEntry entry = XrefEntry::free(0);

    bool operator==(const XrefMapItem&) const = default;
};

// An immutable map from object number to entry, one entry per number, in ascending order. A
// sorted vector rather than a tree: damaged files can list millions of numbers, and a node per
// entry would cost many times the table's own bytes.
class XrefMap {
  public:
    XrefMap() = default;
    // The items must ascend strictly by number.
    static XrefMap from_sorted(std::vector<XrefMapItem> items);

    const XrefEntry* find(std::uint32_t number) const;
    std::span<const XrefMapItem> items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    bool operator==(const XrefMap&) const = default;

  private:
    std::vector<XrefMapItem> items_;
};

// Collects entries while a section is read entry by entry. Numbers normally arrive in ascending
// order and are appended; the rare number that arrives out of order is kept aside until
// `finish`, so that untidy tables cost O(n log n) rather than a shift of the vector per entry.
class XrefMapBuilder {
  public:
    enum class Insert : std::uint8_t {
        Added,      // the number was new
        Same,       // an equal entry was already there; nothing changed
        Different,  // another entry was already there and was kept
    };

    // Keeps the first entry given for a number.
    Insert insert_first_wins(std::uint32_t number, XrefEntry entry);
    // Replaces any entry given before for the number.
    void insert_last_wins(std::uint32_t number, XrefEntry entry);

    const XrefEntry* find(std::uint32_t number) const;
    std::size_t size() const { return sorted_.size() + aside_.size(); }

    XrefMap finish() &&;

  private:
    XrefEntry* find_mut(std::uint32_t number);

    std::vector<XrefMapItem> sorted_;
    std::map<std::uint32_t, XrefEntry> aside_;
};

}  // namespace folionix::cos

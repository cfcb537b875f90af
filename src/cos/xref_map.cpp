/*
 * Holds the sorted entry list and the builder that fills it. The builder keeps two parts that
 * share no number: a vector for numbers arriving in ascending order and a tree for the stragglers.
 * Inserts and searches consult both, and `finish` merges them into the single ascending vector
 * that the map's binary search needs.
 */
#include "cos/xref_map.hpp"

#include <algorithm>

namespace folionix::cos {
namespace {

const XrefMapItem* find_item(std::span<const XrefMapItem> items, std::uint32_t number) {
    auto it = std::ranges::lower_bound(items, number, {}, &XrefMapItem::number);
    return it != items.end() && it->number == number ? &*it : nullptr;
}

}  // namespace

// The order is not checked here; in an unsorted list `find` could miss numbers that are present.
XrefMap XrefMap::from_sorted(std::vector<XrefMapItem> items) {
    XrefMap map;
    map.items_ = std::move(items);
    return map;
}

const XrefEntry* XrefMap::find(std::uint32_t number) const {
    const XrefMapItem* item = find_item(items_, number);
    return item ? &item->entry : nullptr;
}

// The pointer may dangle after the next insert, since appending can move the vector's items.
XrefEntry* XrefMapBuilder::find_mut(std::uint32_t number) {
    auto it = std::ranges::lower_bound(sorted_, number, {}, &XrefMapItem::number);
    if (it != sorted_.end() && it->number == number) {
        return &it->entry;
    }
    auto aside = aside_.find(number);
    return aside != aside_.end() ? &aside->second : nullptr;
}

const XrefEntry* XrefMapBuilder::find(std::uint32_t number) const {
    return const_cast<XrefMapBuilder*>(this)->find_mut(number);
}

XrefMapBuilder::Insert XrefMapBuilder::insert_first_wins(std::uint32_t number, XrefEntry entry) {
    // A number set aside was below the vector's last one, which only grows, so a number beyond the
    // last is new to both parts and needs no search. Given 5, 9, 7, 12, only 7 goes aside.
    if (sorted_.empty() || number > sorted_.back().number) {
        sorted_.push_back({number, entry});
        return Insert::Added;
    }
    if (const XrefEntry* existing = find_mut(number)) {
        return *existing == entry ? Insert::Same : Insert::Different;
    }
    aside_.emplace(number, entry);
    return Insert::Added;
}

void XrefMapBuilder::insert_last_wins(std::uint32_t number, XrefEntry entry) {
    if (sorted_.empty() || number > sorted_.back().number) {
        sorted_.push_back({number, entry});
    } else if (XrefEntry* existing = find_mut(number)) {
        *existing = entry;
    } else {
        aside_.emplace(number, entry);
    }
}

XrefMap XrefMapBuilder::finish() && {
    if (aside_.empty()) {
        return XrefMap::from_sorted(std::move(sorted_));
    }
    // Both parts ascend and share no number: one merge gives the map.
    std::vector<XrefMapItem> merged;
    merged.reserve(sorted_.size() + aside_.size());
    auto a = sorted_.begin();
    for (const auto& [number, entry] : aside_) {
        // With 5, 9, 12 sorted and 7 aside, this copies 5, then 7 is added, and the insert after
        // the loop brings 9 and 12.
        for (; a != sorted_.end() && a->number < number; ++a) {
            merged.push_back(*a);
        }
        merged.push_back({number, entry});
    }
    merged.insert(merged.end(), a, sorted_.end());
    return XrefMap::from_sorted(std::move(merged));
}

}  // namespace folionix::cos

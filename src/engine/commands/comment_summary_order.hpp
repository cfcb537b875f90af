#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/commands/annotation_kind_label.hpp"

namespace folionix::engine {

// The orders the comments summary offers.
enum class CommentSummaryOrder : std::uint8_t { Page = 0, Author = 1, Date = 2, Type = 3 };

// One entry of the summary: the comment's place among the listed comments of its page (from 1,
// given before ordering and never changed by it) and the comment it lists, borrowed.
//
// `Comment` is the comments listing's record; the order reads its `author` and `modified`
// (optional texts), `subtype` (text) and `intent` (optional text).
template <typename Comment>
struct SummaryEntryOf {
    std::uint64_t number = 0;
    const Comment* comment = nullptr;
};

// Plain byte order over UTF-8: no case folding, no collation, so the order is the same in every
// language and on every machine.
inline bool text_less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// An absent text comes before every present one, even an empty one.
template <typename Text>
bool optional_text_less(const std::optional<Text>& a, const std::optional<Text>& b) {
    if (!b)
        return false;
    if (!a)
        return true;
    return text_less(*a, *b);
}

// The kind label the Type order compares.
template <typename Comment>
std::string_view kind_label_of(const Comment& comment) {
    std::optional<std::string_view> intent;
    if (comment.intent)
        intent = std::string_view(*comment.intent);
    return annotation_kind_label(comment.subtype, intent);
}

// Reorders the entries (listed in page order) by the chosen key with a stable sort, so equal keys
// keep their page order. Page order leaves them as they are.
template <typename Comment>
void order_summary_entries(std::span<SummaryEntryOf<Comment>> entries, CommentSummaryOrder order) {
    if (order == CommentSummaryOrder::Page || entries.size() < 2)
        return;
    using Entry = SummaryEntryOf<Comment>;
    switch (order) {
        case CommentSummaryOrder::Page:
            return;
        case CommentSummaryOrder::Author:
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return optional_text_less(a.comment->author, b.comment->author);
            });
            return;
        case CommentSummaryOrder::Date:
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return optional_text_less(a.comment->modified, b.comment->modified);
            });
            return;
        case CommentSummaryOrder::Type:
            // The label is derived at each comparison: a few byte comparisons, no allocation.
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return text_less(kind_label_of(*a.comment), kind_label_of(*b.comment));
            });
            return;
    }
}

}  // namespace folionix::engine

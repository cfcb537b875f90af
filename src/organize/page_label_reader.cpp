/*
 * Reads the catalog's page-label number tree into a sorted list of ranges. Control descends from
 * read_label_node through its entries to the pairs and kids, and kids lead back to read_label_node
 * one level deeper. One LabelTreeReader is shared by all these steps: it carries the remaining
 * budgets, the nodes already visited and the ranges found. Wrongly typed parts are mostly skipped,
 * whereas cycles, excess depth and exceeded budgets end the reading with an error.
 */
#include "organize/page_label_reader.hpp"

#include <algorithm>
#include <limits>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "cos/text_string.hpp"

namespace folionix::organize {

namespace {

constexpr const char* kTooManyEntries = "the number tree has too many entries";
constexpr const char* kTooDeep = "the number tree is too deep";

// A value with indirections followed. `holder` keeps a loaded object alive; a direct value is
// used in place.
struct Resolved {
    // Null for a direct value, which then belongs to the caller and must outlive this struct.
    cos::SharedObject holder;
    const cos::Object* value = nullptr;
};

// Follows a reference to a reference to ... under its own chain set, so that a loop or a very
// long chain of indirections fails instead of spinning.
Result<Resolved> resolve_chain(const cos::Document& document, const cos::Object& value) {
    std::optional<cos::ObjectId> id = value.as_reference();
    if (!id)
        return Resolved{nullptr, &value};
    // The first reference counts towards the chain, so 32 references may be followed and a 33rd
    // fails. This set is separate from the reader's visited nodes, so two labels may share an
    // object without being taken for a cycle.
    cos::ObjectIdSet chain{*id};
    Resolved resolved{document.get_object(id->number), nullptr};
    while ((id = resolved.holder->as_reference())) {
        if (chain.size() >= kMaxLabelReferenceChain || !chain.insert(*id).second)
            return std::unexpected(
                page_label_error("a number tree reference is cyclic or too deeply nested"));
        resolved.holder = document.get_object(id->number);
    }
    resolved.value = resolved.holder.get();
    return resolved;
}

// Names are compared by case and must be a single letter; a missing, longer or unknown name leaves
// the pages with their prefix alone.
LabelStyle style_of(const cos::Dictionary& label) {
    const cos::Object* s = label.get("S");
    const std::optional<std::string_view> name = s ? s->as_name() : std::nullopt;
    if (!name || name->size() != 1)
        return LabelStyle::PrefixOnly;
    switch ((*name)[0]) {
        case 'D':
            return LabelStyle::Decimal;
        case 'R':
            return LabelStyle::UpperRoman;
        case 'r':
            return LabelStyle::LowerRoman;
        case 'A':
            return LabelStyle::UpperLetters;
        case 'a':
            return LabelStyle::LowerLetters;
        default:
            return LabelStyle::PrefixOnly;
    }
}

// /St as written: whole numbers below 2 (and anything that is no whole number) count as 1.
std::int64_t first_number_of(const cos::Dictionary& label) {
    const cos::Object* st = label.get("St");
    if (!st)
        return 1;
    // Reals are accepted when whole: 3.0 counts as 3, while 2.5 leaves the number empty and gives
    // 1. A huge real saturates, so the range check in read_label_dict still sees it as too large.
    std::optional<std::int64_t> number = st->as_integer();
    if (!number) {
        const std::optional<double> real = st->as_real();
        if (real && base::is_whole(*real))
            number = base::saturating_i64(*real);
    }
    return number && *number >= 2 ? *number : 1;
}

}  // namespace

Result<std::vector<PageLabelRange>> read_page_labels(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::vector<PageLabelRange>{};
    // Held for the whole reading, because the tree pointer below points into this object.
    const cos::SharedObject catalog = document.get_object(root->as_reference()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* tree = dict ? dict->get("PageLabels") : nullptr;
    if (!tree)
        return std::vector<PageLabelRange>{};

    LabelTreeReader reader(document);
    FOLIONIX_TRY_VOID(read_label_node(reader, *tree, 0));

    // The sort must be stable: entries for the same page stay in the order met, which the loop
    // below needs to let the last one win. Starts 0, 5, 0 become 0, 0, 5, and the second 0
    // replaces the first.
    std::stable_sort(reader.ranges.begin(), reader.ranges.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<PageLabelRange> result;
    for (PageLabelRange& range : reader.ranges) {
        if (!result.empty() && result.back().start == range.start) {
            result.back() = std::move(range);
        } else {
            result.push_back(std::move(range));
        }
    }
    return result;
}

Result<void> read_label_node(LabelTreeReader& reader, const cos::Object& node, int depth) {
    // Charged for direct nodes too, which the visited set does not record, so the budget bounds
    // the walk whatever form the nodes take.
    if (reader.entry_budget == 0)
        return std::unexpected(page_label_error(kTooManyEntries));
    --reader.entry_budget;
    if (depth > kMaxLabelTreeDepth)
        return std::unexpected(page_label_error(kTooDeep));
    if (const std::optional<cos::ObjectId> id = node.as_reference()) {
        // Any second arrival at a referenced node is refused, even without a loop, because walking
        // shared branches again could multiply the work.
        if (!reader.visited.insert(*id).second)
            return std::unexpected(
                page_label_error("the number tree repeats a node or contains a cycle"));
    }
    // The result must stay alive during the call below, which works on a plain reference into it.
    const Resolved resolved = FOLIONIX_TRY(resolve_chain(reader.document, node));
    return read_label_node_entries(reader, *resolved.value, depth);
}

Result<void> read_label_node_entries(LabelTreeReader& reader, const cos::Object& node, int depth) {
    const cos::Dictionary* dict = dictionary_of(node);
    if (!dict)
        return {};
    // A damaged node may hold both; both count, the pairs of /Nums first. /Limits is only a
    // search hint and is not trusted.
    if (const cos::Object* nums = dict->get("Nums")) {
        const Resolved resolved = FOLIONIX_TRY(resolve_chain(reader.document, *nums));
        FOLIONIX_TRY_VOID(read_label_nums(reader, *resolved.value));
    }
    if (const cos::Object* kids = dict->get("Kids")) {
        const Resolved resolved = FOLIONIX_TRY(resolve_chain(reader.document, *kids));
        FOLIONIX_TRY_VOID(read_label_kids(reader, *resolved.value, depth));
    }
    return {};
}

Result<void> read_label_kids(LabelTreeReader& reader, const cos::Object& kids, int depth) {
    const cos::Array* array = kids.as_array();
    if (!array)
        return {};
    // The whole array is charged before the first kid is visited, and each kid is charged once
    // more as a node. A huge array is thus refused without being walked.
    if (reader.entry_budget < array->size())
        return std::unexpected(page_label_error(kTooManyEntries));
    reader.entry_budget -= array->size();
    // A node at depth 32 may hold pairs, but kids there would lie at depth 33. An empty Kids array
    // is harmless at that level and passes.
    if (!array->empty() && depth >= kMaxLabelTreeDepth)
        return std::unexpected(page_label_error(kTooDeep));
    for (const cos::Object& kid : *array)
        FOLIONIX_TRY_VOID(read_label_node(reader, kid, depth + 1));
    return {};
}

Result<void> read_label_nums(LabelTreeReader& reader, const cos::Object& nums) {
    const cos::Array* array = nums.as_array();
    if (!array)
        return {};
    // The array alternates keys and labels. With 5 elements there are 2 pairs, and 5 - 2 = 3
    // entries are charged.
    const std::size_t pairs = array->size() / 2;
    // An unpaired last key is charged too: it was stored, even if it names nothing.
    const std::size_t charged = array->size() - pairs;
    if (reader.entry_budget < charged)
        return std::unexpected(page_label_error(kTooManyEntries));
    reader.entry_budget -= charged;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::optional<std::int64_t> key = (*array)[2 * i].as_whole_number();
        // A key that is no page index drops its pair before the label is resolved, so a broken
        // label behind such a key causes no error.
        if (!key || *key < 0)
            continue;
        const Resolved label = FOLIONIX_TRY(resolve_chain(reader.document, (*array)[2 * i + 1]));
        FOLIONIX_TRY_VOID(read_label_dict(reader, *label.value, *key));
    }
    return {};
}

// Turns one label dictionary into a range starting at the key. A label that is no dictionary adds
// nothing, so the previous range runs on over its pages.
Result<void> read_label_dict(LabelTreeReader& reader, const cos::Object& label, std::int64_t key) {
    const cos::Dictionary* dict = dictionary_of(label);
    if (!dict)
        return {};

    std::string prefix;
    if (const cos::Object* p = dict->get("P")) {
        const Resolved resolved = FOLIONIX_TRY(resolve_chain(reader.document, *p));
        if (const cos::String* raw = resolved.value->as_string()) {
            // The raw size is checked before decoding so that an oversized string costs no
            // conversion; the decoded size needs its own check because UTF-8 can take more bytes
            // than the stored form.
            if (raw->bytes.size() > kMaxRawPrefixBytes)
                return std::unexpected(page_label_error("a raw prefix exceeds 2050 bytes"));
            prefix = cos::decode_text_string(raw->bytes);
            if (prefix.size() > kMaxLabelBytes)
                return std::unexpected(
                    page_label_error("a decoded prefix exceeds 1024 UTF-8 bytes"));
            // The total is bounded as well, since many pairs may point to one label and each of
            // them stores its own copy of the prefix.
            if (reader.prefix_budget < prefix.size())
                return std::unexpected(page_label_error("decoded prefixes exceed 4 MiB in total"));
            reader.prefix_budget -= prefix.size();
        }
    }

    const LabelStyle style = style_of(*dict);
    // A range stores its first number in 32 bits, so the 64-bit value must be brought within
    // 4294967295 before the cast below.
    constexpr std::int64_t kMaxFirst = std::numeric_limits<std::uint32_t>::max();
    std::int64_t first = first_number_of(*dict);
    if (first > kMaxFirst) {
        // Without numbers the first number shows nowhere, so it is only capped.
        if (style != LabelStyle::PrefixOnly)
            return std::unexpected(
                page_label_error("a first number exceeds the supported integer range"));
        first = kMaxFirst;
    }
    reader.ranges.push_back(
        PageLabelRange{std::move(prefix), key, static_cast<std::uint32_t>(first), style});
    return {};
}

}  // namespace folionix::organize

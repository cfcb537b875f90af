/*
 * Counts hidden information per category and supplies the lookups and bounded tree walks that
 * removal and text gathering share. scan_hidden_information reads the trailer, catalog, pages,
 * annotations and form, and adds each finding to an array indexed by category. The two tree walks
 * take a callback, and the counting functions are the same walks with a callback that increments a
 * number, so counting and visiting cannot drift apart. Hidden page content is counted by running
 * the removal code in counting mode on a clone of the document.
 */
#include "redact/sanitize/scan.hpp"

#include <algorithm>
#include <utility>

#include "annot/annotation_kinds.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "redact/interp/interpret.hpp"
#include "redact/marks.hpp"
#include "redact/page_contents.hpp"
#include "redact/sanitize/annotation_subtype.hpp"
#include "redact/sanitize/hidden_content.hpp"

namespace folionix::redact::sanitize {

namespace {

// The pointer leads into `object`, so the caller must keep that object alive while using it.
const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// Gives an empty dictionary when there is no catalog, so that lookups simply find nothing.
cos::Dictionary catalog_of(const cos::Document& document) {
    auto catalog = catalog_dictionary(document);
    return catalog ? std::move(catalog->second) : cos::Dictionary{};
}

// Order and repeats are kept. Elements that are no references are passed over, nested arrays
// included.
std::vector<cos::ObjectId> references_in(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key) {
    std::vector<cos::ObjectId> ids;
    const cos::Object* value = dict.get(key);
    if (value == nullptr)
        return ids;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& e : *array) {
            if (const auto id = e.as_reference())
                ids.push_back(*id);
        }
    }
    return ids;
}

}  // namespace

void for_each_name_tree_entry(
    const cos::Document& document, const cos::Dictionary& root,
    const std::function<void(const cos::Object& key, const cos::Object& value)>& visit) {
    // Counts nodes, not entries: one node may hand over many pairs.
    std::uint64_t visited = 0;
    std::set<cos::ObjectId> seen;
    // An explicit stack of nodes with their depth replaces recursion, so a deeply nested tree
    // cannot exhaust the call stack.
    std::vector<std::pair<cos::Dictionary, std::uint64_t>> stack{{root, 0}};
    while (!stack.empty() && visited < kMaxWalkNodes) {
        auto [node, depth] = std::move(stack.back());
        stack.pop_back();
        ++visited;
        // The root has depth 0, so nodes at depth 32 are still read and those at 33 are dropped
        // together with their kids.
        if (depth > kMaxNameTreeDepth)
            continue;
        if (const cos::Object* names = node.get("Names")) {
            const cos::SharedObject resolved = document.resolve(*names);
            if (const cos::Array* array = resolved->as_array()) {
                // Names alternates keys and values. Testing i + 1 drops a last key without a
                // value: five elements give the pairs (0, 1) and (2, 3).
                for (std::size_t i = 0; i + 1 < array->size(); i += 2)
                    visit((*array)[i], (*array)[i + 1]);
            }
        }
        const cos::Object* kids = node.get("Kids");
        // Held in a variable because `array` points into it for the rest of the iteration.
        const cos::SharedObject resolved = kids ? document.resolve(*kids) : nullptr;
        const cos::Array* array = resolved ? resolved->as_array() : nullptr;
        if (array == nullptr)
            continue;
        // Pushed from last to first because the stack pops the newest: kids A, B, C are pushed as
        // C, B, A and visited as A, B, C.
        for (auto it = array->rbegin(); it != array->rend(); ++it) {
            const auto id = it->as_reference();
            // Ids are marked when pushed, not when visited, so a kid named twice enters the stack
            // once. Kids written directly have no id and are held in check by the depth and node
            // limits.
            if (id && !seen.insert(*id).second)
                continue;
            if (auto kid = document.resolve_dict(*it))
                stack.emplace_back(std::move(*kid), depth + 1);
        }
    }
}

std::uint64_t count_name_tree_entries(const cos::Document& document, const cos::Dictionary& root) {
    std::uint64_t entries = 0;
    for_each_name_tree_entry(document, root,
                             [&](const cos::Object&, const cos::Object&) { ++entries; });
    return entries;
}

// Follows each chain of siblings to its end before going down, so the order is not that of the
// bookmarks panel: for A with child A1 and B with child B1 the visits run A, B, B1, A1. A caller
// that needs reading order cannot rely on this walk.
void for_each_outline_item(const cos::Document& document, const cos::Object* first,
                           const std::function<void(const cos::Dictionary& item)>& visit) {
    if (first == nullptr)
        return;
    std::uint64_t visited = 0;
    std::set<cos::ObjectId> seen;
    // Each entry starts a chain of siblings at some depth.
    std::vector<std::pair<cos::Object, std::uint64_t>> stack{{first->clone(), 0}};
    while (!stack.empty() && visited < kMaxWalkNodes) {
        auto [item, depth] = std::move(stack.back());
        stack.pop_back();
        // A chain that starts below depth 64 is dropped here without a visit. The node limit is
        // tested for every sibling as well, since a single chain may be long.
        for (std::uint64_t siblings = 0; depth <= kMaxOutlineDepth && visited < kMaxWalkNodes; ) {
            if (++siblings > kMaxOutlineSiblings)
                break;
            const auto id = item.as_reference();
            // An item met before ends the chain, which also breaks loops: with 5 leading to 6 and
            // 6 back to 5, both are visited once and the second 5 stops the walk.
            if (id && !seen.insert(*id).second)
                break;
            const std::optional<cos::Dictionary> dict = document.resolve_dict(item);
            if (!dict)
                break;
            ++visited;
            visit(*dict);
            // Only noted for later; the loop goes on with the next sibling. The clone is needed
            // because `dict` ends with this turn of the loop.
            if (const cos::Object* child = dict->get("First"))
                stack.emplace_back(child->clone(), depth + 1);
            const cos::Object* next = dict->get("Next");
            if (next == nullptr)
                break;
            item = next->clone();
        }
    }
}

std::uint64_t count_outline_items(const cos::Document& document, const cos::Object* first) {
    std::uint64_t items = 0;
    for_each_outline_item(document, first, [&](const cos::Dictionary&) { ++items; });
    return items;
}

// With BaseState OFF, every group in OCGs that ON does not name is hidden: OCGs 5, 6, 7 and ON 6
// give 5 and 7. In any other case a group is hidden when OFF names it and OCGs knows it: OFF 7, 9
// gives 7.
std::vector<cos::ObjectId> hidden_layers(const cos::Document& document) {
    const cos::Dictionary catalog = catalog_of(document);
    const auto properties = dictionary_entry(document, catalog, "OCProperties");
    const auto config = properties ? dictionary_entry(document, *properties, "D") : std::nullopt;
    if (!config)
        return {};
    const std::vector<cos::ObjectId> all = references_in(document, *properties, "OCGs");
    const std::vector<cos::ObjectId> on = references_in(document, *config, "ON");
    const std::vector<cos::ObjectId> off = references_in(document, *config, "OFF");
    const auto in = [](const std::vector<cos::ObjectId>& list, const cos::ObjectId& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    std::vector<cos::ObjectId> hidden;
    const cos::Object* base = config->get("BaseState");
    // OFF is not consulted in this branch, so a group named in both ON and OFF counts as visible.
    if (base != nullptr && base->is_name("OFF")) {
        for (const cos::ObjectId& id : all) {
            if (!in(on, id))
                hidden.push_back(id);
        }
    } else {
        for (const cos::ObjectId& id : off) {
            if (in(all, id))
                hidden.push_back(id);
        }
    }
    return hidden;
}

std::uint64_t count_hidden_content(const cos::Document& document, bool hidden_text,
                                   bool layers) {
    // Counting stores nothing, but the interpreter may; it gets a copy of its own.
    cos::Document copy = document.clone();
    // The last flag is false for counting. A failure counts as 0, so one unreadable part of a
    // document does not stop the whole scan.
    const auto counted = remove_hidden_content(copy, {hidden_text, layers, false});
    return counted ? counted->count : 0;
}

// Returns a copy, so changing it does not touch the document. The id comes along for callers that
// store a changed catalog in its place.
std::optional<std::pair<cos::ObjectId, cos::Dictionary>> catalog_dictionary(
    const cos::Document& document) {
    const auto root = document.root_id();
    if (!root)
        return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (dict == nullptr)
        return std::nullopt;
    return std::pair{*root, *dict};
}

std::optional<cos::Dictionary> dictionary_entry(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value != nullptr ? document.resolve_dict(*value) : std::nullopt;
}

void annotation_dictionaries(const cos::Document& document, std::span<const pages::Page> pages,
                             const std::function<void(const cos::Dictionary& annot)>& visit) {
    for (const pages::Page& page : pages) {
        for (const cos::Object& element : page_annots(document, page.dict)) {
            if (const std::optional<cos::Dictionary> annot = document.resolve_dict(element))
                visit(*annot);
        }
    }
}

std::array<CategoryCount, kHiddenCategories> scan_hidden_information(const cos::Document& document) {
    std::array<CategoryCount, kHiddenCategories> counts{};
    // Makes each slot's index equal its category's value. Lookups here and in the removal cast the
    // category to an index and depend on it.
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i].category = static_cast<HiddenCategory>(i);
    const auto at = [&](HiddenCategory c) -> std::uint64_t& {
        return counts[static_cast<std::size_t>(c)].count;
    };
    const cos::Dictionary catalog = catalog_of(document);
    if (const cos::Object* info = document.trailer.get("Info")) {
        // Each Info entry counts as one: five entries, a catalog Metadata and two pages with
        // Metadata make 8.
        if (const auto dict = document.resolve_dict(*info))
            at(HiddenCategory::Metadata) += dict->size();
    }
    at(HiddenCategory::Metadata) += catalog.contains_key("Metadata") ? 1 : 0;
    at(HiddenCategory::PrivateData) += catalog.contains_key("PieceInfo") ? 1 : 0;
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (const pages::Page& page : pages) {
        at(HiddenCategory::Metadata) += page.dict.contains_key("Metadata") ? 1 : 0;
        at(HiddenCategory::LinksActionsScripts) += page.dict.contains_key("AA") ? 1 : 0;
        at(HiddenCategory::PrivateData) += page.dict.contains_key("PieceInfo") ? 1 : 0;
    }
    annotation_dictionaries(document, pages, [&](const cos::Dictionary& annot) {
        // One annotation may count more than once: a Link that also has AA adds 2 to the links,
        // actions and scripts.
        const std::string_view subtype = annotation_subtype(annot);
        if (subtype == "FileAttachment")
            ++at(HiddenCategory::FileAttachments);
        else if (subtype != "Redact" && annot::is_comment_subtype(subtype))
            ++at(HiddenCategory::Comments);
        if (subtype == "Link")
            ++at(HiddenCategory::LinksActionsScripts);
        // Both keys on one annotation still add 1, as they are removed together.
        if (annot.contains_key("AA") || (subtype == "Widget" && annot.contains_key("A")))
            ++at(HiddenCategory::LinksActionsScripts);
    });
    if (const auto names = dictionary_entry(document, catalog, "Names")) {
        if (const auto files = dictionary_entry(document, *names, "EmbeddedFiles"))
            at(HiddenCategory::FileAttachments) += count_name_tree_entries(document, *files);
        if (const auto scripts = dictionary_entry(document, *names, "JavaScript"))
            at(HiddenCategory::LinksActionsScripts) += count_name_tree_entries(document, *scripts);
    }
    // Counts fields, not widgets, and visible ones too: a field shown in three places adds 1.
    at(HiddenCategory::FormFields) = forms::fields(document).fields.size();
    // Each of these two calls clones the document and goes over its pages, which makes them the
    // heavy part of a scan. They stay separate because the result is a single sum with no split
    // between text and layers.
    at(HiddenCategory::HiddenText) = count_hidden_content(document, true, false);
    // Adds two different things, the groups that are off and the pieces of content that belong to
    // hidden groups: 2 groups and 5 pieces give 7.
    at(HiddenCategory::HiddenLayers) =
        hidden_layers(document).size() + count_hidden_content(document, false, true);
    if (const auto outlines = dictionary_entry(document, catalog, "Outlines"))
        at(HiddenCategory::Bookmarks) = count_outline_items(document, outlines->get("First"));
    if (const cos::Object* open = catalog.get("OpenAction")) {
        const cos::SharedObject action = document.resolve(*open);
        // An action is a dictionary and counts. A destination array merely sets the opening view
        // and adds nothing, in line with what the removal takes out.
        at(HiddenCategory::LinksActionsScripts) += dictionary_of(*action) != nullptr ? 1 : 0;
    }
    at(HiddenCategory::LinksActionsScripts) += catalog.contains_key("AA") ? 1 : 0;
    return counts;
}

}  // namespace folionix::redact::sanitize

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "pages/page.hpp"

// What a document holds that a reader does not see at first sight, counted per category for the
// Remove hidden information dialog. The scan never changes the document.
namespace folionix::redact::sanitize {

enum class HiddenCategory : std::uint8_t {
    Metadata,
    FileAttachments,
    Comments,
    FormFields,
    HiddenText,
    HiddenLayers,
    Bookmarks,
    LinksActionsScripts,
    PrivateData,
};
inline constexpr std::size_t kHiddenCategories = 9;

struct CategoryCount {
    HiddenCategory category = HiddenCategory::Metadata;
    std::uint64_t count = 0;
};

std::array<CategoryCount, kHiddenCategories> scan_hidden_information(const cos::Document& document);

// The catalog the trailer's Root refers to, with its id; a stream's dictionary is taken for a
// stream. None when Root is no reference or names an object of another kind.
std::optional<std::pair<cos::ObjectId, cos::Dictionary>> catalog_dictionary(
    const cos::Document& document);

// A copy of the dictionary under the key (a reference loaded, a stream's dictionary taken);
// none when the key is missing or its value is of another kind.
std::optional<cos::Dictionary> dictionary_entry(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key);

// Every annotation of the pages in order, as its dictionary (a stream's, for one stored as a
// stream); those written directly into Annots count alike, elements of other kinds are passed
// over.
void annotation_dictionaries(const cos::Document& document, std::span<const pages::Page> pages,
                             const std::function<void(const cos::Dictionary& annot)>& visit);

// Walks of crafted files are bounded: a node named twice is visited once, no walk visits more
// than a million nodes, and the walks keep their own stack.
inline constexpr std::uint64_t kMaxWalkNodes = 1'000'000;
inline constexpr std::uint64_t kMaxNameTreeDepth = 32;
inline constexpr std::uint64_t kMaxOutlineDepth = 64;
inline constexpr std::uint64_t kMaxOutlineSiblings = 100'000;

// The entries of a name tree: half of each node's Names array, over its Kids 32 levels deep.
std::uint64_t count_name_tree_entries(const cos::Document& document, const cos::Dictionary& root);
// The same walk, handing over each (key, value) pair as stored.
void for_each_name_tree_entry(
    const cos::Document& document, const cos::Dictionary& root,
    const std::function<void(const cos::Object& key, const cos::Object& value)>& visit);

// The outline items from `first` on, their children 64 levels deep, at most 100,000 siblings in
// one chain.
std::uint64_t count_outline_items(const cos::Document& document, const cos::Object* first);
// The same walk, handing over each item's dictionary.
void for_each_outline_item(const cos::Document& document, const cos::Object* first,
                           const std::function<void(const cos::Dictionary& item)>& visit);

// The optional-content groups that are off in the default configuration.
std::vector<cos::ObjectId> hidden_layers(const cos::Document& document);

// Counts over every page: glyphs drawn invisibly or wholly outside the crop box (hidden text),
// or sections and XObjects of hidden optional content (hidden layers). Unreadable pages count 0.
std::uint64_t count_hidden_content(const cos::Document& document, bool hidden_text,
                                   bool hidden_layers);

}  // namespace folionix::redact::sanitize

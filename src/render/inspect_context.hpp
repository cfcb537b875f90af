#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "pages/page.hpp"
#include "render/structure_entries.hpp"

namespace folionix::render::inspect {

// Name-tree levels walked; deeper nodes contribute nothing.
inline constexpr int kMaxNameTreeDepth = 32;
// Named destinations that name each other are followed this many times.
inline constexpr int kMaxDestinationDepth = 8;

// What every stage of one inspection pass shares: the document, its pages, the catalog, where
// each page object stands and the named destinations. Lives no longer than one pass.
class InspectContext {
  public:
    // A pass whose `cancel` turns true stops at the next page; what it gives is then not wanted.
    InspectContext(const cos::Document& document, const std::vector<pages::Page>& pages,
                   const std::atomic<bool>* cancel = nullptr);

    const cos::Document& document() const { return document_; }
    const std::vector<pages::Page>& pages() const { return pages_; }
    const std::optional<cos::Dictionary>& catalog() const { return catalog_; }
    bool cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }
    // The page index of a page object; the later listing of a page listed twice.
    std::optional<std::size_t> page_of(cos::ObjectId id) const;
    // The destination value a name maps to in the catalog's name tree, unresolved.
    const cos::Object* named_destination(const std::string& key) const;
    // Annotation object to the first page whose Annots lists it; read on first use.
    const std::map<cos::ObjectId, std::size_t>& annotation_pages() const;

  private:
    const cos::Document& document_;
    const std::vector<pages::Page>& pages_;
    const std::atomic<bool>* cancel_;
    std::optional<cos::Dictionary> catalog_;
    std::map<cos::ObjectId, std::size_t> page_map_;
    std::map<std::string, cos::Object> named_destinations_;
    mutable std::optional<std::map<cos::ObjectId, std::size_t>> annotation_pages_;
};

// Hands each element of every page's Annots array as written (a reference or an inline
// dictionary) with its page and its place in that array; a missing or non-array Annots adds none.
// A cancelled pass hands no further pages.
using AnnotationVisitor =
    std::function<void(std::size_t page, std::size_t index, const cos::Object& element)>;
void for_each_page_annotation(const InspectContext& context, const AnnotationVisitor& visit);

// Walks a name tree from its root entry as written (a reference or a dictionary) in document
// order (a node's own pairs, then its kids'), each node once, the root too, and 32 levels deep
// at most, handing every pair with its key resolved and its value as written.
using NamePairVisitor = std::function<void(const cos::Object& key, const cos::Object& value)>;
void walk_name_tree(const cos::Document& document, const cos::Object& root,
                    const NamePairVisitor& visit);

// Adds a name tree's pairs to `map` by their keys' bytes (a String's or a Name's; pairs with
// other keys are passed over); the first pair met for a key stays.
void collect_name_tree(const cos::Document& document, const cos::Object& root,
                       std::map<std::string, cos::Object>& map);

// The (name, value) pairs of a name tree: a String key decoded as text, any other key empty.
std::vector<std::pair<std::string, cos::Object>> name_tree_entries(const cos::Document& document,
                                                                   const cos::Object& root);

// A page operand: an integer index as written, or a page object of the document.
std::optional<std::size_t> page_index(const InspectContext& context, const cos::Object& operand);

// Four numbers as (left, bottom, right, top); zeros unless an array of exactly four.
Box rect_from_array(const cos::Object& value);

// The view a destination names, from its type name and up to four numbers.
DestView parse_destination(std::optional<std::string_view> name,
                           const std::array<std::optional<float>, 4>& numbers, std::size_t count);

// Where a destination leads: an explicit array, a name of the document, or a dictionary's D.
std::optional<Destination> resolve_destination(const InspectContext& context,
                                               const cos::Object& destination, int depth = 0);

// A number as the inspection carries it: an integer or a real as a 32-bit float.
std::optional<float> number_of(const cos::Object& value);

}  // namespace folionix::render::inspect

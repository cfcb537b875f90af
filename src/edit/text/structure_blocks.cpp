/*
 * Follows a page's StructParents key through the catalog's structure tree root into the parent
 * tree, whose entry for the page is an array indexed by marked-content id. From each element
 * referenced there it climbs the P entries to the nearest block-level element, and that element's
 * object number becomes the mark. Pieces of one paragraph thus end up with equal marks. A link
 * missing on the way to the array gives an empty map, and limits on depth, nodes, climb and ids
 * keep a cyclic or huge tree from running on.
 */
#include "edit/text/structure_blocks.hpp"

#include <optional>
#include <string_view>

namespace folionix::edit {
namespace {

// Bounds on what a damaged or hostile tree can make the reader do.
constexpr int kMaxTreeDepth = 16;
// Counts the starting element too, and ends a climb whose P entries form a loop.
constexpr int kMaxElementClimb = 12;
constexpr std::size_t kMaxIds = 100'000;
// One budget for the whole search of a page, not for each branch, since the depth limit alone
// would still let wide nodes multiply.
constexpr std::size_t kMaxTreeNodes = 4096;

bool is_block_element(std::string_view type) {
    if (type == "P" || type == "H" || type == "LI" || type == "LBody" || type == "TD" ||
        type == "TH" || type == "Caption" || type == "BlockQuote")
        return true;
    return type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6';
}

// Takes a null pointer so that the result of a dictionary's get can be passed straight in.
std::optional<cos::Dictionary> dictionary_at(const cos::Document& document,
                                             const cos::Object* object) {
    return object ? document.resolve_dict(*object) : std::nullopt;
}

// The entry of the number tree at `tree` for `key`, searched through its kids by their limits.
std::optional<cos::Object> number_tree_value(const cos::Document& document,
                                             const cos::Dictionary& tree, std::int64_t key,
                                             int depth, std::size_t& nodes_left) {
    if (depth > kMaxTreeDepth || nodes_left == 0)
        return std::nullopt;
    --nodes_left;
    if (const cos::Object* nums = tree.get("Nums")) {
        const cos::SharedObject resolved = document.resolve(*nums);
        if (const cos::Array* pairs = resolved->as_array()) {
            // Keys and values alternate: in [0 A 1 B] key 1 matches at i = 2 and returns B. The
            // bound skips a last key that has no value.
            for (std::size_t i = 0; i + 1 < pairs->size(); i += 2) {
                if ((*pairs)[i].as_integer() == key)
                    return (*pairs)[i + 1];
            }
        }
    }
    // Reached also when Nums lacks the key, so a node holding both entries has its kids searched
    // as well.
    const cos::Object* kids_entry = tree.get("Kids");
    if (!kids_entry)
        return std::nullopt;
    const cos::SharedObject kids = document.resolve(*kids_entry);
    const cos::Array* list = kids->as_array();
    if (!list)
        return std::nullopt;
    for (const cos::Object& kid : *list) {
        const std::optional<cos::Dictionary> node = document.resolve_dict(kid);
        if (!node)
            continue;
        if (const cos::Object* limits_entry = node->get("Limits")) {
            const cos::SharedObject limits = document.resolve(*limits_entry);
            const cos::Array* range = limits->as_array();
            if (range && range->size() == 2) {
                const auto low = (*range)[0].as_integer(), high = (*range)[1].as_integer();
                // Limits are inclusive and serve only to skip: with [10 20] key 20 is still
                // searched, and a kid whose limits are absent or malformed is searched too.
                if (low && high && (key < *low || key > *high))
                    continue;
            }
        }
        if (auto found = number_tree_value(document, *node, key, depth + 1, nodes_left))
            return found;
    }
    return std::nullopt;
}

// The mark of the nearest block-level element at or above `element`.
std::optional<std::size_t> block_of(const cos::Document& document, const cos::Object& element) {
    cos::Object at = element;
    for (int climb = 0; climb < kMaxElementClimb; ++climb) {
        const std::optional<cos::ObjectId> id = at.as_reference();
        const std::optional<cos::Dictionary> dict = document.resolve_dict(at);
        // The mark is made from the object number, so an element that is not held by reference has
        // no identity to return and ends the climb.
        if (!id || !dict)
            return std::nullopt;
        if (const cos::Object* type = dict->get("S")) {
            // For a Span inside a P, the first round moves up to the P and the second returns its
            // mark; object 57 gives 2^40 + 57, well above any operator index.
            if (const auto name = type->as_name(); name && is_block_element(*name))
                return kStructureMarkBase + id->number;
        }
        const cos::Object* parent = dict->get("P");
        if (!parent)
            return std::nullopt;
        at = *parent;
    }
    return std::nullopt;
}

}  // namespace

StructureBlocks structure_blocks(const cos::Document& document, const cos::Dictionary& page) {
    StructureBlocks out;
    const cos::Object* key_entry = page.get("StructParents");
    const std::optional<std::int64_t> key = key_entry ? key_entry->as_integer() : std::nullopt;
    const cos::Object* root_entry = document.trailer.get("Root");
    const std::optional<cos::Dictionary> catalog = dictionary_at(document, root_entry);
    const std::optional<cos::Dictionary> root =
        catalog ? dictionary_at(document, catalog->get("StructTreeRoot")) : std::nullopt;
    const std::optional<cos::Dictionary> tree =
        root ? dictionary_at(document, root->get("ParentTree")) : std::nullopt;
    if (!key || !tree)
        return out;
    std::size_t nodes_left = kMaxTreeNodes;
    const std::optional<cos::Object> value =
        number_tree_value(document, *tree, *key, 0, nodes_left);
    if (!value)
        return out;
    const cos::SharedObject resolved = document.resolve(*value);
    // A page's entry is an array with one element per id; an entry of another kind yields no
    // marks.
    const cos::Array* elements = resolved->as_array();
    if (!elements)
        return out;
    for (std::size_t mcid = 0; mcid < elements->size() && mcid < kMaxIds; ++mcid) {
        // An id whose slot holds no reference is left out of the map, while one whose climb finds
        // no block is present with an empty value, so callers can tell the two apart.
        if ((*elements)[mcid].as_reference())
            out.emplace(static_cast<std::int64_t>(mcid), block_of(document, (*elements)[mcid]));
    }
    return out;
}

}  // namespace folionix::edit

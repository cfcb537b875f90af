/*
 * Reads the logical structure of a PDF without changing it: it finds the structure tree root
 * through the trailer and catalog, lists the elements below it, and maps their type names to
 * standard ones. The tree walk itself is done by walk_structure_tree; structure_elements supplies
 * the visitor that works out page, depth and parent from what it noted for the element above. The
 * dictionary helpers hand back copies and turn a missing or wrong kind of value into an empty
 * result.
 */
#include "a11y/structure.hpp"

#include "a11y/tree/structure_tree_walk.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace folionix::a11y {

bool is_standard_type(std::string_view name) {
    return std::find(kStandardTypes.begin(), kStandardTypes.end(), name) != kStandardTypes.end();
}

// The pointer leads into the object passed in, so the caller has to keep that object alive while
// using it.
const cos::Dictionary* dict_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return dict;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

// Root has to be a reference, whereas StructTreeRoot may be a reference or a dictionary written in
// place, as resolve is given either one. A copy is returned because the shared object is released
// on return.
std::optional<cos::Dictionary> struct_tree_root(const cos::Document& document) {
    const cos::Object* root_ref = document.trailer.get("Root");
    if (root_ref == nullptr || !root_ref->as_reference()) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root_ref->as_reference()->number);
    const cos::Dictionary* catalog_dict = dict_of(*catalog);
    if (catalog_dict == nullptr) return std::nullopt;
    const cos::Object* entry = catalog_dict->get("StructTreeRoot");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject root = document.resolve(*entry);
    const cos::Dictionary* root_dict = dict_of(*root);
    if (root_dict == nullptr) return std::nullopt;
    return *root_dict;
}

cos::Dictionary role_map_of(const cos::Document& document, const cos::Dictionary& root) {
    return child_dictionary(document, root, "RoleMap");
}

namespace {

// Stays at the maximum instead of wrapping round to 0.
std::uint64_t deeper(std::uint64_t depth) {
    return depth == std::numeric_limits<std::uint64_t>::max() ? depth : depth + 1;
}

}  // namespace

std::vector<StructureElement> structure_elements(const cos::Document& document) {
    std::vector<StructureElement> elements;
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return elements;
    // Per element the walk met, in its order: the page in force, the nearest listed element at
    // or above it and how many listed elements that makes. Elements written in place are walked
    // but not listed; their kids belong to the enclosing listed element.
    struct Reached {
        std::optional<cos::ObjectId> page;
        std::optional<cos::ObjectId> listed;
        std::uint64_t depth = 0;
    };
    std::vector<Reached> reached;
    static constexpr std::array<std::string_view, 1> kRootKids{"K"};
    const ElementVisitor visit = [&](const WalkedElement& element) {
        // The parent is an index into reached, which works because each visit appends exactly one
        // entry, whether or not the element is listed.
        const Reached above = element.parent ? reached[*element.parent] : Reached{};
        Reached self = above;
        if (std::optional<cos::ObjectId> own = element.dict.get_reference("Pg")) self.page = own;
        if (element.id) {
            // Depth and parent come from above, since an element does not count itself, but the
            // page already includes its own Pg. If listed A holds an in-place B, which holds
            // listed C, then A gets depth 0 and C gets depth 1 with A as its parent.
            elements.push_back({element.dict, *element.id, above.depth, self.page, above.listed});
            self.listed = *element.id;
            self.depth = deeper(above.depth);
        }
        reached.push_back(self);
        return elements.size() <= kMaxListedElements;
    };
    // The listing's only stop is the element count; a walk that ends keeps what it reached.
    (void)walk_structure_tree(document, *root, {kRootKids, false, false, std::nullopt}, visit);
    return elements;
}

std::string standard_type(const cos::Document& document, const cos::Dictionary& role_map,
                          std::string_view type) {
    std::string current(type);
    // The last round only tests the name that the twelfth mapping gave. With A mapped to B and B
    // to A, the twelve steps end on A, which is returned although it is not standard.
    for (int step = 0; step <= kMaxRoleMapSteps; ++step) {
        // Tested before the map is consulted, so an entry that remaps a standard type has no
        // effect.
        if (is_standard_type(current)) return current;
        if (step == kMaxRoleMapSteps) break;
        const cos::Object* mapped = role_map.get(current);
        if (mapped == nullptr) return current;
        const cos::SharedObject value = document.resolve(*mapped);
        const std::optional<std::string_view> name = value->as_name();
        if (!name || *name == current) return current;
        current = std::string(*name);
    }
    return current;
}

cos::Dictionary child_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return {};
    if (entry->as_reference()) return shared_dict_entries(document.get_object(entry->as_reference()->number));
    const cos::Dictionary* child = dict_of(*entry);
    return child != nullptr ? *child : cos::Dictionary{};
}

cos::Dictionary shared_dict_entries(const cos::SharedObject& object) {
    const cos::Dictionary* dict = object ? dict_of(*object) : nullptr;
    return dict != nullptr ? *dict : cos::Dictionary{};
}

// The error is dropped, so a caller cannot tell a failed decode from data that is really empty.
cos::Bytes bytes_or_empty(std::expected<cos::Bytes, cos::Error> decoded) {
    return decoded ? std::move(*decoded) : cos::Bytes{};
}

}  // namespace folionix::a11y

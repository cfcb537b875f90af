/*
 * Turns a document's page tree into a flat list of pages in document order. The trailer's /Root
 * leads to the catalog and its /Pages reference, from which walk_pages goes depth first on an
 * explicit stack, carrying for each inheritable key the nearest node that holds it; make_page then
 * copies those values into the page. For the lists, TreeReadAhead loads nodes beforehand and the
 * walk takes them out by number, while has_pages loads them singly and stops at the first page.
 * Order, repeats and inheritance are decided in the walk alone.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cos/parallel_reading.hpp"
#include "pages/page.hpp"

namespace folionix::pages {
namespace {

// A key's position here is also its index in Sources, which walk_pages fills and make_page reads.
constexpr std::array<std::string_view, 4> kInheritedKeys{"Resources", "MediaBox", "CropBox",
                                                         "Rotate"};

// For each inherited key, the nearest node on the path from the root that holds it.
using Sources = std::array<cos::SharedObject, kInheritedKeys.size()>;

// The walk keeps its own stack so that deep trees cost no call depth.
struct Frame {
    // Either a tree node or, when /Kids was a reference, the bare kid array itself.
    cos::SharedObject node;
    std::size_t next = 0;
    Sources sources;
};

// The pointer leads into the object, so it is good only while that object is kept alive.
const cos::Dictionary* dict_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    const cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

// A /Kids that is a reference gives null here; walk_pages loads such a list first and pushes the
// array as the frame's node.
const cos::Array* kids_of(const cos::Object& node) {
    if (const cos::Array* array = node.as_array()) {
        return array;
    }
    const cos::Dictionary* dict = node.as_dict();
    const cos::Object* kids = dict ? dict->get("Kids") : nullptr;
    return kids ? kids->as_array() : nullptr;
}

// /Type decides when it is /Pages or /Page; otherwise having /Kids does. A dictionary with neither
// counts as a page.
bool is_intermediate(const cos::Dictionary& dict) {
    const cos::Object* type = dict.get("Type");
    if (type && type->is_name("Pages")) {
        return true;
    }
    return dict.contains_key("Kids") && !(type && type->is_name("Page"));
}

Page make_page(const cos::Dictionary& dict, cos::ObjectId id, const Sources& sources) {
    Page page{dict, id};
    for (std::size_t i = 0; i < kInheritedKeys.size(); ++i) {
        if (!sources[i] || page.dict.contains_key(kInheritedKeys[i])) {
            continue;
        }
        // The page's own entry wins, so only missing keys get here. dict_of cannot give null,
        // since walk_pages records as sources only nodes that have a dictionary.
        if (const cos::Object* value = dict_of(*sources[i])->get(kInheritedKeys[i])) {
            page.dict.entries().push_back({std::string(kInheritedKeys[i]), *value});
        }
    }
    return page;
}

// Both /Root and /Pages must be references; a dictionary written in place of either gives no root.
std::optional<cos::ObjectId> page_tree_root(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root) {
        return std::nullopt;
    }
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = dict_of(*catalog);
    return dict ? dict->get_reference("Pages") : std::nullopt;
}

// Walks the page tree from `root` in document order, reading each node with `load`, handing
// each page with its inherited sources to `on_page` until it returns false.
template <typename Load, typename OnPage>
void walk_pages(cos::ObjectId root, Load load, OnPage on_page) {
    // Holds pages as well as tree nodes, so a page listed twice is handed over once and a cycle
    // ends at its first repeat.
    std::unordered_set<cos::ObjectId> visited;
    std::vector<Frame> stack;
    // The root is taken like any other kid, from an array made for the walk.
    stack.push_back(Frame{cos::share(cos::Array{cos::Object(root)}), 0, {}});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const cos::Array* kids = kids_of(*top.node);
        if (!kids || top.next >= kids->size()) {
            stack.pop_back();
            continue;
        }
        // Pages handed over before the limit stand; the walk just ends.
        if (visited.size() >= kMaxPageTreeNodes) {
            break;
        }
        // The index moves on before any skip, or the loop would stay on a bad kid. The push_back
        // below may move the frames, so `top` must not be used after it.
        const auto id = (*kids)[top.next++].as_reference();
        if (!id || !visited.insert(*id).second) {
            continue;
        }
        cos::SharedObject kid = load(id->number);
        const cos::Dictionary* dict = dict_of(*kid);
        if (!dict) {
            continue;
        }
        // A copy, so that one kid's entries don't reach its siblings. With /MediaBox on the root
        // and /Rotate on a middle node, a page below takes each from its own holder.
        Sources sources = top.sources;
        for (std::size_t i = 0; i < kInheritedKeys.size(); ++i) {
            if (dict->contains_key(kInheritedKeys[i])) {
                // Sharing the node keeps it alive after its frame is popped.
                sources[i] = kid;
            }
        }
        if (!is_intermediate(*dict)) {
            if (!on_page(*dict, *id, sources)) {
                return;
            }
            continue;
        }
        // An indirect list's own id is not put in `visited`; its kids are checked there, which is
        // enough to end a cycle.
        const cos::Object* kid_list = dict->get("Kids");
        if (kid_list && kid_list->as_array()) {
            stack.push_back(Frame{std::move(kid), 0, std::move(sources)});
        } else if (const auto list_id = kid_list ? kid_list->as_reference() : std::nullopt) {
            stack.push_back(Frame{load(list_id->number), 0, std::move(sources)});
        }
    }
}

// Where the walk may go from a node: the references of a kid list, or of a node's /Kids.
void tree_node_kids(const cos::Object& node, std::vector<std::uint32_t>& into) {
    // An indirect /Kids costs a level of its own: if node 2 has /Kids 5 0 R and object 5 is [6 0 R
    // 7 0 R], the levels are {2}, {5}, {6, 7}. Pages add nothing.
    const cos::Array* kids = node.as_array();
    if (const cos::Dictionary* dict = node.as_dict(); dict && is_intermediate(*dict)) {
        const cos::Object* kid_list = dict->get("Kids");
        if (const auto list_id = kid_list ? kid_list->as_reference() : std::nullopt) {
            into.push_back(list_id->number);
        }
        kids = kid_list ? kid_list->as_array() : nullptr;
    }
    if (!kids) {
        return;
    }
    for (const cos::Object& kid : *kids) {
        if (const auto id = kid.as_reference()) {
            into.push_back(id->number);
        }
    }
}

// The tree's nodes read ahead one level at a time, each level on several threads, for a walk
// that then reads them in its own order (which decides repeats, cycles and inheritance) and
// takes each once. Anything not read ahead the walk reads itself.
class TreeReadAhead {
public:
    TreeReadAhead(const cos::Document& document, cos::ObjectId root,
                  std::optional<cos::parser::KeptKeys> keys)
        : document_(document) {
        std::vector<std::uint32_t> level{root.number};
        std::vector<std::uint32_t> next;
        while (!level.empty() && objects_.size() < kMaxPageTreeNodes) {
            // The level holds distinct numbers not yet in `objects_`, so cutting it to the room
            // left keeps the map within the limit.
            level.resize(std::min(level.size(), kMaxPageTreeNodes - objects_.size()));
            std::vector<cos::SharedObject> loaded = cos::load_objects(document, level, keys);
            next.clear();
            for (std::size_t i = 0; i < level.size(); ++i) {
                // The kids must be collected before the next line moves the object away.
                tree_node_kids(*loaded[i], next);
                objects_.emplace(level[i], std::move(loaded[i]));
            }
            level.clear();
            for (const std::uint32_t number : next) {
                // Dropping numbers already loaded is what ends the loop on a cyclic tree.
                if (!objects_.contains(number)) {
                    level.push_back(number);
                }
            }
            // unique removes only neighbouring repeats, hence the sort: {9, 7, 9} becomes {7, 9}.
            // Losing the tree's order here is harmless, as the walk looks nodes up by number.
            std::ranges::sort(level);
            const auto repeats = std::ranges::unique(level);
            level.erase(repeats.begin(), repeats.end());
        }
    }

    // Taking a node out lets its memory go once the walk drops it. A number asked for again, such
    // as a kid list shared by two nodes, is read from the document.
    cos::SharedObject take(std::uint32_t number) {
        if (auto found = objects_.extract(number)) {
            return std::move(found.mapped());
        }
        return document_.get_object(number);
    }

private:
    const cos::Document& document_;
    std::unordered_map<std::uint32_t, cos::SharedObject> objects_;
};

std::vector<Page> read_catalog_pages(const cos::Document& document,
                                     std::optional<cos::parser::KeptKeys> keys) {
    std::vector<Page> pages;
    const auto root = page_tree_root(document);
    if (!root) {
        return pages;
    }
    TreeReadAhead ahead(document, *root, keys);
    walk_pages(
        *root, [&](std::uint32_t number) { return ahead.take(number); },
        [&](const cos::Dictionary& dict, cos::ObjectId id, const Sources& sources) {
            pages.push_back(make_page(dict, id, sources));
            return true;
        });
    return pages;
}

}  // namespace

std::vector<Page> catalog_pages(const cos::Document& document) {
    return read_catalog_pages(document, std::nullopt);
}

std::vector<Page> catalog_page_boxes(const cos::Document& document) {
    // The kept keys include /Type and /Kids because the walk needs them to tell nodes from pages.
    // /Resources is not among them.
    return read_catalog_pages(document, kPageBoxKeys);
}

bool has_pages(const cos::Document& document) {
    const auto root = page_tree_root(document);
    bool found = false;
    if (root) {
        // No read-ahead here: it would load the tree's levels before the walk could stop at the
        // first page.
        walk_pages(
            *root, [&](std::uint32_t number) { return document.get_object(number); },
            [&](const cos::Dictionary&, cos::ObjectId, const Sources&) {
                found = true;
                return false;
            });
    }
    return found;
}

}  // namespace folionix::pages

/*
 * Holds the lookups that inspection of a document shares, from page ids to indices and from names
 * to destinations, along with the readers for name trees, rectangles and destinations. The
 * constructor indexes the pages and collects the named destinations up front, while the map from
 * annotations to pages is built at its first use. resolve_destination ties these together,
 * following names and dictionaries until it reaches an array with a page and a view. Walks and
 * recursion are bounded by depth, and tree nodes are visited once, so cyclic input ends.
 */
#include "render/inspect_context.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "cos/text_string.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_value_rules.hpp"

namespace folionix::render::inspect {

namespace {

// One depth-first walk of a name tree: a node's own pairs are visited before its kids, and a node
// holding both Names and Kids has both read. The visited sets last for the whole walk, so a node
// shared by two branches is read only at the first.
struct NameTreeWalk {
    const cos::Document& document;
    const NamePairVisitor& visit;
    std::set<cos::ObjectId> visited_ids;
    std::set<const void*> visited_nodes;

    void node(const cos::Dictionary& dict, int depth) {
        if (depth > kMaxNameTreeDepth)
            return;
        if (const cos::Object* names_entry = dict.get("Names")) {
            const cos::SharedObject names = resolve_or_self(document, *names_entry);
            if (const cos::Array* array = names->as_array()) {
                // Keys and values alternate. A last key without a value is ignored: [k1 v1 k2]
                // visits only k1.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::SharedObject key = resolve_or_self(document, (*array)[i]);
                    // The key is resolved but the value is passed as stored, so a visitor still
                    // sees a reference as a reference. The key lives only for this turn of the
                    // loop; a visitor has to copy what it keeps.
                    visit(*key, (*array)[i + 1]);
                }
            }
        }
        // Kids past the depth limit are not read, and so not taken as met: reached again
        // higher up the tree, they are.
        const cos::Object* kids_entry = dict.get("Kids");
        if (kids_entry == nullptr || depth + 1 > kMaxNameTreeDepth)
            return;
        const cos::SharedObject kids = resolve_or_self(document, *kids_entry);
        const cos::Array* array = kids->as_array();
        if (array == nullptr)
            return;
        for (const cos::Object& kid : *array) {
            // Each node once, however it is reached: a cycle ends here.
            if (const auto id = kid.as_reference()) {
                // A kid given by reference is known by its object id, wherever the reference
                // stands.
                if (!visited_ids.insert(*id).second)
                    continue;
            } else if (!visited_nodes.insert(&kid).second) {
                // A kid written directly in the array has no id, so its address identifies it.
                continue;
            }
            if (const auto child = resolve_dict(document, kid))
                node(*child, depth + 1);
        }
    }
};

std::optional<cos::Dictionary> catalog_of(const cos::Document& document) {
    const auto root = document.root_id();
    return root ? resolve_dict(document, cos::Object(*root)) : std::nullopt;
}

// The bytes a destination name is looked up by: a String's or a Name's.
std::optional<std::string> key_bytes(const cos::Object& key) {
    // Older files key destinations by name, newer ones by string; both reduce to the same bytes,
    // so either form finds an entry stored under the other.
    if (const cos::String* string = key.as_string())
        return string->bytes;
    if (const auto name = key.as_name())
        return std::string(*name);
    return std::nullopt;
}

bool usable(const std::optional<float>& number) {
    return number && std::isfinite(*number);
}

}  // namespace

InspectContext::InspectContext(const cos::Document& document, const std::vector<pages::Page>& pages,
                               const std::atomic<bool>* cancel)
    : document_(document), pages_(pages), cancel_(cancel), catalog_(catalog_of(document)) {
    // Filled before the catalog is checked, so page lookups work even without one. If an id occurs
    // twice, the later index wins.
    for (std::size_t i = 0; i < pages.size(); ++i)
        page_map_[pages[i].id] = i;
    if (!catalog_)
        return;
    // Only the name tree is collected here. The catalog's own Dests dictionary is consulted at
    // lookup time, in resolve_destination.
    const auto names = entry_dict(document, *catalog_, "Names");
    const cos::Object* dests = names ? names->get("Dests") : nullptr;
    if (!dests)
        return;
    collect_name_tree(document, *dests, named_destinations_);
}

std::optional<std::size_t> InspectContext::page_of(cos::ObjectId id) const {
    const auto found = page_map_.find(id);
    if (found == page_map_.end())
        return std::nullopt;
    return found->second;
}

// The pointer leads into this context's map and is valid no longer than the context.
const cos::Object* InspectContext::named_destination(const std::string& key) const {
    const auto found = named_destinations_.find(key);
    return found == named_destinations_.end() ? nullptr : &found->second;
}

// Fills a cache from a const method, without a lock here, so a first call must not run alongside
// another. Later calls return the same map.
const std::map<cos::ObjectId, std::size_t>& InspectContext::annotation_pages() const {
    if (annotation_pages_)
        return *annotation_pages_;
    std::map<cos::ObjectId, std::size_t> map;
    for_each_page_annotation(*this, [&](std::size_t page, std::size_t, const cos::Object& element) {
        // Annotations written directly in the array have no id and are not in the map. One listed
        // on several pages belongs to the first.
        if (const auto id = element.as_reference())
            map.try_emplace(*id, page);
    });
    return annotation_pages_.emplace(std::move(map));
}

void for_each_page_annotation(const InspectContext& context, const AnnotationVisitor& visit) {
    const std::vector<pages::Page>& pages = context.pages();
    // Cancellation is checked between pages, so a page once begun is visited to its end.
    for (std::size_t page = 0; page < pages.size() && !context.cancelled(); ++page) {
        const cos::Object* annots_entry = pages[page].dict.get("Annots");
        if (annots_entry == nullptr)
            continue;
        const cos::SharedObject annots = resolve_or_self(context.document(), *annots_entry);
        if (const cos::Array* array = annots->as_array())
            for (std::size_t index = 0; index < array->size(); ++index)
                visit(page, index, (*array)[index]);
    }
}

void walk_name_tree(const cos::Document& document, const cos::Object& root,
                    const NamePairVisitor& visit) {
    const auto dict = resolve_dict(document, root);
    if (!dict)
        return;
    NameTreeWalk walk{document, visit, {}, {}};
    // A kid that leads back to the root ends there, as any node met again.
    if (const auto id = root.as_reference())
        walk.visited_ids.insert(*id);
    walk.node(*dict, 0);
}

// The first value met for a key stays, as do entries already in the map. Keys that are neither
// strings nor names are skipped.
void collect_name_tree(const cos::Document& document, const cos::Object& root,
                       std::map<std::string, cos::Object>& map) {
    walk_name_tree(document, root, [&](const cos::Object& key, const cos::Object& value) {
        if (auto bytes = key_bytes(key))
            map.try_emplace(std::move(*bytes), value);
    });
}

// Unlike collect_name_tree this keeps repeated keys and tree order, and an entry whose key is no
// string is listed under an empty text.
std::vector<std::pair<std::string, cos::Object>> name_tree_entries(const cos::Document& document,
                                                                   const cos::Object& root) {
    std::vector<std::pair<std::string, cos::Object>> out;
    walk_name_tree(document, root, [&](const cos::Object& key, const cos::Object& value) {
        const cos::String* string = key.as_string();
        out.emplace_back(string ? decode_text(string->bytes) : std::string(), value);
    });
    return out;
}

// The operand must come unresolved: a page is usually given as a reference, and its id is what is
// looked up. An integer is taken as a zero-based index without comparing it to the page count.
std::optional<std::size_t> page_index(const InspectContext& context, const cos::Object& operand) {
    if (const auto index = operand.as_integer())
        return *index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(*index))
                           : std::nullopt;
    if (const auto id = operand.as_reference())
        return context.page_of(*id);
    return std::nullopt;
}

std::optional<float> number_of(const cos::Object& value) {
    if (const auto integer = value.as_integer())
        return static_cast<float>(*integer);
    if (const auto real = value.as_real())
        return narrow_real(*real);
    return std::nullopt;
}

// Any two opposite corners will do: [300 50 100 200] gives 100, 50, 300, 200. An element that is
// no number counts as 0, but anything other than four elements gives the default box.
Box rect_from_array(const cos::Object& value) {
    const cos::Array* array = value.as_array();
    if (array == nullptr || array->size() != 4)
        return Box{};
    std::array<float, 4> n{};
    for (std::size_t i = 0; i < 4; ++i)
        n[i] = number_of((*array)[i]).value_or(0.0f);
    // fmin and fmax take the number over a NaN.
    return Box{std::fmin(n[0], n[2]), std::fmin(n[1], n[3]), std::fmax(n[0], n[2]),
               std::fmax(n[1], n[3])};
}

// Missing and non-finite numbers read as absent, so a view may carry only some of its values. A
// missing or unknown type name gives Unspecified.
DestView parse_destination(std::optional<std::string_view> name,
                           const std::array<std::optional<float>, 4>& numbers, std::size_t count) {
    const auto at = [&](std::size_t i) -> std::optional<float> {
        return i < count && usable(numbers[i]) ? numbers[i] : std::nullopt;
    };
    if (!name)
        return DestView{DestView::Unspecified{}};
    if (*name == "XYZ") {
        // In PDF a zoom of 0 means to keep the current one, the same as none: XYZ with null, 700
        // and 0 gives only the second coordinate. Negative values are treated alike.
        std::optional<float> zoom = at(2);
        if (zoom && !(*zoom > 0))
            zoom.reset();
        return DestView{DestView::Xyz{at(0), at(1), zoom}};
    }
    if (*name == "Fit" || *name == "FitB")
        return DestView{DestView::Fit{}};
    if (*name == "FitH" || *name == "FitBH")
        return DestView{DestView::FitH{at(0)}};
    if (*name == "FitV" || *name == "FitBV")
        return DestView{DestView::FitV{at(0)}};
    // A rectangle needs all four numbers; with one absent the view is Unspecified rather than
    // partly filled. The corners are put in order, as in rect_from_array.
    if (*name == "FitR" && count >= 4 && at(0) && at(1) && at(2) && at(3)) {
        const float a = *at(0), b = *at(1), c = *at(2), d = *at(3);
        return DestView{
            DestView::FitR{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)}};
    }
    return DestView{DestView::Unspecified{}};
}

// A name may lead to a dictionary whose D holds the array, which takes depths 0, 1 and 2. Every
// such step adds one, so a name that leads back to itself ends at the limit with none.
std::optional<Destination> resolve_destination(const InspectContext& context,
                                               const cos::Object& destination, int depth) {
    if (depth > kMaxDestinationDepth)
        return std::nullopt;
    const cos::Document& document = context.document();
    const cos::SharedObject value = resolve_or_self(document, destination);
    if (const auto key = key_bytes(*value)) {
        const auto& catalog = context.catalog();
        if (!catalog)
            return std::nullopt;
        // A name found in the tree is final: if its value does not resolve, the Dests dictionary
        // is not tried.
        if (const cos::Object* mapped = context.named_destination(*key))
            return resolve_destination(context, *mapped, depth + 1);
        const auto dests = entry_dict(document, *catalog, "Dests");
        const cos::Object* entry = dests ? dests->get(*key) : nullptr;
        return entry ? resolve_destination(context, *entry, depth + 1) : std::nullopt;
    }
    if (const cos::Array* array = value->as_array()) {
        if (array->empty())
            return std::nullopt;
        const auto page = page_index(context, (*array)[0]);
        if (!page)
            return std::nullopt;
        // Has to come before the count below, where size() - 2 would wrap around for a single
        // element.
        if (array->size() == 1)
            return Destination{*page, parse_destination(std::nullopt, {}, 0)};
        const cos::SharedObject type = resolve_or_self(document, (*array)[1]);
        const auto type_name = type->as_name();
        std::array<std::optional<float>, 4> numbers;
        // Elements past the fourth number are ignored: of seven elements, two are page and type,
        // and four of the other five are read.
        const std::size_t count = std::min<std::size_t>(array->size() - 2, 4);
        for (std::size_t i = 0; i < count; ++i)
            numbers[i] = number_of(*resolve_or_self(document, (*array)[i + 2]));
        return Destination{*page, parse_destination(type_name, numbers, count)};
    }
    if (const cos::Dictionary* dict = value->as_dict()) {
        const cos::Object* inner = dict->get("D");
        return inner ? resolve_destination(context, *inner, depth + 1) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace folionix::render::inspect

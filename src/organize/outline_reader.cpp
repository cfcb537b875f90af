/*
 * Reads a PDF outline into a window of items with title, open state, target page and view.
 * read_outline drives an OutlineWalker, which follows /First and /Next one item per call, and
 * resolves each item's destination through a DestinationContext holding the page indexes and, from
 * the first named lookup on, the name tree. Visited sets stop cycles, depth limits stop long
 * chains, and the document is not changed.
 */
#include "organize/outline_reader.hpp"

#include <cmath>

#include "base/numeric.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "cos/utf8.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::outline {

namespace {

// A named destination may name another, or a dictionary with /D: this many steps at most.
constexpr std::uint32_t kMaxDestinationDepth = 8;
constexpr std::size_t kMaxViewParams = 4;

const cos::Dictionary* loaded_dictionary(const cos::SharedObject& object) {
    return object ? dictionary_of(*object) : nullptr;
}

// Accepts only an indirect reference; a missing entry or a direct object gives no value, which
// ends a /First or /Next chain at that point.
std::optional<cos::ObjectId> reference_entry(const cos::Dictionary& dictionary,
                                             std::string_view key) {
    const cos::Object* value = dictionary.get(key);
    return value ? value->as_reference() : std::nullopt;
}

std::optional<cos::Dictionary> catalog_dictionary(const cos::Document& document) {
    const auto root = document.root_id();
    if (!root)
        return std::nullopt;
    const cos::Dictionary* catalog = loaded_dictionary(document.get_object(root->number));
    return catalog ? std::optional(*catalog) : std::nullopt;
}

std::string item_title(const cos::Document& document, const cos::Dictionary& item) {
    const cos::Object* entry = item.get("Title");
    if (!entry)
        return {};
    const cos::SharedObject value = document.resolve(*entry);
    std::string title;
    if (const cos::String* text = value->as_string()) {
        title = cos::decode_text_string(text->bytes);
    } else if (auto name = value->as_name()) {
        title = cos::utf8::decode_lossy(*name);
    }
    // Padding of NULs and spaces in any mix is trimmed away, so a title of nothing but
    // padding is empty.
    std::string_view view = title;
    // One pass may not be enough: with a space, a NUL and then A, the front NUL loop stops at the
    // space, which is trimmed only afterwards. Starting at size + 1 forces the first pass, and the
    // loop ends once a pass removes nothing.
    for (std::size_t before = view.size() + 1; view.size() != before;) {
        before = view.size();
        while (!view.empty() && view.front() == '\0')
            view.remove_prefix(1);
        while (!view.empty() && view.back() == '\0')
            view.remove_suffix(1);
        view = base::trim_white_space(view);
    }
    return std::string(view);
}

// A positive /Count means open; a missing, zero or negative one reads as closed. A whole-valued
// real such as 2.0 is accepted, while 2.5 reads as closed.
bool count_marks_open(const cos::Dictionary& item) {
    const cos::Object* count = item.get("Count");
    if (!count)
        return false;
    if (auto integer = count->as_integer())
        return *integer > 0;
    if (auto real = count->as_real(); real && std::isfinite(*real) && std::trunc(*real) == *real)
        return base::saturating_i64(*real) > 0;
    return false;
}

// Element 0 is the page, element 1 the view type and the rest its parameters: [page /XYZ null 700
// 0] gives XYZ with an empty value, 700 and 0. A parameter that is not a finite number keeps its
// place as an empty value, so later ones do not shift.
std::optional<OutlineView> destination_view(const cos::Document& document,
                                            const std::vector<cos::Object>& destination) {
    if (destination.size() < 2)
        return std::nullopt;
    const cos::SharedObject type = document.resolve(destination[1]);
    const auto name = type->as_name();
    if (!name)
        return std::nullopt;
    OutlineView view{std::string(*name), {}};
    for (std::size_t i = 2; i < destination.size() && view.params.size() < kMaxViewParams; ++i) {
        const cos::SharedObject param = document.resolve(destination[i]);
        std::optional<double> number;
        if (auto integer = param->as_integer()) {
            number = static_cast<double>(*integer);
        } else if (auto real = param->as_real(); real && std::isfinite(*real)) {
            number = *real;
        }
        view.params.push_back(number);
    }
    return view;
}

// Every name of the catalog's /Names /Dests tree, the first value of a repeated name kept.
std::unordered_map<std::string, cos::Object> name_tree_destinations(const cos::Document& document) {
    std::unordered_map<std::string, cos::Object> map;
    const auto catalog = catalog_dictionary(document);
    const cos::Object* names_entry = catalog ? catalog->get("Names") : nullptr;
    const auto names = names_entry ? document.resolve_dict(*names_entry) : std::nullopt;
    const cos::Object* tree = names ? names->get("Dests") : nullptr;
    if (!tree)
        return map;
    std::vector<std::pair<cos::Object, std::uint32_t>> stack{{*tree, 0}};
    cos::ObjectIdSet seen;
    // A Names or Kids array given by reference is read once: direct nodes that share one would
    // otherwise be walked again for every node holding them (a Kids array listing two direct
    // nodes that hold it again doubles the work at every level), and a second reading adds no
    // name, as the first value of a name is kept.
    cos::ObjectIdSet arrays_seen;
    const auto first_reading = [&](const cos::Object& entry) {
        const auto id = entry.as_reference();
        return !id || arrays_seen.insert(*id).second;
    };
    while (!stack.empty()) {
        auto [node, depth] = std::move(stack.back());
        stack.pop_back();
        if (depth > kMaxNameTreeDepth)
            continue;
        cos::SharedObject loaded;
        if (auto id = node.as_reference()) {
            if (!seen.insert(*id).second)
                continue;
            loaded = document.get_object(id->number);
        } else {
            loaded = cos::share(std::move(node));
        }
        const cos::Dictionary* dict = loaded_dictionary(loaded);
        if (!dict)
            continue;
        if (const cos::Object* pairs_entry = dict->get("Names");
            pairs_entry && first_reading(*pairs_entry)) {
            const cos::SharedObject pairs = document.resolve(*pairs_entry);
            if (const cos::Array* array = pairs->as_array()) {
                // Keys and values alternate; requiring i + 1 < size drops a last key that has no
                // value.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::SharedObject key = document.resolve((*array)[i]);
                    std::string bytes;
                    if (const cos::String* text = key->as_string()) {
                        bytes = text->bytes;
                    } else if (auto name = key->as_name()) {
                        bytes = std::string(*name);
                    } else {
                        continue;
                    }
                    // The value is stored unresolved, so building the map does not load the
                    // destinations themselves.
                    map.try_emplace(std::move(bytes), (*array)[i + 1]);
                }
            }
        }
        if (const cos::Object* kids_entry = dict->get("Kids");
            kids_entry && first_reading(*kids_entry)) {
            const cos::SharedObject kids = document.resolve(*kids_entry);
            if (const cos::Array* array = kids->as_array()) {
                // Pushed in reverse so that the first kid is popped first: this order decides
                // which value of a repeated name is kept.
                for (auto kid = array->rbegin(); kid != array->rend(); ++kid)
                    stack.emplace_back(*kid, depth + 1);
            }
        }
    }
    return map;
}

}  // namespace

std::optional<cos::ObjectId> outline_root(const cos::Document& document) {
    const auto catalog = catalog_dictionary(document);
    return catalog ? reference_entry(*catalog, "Outlines") : std::nullopt;
}

// Follows the sibling chain from /First. The visited set belongs to the caller: when several calls
// share it, an item reached earlier ends the chain, so no item is returned under two parents. An
// id is marked before its object is loaded, so one that is not a dictionary stays marked though it
// is not returned.
std::vector<cos::ObjectId> child_items(const cos::Document& document, cos::ObjectId item,
                                       cos::ObjectIdSet& visited) {
    std::vector<cos::ObjectId> children;
    const cos::Dictionary* dict = loaded_dictionary(document.get_object(item.number));
    std::optional<cos::ObjectId> next = dict ? reference_entry(*dict, "First") : std::nullopt;
    while (next && visited.insert(*next).second) {
        const cos::Dictionary* child = loaded_dictionary(document.get_object(next->number));
        if (!child)
            break;
        children.push_back(*next);
        next = reference_entry(*child, "Next");
    }
    return children;
}

OutlineWalker::OutlineWalker(const cos::Document& document, cos::ObjectId root,
                             std::uint64_t max_depth, HeldObjects* held)
    : document_(document), held_(held), max_depth_(max_depth) {
    // Marking the root keeps an item that links back to it from yielding it as a bookmark.
    visited_.insert(root);
    const cos::Dictionary* dict = loaded_dictionary(load(root.number));
    levels_.push_back(Level{root, dict ? reference_entry(*dict, "First") : std::nullopt, 0});
}

// Yields parents before their children, one item per call. The descent into the last item's
// children waits for the next call, so that path() still describes the item just returned. levels_
// holds one entry per open sibling chain, each with the item to try next.
std::optional<cos::ObjectId> OutlineWalker::next() {
    if (pending_child_) {
        levels_.push_back(Level{last_, pending_child_, 0});
        pending_child_.reset();
    }
    while (!levels_.empty()) {
        Level& level = levels_.back();
        // Taking the candidate out first means that a repeated or non-dictionary item leaves the
        // level without a next one, and the following round closes the level.
        const std::optional<cos::ObjectId> candidate = std::exchange(level.next, std::nullopt);
        if (!candidate) {
            // The bottom level is kept so that container() stays answerable at the end.
            if (levels_.size() == 1)
                return std::nullopt;
            levels_.pop_back();
            continue;
        }
        if (!visited_.insert(*candidate).second)
            continue;
        const cos::SharedObject object = load(candidate->number);
        const cos::Dictionary* item = loaded_dictionary(object);
        if (!item)
            continue;
        level.next = reference_entry(*item, "Next");
        if (level.yielded < std::numeric_limits<std::uint64_t>::max())
            ++level.yielded;
        // A max_depth_ of 0 yields top-level items only, as 0 < 0 fails with one level open. With
        // 1, their children are walked too, but not the grandchildren.
        const std::optional<cos::ObjectId> first = reference_entry(*item, "First");
        if (levels_.size() - 1 < max_depth_)
            pending_child_ = first;
        else if (first && !visited_.contains(*first))
            cut_ = true;  // an item met before would end its chain anyway: nothing is lost

        last_ = *candidate;
        return candidate;
    }
    return std::nullopt;
}

cos::SharedObject OutlineWalker::load(std::uint32_t number) const {
    return held_ ? held_->get(number) : document_.get_object(number);
}

// yielded counts the items returned at a level, so the index is one less: the first child of the
// third top-level item has counts 3 and 1, giving [2, 0].
Path OutlineWalker::path() const {
    Path path;
    path.reserve(levels_.size());
    for (const Level& level : levels_)
        path.push_back(level.yielded == 0 ? 0 : level.yielded - 1);
    return path;
}

// A page tree that cannot be read leaves the map empty, and destination_page then finds no page.
// If an id is listed twice, its last index stays.
DestinationContext destination_context(const cos::Document& document) {
    DestinationContext context;
    if (auto pages = collect_page_ids(document)) {
        for (std::uint64_t i = 0; i < pages->size(); ++i)
            context.pages.insert_or_assign((*pages)[i].id, i);
    }
    return context;
}

// The name tree is read on the first lookup and kept in the context, so an outline full of named
// destinations walks it once. The catalog's /Dests dictionary is asked only when the tree lacks
// the name.
std::optional<cos::Object> named_destination(DestinationContext& context,
                                             const cos::Document& document, std::string_view name) {
    if (!context.names)
        context.names = name_tree_destinations(document);
    if (auto found = context.names->find(std::string(name)); found != context.names->end())
        return found->second;
    const auto catalog = catalog_dictionary(document);
    const cos::Object* dests_entry = catalog ? catalog->get("Dests") : nullptr;
    if (!dests_entry)
        return std::nullopt;
    const cos::SharedObject dests = document.resolve(*dests_entry);
    const cos::Dictionary* dict = dictionary_of(*dests);
    const cos::Object* value = dict ? dict->get(name) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

// Follows names and /D entries until an array turns up: a name giving a dictionary whose /D is an
// array takes depths 0, 1 and 2. The depth limit also ends a name that leads back to itself. The
// elements are returned unresolved, because destination_page looks the page up by its reference.
std::optional<std::vector<cos::Object>> resolve_destination(const cos::Document& document,
                                                            DestinationContext& context,
                                                            const cos::Object& value,
                                                            std::uint32_t depth) {
    if (depth > kMaxDestinationDepth)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(value);
    if (const cos::Array* array = resolved->as_array())
        return std::vector<cos::Object>(array->begin(), array->end());
    std::optional<cos::Object> next;
    if (const cos::String* text = resolved->as_string()) {
        next = named_destination(context, document, text->bytes);
    } else if (auto name = resolved->as_name()) {
        next = named_destination(context, document, *name);
    } else if (const cos::Dictionary* dict = resolved->as_dict()) {
        if (const cos::Object* d = dict->get("D"))
            next = *d;
    }
    return next ? resolve_destination(document, context, *next, depth + 1) : std::nullopt;
}

// An integer is taken as a 0-based page index, a reference is looked up by id. With 10 pages in
// the context, 9 is accepted, while 10 and -1 give no value.
std::optional<std::uint64_t> destination_page(const DestinationContext& context,
                                              const std::vector<cos::Object>& destination) {
    if (destination.empty())
        return std::nullopt;
    if (auto index = destination.front().as_integer()) {
        if (*index >= 0 && static_cast<std::uint64_t>(*index) < context.pages.size())
            return static_cast<std::uint64_t>(*index);
        return std::nullopt;
    }
    if (auto id = destination.front().as_reference()) {
        auto found = context.pages.find(*id);
        if (found != context.pages.end())
            return found->second;
    }
    return std::nullopt;
}

OutlinePage read_outline(const cos::Document& document, std::uint64_t max_depth, std::uint64_t skip,
                         std::uint64_t take) {
    OutlinePage page;
    const auto root = outline_root(document);
    if (!root)
        return page;
    OutlineWalker walker(document, *root, max_depth);
    // Skipped items must still be walked, since an item's position is known only by following the
    // chains.
    for (std::uint64_t i = 0; i < skip; ++i) {
        if (!walker.next())
            return page;
    }
    // Built after the skip, so that a skip past the end does not collect the page tree.
    DestinationContext context = destination_context(document);
    while (page.items.size() < take) {
        const auto id = walker.next();
        if (!id) {
            page.cut = walker.cut();
            return page;
        }
        OutlineItem item;
        item.id = *id;
        item.path = walker.path();
        const cos::SharedObject object = document.get_object(id->number);
        // The dereference relies on the walker returning only ids whose object loaded as a
        // dictionary.
        const cos::Dictionary& dict = *dictionary_of(*object);
        item.title = item_title(document, dict);
        item.open = count_marks_open(dict);
        std::optional<std::vector<cos::Object>> target;
        // /Dest is used only when it leads to a known page; otherwise the /D of the item's action
        // gets its turn.
        if (const cos::Object* dest = dict.get("Dest")) {
            auto explicit_dest = resolve_destination(document, context, *dest);
            if (explicit_dest && destination_page(context, *explicit_dest))
                target = std::move(explicit_dest);
        }
        if (!target) {
            if (const cos::Object* action_entry = dict.get("A")) {
                const cos::SharedObject action = document.resolve(*action_entry);
                const cos::Dictionary* action_dict = dictionary_of(*action);
                const cos::Object* d = action_dict ? action_dict->get("D") : nullptr;
                if (d)
                    target = resolve_destination(document, context, *d);
            }
        }
        if (target) {
            item.page = destination_page(context, *target);
            if (item.page)
                item.view = destination_view(document, *target);
        }
        page.items.push_back(std::move(item));
    }
    // One step past the window tells whether more follows: skip 50 and take 50 give next 100 if
    // there is a 101st item. Comparing with kNoLimit - take caps the sum at kNoLimit without
    // computing it first.
    if (walker.next()) {
        page.next = skip > kNoLimit - take ? kNoLimit : skip + take;
    }
    page.cut = walker.cut();
    return page;
}

}  // namespace folionix::organize::outline

#include "organize/destinations.hpp"

#include "base/try.hpp"

namespace folionix::organize::import {

namespace {

constexpr std::uint8_t kMaxDestinationSteps = 5;
constexpr std::uint8_t kMaxNameTreeLevel = 32;
constexpr std::size_t kMaxNameTreeNodes = 1'000'000;

// The value with one reference followed in the document.
cos::Object followed(const cos::Document& document, const cos::Object& value) {
    return document.resolve(value)->clone();
}

}  // namespace

std::optional<cos::Object> resolve_destination(const ImportContext& context,
                                               const cos::Object& destination, std::uint8_t level) {
    if (level >= kMaxDestinationSteps)
        return std::nullopt;
    const auto next = static_cast<std::uint8_t>(level + 1);
    if (auto name = destination.as_name()) {
        auto found = named_destination(*context.source, *name);
        return found ? resolve_destination(context, *found, next) : std::nullopt;
    }
    if (const cos::String* string = destination.as_string()) {
        auto found = named_destination(*context.source, string->bytes);
        return found ? resolve_destination(context, *found, next) : std::nullopt;
    }
    if (auto id = destination.as_reference()) {
        return resolve_destination(context, *context.source->get_object(id->number), next);
    }
    if (const cos::Dictionary* dict = destination.as_dict()) {
        const cos::Object* d = dict->get("D");
        return d ? resolve_destination(context, *d, next) : std::nullopt;
    }
    if (const cos::Array* array = destination.as_array()) {
        if (array->empty() || !array->front().as_reference())
            return std::nullopt;
        auto page = context.page_map.find(*array->front().as_reference());
        if (page == context.page_map.end())
            return std::nullopt;
        cos::Array copy = *array;
        copy.front() = cos::Object(page->second);
        return cos::Object(std::move(copy));
    }
    return std::nullopt;
}

std::optional<cos::Object> named_destination(const cos::Document& document, std::string_view name) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::nullopt;
    const cos::SharedObject catalog_object = document.get_object(root->as_reference()->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    if (!catalog)
        return std::nullopt;
    if (const cos::Object* dests = catalog->get("Dests")) {
        if (auto dict = document.resolve_dict(*dests)) {
            for (const cos::DictEntry& entry : *dict) {
                if (entry.key == name)
                    return followed(document, entry.value);
            }
        }
    }
    const cos::Object* names = catalog->get("Names");
    if (!names)
        return std::nullopt;
    auto names_dict = document.resolve_dict(*names);
    if (!names_dict)
        return std::nullopt;
    const cos::Object* tree = names_dict->get("Dests");
    if (!tree)
        return std::nullopt;
    return lookup_name_tree(document, *tree, name, 0);
}

std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view key, std::uint8_t level) {
    // An explicit stack, a visited set and a node budget: a crafted tree that names a node twice
    // at every level, loops, or nests very deep is walked once per node, without recursion.
    struct Pending {
        cos::Object node;
        std::uint8_t level;
    };
    std::vector<Pending> stack{Pending{node, level}};
    cos::ObjectIdSet visited;
    std::size_t budget = kMaxNameTreeNodes;
    while (!stack.empty() && budget > 0) {
        --budget;
        Pending item = std::move(stack.back());
        stack.pop_back();
        if (item.level > kMaxNameTreeLevel)
            continue;
        if (auto id = item.node.as_reference(); id && !visited.insert(*id).second)
            continue;
        auto dict = document.resolve_dict(item.node);
        if (!dict)
            continue;
        if (const cos::Object* names = dict->get("Names")) {
            const cos::SharedObject array_object = document.resolve(*names);
            if (const cos::Array* array = array_object->as_array()) {
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::SharedObject k = document.resolve((*array)[i]);
                    const cos::String* s = k->as_string();
                    if (s && s->bytes == key)
                        return followed(document, (*array)[i + 1]);
                }
                continue;
            }
        }
        const cos::Object* kids = dict->get("Kids");
        if (!kids)
            continue;
        const cos::SharedObject kids_object = document.resolve(*kids);
        const cos::Array* array = kids_object->as_array();
        if (!array)
            continue;
        // Last kid pushed first, so that kids are searched in order.
        for (auto it = array->rbegin(); it != array->rend(); ++it)
            stack.push_back(Pending{*it, static_cast<std::uint8_t>(item.level + 1)});
    }
    return std::nullopt;
}

Result<void> fix_copied_annotations(ImportContext& context, cos::Document& target,
                                    const ObjectIdMap& annotation_pages) {
    const cos::Document& source = *context.source;
    for (const cos::ObjectId id : context.annotations) {
        const cos::SharedObject stored = target.get_object(id.number);
        const cos::Dictionary* stored_dict = dictionary_of(*stored);
        if (!stored_dict)
            continue;
        cos::Dictionary dict = *stored_dict;
        if (auto page = annotation_pages.find(id); page != annotation_pages.end()) {
            dict.set("P", page->second);
        }
        if (const cos::Object* dest = dict.get("Dest")) {
            auto mapped = resolve_destination(context, followed(source, *dest), 0);
            if (mapped) {
                dict.set("Dest", std::move(*mapped));
            } else {
                dict.remove("Dest");
            }
        }
        if (const cos::Object* action_value = dict.get("A")) {
            const cos::Object action = followed(source, *action_value);
            if (const cos::Dictionary* action_dict = dictionary_of(action)) {
                if (const cos::Object* s = action_dict->get("S"); s && s->is_name("GoTo")) {
                    std::optional<cos::Object> mapped;
                    if (const cos::Object* d = action_dict->get("D")) {
                        mapped = resolve_destination(context, followed(source, *d), 0);
                    }
                    if (mapped) {
                        dict.set("A", cos::Dictionary{{"S", cos::Object::name("GoTo")},
                                                      {"D", std::move(*mapped)}});
                    } else {
                        dict.remove("A");
                    }
                } else {
                    // Objects the action reaches that the pages brought along are shared; what it
                    // records is of no use to the import and is dropped with the context.
                    ImportContext scratch(context.source);
                    scratch.object_map = context.object_map;
                    cos::Object copy =
                        FOLIONIX_TRY(remap_object(scratch, target, cos::Object(*action_dict)));
                    dict.set("A", std::move(copy));
                }
            }
        }
        set_object(target, id.number, id.generation, cos::Object(std::move(dict)));
    }
    return {};
}

}  // namespace folionix::organize::import

/*
 * Maps link destinations of a source document onto pages copied into a target document.
 * resolve_destination follows a destination through names, references and dictionaries until it
 * reaches an explicit array, then swaps the source page for its copy using the context's page map.
 * fix_copied_annotations applies this to each annotation recorded in the context and stores the
 * result in the target. The page map has to be filled before that, since a page missing from it
 * counts as left behind.
 */
#include "organize/destinations.hpp"

#include "base/try.hpp"
#include "pages/named_destinations.hpp"

namespace folionix::organize::import {

namespace {

// Levels 0 to 4 are examined, and the final array takes up one of them. A name that leads to a
// dictionary whose /D is an array uses levels 0, 1 and 2. The limit also ends chains that refer
// back to themselves.
constexpr std::uint8_t kMaxDestinationSteps = 5;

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
        // An explicit destination has to begin with a page reference. An empty array, or one that
        // begins with a page number, gives nothing.
        if (array->empty() || !array->front().as_reference())
            return std::nullopt;
        auto page = context.page_map.find(*array->front().as_reference());
        if (page == context.page_map.end())
            return std::nullopt;
        // Only the page changes; the view settings after it are kept. If source page 12 was copied
        // to object 40, [12 0 R /Fit] becomes [40 0 R /Fit].
        cos::Array copy = *array;
        copy.front() = cos::Object(page->second);
        return cos::Object(std::move(copy));
    }
    return std::nullopt;
}

std::optional<cos::Object> named_destination(const cos::Document& document, std::string_view name) {
    return pages::named_destination(document, name);
}

std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view key, std::uint8_t level) {
    return pages::lookup_name_tree(document, node, key, level);
}

Result<void> fix_copied_annotations(ImportContext& context, cos::Document& target,
                                    const ObjectIdMap& annotation_pages) {
    const cos::Document& source = *context.source;
    // The ids are those of the copies in the target, but their /Dest and /A are still read as
    // source values, so references in them are looked up in the source. A second run would mistake
    // the target ids written here for source ids.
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
            // The first reference is followed before the count starts at level 0, so it doesn't
            // use up one of the allowed steps.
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
                        // The action is built anew from S and D alone, so other entries of the
                        // source action, such as Next, are not carried over. It is also stored
                        // directly, even if the source held it by reference.
                        dict.set("A", cos::Dictionary{{"S", cos::Object::name("GoTo")},
                                                      {"D", std::move(*mapped)}});
                    } else {
                        dict.remove("A");
                    }
                } else {
                    // Objects the action reaches that the pages brought along are shared; what it
                    // records is of no use to the import and is dropped with the context.
                    ImportContext scratch(context.source);
                    // The map is copied, not shared: objects already imported are found through
                    // it, while entries added for this action don't reach the real context.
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

/*
 * The public edits differ only in the change they hand to one shared template, which clones the
 * object, applies the change to the clone's dictionary and stores the clone. The template's result
 * type follows the change: one that returns nothing gives a void result, a counting one passes its
 * count out. viewer_preferences only reads, and hands out the entry unresolved, so a caller can
 * tell a reference, meant for strip_print_settings, from an inline dictionary, meant for
 * strip_catalog_print_settings.
 */
#include "optimize/discards.hpp"

#include "optimize/object_store.hpp"

namespace folionix::optimize {

namespace {

// Loads the object, lets `change` work on a copy of its dictionary and stores the copy.
template <typename Change>
auto rewrite(cos::Document& document, cos::ObjectId id, Change change)
    -> cos::Result<decltype(change(std::declval<cos::Dictionary&>()))> {
    cos::Object copy = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_of(copy);
    if (dict == nullptr)
        return std::unexpected(cos::Error::not_dictionary(id));
    // A void result cannot be held in a variable, so the two cases need separate branches, of
    // which only the matching one is instantiated.
    if constexpr (std::is_void_v<decltype(change(*dict))>) {
        change(*dict);
        set_object(document, id, std::move(copy));
        return {};
    } else {
        // The change must run before the copy is moved into the document, because `dict` points
        // into that copy.
        auto result = change(*dict);
        set_object(document, id, std::move(copy));
        return result;
    }
}

std::uint64_t strip_keys(cos::Dictionary& dict) {
    std::uint64_t removed = 0;
    for (const std::string_view key : PRINT_SETTING_KEYS) {
        // Absent keys do not count: a dictionary with only Duplex and NumCopies gives 2.
        if (dict.remove(key))
            ++removed;
    }
    return removed;
}

}  // namespace

cos::Result<void> remove_structure_tree(cos::Document& document, cos::ObjectId catalog) {
    return rewrite(document, catalog, [](cos::Dictionary& dict) {
        dict.remove("StructTreeRoot");
        dict.remove("MarkInfo");
    });
}

cos::Result<void> remove_struct_parents(cos::Document& document, cos::ObjectId page) {
    return rewrite(document, page, [](cos::Dictionary& dict) { dict.remove("StructParents"); });
}

cos::Result<std::uint64_t> strip_print_settings(cos::Document& document,
                                                cos::ObjectId preferences) {
    return rewrite(document, preferences, strip_keys);
}

cos::Result<std::uint64_t> strip_catalog_print_settings(cos::Document& document,
                                                        cos::ObjectId catalog) {
    return rewrite(document, catalog, [](cos::Dictionary& dict) -> std::uint64_t {
        cos::Object* preferences = dict.get_mut("ViewerPreferences");
        cos::Dictionary* inline_dict = preferences != nullptr ? preferences->as_dict() : nullptr;
        // Preferences held by reference have no inline dictionary here and give 0.
        return inline_dict != nullptr ? strip_keys(*inline_dict) : 0;
    });
}

std::optional<cos::Object> viewer_preferences(const cos::Dictionary& dict) {
    const cos::Object* value = dict.get("ViewerPreferences");
    if (value == nullptr)
        return std::nullopt;
    return value->clone();
}

}  // namespace folionix::optimize

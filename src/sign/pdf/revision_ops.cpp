/*
 * Tells how a signed revision and the current document differ, as category words, object lists or
 * a yes or no. Old values are resolved in the signed revision and new ones in the current
 * document, since one object number can hold different content in each. form_change_category gets
 * the earlier form from acroform_dictionary when the caller has none, picks out the added fields
 * with array_references and leaves judging them to annotation_change_category.
 * security_store_objects and only_extends work on their own, one with a stack, the other by
 * recursion.
 */
#include "sign/pdf/revision_ops.hpp"

#include <algorithm>

#include "cos/reference_list.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/object_walk.hpp"

namespace folionix::sign::pdf {
namespace {

// Bounds the walk of the security store. Its kinds nest at most five deep, so it ends by itself;
// the cap is for very wide stores and for lists that many VRI entries share, which are walked
// again for each.
constexpr std::size_t kMaxStoreSteps = 100'000;
// Each earlier element is searched for in the whole later array, so two arrays of this size can
// already take 100 million comparisons.
constexpr std::size_t kMaxComparedElements = 10'000;
constexpr unsigned kMaxExtendDepth = 3;

// A reference loaded, a direct value used as it is (in a handle).
cos::SharedObject value_of(const cos::Document& document, const cos::Object& value) {
    if (const auto id = value.as_reference()) {
        return document.get_object(id->number);
    }
    return cos::share(value);
}

// Compares position by position: the same entries in another order count as different, so both
// sides must come in the same order.
bool same_entries(std::span<const cos::DictEntry> a, std::span<const cos::DictEntry> b) {
    return std::ranges::equal(a, b);
}

}  // namespace

std::string_view annotation_change_category(const cos::Document& document,
                                            std::span<const cos::ObjectId> ids) {
    // With no objects both flags below would stay true and the answer would be "signature".
    if (ids.empty()) {
        return "comments";
    }
    bool all_widgets = true;
    bool all_signatures = true;
    for (const cos::ObjectId id : ids) {
        // An object that can't be loaded, or has no dictionary, counts as no widget and so makes
        // the whole list "comments".
        const cos::SharedObject object = document.get_object(id.number);
        const cos::Dictionary* dictionary = object ? dictionary_of(*object) : nullptr;
        const bool widget = dictionary && dictionary->get_name("Subtype") == "Widget";
        const bool signature = dictionary && dictionary->get_name("FT") == "Sig";
        all_widgets = all_widgets && widget;
        // One signature widget and one text widget leave all_widgets true and all_signatures
        // false, which gives "form fill".
        all_signatures = all_signatures && widget && signature;
    }
    return all_signatures ? "signature" : all_widgets ? "form fill" : "comments";
}

std::string_view form_change_category(const cos::Document& current,
                                      const cos::Document& signed_revision,
                                      std::span<const cos::DictEntry> entries,
                                      std::optional<std::span<const cos::DictEntry>> previous) {
    // Owns the entries that `before` views, so it must live as long as `before` does.
    const std::optional<std::vector<cos::DictEntry>> signed_form =
        previous ? std::nullopt : acroform_dictionary(signed_revision);
    const std::span<const cos::DictEntry> before =
        previous ? *previous
                 : (signed_form ? std::span<const cos::DictEntry>(*signed_form)
                                : std::span<const cos::DictEntry>());
    if (!same_entries(comparable_form_entries(entries), comparable_form_entries(before))) {
        return "form fill";
    }
    const auto fields_of = [](std::span<const cos::DictEntry> list) -> const cos::Object* {
        const auto it = std::ranges::find(list, std::string_view("Fields"), &cos::DictEntry::key);
        return it != list.end() ? &it->value : nullptr;
    };
    // Fields already listed in the signed revision are told by their reference: with 5 0 before
    // and 5 0, 9 0 now, only 9 0 is added.
    const std::vector<cos::ObjectId> old_fields =
        array_references(signed_revision, fields_of(before));
    std::vector<cos::ObjectId> added;
    for (const cos::ObjectId id : array_references(current, fields_of(entries))) {
        if (std::ranges::find(old_fields, id) == old_fields.end()) {
            added.push_back(id);
        }
    }
    // Has to be answered here: annotation_change_category calls an empty list "comments", which
    // the last line would turn into "form fill".
    if (added.empty()) {
        return "signature";
    }
    return annotation_change_category(current, added) == "signature" ? "signature" : "form fill";
}

std::vector<cos::ObjectId> array_references(const cos::Document& document,
                                            const cos::Object* value) {
    const cos::SharedObject resolved = value ? value_of(document, *value) : nullptr;
    const cos::Array* array = resolved ? resolved->as_array() : nullptr;
    return array != nullptr ? cos::collect_references(*array) : std::vector<cos::ObjectId>{};
}

std::vector<cos::DictEntry> sorted_entries_without(std::span<const cos::DictEntry> entries,
                                                   std::span<const std::string_view> keys) {
    std::vector<cos::DictEntry> out;
    while (auto entry = entries_except(entries, keys)) out.push_back(std::move(*entry));
    std::ranges::stable_sort(out, {}, &cos::DictEntry::key);
    return out;
}

std::optional<std::vector<cos::DictEntry>> acroform_dictionary(const cos::Document& document) {
    // Each step may fail, and the null is passed down to the one test at the end. The handles are
    // named locals because the raw pointers point into the objects they hold.
    const auto root = document.trailer.get_reference("Root");
    const cos::SharedObject catalog = root ? document.get_object(root->number) : nullptr;
    const cos::Dictionary* catalog_dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* entry = catalog_dict ? catalog_dict->get("AcroForm") : nullptr;
    const cos::SharedObject form = entry ? value_of(document, *entry) : nullptr;
    const cos::Dictionary* form_dict = form ? dictionary_of(*form) : nullptr;
    if (form_dict == nullptr) {
        return std::nullopt;
    }
    return form_dict->entries();
}

std::vector<std::pair<cos::ObjectId, StoreObject>> security_store_objects(
    const cos::Document& document) {
    std::vector<std::pair<cos::ObjectId, StoreObject>> out;
    const auto root = document.trailer.get_reference("Root");
    const cos::SharedObject catalog = root ? document.get_object(root->number) : nullptr;
    const cos::Dictionary* catalog_dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* store = catalog_dict ? catalog_dict->get("DSS") : nullptr;
    if (store == nullptr) {
        return out;
    }
    std::vector<std::pair<cos::Object, StoreObject>> stack{{*store, StoreObject::Store}};
    std::size_t steps = 0;
    while (!stack.empty()) {
        // At the cap the objects gathered so far are returned, with no sign that the list is
        // incomplete.
        if (++steps > kMaxStoreSteps) {
            break;
        }
        // Moved out before the pop, which destroys the element; the pushes below may also
        // reallocate the stack.
        auto [value, kind] = std::move(stack.back());
        stack.pop_back();
        // Only references are listed. A direct value is still walked for its children, and an
        // object reached by two paths is listed twice.
        if (const auto id = value.as_reference()) {
            out.emplace_back(*id, kind);
        }
        const cos::SharedObject loaded = value_of(document, value);
        const auto push_keys =
            [&](const cos::Dictionary& dictionary,
                std::initializer_list<std::pair<std::string_view, StoreObject>> children) {
                for (const cos::DictEntry& entry : dictionary) {
                    for (const auto& [key, child] : children) {
                        if (entry.key == key) {
                            stack.emplace_back(entry.value, child);
                        }
                    }
                }
            };
        switch (kind) {
            case StoreObject::Store:
                if (const cos::Dictionary* d = loaded->as_dict()) {
                    push_keys(*d, {{"VRI", StoreObject::VriDictionary},
                                   {"OCSPs", StoreObject::ValueList},
                                   {"Certs", StoreObject::ValueList},
                                   {"CRLs", StoreObject::ValueList}});
                }
                break;
            case StoreObject::ValueList:
                if (const cos::Array* array = loaded->as_array()) {
                    // The stack gives back the last element first, so [5 0 R 6 0 R] is listed as
                    // 6, then 5.
                    for (const cos::Object& element : *array) {
                        stack.emplace_back(element, StoreObject::Stream);
                    }
                }
                break;
            // Streams are the leaves: listed above when referenced, but not searched for children.
            case StoreObject::Stream:
                break;
            case StoreObject::VriDictionary:
                if (const cos::Dictionary* d = loaded->as_dict()) {
                    // The keys are not looked at; whatever a key is called, its value is walked as
                    // a VRI entry.
                    for (const cos::DictEntry& entry : *d) {
                        stack.emplace_back(entry.value, StoreObject::VriEntry);
                    }
                }
                break;
            case StoreObject::VriEntry:
                if (const cos::Dictionary* d = loaded->as_dict()) {
                    push_keys(*d, {{"TS", StoreObject::Stream},
                                   {"OCSP", StoreObject::ValueList},
                                   {"Cert", StoreObject::ValueList},
                                   {"CRL", StoreObject::ValueList}});
                }
                break;
        }
    }
    return out;
}

bool only_extends(const cos::Document& current, const cos::Document& signed_revision,
                  const cos::Object& earlier, const cos::Object& later, unsigned depth) {
    if (const cos::Array* before = earlier.as_array()) {
        const cos::Array* after = later.as_array();
        if (after == nullptr) {
            return earlier == later;
        }
        if (after->size() < before->size()) {
            return false;
        }
        const auto is_reference = [](const cos::Object& o) { return o.as_reference().has_value(); };
        // Arrays made up of references alone are exempt from the size limit below. The references
        // themselves are compared, not the objects they lead to.
        if (std::ranges::all_of(*before, is_reference) &&
            std::ranges::all_of(*after, is_reference)) {
            return std::ranges::all_of(*before, [&](const cos::Object& o) {
                return std::ranges::find(*after, o) != after->end();
            });
        }
        if (before->size() > kMaxComparedElements || after->size() > kMaxComparedElements) {
            return false;
        }
        // Order plays no part: [1 2] against [3 2 1] passes, while [1 2] against [1 3] fails
        // because 2 is gone.
        return std::ranges::all_of(*before, [&](const cos::Object& o) {
            return std::ranges::find(*after, o) != after->end();
        });
    }
    const cos::Dictionary* before = earlier.as_dict();
    const cos::Dictionary* after = later.as_dict();
    // Numbers, names and other values that can't grow must be equal.
    if (before == nullptr || after == nullptr) {
        return earlier == later;
    }
    for (const cos::DictEntry& entry : *before) {
        const cos::Object* value = after->get(entry.key);
        if (value == nullptr) {
            return false;
        }
        if (*value == entry.value) {
            continue;
        }
        // A call at depth 3 still opens the values that differ; in the call at depth 4 a differing
        // entry gives false. This also ends the recursion when references form a loop.
        if (depth > kMaxExtendDepth) {
            return false;
        }
        // Each side is loaded from its own revision, so an entry passes when its value moved into
        // an object of its own, or got a new number, as long as the content was only extended.
        const cos::SharedObject old_value = value_of(signed_revision, entry.value);
        const cos::SharedObject new_value = value_of(current, *value);
        if (!old_value || !new_value ||
            !only_extends(current, signed_revision, *old_value, *new_value, depth + 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace folionix::sign::pdf

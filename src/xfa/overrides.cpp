/*
 * Keeps the presence and access set by scripts in an FXXfaOverrides dictionary inside the
 * AcroForm, and reads them back into maps. Writing replaces the whole entry from the given maps,
 * so callers must pass the full state and not just the changes. Reading treats a missing or
 * misshapen entry as no overrides and reports no error.
 */
#include "xfa/overrides.hpp"

#include "base/utf8.hpp"
#include "cos/error.hpp"
#include "cos/text_string.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::xfa {
namespace {

// Entries can be appended without a duplicate check because the map's keys are unique. The map is
// sorted, so past the limit it is the last keys in byte order that are left out.
cos::Dictionary stored_map(const std::map<std::string, std::string>& map) {
    cos::Dictionary dict;
    std::size_t count = 0;
    for (const auto& [som, value] : map) {
        if (count++ == kMaxOverrides)
            break;
        dict.entries().push_back({som, cos::text_string(value)});
    }
    return dict;
}

void read_map(const cos::Document& document, const cos::Dictionary& overrides, std::string_view key,
              std::map<std::string, std::string>& map) {
    const cos::Object* entry = overrides.get(key);
    if (entry == nullptr)
        return;
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Dictionary* dict = dict_or_stream_dict(*resolved);
    if (dict == nullptr)
        return;
    std::size_t count = 0;
    for (const cos::DictEntry& item : dict->entries()) {
        // Entries skipped below count toward the limit too, which bounds the work on a large
        // dictionary and not just the size of the map.
        if (count++ == kMaxOverrides)
            break;
        // Values other than strings are skipped. When two keys become equal after the UTF-8
        // conversion, the later one wins.
        if (const cos::String* text = item.value.as_string())
            map.insert_or_assign(base::to_valid_utf8(item.key),
                                 cos::decode_text_string(text->bytes));
    }
}

}  // namespace

Result<void> write_overrides(cos::Document& document, const Overrides& overrides) {
    const auto root = document.trailer.get_reference("Root");
    if (!root)
        return {};
    auto form = read_acroform(document);
    if (!form)
        return {};
    if (overrides.presence.empty() && overrides.access.empty()) {
        form->entries.remove("FXXfaOverrides");
    } else {
        // Starting from an empty dictionary means a map that has become empty leaves no old
        // entries behind.
        cos::Dictionary stored;
        if (!overrides.presence.empty())
            dict_set(stored, "Presence", stored_map(overrides.presence));
        if (!overrides.access.empty())
            dict_set(stored, "Access", stored_map(overrides.access));
        dict_set(form->entries, "FXXfaOverrides", std::move(stored));
    }
    // An AcroForm that is its own object is replaced there, and the catalog stays untouched.
    if (form->reference) {
        set_object(document, form->reference->number, form->reference->generation,
                   std::move(form->entries));
        return {};
    }
    // The inline AcroForm lives inside the catalog, so a copy of the catalog is edited and then
    // put back whole under its own number and generation.
    cos::Object catalog = *document.get_object(root->number);
    cos::Dictionary* dict = catalog.as_stream() ? &catalog.as_stream()->dict : catalog.as_dict();
    if (dict == nullptr)
        return std::unexpected(XfaError::pdf(cos::Error::not_dictionary(*root)));
    dict_set(*dict, "AcroForm", std::move(form->entries));
    set_object(document, root->number, root->generation, std::move(catalog));
    return {};
}

Overrides read_overrides(const cos::Document& document) {
    Overrides overrides;
    const auto form = read_acroform(document);
    if (!form)
        return overrides;
    const cos::Object* entry = form->entries.get("FXXfaOverrides");
    if (entry == nullptr)
        return overrides;
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Dictionary* dict = dict_or_stream_dict(*resolved);
    if (dict == nullptr)
        return overrides;
    read_map(document, *dict, "Presence", overrides.presence);
    read_map(document, *dict, "Access", overrides.access);
    return overrides;
}

}  // namespace folionix::xfa

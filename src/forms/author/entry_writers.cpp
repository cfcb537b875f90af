#include "forms/author/entry_writers.hpp"

#include "cos/text_string.hpp"
#include "forms/object_store.hpp"

namespace folionix::forms {

namespace {

// An object that is a stream stays one: stored as a bare dictionary it would lose its data.
template <typename Change>
Result<void> edit_entries(cos::Document& document, cos::ObjectId id, Change change) {
    cos::Object copy = document.get_object(id.number)->clone();
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    if (dict == nullptr) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    change(*dict);
    set_object(document, id, std::move(copy));
    return {};
}

Result<void> set_or_remove(cos::Document& document, cos::ObjectId id, std::string_view key,
                           cos::Dictionary value) {
    return edit_entries(document, id, [&](cos::Dictionary& d) {
        if (value.empty()) {
            d.remove(key);
        } else {
            dict_set(d, key, std::move(value));
        }
    });
}

}  // namespace

Result<void> set_partial_name(cos::Document& document, cos::ObjectId id, std::string_view name) {
    return edit_entries(document, id,
                        [&](cos::Dictionary& d) { dict_set(d, "T", cos::text_string(name)); });
}

Result<void> set_widget_rect(cos::Document& document, cos::ObjectId id,
                             const std::array<double, 4>& rect) {
    return edit_entries(document, id, [&](cos::Dictionary& d) {
        dict_set(d, "Rect", cos::Array{rect[0], rect[1], rect[2], rect[3]});
    });
}

Result<void> set_mk(cos::Document& document, cos::ObjectId id, cos::Dictionary mk) {
    return edit_entries(document, id, [&](cos::Dictionary& d) { dict_set(d, "MK", std::move(mk)); });
}

Result<void> set_or_remove_mk(cos::Document& document, cos::ObjectId id, cos::Dictionary mk) {
    return set_or_remove(document, id, "MK", std::move(mk));
}

Result<void> set_or_remove_aa(cos::Document& document, cos::ObjectId id, cos::Dictionary aa) {
    return set_or_remove(document, id, "AA", std::move(aa));
}

}  // namespace folionix::forms

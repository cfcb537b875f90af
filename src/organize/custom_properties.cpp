/*
 * Walks the entries of an information dictionary and hands out, one per call, the pairs whose key
 * is not a standard one. The free function finds that dictionary through the trailer and drains
 * the iterator into a vector. The iterator keeps positions inside the dictionary's own entry list,
 * so that list must not change between calls.
 */
#include "organize/custom_properties.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "organize/document_properties.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

CustomProperties::CustomProperties(const cos::Document& document, const cos::Dictionary& info)
    : at_(info.entries().begin()), end_(info.entries().end()), document_(&document) {}

std::optional<CustomProperty> CustomProperties::next() {
    if (remaining_ == 0)
        return std::nullopt;
    // Counted down before the search, so a call that finds nothing uses one up too; this changes
    // no result, as at_ has then reached the end.
    --remaining_;
    for (; at_ != end_; ++at_) {
        const cos::DictEntry& entry = *at_;
        if (is_standard_info_key(entry.key))
            continue;
        const cos::SharedObject value = document_->resolve(entry.value);
        const cos::String* string = value->as_string();
        if (string == nullptr)
            continue;
        const std::string decoded = cos::decode_text_string(string->bytes);
        const std::string_view text = base::trim_white_space(decoded);
        if (text.empty())
            continue;
        CustomProperty pair{base::to_valid_utf8(entry.key), std::string(text)};
        // The return skips the loop's own increment; without this step the next call would yield
        // the same pair again.
        ++at_;
        return pair;
    }
    return std::nullopt;
}

std::vector<CustomProperty> custom_properties(const cos::Document& document) {
    const cos::Object* info = document.trailer.get("Info");
    if (info == nullptr)
        return {};
    // Held here: the iterator walks the entries of this very object.
    const cos::SharedObject info_object = document.resolve(*info);
    const cos::Dictionary* dict = dictionary_of(*info_object);
    if (dict == nullptr)
        return {};
    std::vector<CustomProperty> pairs;
    CustomProperties properties(document, *dict);
    while (std::optional<CustomProperty> pair = properties.next())
        pairs.push_back(std::move(*pair));
    return pairs;
}

}  // namespace folionix::organize

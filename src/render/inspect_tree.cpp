/*
 * Copies objects into value trees of their own, failing instead of descending past the depth
 * limit. load_object_callback loads an object by number and hands it to convert_value, which
 * recurses through arrays directly and through dictionaries by way of convert_entry. The first
 * failure ends the walk and travels back up, so a caller gets either a whole tree or one
 * ConvertError. ErrorSlot carries that error out of convert_entry, whose optional result has no
 * room for it.
 */
#include "render/inspect_tree.hpp"

#include <utility>

namespace folionix::render::inspect {

std::string ConvertError::to_string() const {
    switch (kind_) {
        case Kind::TooDeep:
            return fmt::format("the object nests more than {} levels deep", max_tree_depth);
        case Kind::Unreadable:
            return text_;
    }
    return text_;
}

// Arrays and dictionaries add one level each, and a stream's dictionary stays on the stream's own
// level. Counted from 0, a value at level 100 converts and one at 101 fails, even a plain number.
std::expected<TreeValue, ConvertError> convert_value(const cos::Object& value, std::size_t depth) {
    if (depth > max_tree_depth)
        return std::unexpected(ConvertError::too_deep());
    const auto convert_dictionary =
        [&](const cos::Dictionary& dict) -> std::expected<cos::Dictionary, ConvertError> {
        std::vector<cos::DictEntry> entries;
        entries.reserve(dict.size());
        ErrorSlot slot;
        for (const cos::DictEntry& entry : dict) {
            // convert_entry fills the slot before it returns nothing, so the slot may be
            // dereferenced on that path.
            std::optional<cos::DictEntry> converted = convert_entry(slot, depth, entry);
            if (!converted)
                return std::unexpected(std::move(*slot));
            entries.push_back(std::move(*converted));
        }
        return cos::Dictionary(std::move(entries));
    };
    if (const cos::Dictionary* dict = value.as_dict()) {
        auto converted = convert_dictionary(*dict);
        if (!converted)
            return std::unexpected(std::move(converted.error()));
        return cos::Object(std::move(*converted));
    }
    if (const cos::Stream* stream = value.as_stream()) {
        // The data stays shared with the document; only the dictionary is walked.
        auto converted = convert_dictionary(stream->dict);
        if (!converted)
            return std::unexpected(std::move(converted.error()));
        cos::Stream copy = *stream;
        copy.dict = std::move(*converted);
        return cos::Object(std::move(copy));
    }
    if (const cos::Array* array = value.as_array()) {
        cos::Array elements;
        elements.reserve(array->size());
        for (const cos::Object& element : *array) {
            auto converted = convert_value(element, depth + 1);
            if (!converted)
                return std::unexpected(std::move(converted.error()));
            elements.push_back(std::move(*converted));
        }
        return cos::Object(std::move(elements));
    }
    // Scalars and references end the walk. A reference is cloned unresolved, so objects that refer
    // to each other cannot keep the recursion going.
    return value.clone();
}

std::optional<cos::DictEntry> convert_entry(ErrorSlot& slot, std::size_t depth,
                                            const cos::DictEntry& entry) {
    std::string key = entry.key;
    auto converted = convert_value(entry.value, depth + 1);
    if (!converted) {
        slot = std::move(converted.error());
        return std::nullopt;
    }
    return cos::DictEntry{std::move(key), std::move(*converted)};
}

std::expected<TreeValue, ConvertError> load_object_callback(const cos::Document& document,
                                                            std::uint32_t number) {
    auto loaded = document.load_object(number);
    if (!loaded)
        return std::unexpected(ConvertError::unreadable(error_text(std::move(loaded.error()))));
    // A load that succeeds but holds no object gives a default object, not an error.
    if (!*loaded)
        return cos::Object();
    return convert_value(**loaded, 0);
}

std::string error_text(cos::Error error) {
    return fmt::format("{}", std::move(error));
}

}  // namespace folionix::render::inspect

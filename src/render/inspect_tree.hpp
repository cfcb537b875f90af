#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"

namespace folionix::render::inspect {

// The inspection's ordered tree of a value. The object layer's values already keep dictionary
// entries and array elements in document order, so a converted value is one of them, checked
// for depth; references stay references, for the inspection to follow on demand.
using TreeValue = cos::Object;

// Deeper nesting than this fails the conversion instead of walking on.
inline constexpr std::size_t max_tree_depth = 100;

// Why a value could not be converted.
class ConvertError {
  public:
    enum class Kind : std::uint8_t { TooDeep, Unreadable };

    static ConvertError too_deep() { return ConvertError(Kind::TooDeep, {}); }
    // An object that could not be read, with the object layer's display text.
    static ConvertError unreadable(std::string text) {
        return ConvertError(Kind::Unreadable, std::move(text));
    }

    Kind kind() const { return kind_; }
    std::string to_string() const;

    bool operator==(const ConvertError&) const = default;

  private:
    ConvertError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
};

// The conversion's shared error slot: the failure that stopped it, if any.
using ErrorSlot = std::optional<ConvertError>;

// `value` at nesting `depth` converted into the tree; dictionary entries go through
// convert_entry, array elements are converted one level deeper. The first failure stops it.
std::expected<TreeValue, ConvertError> convert_value(const cos::Object& value, std::size_t depth);

// One dictionary entry of a dictionary at `depth`: the key with its value converted one level
// deeper, or nothing after putting the failure into `slot` (replacing what was there).
std::optional<cos::DictEntry> convert_entry(ErrorSlot& slot, std::size_t depth,
                                            const cos::DictEntry& entry);

// The object-loader callback: the object `number` of `document`, loaded and converted.
std::expected<TreeValue, ConvertError> load_object_callback(const cos::Document& document,
                                                            std::uint32_t number);

// The display text of an object-reading error; the error is consumed.
std::string error_text(cos::Error error);

}  // namespace folionix::render::inspect

template <>
struct fmt::formatter<folionix::render::inspect::ConvertError> : fmt::formatter<std::string_view> {
    auto format(const folionix::render::inspect::ConvertError& error, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};

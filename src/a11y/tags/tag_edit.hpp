#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/error.hpp"

namespace folionix::a11y {

// Why a tag could not be changed, moved or read.
class TagChangeError {
public:
    enum class Kind : std::uint8_t {
        NotReachable,
        InvalidTagType,
        TextTooLong,
        NotSiblings,
        ParentMustListOnce,
        AlreadyInPlace,
        Cos,
    };

    static TagChangeError of(Kind kind) { return TagChangeError(kind); }
    static TagChangeError not_reachable(cos::ObjectId id);
    static TagChangeError cos(cos::Error error);

    Kind kind() const { return kind_; }
    std::string to_string() const;

private:
    explicit TagChangeError(Kind kind) : kind_(kind) {}

    Kind kind_;
    cos::ObjectId id_;
    std::optional<cos::Error> cos_;
};

// Why a figure operation refused.
class AltError {
public:
    enum class Kind : std::uint8_t { NoTags, NotAFigure, Cos };

    static AltError no_tags() { return AltError(Kind::NoTags); }
    static AltError not_a_figure(std::uint32_t number);
    static AltError cos(cos::Error error);

    Kind kind() const { return kind_; }
    std::string to_string() const;

private:
    explicit AltError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint32_t number_ = 0;
    std::optional<cos::Error> cos_;
};

namespace alt {
// The entries of the structure element stored under the number, which must be a Figure.
std::expected<cos::Dictionary, AltError> load_figure(const cos::Document& document,
                                                      std::uint32_t number);
}  // namespace alt

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

enum class TagProperty : std::uint8_t { Type, Title, ActualText, Alt, Lang };

inline constexpr std::size_t kMaxTagText = 65536;
inline constexpr std::size_t kMaxTagType = 127;

// Sets one property of a reachable tag; an absent or empty text removes it (a type cannot be
// removed).
std::expected<void, TagChangeError> set_tag_properties(cos::Document& document, cos::ObjectId element,
                                                       TagProperty property,
                                                       std::optional<std::string_view> text);
// Sets a figure's Alt to the trimmed text, or removes it when nothing remains.
std::expected<void, AltError> set_alt_text(cos::Document& document, std::uint32_t number,
                                           std::uint16_t generation,
                                           std::optional<std::string_view> text);
// Places a tag immediately before (or after) a sibling in their parent's K array.
std::expected<void, TagChangeError> move_tag(cos::Document& document, cos::ObjectId tag,
                                             cos::ObjectId target, bool after);
std::expected<void, TagChangeError> set_kids(cos::Document& document, cos::ObjectId element,
                                             cos::Array kids);

// Whether exactly one item is a reference to the id, and where.
std::pair<bool, std::size_t> find_unique_reference(std::span<const cos::Object> items, cos::ObjectId id);

}  // namespace folionix::a11y::tags

#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "geom/point.hpp"

namespace folionix::a11y {

// Why a document could not be tagged automatically.
class AutoTagError {
public:
    enum class Kind : std::uint8_t { AlreadyTagged, NoTextObjects, TooManyPages, Page, NoCatalog, Cos };

    static AutoTagError of(Kind kind) { return AutoTagError(kind); }
    static AutoTagError page(std::uint64_t number, std::string message);
    static AutoTagError cos(cos::Error error);

    Kind kind() const { return kind_; }
    std::uint64_t page_number() const { return page_; }
    const std::string& message() const { return message_; }
    std::string to_string() const;

private:
    explicit AutoTagError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint64_t page_ = 0;
    std::string message_;
    std::optional<cos::Error> cos_;
};

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

inline constexpr std::size_t kMaxAutoTagPages = 1000;
inline constexpr std::uint64_t kMaxAutoTagContent = 16ull << 20;
inline constexpr std::size_t kMaxAutoTagOperations = 100'000;
inline constexpr std::size_t kMaxAutoTagTextObjects = 4096;

struct AutoTagSummary {
    std::uint64_t pages = 0;
    std::uint64_t text_objects = 0;
};

// Tags an untagged text-only document in one edit: each text object that shows text becomes a
// P element under one Document element, wrapped in marked content with its MCID; the elements
// are in page order, then content order. The catalogue's language is left as it is: the
// interface's says nothing of the document's. On a refusal the document is unchanged.
std::expected<AutoTagSummary, AutoTagError> auto_tag_text(cos::Document& document);

}  // namespace folionix::a11y::tags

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

// Per page, a rank for each text object auto-tagging tags there, in content order: the place
// of its text in the page's reading order.
using ReadingRanks = std::vector<std::vector<std::uint64_t>>;

// Where each text object that auto-tagging would tag starts, per page in content order: its
// first glyph's origin in default user space (before the glyph's own displacement). A page it
// would refuse has none.
std::vector<std::vector<geom::Point>> text_object_starts(const cos::Document& document);

// Tags an untagged text-only document in one edit: each text object that shows text becomes a
// P element under one Document element, wrapped in marked content with its MCID. The elements
// follow `reading_order` (equal ranks, and pages it has no ranks for, in content order). The
// catalogue's language is left as it is: the interface's says nothing of the document's. On a
// refusal the document is unchanged.
std::expected<AutoTagSummary, AutoTagError> auto_tag_text(cos::Document& document,
                                                          const ReadingRanks& reading_order = {});

}  // namespace folionix::a11y::tags

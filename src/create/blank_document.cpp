/*
 * Checks the size and count first, then appends equal empty pages one by one to a new document,
 * returning the first page error in its place.
 */
#include "create/blank_document.hpp"

#include <cmath>

#include "create/new_pages.hpp"

namespace folionix::create {

namespace {

// Both bounds are inclusive, so 3 and 14400 pass, while NaN and infinities are refused.
bool usable_side(double points) { return std::isfinite(points) && points >= 3 && points <= 14400; }

}  // namespace

Result<cos::Document> blank_document(double width, double height, std::uint32_t count) {
    if (!usable_side(width) || !usable_side(height) || count < 1 || count > 10000) {
        return std::unexpected(CreateError::plain("invalid page size or count"));
    }
    cos::Document document = cos::Document::new_document();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto page = add_page(document, width, height, {}, std::nullopt);
        if (!page) return std::unexpected(page.error());
    }
    return document;
}

}  // namespace folionix::create

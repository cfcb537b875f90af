#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "geom/matrix.hpp"

namespace folionix::print {

// The most form drawings one page's scan enters, and the bytes all its forms may decode to
// together: a form is walked each time it is drawn, so repeated drawings of nested forms would
// otherwise multiply without end.
inline constexpr std::uint64_t kMaxScannedForms = 10'000;
inline constexpr std::uint64_t kScannedFormBytes = 1ull << 30;
// Forms drawn deeper than this inside other forms are not looked into.
inline constexpr int kMaxFormDepth = 3;

// What a scan of one page adds up: +1 for each text drawing that runs upwards on the shown
// page, -1 for each that runs downwards; and what the scan may still spend on forms.
struct TextDirectionCount {
    std::int64_t count = 0;
    std::uint64_t forms_left = kMaxScannedForms;
    std::uint64_t bytes_left = kScannedFormBytes;
};

// Adds the directions of the text drawn by `content` (and the forms it draws, looked up in
// `resources`) to `tally`, measured through `start` (content space to the shown page).
void count_text_direction(const cos::Document& document, cos::ByteView content,
                          const cos::Dictionary& resources, const geom::Matrix& start, int depth,
                          TextDirectionCount& tally);

// Whether most of the page's text runs upwards as the page is shown, i.e. the text is turned a
// quarter counter-clockwise. False for a page index past the end.
bool page_has_sideways_text(const cos::Document& document, std::size_t page);
// The same for a page dictionary as pages::catalog_pages gives it (inherited entries filled in).
bool page_has_sideways_text(const cos::Document& document, const cos::Dictionary& page);

// The row of PAPER_SIZES whose sides match the size within half a point, in either
// orientation; none for a size that is no standard paper.
std::optional<std::size_t> paper_for_size(double width, double height);

}  // namespace folionix::print

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "annot/annot_error.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Review statuses, as written into State and the reply text.
enum class ReviewStatus : std::uint8_t { None, Accepted, Rejected, Cancelled, Completed };

// The status of a byte; none past the table.
std::optional<ReviewStatus> review_status_of(std::uint8_t value);

// Answers the comment with a new Text annotation on its page (IRT to it); with a status, a
// review-state reply. Returns the reply's position. Pop-ups can't be answered.
Result<std::uint64_t> add_reply(cos::Document& document, std::uint64_t page, std::uint64_t position,
                                std::string_view text, std::string_view author,
                                const EditContext& context,
                                std::optional<ReviewStatus> status = std::nullopt);

// A review-state reply reading "{status} set by {author}".
Result<std::uint64_t> set_review_status(cos::Document& document, std::uint64_t page,
                                        std::uint64_t position, ReviewStatus status,
                                        std::string_view author, const EditContext& context);

// A hidden reply in the Marked state model.
Result<std::uint64_t> set_marked(cos::Document& document, std::uint64_t page,
                                 std::uint64_t position, bool marked, std::string_view author,
                                 const EditContext& context);

}  // namespace folionix::annot

#pragma once

#include <cstdint>
#include <optional>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// A deep copy of the dictionary of object `number` (a stream's dictionary); empty for any other
// object.
cos::Dictionary comment_entries(const cos::Document& document, std::uint32_t number);

// Refuses a redraw that would show a character of the comment's drawn label as "?" where the
// current appearance shows it properly. A comment without a normal appearance, or one whose
// appearance already left a character undrawn, may always be redrawn.
Result<void> check_redrawable(const cos::Document& document, const cos::Dictionary& entries);

// The new normal appearance of the comment; none when its kind can't be drawn. A picture stamp
// keeps the orientation (Matrix) of its old appearance.
std::optional<cos::Stream> build_comment_appearance(const cos::Document& document,
                                                    const cos::Dictionary& entries);

// Stores the stream and makes it the comment's normal appearance (D and R and AS dropped, other
// AP entries kept), recording the label's first undrawable character in FXUndrawn.
Result<void> install_appearance(cos::Document& document, cos::ObjectId id,
                                const cos::Dictionary& entries, cos::Stream stream);

// Builds and installs, without the redraw check. NotRestylable when the kind can't be drawn.
Result<void> rebuild_appearance(cos::Document& document, cos::ObjectId id);

// The check, then the rebuild.
Result<void> refresh_appearance(cos::Document& document, cos::ObjectId id);

// refresh_appearance; on failure the comment's old dictionary is stored back, so a refused
// redraw leaves the comment as it was before the caller's change.
Result<void> refresh_or_restore(cos::Document& document, cos::ObjectId id,
                                const cos::Dictionary& old_entries);

// Whether the comment has a normal appearance (AP, a reference followed, with an N entry).
bool has_normal_appearance(const cos::Document& document, const cos::Dictionary& entries);

}  // namespace folionix::annot

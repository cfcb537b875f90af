#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "annot/annot_error.hpp"
#include "annot/edit/new_comment.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Sets or clears the Locked flag, keeping the other flags. Never refused for a lock.
Result<void> set_locked(cos::Document& document, std::uint64_t page, std::uint64_t position,
                        bool locked);

// Changes the comment's text; a text box then takes the height its text needs and is redrawn.
// Allowed on locked comments: the text is the conversation, not the look.
Result<void> set_contents(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          std::string_view text, const EditContext& context);

// Changes author, subject and (for sticky notes) the icon; what is not given stays.
Result<void> set_note_icon(cos::Document& document, std::uint64_t page, std::uint64_t position,
                           const std::optional<std::string>& author,
                           const std::optional<std::string>& subject,
                           std::optional<std::uint8_t> icon, const EditContext& context);

// Fills a rectangle, oval, polygon or text box, or removes the fill. The comment is left exactly
// as it was when its redraw fails.
Result<void> set_fill_colour(cos::Document& document, std::uint64_t page, std::uint64_t position,
                             const std::optional<Rgb3>& colour, const EditContext& context);

// Writes the fill of comment `id` without checks or redraw: C of a FreeText, IC of any other
// subtype, each channel clamped into 0..1; no colour removes the key. M comes from the context.
Result<void> write_fill_colour(cos::Document& document, cos::ObjectId id, std::string_view subtype,
                               const std::optional<Rgb3>& colour, const EditContext& context);

}  // namespace folionix::annot

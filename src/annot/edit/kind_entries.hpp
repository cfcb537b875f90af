#pragma once

#include <cstdint>
#include <string_view>

#include "annot/annot_error.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Subtype and Subj of a new comment of the kind.
struct KindNames {
    std::string_view subtype;
    std::string_view subject;
};
KindNames kind_names(const CommentTool& tool);

// Refuses option bytes that name nothing (an icon, a line ending, a stamp, a font, a mark out of
// its table) and a fill that is not finite, before anything is written: such a value would
// otherwise index past a name table or be written as a broken number.
Result<void> check_kind_options(const NewComment& request);

// What kind entries need besides the request.
struct KindPlace {
    Box rect;                    // the new annotation's Rect
    std::uint32_t rotation = 0;  // the page's Rotate: 0, 90, 180 or 270
};

// The entries of the kind, written after Subj and CA. A file attachment stores its embedded file
// and file specification here, and fails when the file has no name.
Result<void> write_kind_entries(cos::Document& document, cos::Dictionary& dict,
                                const NewComment& request, const KindPlace& place,
                                const EditContext& context);

// An array of three Reals, each clamped into 0..1.
cos::Object rgb_array(const Rgb3& rgb);

// BS << /W width /S /S >>, the width 0 when not above 0.
void set_solid_border(cos::Dictionary& dict, double width);

// Entries of free texts (text boxes, typewriter text, callouts) and redaction marks.
void write_free_text_entries(cos::Dictionary& dict, const NewComment& request,
                             const KindPlace& place);
void write_redaction_entries(cos::Dictionary& dict, const NewComment& request);

// Entries of a file attachment, storing its embedded file and file specification.
Result<void> write_attachment_entries(cos::Document& document, cos::Dictionary& dict,
                                      const NewComment& request, const EditContext& context);

}  // namespace folionix::annot

// The page as it would look without the thing being edited: the edit (or the removal of an added
// item) made on a cheap copy of the document, written out as PDF bytes for a renderer of the
// preview's own. The open document and its history are never touched.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include <expected>
#include <string>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "edit/text/laid_lines.hpp"
#include "edit/text/moved_bands.hpp"
#include "edit/text/text_run.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

struct PreviewDocument {
    cos::SharedBuffer bytes;
    render::RenderSettings settings;  // the open document's, shared rather than copied
};

// Why no preview was made: an error's text, or a failure caught inside the editing code.
struct PreviewFailure {
    std::string text;
    bool crashed = false;
};

using PreviewOutcome = std::expected<PreviewDocument, PreviewFailure>;

// The page under the in-place editor of `edit`'s paragraph: the paragraph taken out of a copy,
// so the overlay can draw the edit over what is left.
PreviewOutcome preview_paragraph(const OpenDocument& doc, const EditOp::EditParagraph& edit);

// The paragraph edit applied to a copy as the commit makes it: what the crash autosave writes for
// a paragraph that is being typed into, so the typing survives a crash without being committed.
PreviewOutcome typed_paragraph_copy(const OpenDocument& doc, const EditOp::EditParagraph& edit);

// Where committing the paragraph edit sets the paragraph's characters: the edit made on `copy`
// (a copy of the open document, a fork of its own for another thread) as the commit makes it and
// the page read again. `block` and `runs` are the paragraph and the page's runs it was read
// from. None when the edit fails.
// Also whether those lines run into the text below the paragraph, and the bands behind words
// that the commit moves with them.
struct CommittedParagraph {
    std::vector<edit::LaidLine> lines;
    bool runs_into_text_below = false;
    edit::BandChanges bands;
    // The lines drawn under its words (a producer's link underlines), where the commit puts them.
    std::vector<edit::PageBand> underlines;
};
std::optional<CommittedParagraph> committed_paragraph_lines(
    cos::Document copy, const EditOp::EditParagraph& edit, const edit::TextBlock& block,
    const std::vector<edit::TextRun>& runs);

// The lines the page draws under or through the paragraph's words as paths of their own (a
// producer's link underlines), for the characters where `lines` set them, as the page paints
// them: the page under an open paragraph leaves them out with its words.
std::vector<edit::PageBand> paragraph_underlines(const cos::Document& document, std::size_t page,
                                                 const std::vector<edit::LaidLine>& lines,
                                                 double font_size);

// The page's `index`-th added item removed from a copy; it must be a text box, else "the
// selected added item is not text".
PreviewOutcome preview_without_added_text(const OpenDocument& doc, std::uint64_t page,
                                          std::uint64_t index);

// The page's `index`-th added item (text box or picture) removed from a copy.
PreviewOutcome preview_without_added_item(const OpenDocument& doc, std::uint64_t page,
                                          std::uint64_t index);

// The comment at `position` of the page's /Annots taken out of a copy: the page under a stamp
// being dragged.
PreviewOutcome preview_without_comment(const OpenDocument& doc, std::uint64_t page,
                                       std::uint64_t position);

}  // namespace folionix::engine

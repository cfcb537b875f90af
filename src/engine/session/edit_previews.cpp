#include "engine/session/edit_previews.hpp"

#include <exception>
#include <variant>

#include <fmt/format.h>

#include "annot/edit/delete_comment.hpp"
#include "cos/incremental_save.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/hide_text_block.hpp"
#include "edit/text/moved_underlines.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/session/paragraph_source.hpp"
#include "engine/commands/change_context.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kPreviewUnreadable = "the document can't be read";

// Makes the change on a copy and writes it out. A failure thrown inside the editing code is
// caught here so that a preview can never end the program.
template <typename Change>
PreviewOutcome preview_of(const OpenDocument& doc, Change&& change) {
    if (!doc.document) return std::unexpected(PreviewFailure{kPreviewUnreadable, false});
    try {
        cos::Document copy = doc.document->clone();
        if (auto changed = change(copy); !changed) {
            return std::unexpected(PreviewFailure{fmt::format("{}", changed.error()), false});
        }
        // Kept as the file plus its update, so a preview of a large file copies none of it.
        auto bytes = cos::save_shared(copy, cos::SaveOptions{});
        if (!bytes) return std::unexpected(PreviewFailure{fmt::format("{}", bytes.error()), false});
        return PreviewDocument{std::move(*bytes), doc.render_settings()};
    } catch (const std::exception& failure) {
        return std::unexpected(PreviewFailure{failure.what(), true});
    } catch (...) {
        return std::unexpected(PreviewFailure{"unknown error", true});
    }
}

}  // namespace

PreviewOutcome preview_paragraph(const OpenDocument& doc, const EditOp::EditParagraph& edit) {
    // The paragraph's shows, and copies of it drawn over it, become blank shows that advance as
    // far: text after them on the same line keeps its place under the overlay that draws the
    // edit itself.
    return preview_of(doc, [&](cos::Document& copy) {
        return edit::hide_text_block_for_preview(copy, edit.page, edit.block);
    });
}

PreviewOutcome typed_paragraph_copy(const OpenDocument& doc, const EditOp::EditParagraph& edit) {
    return preview_of(doc, [&](cos::Document& copy) {
        ChangeContext context;
        return apply_kind(copy, edit, context);
    });
}

std::optional<CommittedParagraph> committed_paragraph_lines(
    cos::Document copy, const EditOp::EditParagraph& edit, const edit::TextBlock& block,
    const std::vector<edit::TextRun>& runs) {
    try {
        ChangeContext context;
        const std::vector<edit::PageBand> bands_before = edit::page_bands(copy, edit.page);
        if (!apply_kind(copy, edit, context)) return std::nullopt;
        const auto after = edit::collect_text_runs(copy, edit.page);
        if (!after) return std::nullopt;
        CommittedParagraph out{edit::edited_laid_lines(block, runs, *after),
                               edit_runs_into_text_below(block, runs, *after, edit.text,
                                                         page_bottom_edge(copy, edit.page)),
                               {}, {}};
        if (!bands_before.empty())
            out.bands = edit::band_changes(bands_before, edit::page_bands(copy, edit.page));
        out.underlines = paragraph_underlines(copy, edit.page, out.lines, block.font_size);
        return out;
    } catch (...) {
        // A preview never ends the program; the overlay then sets the lines itself.
        return std::nullopt;
    }
}

std::vector<edit::PageBand> paragraph_underlines(const cos::Document& document, std::size_t page,
                                                 const std::vector<edit::LaidLine>& lines,
                                                 double font_size) {
    std::vector<edit::PlacedCharacter> characters;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (const edit::LaidChar& c : lines[l].chars)
            characters.push_back({c.code, c.x0, c.x1, lines[l].baseline + c.rise, font_size, l,
                                  false});
    }
    return edit::lines_under_characters(document, page, std::move(characters));
}

PreviewOutcome preview_without_added_text(const OpenDocument& doc, std::uint64_t page,
                                          std::uint64_t index) {
    if (!doc.document) return std::unexpected(PreviewFailure{kPreviewUnreadable, false});
    const auto item = edit::find_added_item(*doc.document, page, index);
    if (!item || !std::holds_alternative<edit::AddedText>(item->item)) {
        return std::unexpected(PreviewFailure{"the selected added item is not text", false});
    }
    return preview_without_added_item(doc, page, index);
}

PreviewOutcome preview_without_added_item(const OpenDocument& doc, std::uint64_t page,
                                          std::uint64_t index) {
    return preview_of(doc, [&](cos::Document& copy) {
        return edit::remove_added_item(copy, page, index);
    });
}

PreviewOutcome preview_without_comment(const OpenDocument& doc, std::uint64_t page,
                                       std::uint64_t position) {
    return preview_of(doc, [&](cos::Document& copy) {
        return annot::delete_comment(copy, page, position);
    });
}

}  // namespace folionix::engine

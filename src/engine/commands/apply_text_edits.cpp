// Paragraph edits and fonts for them: each operation changes one page of the working copy.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "base/try.hpp"

#include "annot/measure/snap_geometry.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/document_fonts.hpp"
#include "edit/text/measure_text_block_edit.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/replace_paragraph_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/cell_fit.hpp"
#include "redact/sanitize/clean_tags.hpp"

namespace folionix::engine {
namespace {

template <typename T>
Result<void> paragraph_result(const edit::Result<T>& result) {
    if (!result)
        return std::unexpected(Error::wrapped(Error::Kind::Editing, result.error().to_string()));
    return {};
}

edit::StandardFontChoice standard_font(const StandardFace& face) {
    constexpr edit::StandardFamily families[] = {edit::StandardFamily::Helvetica,
                                                 edit::StandardFamily::Times,
                                                 edit::StandardFamily::Courier};
    return edit::StandardFontChoice{families[std::min<std::size_t>(face.family, 2)], face.bold,
                                    face.italic};
}

// The paragraph's new text, with the replacements in place, and the ranges moved onto it: a
// replaced range then covers its replacement. Ranges are taken in order of their start.
struct PlacedRanges {
    std::string text;
    std::vector<edit::StyleRange> ranges;
};

Result<PlacedRanges> place_ranges(const std::string& text, const ParagraphEdit& edit) {
    PlacedRanges out{edit.replacement.value_or(text), {}};
    std::vector<const StyleRange*> ranges;
    for (const StyleRange& range : edit.style_ranges)
        ranges.push_back(&range);
    std::ranges::stable_sort(ranges, {}, &StyleRange::start);
    // How far the replacements before a range have moved it.
    std::int64_t shift = 0;
    std::uint64_t previous_end = 0;
    bool replaced = false;
    const std::uint64_t length = out.text.size();
    for (const StyleRange* range : ranges) {
        // A replaced range may not overlap another: the other's offsets would no longer say
        // which characters it meant.
        if (range->start > range->end || range->end > length ||
            (range->start < previous_end && (replaced || range->replacement)))
            return std::unexpected(Error::wrapped(
                Error::Kind::Editing, "the selected characters lie outside the paragraph's text"));
        edit::StyleRange styled;
        styled.start = static_cast<std::size_t>(static_cast<std::int64_t>(range->start) + shift);
        styled.end = static_cast<std::size_t>(static_cast<std::int64_t>(range->end) + shift);
        if (range->replacement && !edit.replacement) {
            out.text.replace(styled.start, styled.end - styled.start, *range->replacement);
            shift += static_cast<std::int64_t>(range->replacement->size()) -
                     static_cast<std::int64_t>(range->end - range->start);
            styled.end = styled.start + range->replacement->size();
            replaced = true;
        }
        previous_end = std::max(previous_end, range->end);
        styled.font_size = range->font_size;
        styled.color = range->colour;
        styled.char_spacing = range->char_spacing;
        styled.horizontal_scale = range->horizontal_scale;
        styled.underline = range->underline;
        if (range->standard_face)
            styled.standard_font = standard_font(*range->standard_face);
        out.ranges.push_back(styled);
    }
    return out;
}

edit::TextBlockEdit text_block_edit(const ParagraphEdit& edit) {
    edit::TextBlockEdit request;
    request.font_size = edit.font_size;
    request.color = edit.colour;
    request.line_spacing = edit.line_spacing;
    request.char_spacing = edit.char_spacing;
    request.horizontal_scaling = edit.horizontal_scale;
    request.underline = edit.underline.value_or(false);
    if (edit.move)
        request.offset = std::pair{edit.move->x, edit.move->y};
    request.width = edit.width;
    request.document_font = edit.font;
    if (edit.standard_face)
        request.standard_font = standard_font(*edit.standard_face);
    if (edit.alignment) {
        constexpr edit::ParagraphAlign aligns[] = {edit::ParagraphAlign::Left, edit::ParagraphAlign::Center,
                                                   edit::ParagraphAlign::Right, edit::ParagraphAlign::Justify};
        request.alignment = aligns[std::min<std::size_t>(*edit.alignment, 3)];
    }
    return request;
}

// How many lines the edited runs' box holds: a box over half a line taller than the paragraph's
// one line, at the size tried, has wrapped.
std::size_t lines_measured(const edit::Box& measured, const edit::TextBlock& block, double size) {
    const double line = (block.bounds[3] - block.bounds[1]) * std::max(1.0, size / block.font_size);
    return measured[3] - measured[1] > 1.5 * line ? 2 : 1;
}

// The font size that keeps a one-line paragraph of a ruled table cell inside the cell, when the
// new text would run past its right border.
std::optional<double> size_fitting_cell(const cos::Document& document, const EditOp::EditParagraph& op,
                                        const std::string& text, const edit::TextBlockEdit& request) {
    const auto blocks = edit::page_text_blocks(document, op.page);
    const auto geometry = annot::measure::page_snap_geometry(document, op.page);
    if (!blocks || !geometry || op.block >= blocks->size())
        return std::nullopt;
    const edit::TextBlock& block = (*blocks)[op.block];
    const Rect box{block.bounds[0], block.bounds[1], block.bounds[2], block.bounds[3]};
    std::vector<LineSegment> segments;
    for (const annot::measure::SnapSegment& s : geometry->segments)
        segments.push_back({s.start.x, s.start.y, s.end.x, s.end.y});
    // Each trial writes the paragraph on scratch copies at the size tried; only the runs the edit
    // changed count, so text beside the cell that regroups with the line doesn't widen it.
    const ParagraphLayout layout = [&](double size) -> std::optional<LaidOutLine> {
        edit::TextBlockEdit trial = request;
        trial.font_size = size;
        const auto measured =
            edit::measure_text_block_edit(document, op.page, op.block, text, trial);
        if (!measured || !measured->new_bounds)
            return std::nullopt;
        const edit::Box& runs = *measured->new_bounds;
        return LaidOutLine{lines_measured(runs, block, size), runs[0], runs[2]};
    };
    return fit_to_cell(box, block.lines.size() == 1, segments,
                       request.font_size.value_or(block.font_size), layout);
}

// The annotations the page's /Annots lists by reference.
cos::ObjectIdSet page_annotations(const cos::Document& document, std::size_t page_index) {
    cos::ObjectIdSet out;
    const auto page = edit::page_at(document, page_index);
    const cos::Object* entry = page ? page->dict.get("Annots") : nullptr;
    if (!entry)
        return out;
    const cos::SharedObject annots = document.resolve(*entry);
    if (const cos::Array* list = annots->as_array()) {
        for (const cos::Object& element : *list) {
            if (const auto id = element.as_reference())
                out.insert(*id);
        }
    }
    return out;
}

// A paragraph edit takes a link whose words it deleted off the page; the structure tree then
// stops naming it. A tree that can't be cleaned keeps the name: the edit stands either way.
Result<void> edit_paragraph(cos::Document& document, std::size_t page_index,
                            const std::function<edit::Result<void>(cos::Document&)>& edit) {
    const cos::ObjectIdSet before = page_annotations(document, page_index);
    FOLIONIX_TRY_VOID(paragraph_result(edit(document)));
    const cos::ObjectIdSet after = page_annotations(document, page_index);
    cos::ObjectIdSet removed;
    for (const cos::ObjectId& id : before) {
        if (!after.contains(id))
            removed.insert(id);
    }
    if (!removed.empty()) {
        cos::Document cleaned = document.clone();
        if (redact::sanitize::clean_tags_of_removed_annotations(cleaned, removed))
            document = std::move(cleaned);
    }
    return {};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::EditParagraph& op,
                        ChangeContext& context) {
    PlacedRanges placed = FOLIONIX_TRY(place_ranges(op.text, op.edit));
    edit::TextBlockEdit request = text_block_edit(op.edit);
    request.style_ranges = std::move(placed.ranges);
    if (may_fit_to_cell(op)) {
        if (const auto size = size_fitting_cell(document, op, placed.text, request))
            request.font_size = *size;
    }
    // Only the rewrite kept tells how far it is: the cell's trial layouts above are not.
    request.progress = context.progress;
    return edit_paragraph(document, op.page, [&](cos::Document& doc) {
        return edit::edit_text_block(doc, op.page, op.block, placed.text, request);
    });
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceParagraphText& op,
                        ChangeContext&) {
    return edit_paragraph(document, op.page, [&](cos::Document& doc) {
        return edit::replace_paragraph_text(doc, op.page, op.block, op.text);
    });
}

Result<void> apply_kind(cos::Document& document, const EditOp::LoadDocumentFont& op,
                        ChangeContext&) {
    if (!op.font)
        return std::unexpected(Error::wrapped(Error::Kind::Editing, "no font file was given"));
    return paragraph_result(edit::add_font_to_page(document, op.page, *op.font));
}

}  // namespace folionix::engine

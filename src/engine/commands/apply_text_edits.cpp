// Paragraph edits and fonts for them: each operation changes one page of the working copy.
#include <algorithm>

#include "edit/text/document_fonts.hpp"
#include "edit/text/replace_paragraph_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {
namespace {

template <typename T>
Result<void> paragraph_result(const edit::Result<T>& result) {
    if (!result)
        return std::unexpected(Error::wrapped(Error::Kind::Editing, result.error().to_string()));
    return {};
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
    if (edit.standard_face) {
        constexpr edit::StandardFamily families[] = {
            edit::StandardFamily::Helvetica, edit::StandardFamily::Times, edit::StandardFamily::Courier};
        request.standard_font = edit::StandardFontChoice{
            families[std::min<std::size_t>(edit.standard_face->family, 2)], edit.standard_face->bold,
            edit.standard_face->italic};
    }
    if (edit.alignment) {
        constexpr edit::ParagraphAlign aligns[] = {edit::ParagraphAlign::Left, edit::ParagraphAlign::Center,
                                                   edit::ParagraphAlign::Right, edit::ParagraphAlign::Justify};
        request.alignment = aligns[std::min<std::size_t>(*edit.alignment, 3)];
    }
    // A range's style bits: 1 bold, 2 italic, 4 underline; a clear bit leaves that part as the
    // source text has it.
    for (const StyleRange& range : edit.style_ranges) {
        edit::TextStyleRange styled;
        styled.start = range.start;
        styled.end = range.end;
        if (range.style & 1)
            styled.bold = true;
        if (range.style & 2)
            styled.italic = true;
        if (range.style & 4)
            styled.underline = true;
        request.style_ranges.push_back(styled);
    }
    return request;
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::EditParagraph& op, ChangeContext&) {
    return paragraph_result(
        edit::edit_text_block(document, op.page, op.block, op.text, text_block_edit(op.edit)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceParagraphText& op,
                        ChangeContext&) {
    return paragraph_result(edit::replace_paragraph_text(document, op.page, op.block, op.text));
}

Result<void> apply_kind(cos::Document& document, const EditOp::LoadDocumentFont& op,
                        ChangeContext&) {
    if (!op.font)
        return std::unexpected(Error::wrapped(Error::Kind::Editing, "no font file was given"));
    return paragraph_result(edit::add_font_to_page(document, op.page, *op.font));
}

}  // namespace folionix::engine

// The format changes of a paragraph being retyped: what they are against the baseline, the edit
// that applies those of the selected characters at once, and the baseline after it.
#include <string_view>

#include "edit/text/text_diff.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/content/pdf_font_style.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr char kStartMark = '\x01';
constexpr char kEndMark = '\x02';

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Whether the character at `at` is gone once the lines are joined: a blank or line break at a
// line's end or start, or a hyphen that ends a line and joins it to the next.
bool gone_when_joined(std::string_view text, std::size_t at) {
    if (blank(text[at]) || text[at] == '\n')
        return true;
    if (text[at] != '-')
        return false;
    std::size_t next = at + 1;
    while (next < text.size() && blank(text[next]))
        ++next;
    return next < text.size() && text[next] == '\n';
}

}  // namespace

text_format::FormatSnapshot format_snapshot(const EditState& editing) {
    text_format::FormatSnapshot format;
    format.initial_font = editing.initial_font_key;
    format.font = editing.font_key;
    format.initial = editing.initial_style;
    format.current = editing.style;
    format.initial_options = editing.initial_options;
    format.options = editing.options;
    format.initial_alignment = editing.initial_alignment;
    format.alignment = editing.alignment;
    return format;
}

std::optional<std::pair<std::string, std::pair<std::size_t, std::size_t>>> joined_selection(
    std::string_view text, std::pair<std::size_t, std::size_t> range) {
    auto [start, end] = range;
    if (start >= end || end > text.size() ||
        text.find_first_of("\x01\x02") != std::string_view::npos)
        return std::nullopt;
    // What the join drops is left out of the selection: a mark beside it would keep it.
    while (start < end && gone_when_joined(text, start))
        ++start;
    while (end > start && gone_when_joined(text, end - 1))
        --end;
    if (start == end)
        return std::nullopt;
    std::string marked(text);
    marked.insert(end, 1, kEndMark);
    marked.insert(start, 1, kStartMark);
    std::string joined = edit_text::join_paragraph_lines(marked);
    const std::size_t a = joined.find(kStartMark);
    const std::size_t b = joined.find(kEndMark);
    if (a == std::string::npos || b == std::string::npos || b < a)
        return std::nullopt;
    joined.erase(b, 1);
    joined.erase(a, 1);
    // Should the marks have changed how the lines join, their places can't be trusted.
    if (joined != edit_text::join_paragraph_lines(text))
        return std::nullopt;
    return std::pair{std::move(joined), std::pair{a, b - 1}};
}

std::optional<engine::EditOp> selection_commit(const EditState& editing) {
    if (!editing.selection)
        return std::nullopt;
    auto joined = joined_selection(editing.text, *editing.selection);
    if (!joined)
        return std::nullopt;
    text_format::FormatSnapshot format = format_snapshot(editing);
    format.selection = joined->second;
    engine::ParagraphEdit change = text_format::text_edit_changes(format);
    if (change.style_ranges.empty())
        return std::nullopt;
    return engine::EditOp{engine::EditOp::EditParagraph{std::move(change), std::move(joined->first),
                                                        editing.page, editing.block}};
}

void commit_text_edit_baseline(EditState& editing) {
    editing.selection.reset();
    editing.initial_style = editing.style;
    editing.initial_options = editing.options;
    editing.initial_alignment = editing.alignment;
    editing.initial_font_key = editing.font_key;
    editing.initial = editing.text;
    editing.edited = true;
}

std::optional<edit_text::ParagraphStyle> character_style(const EditState& editing, std::size_t at) {
    if (!editing.source)
        return std::nullopt;
    // Typed characters take the look of the page's character they follow, as the preview does.
    for (const edit::RunSpan& span : edit::diff_text(editing.source->block, editing.text)) {
        if (at < span.start || at >= span.end || span.run >= editing.source->runs.size())
            continue;
        const edit_text::PreviewRun& run = editing.source->runs[span.run];
        const content::TextStyle look = content::style_from_pdf_font(
            run.font_name, run.font_flags, run.font_size, run.colour, run.bold, run.italic);
        return edit_text::ParagraphStyle{look.family, look.bold, look.italic, look.size,
                                         look.colour};
    }
    return std::nullopt;
}

void show_selection_format(EditState& editing) {
    std::optional<edit_text::ParagraphStyle> shown;
    if (editing.selection) {
        // Blanks and line breaks at the selection's start carry nothing of their own.
        std::size_t first = editing.selection->first;
        while (first < editing.selection->second && gone_when_joined(editing.text, first))
            ++first;
        shown = character_style(editing, first);
    }
    editing.style = editing.initial_style = shown.value_or(editing.paragraph_style);
}

void revert_text_format(EditState& editing) {
    editing.style = editing.initial_style;
    editing.options = editing.initial_options;
    editing.alignment = editing.initial_alignment;
    editing.font_key = editing.initial_font_key;
}

std::uint8_t shown_alignment(const EditState& editing) {
    if (editing.alignment) return *editing.alignment;
    return editing.source ? editing.source->alignment : 0;
}

}  // namespace folionix::ui::canvas

/*
 * Keeps the running state of a layout: the pages being filled, the budgets for work, items and
 * notes, and the texts found by id. Measuring spends work through count_work, and record_item
 * turns an overspent budget into an error. A page count embedded in text stays a mark until finish
 * knows the total, so finish must come last.
 */
#include <algorithm>

#include "xfa/layout/layout.hpp"
#include "xfa/template_queries.hpp"

namespace folionix::xfa {
namespace {

// Resumes after the inserted text, so a replacement that contains the searched text is not
// replaced again. The searched text must not be empty.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// use_counts reads the size before the move empties the parameter, so it must stay declared ahead
// of page_areas_ in the class.
Layout::Layout(const Template& form, std::vector<PageArea> page_areas, const DataElement* data)
    : use_counts(page_areas.size(), 0),
      form_(form),
      page_areas_(std::make_shared<const std::vector<PageArea>>(std::move(page_areas))),
      data_(data) {
    field_values_by_id(form.root.items, id_texts_, 0);
    for (const PageArea& area : *page_areas_)
        field_values_by_id(area.items, id_texts_, 0);
}

// Stops at the largest value instead of wrapping to zero, which would bring an overspent budget
// back under the limit.
bool Layout::count_work() {
    if (work < UINT64_MAX)
        ++work;
    return work <= kMaxLayoutWork;
}

Result<void> Layout::record_item(PageItem item) {
    // measure returns a bare size and cannot fail, so its overspending is reported here.
    if (work > kMaxLayoutWork)
        return std::unexpected(XfaError::message("the form is nested too deeply to lay out"));
    if (++objects_ > kMaxLayoutItems)
        return std::unexpected(XfaError::message("the form has too many objects to lay out"));
    if (pages.empty())
        return {};
    pages.back().items.push_back(std::move(item));
    return {};
}

void Layout::note(std::string text) {
    // A repeated text is dropped.
    const bool fresh = offered_notes_.insert(text).second;
    if (fresh && notes_.size() < kMaxLayoutNotes)
        notes_.push_back(std::move(text));
}

std::string Layout::resolve_embed(std::string_view name) const {
    // A page number field wins over an id of the same name.
    for (const PageNumberField& ref : form_.page_number_fields)
        if (ref.name == name)
            return ref.is_count ? std::string(kPageCountMark) : std::to_string(pages.size());
    if (const auto found = id_texts_.find(std::string(name)); found != id_texts_.end())
        return found->second;
    return {};
}

// The span is half open: with first 4 and 7 items now on the page, it covers items 4 to 6.
void Layout::record_keep_span(std::size_t first, double top, double height) {
    if (pages.empty() || pages.back().items.size() <= first)
        return;
    keep_spans.push_back({first, pages.back().items.size(), top, top + height});
}

LayoutResult Layout::finish() {
    const std::string count = std::to_string(pages.size());
    for (LaidOutPage& page : pages)
        for (PageItem& item : page.items)
            if (auto* text = std::get_if<TextItem>(&item))
                replace_all(text->text, kPageCountMark, count);
    return LayoutResult{std::move(pages), std::move(notes_), field_count};
}

FontStyle font_style(const LayoutContext& style) {
    FontStyle font;
    font.size = std::clamp(style.size, 1.0, 300.0);
    font.colour = style.colour;
    font.typeface = typeface_for_family(style.typeface);
    font.bold = style.bold == TriState::On;
    font.italic = style.italic == TriState::On;
    font.underline = style.underline == TriState::On;
    return font;
}

ParaStyle para_style(const LayoutContext& style) {
    ParaStyle para;
    para.line_height = style.line_height;
    para.margin_left = style.margin_left;
    para.margin_right = style.margin_right;
    para.space_above = style.space_above;
    para.space_below = style.space_below;
    para.indent = style.text_indent;
    para.v_align = style.v_align.value_or(VAlign::Top);
    para.h_align = style.h_align;
    return para;
}

}  // namespace folionix::xfa

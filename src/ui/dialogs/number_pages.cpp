/*
 * Turns the numbering form into a preview line and, on OK, into one page-label edit.
 * prepare_number_pages sets the run on opening, clamp_number_pages holds the values to their
 * limits before drawing, and the preview and the edit read the same form. Pages are 1-based in the
 * form and become 0-based only in number_pages_edit.
 */
#include "ui/dialogs/number_pages.hpp"

#include <algorithm>
#include <limits>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "organize/label_range_edit.hpp"
#include "ui/menus/small_pieces.hpp"

namespace folionix::ui::dialogs {

std::string label_style_text(std::uint8_t style) {
    for (const LabelStyleItem& item : label_style_items) {
        if (item.style == style)
            return item.style == label_style_none ? std::string(i18n::tr(item.label))
                                                  : std::string(item.label);
    }
    // Relies on decimal being the first item, which keeps this text in step with the style
    // clamp_number_pages puts in.
    return std::string(label_style_items[0].label);
}

void prepare_number_pages(NumberPagesForm& form, const PageScope& scope) {
    if (scope.selection.empty()) {
        form.first_page = form.last_page = scope.current_page + 1;
    } else {
        // The set is ordered, so its two ends give the run: 0-based pages 2 and 5 become 3 to 6,
        // unselected pages between them included.
        form.first_page = *scope.selection.begin() + 1;
        form.last_page = *scope.selection.rbegin() + 1;
    }
}

void clamp_number_pages(NumberPagesForm& form, std::uint64_t page_count) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    // The last page settles first because it bounds the first one: with 10 pages, 12 to 15 becomes
    // 10 to 10.
    form.last_page = std::clamp<std::uint64_t>(form.last_page, 1, n);
    form.first_page = std::clamp<std::uint64_t>(form.first_page, 1, form.last_page);
    form.start = std::clamp(form.start, number_pages_min_start, number_pages_max_start);
    if (form.style > label_style_none)
        form.style = 0;
}

std::string label_preview(std::uint8_t style, std::string_view prefix, std::int64_t number) {
    // Clamped while still 64 bits wide, since the cast would wrap a negative or too large number.
    const auto clamped = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(number, 1, std::numeric_limits<std::uint32_t>::max()));
    return menus::page_label_text(std::min(style, label_style_none), prefix, clamped);
}

std::string number_pages_preview(const NumberPagesForm& form) {
    const std::int64_t start = form.start;
    const std::string first = label_preview(form.style, form.prefix, start);
    if (form.first_page >= form.last_page)
        return first;
    // Start 5 on pages 3 to 7 gives a span of 4, so the run ends at number 9.
    const auto span = static_cast<std::int64_t>(form.last_page - form.first_page);
    return first + ", " + label_preview(form.style, form.prefix, start + 1) + " \u2026 " +
           label_preview(form.style, form.prefix, start + span);
}

std::string number_pages_line(const NumberPagesForm& form) {
    return i18n::fill_placeholders(i18n::tr("Labels: {preview}. Later pages keep their labels."),
                                   {{"preview", number_pages_preview(form)}});
}

engine::EditOp number_pages_edit(const NumberPagesForm& form) {
    engine::EditOp::SetPageLabels op;
    op.prefix = form.prefix;
    // A form that was never clamped still names page 1 rather than wrapping below it.
    op.first_page = std::max<std::uint64_t>(form.first_page, 1) - 1;
    // Keeps a reversed run from reaching the edit; the floor of 1 on the next line stops the
    // unsigned subtraction from wrapping.
    op.last_page = std::max<std::uint64_t>(form.last_page, form.first_page);
    op.last_page = std::max<std::uint64_t>(op.last_page, 1) - 1;
    op.start = static_cast<std::uint32_t>(std::max(form.start, number_pages_min_start));
    op.style = form.style;
    return engine::EditOp{std::move(op)};
}

}  // namespace folionix::ui::dialogs

/*
 * Translates the print dialog's state into the two things a job needs: a layout from
 * prepare_print_job and the device settings from printer_request. The layout path rejects an
 * impossible combination, resolves the page list, then fills in mode, paper, annotations and
 * greyness; errors come back as translated text for the user. Both functions read the same state
 * and share its conventions: an empty printer name means saving as PDF, and the paper index is
 * held to the table. Neither changes the state, so they can be called in either order.
 */
#include "ui/print/prepare_print_job.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/lookup.hpp"
#include "print/page_selection.hpp"
#include "print/paper_sizes.hpp"

namespace folionix::ui::print_ui {

namespace {

// Resolves the page choice to zero-based page indices, with the odd/even subset and reversal
// applied by the print library. Typed ranges are parsed against the page labels, while current and
// selected pages are already indices and skip the parser.
std::expected<std::vector<std::uint64_t>, std::string> chosen_pages(
    const PrintDialogState& state, std::uint64_t page_count, std::span<const std::string> labels) {
    // The cast relies on the dialog's values matching the numbering of print::PageSubset; the
    // other enum casts in this file depend on the same agreement.
    const auto subset = static_cast<print::PageSubset>(state.subset);
    print::Result<std::vector<std::uint64_t>> pages = std::vector<std::uint64_t>{};
    switch (state.page_choice) {
        case PageChoice::All:
            pages = print::parse_page_selection(page_count, std::nullopt, labels, subset,
                                                state.reverse);
            break;
        case PageChoice::Pages:
            pages = print::parse_page_selection(page_count, state.page_range, labels, subset,
                                                state.reverse);
            break;
        case PageChoice::CurrentPage:
            pages = print::apply_subset_and_order({state.current_page}, subset, state.reverse);
            break;
        case PageChoice::SelectedPages:
            pages = print::apply_subset_and_order(state.selected_pages, subset, state.reverse);
            break;
    }
    // A remembered page the document no longer has is named, not silently left out.
    if (state.page_choice == PageChoice::CurrentPage ||
        state.page_choice == PageChoice::SelectedPages) {
        const std::vector<std::uint64_t> remembered =
            state.page_choice == PageChoice::CurrentPage ? std::vector{state.current_page}
                                                         : state.selected_pages;
        // The check covers the remembered pages before the subset filter, so a missing page is an
        // error even if the subset would have dropped it. In a 10-page document index 12 is
        // reported as page 13.
        const auto gone = std::ranges::find_if(
            remembered, [&](std::uint64_t page) { return page >= page_count; });
        if (gone != remembered.end())
            pages = std::unexpected(print::PrintError::page_out_of_range(*gone + 1, page_count));
    }
    if (!pages)
        return std::unexpected(
            pages.error().localized([](std::string_view english) { return i18n::tr(english); }));
    return std::move(*pages);
}

// Builds the layout variant for the chosen mode and clamps its numbers on the way, so values left
// out of range in the dialog state don't reach the layout: a tile scale of 5 becomes 10 and an
// overlap of 200 becomes 144.
print::LayoutMode layout_mode(const PrintDialogState& state) {
    switch (state.mode) {
        case PrintMode::Size:
            return print::SizeMode{static_cast<print::Fit>(state.scaling),
                                   std::clamp(state.custom_scale, 1.0, 1000.0)};
        case PrintMode::Poster:
            return print::PosterMode{std::clamp(state.tile_scale, 10.0, 1000.0),
                                     std::clamp(state.overlap, 0.0, 144.0), state.cut_marks};
        case PrintMode::Multiple: {
            const auto [short_count, long_count] = grid_of(state.pages_per_sheet);
            // The count is passed beside the grid because the grid may have more cells than pages:
            // 7 pages use a 3 by 3 grid. Zero is raised to 1, as grid_of does for its sides.
            return print::MultipleMode{short_count,
                                       long_count,
                                       std::max(state.pages_per_sheet, 1u),
                                       static_cast<print::PageOrder>(state.page_order),
                                       state.page_border,
                                       state.auto_rotate};
        }
        case PrintMode::Booklet:
            return print::BookletMode{static_cast<print::BookletSubset>(state.booklet_subset),
                                      state.binding == Binding::Right};
        case PrintMode::Label:
            return print::LabelMode{state.label_upside_down};
    }
    // Reached only when the mode holds a value outside the enum; the conversions below end with a
    // fallback for the same reason.
    return print::SizeMode{};
}

print::AnnotationChoice annotation_choice(AnnotationsChoice choice) {
    switch (choice) {
        case AnnotationsChoice::Document:
            return print::AnnotationChoice::Document;
        case AnnotationsChoice::DocumentAndMarkups:
            return print::AnnotationChoice::DocumentAndMarkups;
        case AnnotationsChoice::DocumentAndStamps:
            return print::AnnotationChoice::DocumentAndStamps;
        case AnnotationsChoice::FormFieldsOnly:
            return print::AnnotationChoice::FormFieldsOnly;
    }
    return print::AnnotationChoice::Document;
}

std::uint8_t duplex_of(TwoSided sides) {
    switch (sides) {
        case TwoSided::Off:
            return tolvo_print::kDuplexOneSided;
        case TwoSided::LongEdge:
            return tolvo_print::kDuplexLongEdge;
        case TwoSided::ShortEdge:
            return tolvo_print::kDuplexShortEdge;
    }
    return tolvo_print::kDuplexOneSided;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> grid_of(std::uint32_t pages_per_sheet) {
    switch (pages_per_sheet) {
        case 2: return {1, 2};
        case 4: return {2, 2};
        case 6: return {2, 3};
        case 9: return {3, 3};
        case 16: return {4, 4};
        default: break;
    }
    // Other counts get a near-square grid: the square root rounded up gives the columns, and the
    // rows are the count divided by columns, rounded up. For 7 that is 3 columns and (7 + 2) / 3 =
    // 3 rows; for 0 both are raised to 1, which also keeps the division below from dividing by
    // zero.
    const auto columns = std::max(
        static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(pages_per_sheet)))), 1u);
    const std::uint32_t rows = std::max((pages_per_sheet + columns - 1) / columns, 1u);
    return {columns, rows};
}

std::expected<print::Layout, std::string> prepare_print_job(
    const PrintDialogState& state, std::uint64_t page_count, std::span<const std::string> labels) {
    // Tested before the pages are resolved, so this message wins over a bad page range. The page
    // order matters only in Multiple mode, so a leftover CutAndStack doesn't block other modes.
    if (state.mode == PrintMode::Multiple && state.page_order == PageOrder::CutAndStack &&
        state.two_sided != TwoSided::Off)
        return std::unexpected(
            std::string(i18n::tr("Cut and stack needs Two-sided: Off. Print single-sided sheets.")));
    auto pages = chosen_pages(state, page_count, labels);
    if (!pages)
        return std::unexpected(std::move(pages).error());

    print::Layout layout;
    layout.pages = std::move(*pages);
    layout.mode = layout_mode(state);
    // An index past the table picks the last paper instead of reading out of bounds.
    const print::PaperSize& paper =
        print::PAPER_SIZES[std::min<std::size_t>(state.paper, print::PAPER_SIZES.size() - 1)];
    layout.paper = {paper.width, paper.height};
    layout.orientation = static_cast<print::Orientation>(state.orientation);
    layout.annotations = annotation_choice(state.annotations);
    // Saved as PDF the grey pages are the only way to honour the choice; a printer is also
    // asked for monochrome (printer_request).
    if (state.print_as_image)
        layout.as_image = print::ImagePrintOptions{state.image_dpi, state.grayscale};
    // A printer is told to print in grey; a saved PDF must carry the grey itself. Pictures of
    // pages are drawn grey already.
    layout.grayscale = state.grayscale && state.printer.empty() && !state.print_as_image;
    if (state.mode == PrintMode::Label) {
        for (const auto& [page, area] : state.label_areas) {
            // Areas found for pages beyond the document are dropped, which also bounds the resize
            // below by the page count.
            if (page >= page_count)
                continue;
            // The list is indexed by page, not by position in the job: an area for page 4 alone
            // grows it to 5 entries, the first four left at their default.
            if (layout.printed_areas.size() <= page)
                layout.printed_areas.resize(page + 1);
            layout.printed_areas[page] = area;
        }
    }
    return layout;
}

// Describes the device side of the job. It doesn't validate the state as prepare_print_job does,
// so that function's error has to be handled separately.
PrinterRequest printer_request(const PrintDialogState& state, std::string title) {
    PrinterRequest request;
    request.title = std::move(title);
    if (!state.printer.empty())
        request.printer = state.printer;
    // Zero copies become 1 and 5000 become 999.
    request.copies = std::clamp<std::uint32_t>(state.copies, 1, 999);
    request.collate = state.collate;
    request.monochrome = state.grayscale;
    request.duplex = duplex_of(state.two_sided);
    // Driver options are sent only to the printer they were chosen for, so switching printers
    // doesn't carry one driver's names and values to another.
    if (request.printer && state.options_printer == request.printer)
        for (const auto& [name, value] : state.printer_options)
            request.printer_options.emplace_back(name, value);
    // Uses the same clamped index as the layout, so the requested medium matches the paper the
    // pages were laid out on. It is added after the driver options, and only when the paper has a
    // form name.
    if (const auto form = print::paper_form_name(
            std::min<std::size_t>(state.paper, print::PAPER_SIZES.size() - 1)))
        request.printer_options.emplace_back("media", std::string(*form));
    return request;
}

}  // namespace folionix::ui::print_ui

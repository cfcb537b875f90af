/*
 * Supplies the shown text for PDF/A levels and for the conformance a document declares.
 */
#include "ui/dialogs/pdfa_state.hpp"

#include <fmt/format.h>

#include "i18n/interface_labels.hpp"

namespace folionix::ui::pdfa {

std::string_view level_name(Level level) { return preflight::level_label(level); }

std::string declared_text(const preflight::DeclaredConformance& declared) {
    std::string shown;
    // Part 2 with letter B and PDF/UA part 1 read "PDF/A-2b, PDF/UA-1"; with neither declared the
    // text stays empty.
    if (declared.pdfa) {
        shown = fmt::format("PDF/A-{}{}", declared.pdfa->first,
                            i18n::unicode_lower(declared.pdfa->second));
    }
    if (declared.pdfua) {
        if (!shown.empty()) shown += ", ";
        shown += fmt::format("PDF/UA-{}", *declared.pdfua);
    }
    return shown;
}

}  // namespace folionix::ui::pdfa

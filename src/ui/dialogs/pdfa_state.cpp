#include "ui/dialogs/pdfa_state.hpp"

#include <fmt/format.h>

#include <unicode/unistr.h>

namespace folionix::ui::pdfa {

std::string_view level_name(Level level) { return preflight::level_label(level); }

std::string declared_text(const preflight::DeclaredConformance& declared) {
    std::string shown;
    if (declared.pdfa) {
        std::string level;
        icu::UnicodeString::fromUTF8(declared.pdfa->second).toLower().toUTF8String(level);
        shown = fmt::format("PDF/A-{}{}", declared.pdfa->first, level);
    }
    if (declared.pdfua) {
        if (!shown.empty()) shown += ", ";
        shown += fmt::format("PDF/UA-{}", *declared.pdfua);
    }
    return shown;
}

}  // namespace folionix::ui::pdfa

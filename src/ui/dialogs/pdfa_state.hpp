#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preflight/check.hpp"
#include "preflight/conformance.hpp"

// The PDF/A dialog's record: the level to check against and the findings of the last check.
namespace folionix::ui::pdfa {

using Level = preflight::PdfaLevel;

// "PDF/A-2b" or "PDF/A-3b".
std::string_view level_name(Level level);

// "PDF/A-3a, PDF/UA-1"; empty when nothing is declared (the dialog shows "none").
std::string declared_text(const preflight::DeclaredConformance& declared);

struct PdfaState {
    Level level = Level::A2b;
    // None: not verified since the level changed.
    std::optional<std::vector<preflight::Issue>> findings;
};

}  // namespace folionix::ui::pdfa

#pragma once

#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "fonts/glyph_outline.hpp"
#include "settings/signature_forms.hpp"

namespace folionix::ui::fill_sign {

// The picture a visible digital signature draws, made from the signature saved for Fill & Sign.
struct StrokesGraphic {
    std::vector<std::vector<std::array<double, 2>>> strokes;
    bool operator==(const StrokesGraphic&) const = default;
};
struct OutlinesGraphic {
    std::vector<std::vector<folionix::fonts::OutlinePoint>> outlines;  // in units of the text size
};
struct ImageGraphic {
    settings::Picture picture;  // shares the saved picture's bytes
};
using SignatureGraphic = std::variant<StrokesGraphic, OutlinesGraphic, ImageGraphic>;

// Drawn strokes widened exactly to doubles, a typed name as its outlines in the signature
// typeface, a picture as it is. Nothing when a typed name draws nothing (blank, too long, or
// only degenerate outlines), so the dialog can refuse the choice instead of signing blank.
std::optional<SignatureGraphic> saved_signature_graphic(const settings::SavedSignature& saved);

}  // namespace folionix::ui::fill_sign

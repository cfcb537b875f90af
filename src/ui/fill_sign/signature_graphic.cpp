/*
 * Converts a saved signature into the graphic a visible digital signature draws.
 * saved_signature_graphic() visits the variant, and overload resolution picks the
 * signature_graphic_of() for the kind held, so a new kind of saved signature needs its own
 * overload here.
 */
#include "ui/fill_sign/signature_graphic.hpp"

#include <algorithm>

#include "fonts/signature_outlines.hpp"

namespace folionix::ui::fill_sign {
namespace {

// Always yields a graphic, even for no strokes at all; empty strokes keep their place in the list.
std::optional<SignatureGraphic> signature_graphic_of(const settings::Drawn& drawn) {
    StrokesGraphic graphic;
    for (const auto& stroke : drawn.strokes) {
        auto& widened = graphic.strokes.emplace_back();
        widened.reserve(stroke.size());
        for (const auto& [x, y] : stroke)
            widened.push_back({static_cast<double>(x), static_cast<double>(y)});
    }
    return graphic;
}

std::optional<SignatureGraphic> signature_graphic_of(const settings::Typed& typed) {
    auto laid_out = fonts::typed_signature_outlines(typed.text);
    // An outline of one or two points encloses no area, so at least one with three or more is
    // required.
    const bool draws = std::any_of(laid_out.outlines.begin(), laid_out.outlines.end(),
                                   [](const auto& outline) { return outline.size() > 2; });
    if (!draws)
        return std::nullopt;
    return OutlinesGraphic{std::move(laid_out.outlines)};
}

std::optional<SignatureGraphic> signature_graphic_of(const settings::Image& image) {
    return ImageGraphic{image.picture};
}

}  // namespace

std::optional<SignatureGraphic> saved_signature_graphic(const settings::SavedSignature& saved) {
    return std::visit([](const auto& kind) { return signature_graphic_of(kind); }, saved);
}

}  // namespace folionix::ui::fill_sign

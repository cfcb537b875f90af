/*
 * Turns a link's destination, given as a kind name and a list of numbers, into the view a tab can
 * show, reading the numbers by position through number_at.
 */
#include "ui/canvas/link_destination.hpp"

#include <cstddef>
#include <optional>

namespace folionix::ui::canvas {

namespace {

// A list that is too short and an entry without a number both give nothing, so a short XYZ keeps
// the values it has.
std::optional<float> number_at(const annot::DestinationFit& fit, std::size_t i) {
    if (i >= fit.numbers.size() || !fit.numbers[i]) return std::nullopt;
    return static_cast<float>(*fit.numbers[i]);
}

}  // namespace

DestinationView destination_view_of(const annot::DestinationFit& fit) {
    const std::string& kind = fit.kind;
    if (kind == "XYZ") return DestXyz{number_at(fit, 0), number_at(fit, 1), number_at(fit, 2)};
    if (kind == "Fit" || kind == "FitB") return DestFit{};
    if (kind == "FitH" || kind == "FitBH") return DestFitH{number_at(fit, 0)};
    if (kind == "FitV" || kind == "FitBV") return DestFitV{number_at(fit, 0)};
    // The numbers come as left, bottom, right, top.
    if (kind == "FitR") {
        const auto left = number_at(fit, 0), bottom = number_at(fit, 1);
        const auto right = number_at(fit, 2), top = number_at(fit, 3);
        if (left && bottom && right && top) return DestFitR{*left, *bottom, *right, *top};
    }
    return DestPageOnly{};
}

}  // namespace folionix::ui::canvas

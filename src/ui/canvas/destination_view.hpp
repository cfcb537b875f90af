#pragma once

#include <optional>
#include <variant>

// The view part of a PDF destination as a tab receives it; the page travels separately.
// Numbers are the page's user-space values.
namespace folionix::ui {

struct DestXyz {
    std::optional<float> left;
    std::optional<float> top;
    std::optional<float> zoom;
};
struct DestPageOnly {};
struct DestFit {};
struct DestFitH {
    std::optional<float> top;
};
struct DestFitV {
    std::optional<float> left;
};
struct DestFitR {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// The readers of links, outlines and named destinations hand over only these kinds; the
// bounding-box kinds are theirs to map.
using DestinationView = std::variant<DestXyz, DestPageOnly, DestFit, DestFitH, DestFitV, DestFitR>;

}  // namespace folionix::ui

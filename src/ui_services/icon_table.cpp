#include "ui_services/icon_set.hpp"

namespace folionix::ui::icons {

namespace {

// Line drawings on a 24 x 24 grid in the current colour, two units wide with round ends, like the
// rest of the interface's icons. The full set comes with the icon work; these are the shapes the
// window's own chrome draws.
#define FOLIONIX_ICON(body)                                                           \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "           \
    "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" " \
    "stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>"

constexpr IconSource icons[] = {
    {"square", FOLIONIX_ICON("<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"2\"/>")},
    {"x", FOLIONIX_ICON("<path d=\"M18 6 6 18\"/><path d=\"m6 6 12 12\"/>")},
    {"plus", FOLIONIX_ICON("<path d=\"M5 12h14\"/><path d=\"M12 5v14\"/>")},
    {"minus", FOLIONIX_ICON("<path d=\"M5 12h14\"/>")},
    {"chevron-down", FOLIONIX_ICON("<path d=\"m6 9 6 6 6-6\"/>")},
    {"chevron-up", FOLIONIX_ICON("<path d=\"m18 15-6-6-6 6\"/>")},
    {"chevron-left", FOLIONIX_ICON("<path d=\"m15 18-6-6 6-6\"/>")},
    {"chevron-right", FOLIONIX_ICON("<path d=\"m9 18 6-6-6-6\"/>")},
    {"search", FOLIONIX_ICON("<circle cx=\"11\" cy=\"11\" r=\"7\"/><path d=\"m21 21-4.3-4.3\"/>")},
    {"settings-2", FOLIONIX_ICON("<path d=\"M20 7h-9\"/><path d=\"M14 17H5\"/>"
                                 "<circle cx=\"17\" cy=\"17\" r=\"3\"/><circle cx=\"7\" cy=\"7\" r=\"3\"/>")},
};

#undef FOLIONIX_ICON

}  // namespace

const std::span<const IconSource> ICON_TABLE{icons};

}  // namespace folionix::ui::icons

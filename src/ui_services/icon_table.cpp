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
    {"triangle-alert", FOLIONIX_ICON("<path d=\"M10.3 3.9 1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0Z\"/>"
                                     "<path d=\"M12 9v4\"/><path d=\"M12 17h.01\"/>")},
    {"lock", FOLIONIX_ICON("<rect x=\"4\" y=\"11\" width=\"16\" height=\"10\" rx=\"2\"/>"
                           "<path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/>")},
    {"clock", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3 2\"/>")},
    {"rotate-cw", FOLIONIX_ICON("<path d=\"M21 12a9 9 0 1 1-3-6.7L21 8\"/><path d=\"M21 3v5h-5\"/>")},
    {"text-cursor-input", FOLIONIX_ICON("<rect x=\"2\" y=\"7\" width=\"20\" height=\"10\" rx=\"2\"/>"
                                        "<path d=\"M7 10v4\"/>")},
    {"bandage", FOLIONIX_ICON("<rect x=\"2\" y=\"8\" width=\"20\" height=\"8\" rx=\"4\"/>"
                              "<path d=\"M10 11h.01\"/><path d=\"M14 13h.01\"/>")},
    {"circle-check", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"m8.5 12 2.5 2.5 4.5-5\"/>")},
    {"circle-x", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"m9 9 6 6\"/><path d=\"m15 9-6 6\"/>")},
    {"badge-check", FOLIONIX_ICON("<path d=\"M12 3 14.5 5H18v3.5L20 12l-2 3.5V19h-3.5L12 21l-2.5-2H6v-3.5L4 12l2-3.5V5h3.5Z\"/>"
                                  "<path d=\"m9 12 2 2 4-4\"/>")},
};

#undef FOLIONIX_ICON

}  // namespace

const std::span<const IconSource> ICON_TABLE{icons};

}  // namespace folionix::ui::icons

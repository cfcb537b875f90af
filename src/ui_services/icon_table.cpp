/*
 * Holds the window chrome's icons as complete SVG documents in string literals, each paired with
 * the name that find_icon compares. Every entry passes its shapes through one macro, which joins
 * them to a shared svg root by literal concatenation, so the grid, colour and stroke settings
 * stand in a single place. The array itself is private to this translation unit, and other code
 * reaches it through the ICON_TABLE span. Nothing here runs or changes at run time: recolouring
 * and stroke preparation produce new strings from these drawings.
 */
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

// The root's currentColor and stroke-width="2" must keep this exact spelling, because recolor_icon
// replaces them as text. Keep names unique: find_icon takes the first match but recolor_svg the
// last, so a duplicate would give two different drawings. "square" must stay, as it is IconSet's
// default fallback. Lowercase path commands are relative: in "plus", M5 12h14 runs from x 5 to 19
// and M12 5v14 from y 5 to 19, crossing at 12,12. A stroke such as h.01 is a dot, drawn almost
// wholly by its round caps.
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
    {"house", FOLIONIX_ICON("<path d=\"M3 10.5 12 3l9 7.5\"/><path d=\"M5 9v11a1 1 0 0 0 1 1h12a1 1 0 0 0 1-1V9\"/>"
                            "<path d=\"M9.5 21v-6.5h5V21\"/>")},
    {"file-text", FOLIONIX_ICON("<path d=\"M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8Z\"/>"
                                "<path d=\"M14 2v6h6\"/><path d=\"M8 13h8\"/><path d=\"M8 17h8\"/><path d=\"M8 9h2\"/>")},
    {"files", FOLIONIX_ICON("<path d=\"M15 2H9a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h9a2 2 0 0 0 2-2V7Z\"/>"
                            "<path d=\"M15 2v5h5\"/><path d=\"M4 7v13a2 2 0 0 0 2 2h9\"/>")},
    {"monitor", FOLIONIX_ICON("<rect x=\"2\" y=\"3\" width=\"20\" height=\"14\" rx=\"2\"/>"
                              "<path d=\"M8 21h8\"/><path d=\"M12 17v4\"/>")},
    {"sun", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M12 2v2\"/><path d=\"M12 20v2\"/>"
                          "<path d=\"m4.9 4.9 1.4 1.4\"/><path d=\"m17.7 17.7 1.4 1.4\"/><path d=\"M2 12h2\"/>"
                          "<path d=\"M20 12h2\"/><path d=\"m6.3 17.7-1.4 1.4\"/><path d=\"m19.1 4.9-1.4 1.4\"/>")},
    {"moon", FOLIONIX_ICON("<path d=\"M12 3a6 6 0 0 0 9 9 9 9 0 1 1-9-9Z\"/>")},
    {"circle-help", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"10\"/><path d=\"M9.1 9a3 3 0 0 1 5.8 1c0 2-3 3-3 3\"/>"
                                  "<path d=\"M12 17h.01\"/>")},
    {"panel-left", FOLIONIX_ICON("<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"2\"/><path d=\"M9 3v18\"/>")},
    {"printer", FOLIONIX_ICON("<path d=\"M6 9V2h12v7\"/><path d=\"M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2h-2\"/>"
                              "<rect x=\"6\" y=\"14\" width=\"12\" height=\"8\"/>")},
    {"save", FOLIONIX_ICON("<path d=\"M19 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h11l5 5v11a2 2 0 0 1-2 2Z\"/>"
                           "<path d=\"M17 21v-8H7v8\"/><path d=\"M7 3v5h8\"/>")},
    {"info", FOLIONIX_ICON("<circle cx=\"12\" cy=\"12\" r=\"10\"/><path d=\"M12 16v-4\"/><path d=\"M12 8h.01\"/>")},
    {"folder-open", FOLIONIX_ICON("<path d=\"m6 14 1.5-2.9A2 2 0 0 1 9.2 10H20a2 2 0 0 1 1.9 2.5l-1.5 6A2 2 0 0 1 18.5 20H4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.7.9l.8 1.2a2 2 0 0 0 1.7.9H18a2 2 0 0 1 2 2v2\"/>")},
};

#undef FOLIONIX_ICON

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be local to this file and other users would not link. The span takes its length from
// the array, so a new entry needs no count elsewhere. It copies nothing, but the array and its
// literals have static storage, so views taken from the table stay valid for the whole run. Its
// initialiser is a constant expression, so static initialisers in other files can already read it.
const std::span<const IconSource> ICON_TABLE{icons};

}  // namespace folionix::ui::icons

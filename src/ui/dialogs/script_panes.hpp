#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/theme/theme.hpp"

// The panes inside the two script dialogs: the JavaScript Console's output, and the name row and
// script list of Document JavaScripts. The dialogs draw their own frames, fields and buttons.
namespace folionix::ui::dialogs {

// One document-level script.
struct DocumentScript {
    std::string name;
    std::string text;
};

// Heights the panes grow to before they scroll, in interface points.
inline constexpr float kConsoleOutputMinHeight = 160;
inline constexpr float kConsoleOutputMaxHeight = 220;
inline constexpr float kScriptListMaxHeight = 120;

// The console's lines, one label each; "Output appears here." while there are none.
void js_console_output_list(std::span<const std::string> lines, const theme::Palette& palette);

// One entry per script; "This document has no document-level scripts." without any. Choosing
// an entry copies its name and text into `editing`.
void doc_js_script_list(std::span<const DocumentScript> scripts, const theme::Palette& palette,
                        DocumentScript& editing);

// The console's output box: as wide as the space, as tall as its lines up to 220 points, then
// scrolling; while it is scrolled to the end it stays there as lines arrive.
void js_console_output_pane(std::span<const std::string> lines, const theme::Palette& palette);

// "Script Name:" and a 240-point field editing `name`, of any length.
void doc_js_name_row(std::string& name);

// The script list box: as wide as the space, as tall as its entries up to 120 points.
void doc_js_list_pane(std::span<const DocumentScript> scripts, const theme::Palette& palette,
                      DocumentScript& editing);

}  // namespace folionix::ui::dialogs

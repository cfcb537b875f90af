#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/page_text.hpp"
#include "ui/canvas/document_tab.hpp"

// What a text selection holds of its page's text: the characters, their words, and the boxes
// that show it.
namespace folionix::ui::canvas {

// The selected characters of the page's text, ascending.
std::vector<std::size_t> selected_chars(const TextSelection& selection, const render::PageText& text);

// The text a copy takes: a range as it reads, a column line by line; none when nothing is
// selected.
std::optional<std::string> selected_text(const TextSelection& selection, const render::PageText& text);
// The same for the tab's selection; also none while its page's text is not there yet.
std::optional<std::string> selected_text(const DocumentTab& tab);

// The highlight boxes in page space (points from the page's top-left corner as shown).
std::vector<render::Box> selection_rects(const TextSelection& selection, const render::PageText& text);

}  // namespace folionix::ui::canvas

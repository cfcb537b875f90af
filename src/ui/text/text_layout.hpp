#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

struct ImFont;
struct ImGuiContext;

// Text laid out for a multi-line text field: rows at the text's line feeds, each wrapped at
// the field's width the way the toolkit wraps its own text.
namespace folionix::ui::content {

// The face and size (points) an editor draws its text in; no face means the context's font.
struct EditorTextStyle {
    ImFont* font = nullptr;
    float points = 13;
};

struct LaidRow {
    std::size_t begin = 0;  // bytes [begin, end) of the text, the line feed excluded
    std::size_t end = 0;
    float width = 0;  // drawn width, points
};

struct LaidText {
    std::vector<LaidRow> rows;  // none for an empty text
    float width = 0;            // the widest row
    float height = 0;           // rows × the drawn line height
};

// `text` laid out in `style` drawn at `scale` times its size, each line wrapped where its next
// word would pass `wrap_width` points (no wrapping at 0 or less). The blanks at a wrap belong
// to no row, as the toolkit draws them; a word wider than the width is broken inside.
LaidText layout_text(ImGuiContext& context, const EditorTextStyle& style, std::string_view text,
                     float scale, float wrap_width);

}  // namespace folionix::ui::content

namespace folionix::ui::edit_text {

// The layout callback of the field a paragraph is typed in: given the toolkit context, the
// field's text and its wrap width, the text as layout_text sets it in the style and at the
// scale the overlay lent when the callback was made.
using TextLayouter = std::function<content::LaidText(ImGuiContext&, std::string_view, float)>;
// A library function the program does not call; its tests keep it in working order.
TextLayouter text_layouter(content::EditorTextStyle style, float scale);

}  // namespace folionix::ui::edit_text

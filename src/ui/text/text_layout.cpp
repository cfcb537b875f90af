#include "ui/text/text_layout.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

namespace folionix::ui::content {

namespace {

// The face given, else the one the context draws with; outside a frame that is the toolkit's
// default font.
const ImFont* face(const ImGuiContext& context, const EditorTextStyle& style) {
    if (style.font != nullptr) return style.font;
    if (context.Font != nullptr) return context.Font;
    if (context.IO.FontDefault != nullptr) return context.IO.FontDefault;
    const ImFontAtlas* atlas = context.IO.Fonts;
    return atlas != nullptr && atlas->Fonts.Size > 0 ? atlas->Fonts[0] : nullptr;
}

// The bytes of the UTF-8 character starting at `at`, at least one.
std::size_t character_bytes(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

void wrap_line(const ImFont& font, float size, float wrap_width, std::string_view text,
               std::size_t begin, std::size_t end, LaidText& out) {
    const char* base = text.data();
    const float glyph_scale = size / font.FontSize;
    std::size_t start = begin;
    do {
        std::size_t stop = end;
        if (wrap_width > 0 && start < end) {
            const char* at =
                font.CalcWordWrapPositionA(glyph_scale, base + start, base + end, wrap_width);
            stop = static_cast<std::size_t>(at - base);
            // Even a first character wider than the field takes a row of its own.
            if (stop <= start) stop = start + character_bytes(text, start);
        }
        const float width =
            font.CalcTextSizeA(size, FLT_MAX, 0, base + start, base + stop).x;
        out.rows.push_back(LaidRow{start, stop, width});
        out.width = std::max(out.width, width);
        start = stop;
        // A wrapped row's next one starts at its next word, as the toolkit draws it.
        while (start < end && text[start] == ' ') ++start;
    } while (start < end);
}

}  // namespace

LaidText layout_text(ImGuiContext& context, const EditorTextStyle& style, std::string_view text,
                     float scale, float wrap_width) {
    LaidText out;
    const ImFont* font = face(context, style);
    if (text.empty() || font == nullptr || font->FontSize <= 0) return out;
    const float size = style.points * std::max(scale, 0.0f);
    if (size <= 0) return out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t feed = text.find('\n', begin);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        wrap_line(*font, size, wrap_width, text, begin, end, out);
        if (feed == std::string_view::npos) break;
        begin = feed + 1;
    }
    out.height = static_cast<float>(out.rows.size()) * size;
    return out;
}

}  // namespace folionix::ui::content

namespace folionix::ui::edit_text {

TextLayouter text_layouter(content::EditorTextStyle style, float scale) {
    return [style, scale](ImGuiContext& context, std::string_view text, float wrap_width) {
        return content::layout_text(context, style, text, scale, wrap_width);
    };
}

}  // namespace folionix::ui::edit_text

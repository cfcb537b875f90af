#include "ui/widgets/elided_label.hpp"

#include <algorithm>

#include <imgui.h>

namespace folionix::ui::widgets {

namespace {

constexpr std::string_view ellipsis_mark = "\xE2\x80\xA6";

bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string elide_to_width(std::string_view text, float max_width, const MeasureText& measure) {
    const float width = std::max(max_width, 0.0f);
    if (measure(text) <= width)
        return std::string(text);
    // Character boundaries only, so a cut never splits a UTF-8 sequence.
    std::size_t keep = text.size();
    while (keep > 0) {
        do {
            --keep;
        } while (keep > 0 && continuation_byte(text[keep]));
        std::string candidate(text.substr(0, keep));
        candidate += ellipsis_mark;
        if (measure(candidate) <= width)
            return candidate;
    }
    return std::string(ellipsis_mark);
}

bool paint_elided_label(ImDrawList& painter, float x, float y, std::string_view text, ImFont& font,
                        std::uint32_t colour, float max_width) {
    const float size = font.FontSize;
    const auto measure = [&](std::string_view s) {
        return font.CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
    };
    const std::string shown = elide_to_width(text, std::max(max_width, 1.0f), measure);
    const float height = font.CalcTextSizeA(size, FLT_MAX, 0.0f, shown.c_str()).y;
    painter.AddText(&font, size, ImVec2(x, y - height / 2), colour | IM_COL32_A_MASK,
                    shown.c_str());
    return shown != text;
}

}  // namespace folionix::ui::widgets

#include "ui/canvas/overlays/image_overlay_paint.hpp"

#include <algorithm>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr std::uint32_t kImageAccent = 0x1473e6;
constexpr float kImageLabelPoints = 12.5f;

ImU32 image_accent(std::uint8_t alpha = 0xff) {
    return theme::packed(theme::rgb(kImageAccent, alpha));
}

ImVec2 image_im(ScreenPoint p) {
    return {p.x, p.y};
}

// A rectangle's outline drawn just outside it, `width` thick.
void image_outline_outside(ImDrawList& draw, const ScreenRect& r, ImU32 colour, float width) {
    const float half = width / 2;
    draw.AddRect({r.min.x - half, r.min.y - half}, {r.max.x + half, r.max.y + half}, colour, 0, 0,
                 width);
}

void paint_image_button(ImDrawList& draw, const ScreenRect& r, const char* label, bool primary) {
    const theme::Palette p = theme::palette();
    if (primary) {
        draw.AddRectFilled(image_im(r.min), image_im(r.max), image_accent(), 11);
    } else {
        draw.AddRectFilled(image_im(r.min), image_im(r.max), theme::packed(p.header_bg), 11);
        draw.AddRect({r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f},
                     theme::packed(p.border), 11);
    }
    ImFont* font = ImGui::GetFont();
    const std::string text(i18n::tr(label));
    const ImVec2 size = font->CalcTextSizeA(kImageLabelPoints, FLT_MAX, 0, text.c_str());
    const ImVec2 at{(r.min.x + r.max.x - size.x) / 2, (r.min.y + r.max.y - size.y) / 2};
    draw.AddText(font, kImageLabelPoints, at, primary ? IM_COL32_WHITE : theme::packed(p.text),
                 text.c_str());
}

}  // namespace

std::pair<float, float> crop_button_label_widths() {
    // Without the toolkit (rules run headless) the labels take a typical width.
    if (ImGui::GetCurrentContext() == nullptr) return {40, 30};
    ImFont* font = ImGui::GetFont();
    const auto width = [font](std::string_view label) {
        const std::string text(label);
        return font->CalcTextSizeA(kImageLabelPoints, FLT_MAX, 0, text.c_str()).x;
    };
    return {width(i18n::tr("Cancel")), width(i18n::tr("Done"))};
}

void paint_image_overlay(ImDrawList& draw, const ImageOverlayFrame& frame,
                         const PagePlacement& placement, std::optional<ImTextureID> page_texture) {
    if (frame.preview && page_texture) {
        const ScreenRect& from = frame.preview->from;
        const ScreenRect& to = frame.preview->to;
        draw.PushClipRect(image_im(placement.screen.min), image_im(placement.screen.max), true);
        draw.AddRectFilled(image_im(from.min), image_im(from.max), IM_COL32_WHITE);
        paint_moved_page_part(draw, *page_texture, placement, from, to);
        draw.PopClipRect();
    }
    for (const ImageShape& shape : frame.shapes) {
        const ScreenRect& r = shape.rect;
        switch (shape.kind) {
            case ImageShape::Kind::ThinOutline:
                image_outline_outside(draw, r, image_accent(89), 0.75f);
                break;
            case ImageShape::Kind::HoverOutline:
                image_outline_outside(draw, r, image_accent(179), 1.5f);
                break;
            case ImageShape::Kind::SelectedTint:
                draw.AddRectFilled(image_im(r.min), image_im(r.max), image_accent(10));
                break;
            case ImageShape::Kind::Frame:
                image_outline_outside(draw, r, image_accent(), 1.5f);
                break;
            case ImageShape::Kind::Handle:
                draw.AddRectFilled(image_im(r.min), image_im(r.max), IM_COL32_WHITE);
                draw.AddRect(image_im(r.min), image_im(r.max), image_accent(), 0, 0, 1);
                break;
            case ImageShape::Kind::Darkened:
                draw.AddRectFilled(image_im(r.min), image_im(r.max), IM_COL32(0, 0, 0, 96));
                break;
            case ImageShape::Kind::DoneButton:
                paint_image_button(draw, r, "Done", true);
                break;
            case ImageShape::Kind::CancelButton:
                paint_image_button(draw, r, "Cancel", false);
                break;
        }
    }
}

}  // namespace folionix::ui::canvas

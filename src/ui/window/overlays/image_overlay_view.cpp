#include "ui/window/overlays/image_overlay_view.hpp"

#include <algorithm>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr std::uint32_t kAccent = 0x1473e6;
constexpr float kLabelPoints = 12.5f;

ImU32 accent(std::uint8_t alpha = 0xff) {
    return theme::packed(theme::rgb(kAccent, alpha));
}

ImVec2 im(ScreenPoint p) {
    return {p.x, p.y};
}

// A rectangle's outline drawn just outside it, `width` thick.
void outline_outside(ImDrawList& draw, const ScreenRect& r, ImU32 colour, float width) {
    const float half = width / 2;
    draw.AddRect({r.min.x - half, r.min.y - half}, {r.max.x + half, r.max.y + half}, colour, 0, 0,
                 width);
}

// The page texture's coordinates of a screen point, with the view rotation undone.
ImVec2 texture_uv(const PagePlacement& placement, ScreenPoint p) {
    const float w = std::max(placement.screen.width(), 0.001f);
    const float h = std::max(placement.screen.height(), 0.001f);
    const float u = (p.x - placement.screen.min.x) / w, v = (p.y - placement.screen.min.y) / h;
    switch (placement.view_rotation) {
        case 90:
            return {v, 1 - u};
        case 180:
            return {1 - u, 1 - v};
        case 270:
            return {1 - v, u};
        default:
            return {u, v};
    }
}

void paint_button(ImDrawList& draw, const ScreenRect& r, const char* label, bool primary) {
    const theme::Palette p = theme::palette();
    if (primary) {
        draw.AddRectFilled(im(r.min), im(r.max), accent(), 11);
    } else {
        draw.AddRectFilled(im(r.min), im(r.max), theme::packed(p.popup_bg), 11);
        draw.AddRect({r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f},
                     theme::packed(p.border), 11);
    }
    ImFont* font = ImGui::GetFont();
    const std::string text(i18n::tr(label));
    const ImVec2 size = font->CalcTextSizeA(kLabelPoints, FLT_MAX, 0, text.c_str());
    const ImVec2 at{(r.min.x + r.max.x - size.x) / 2, (r.min.y + r.max.y - size.y) / 2};
    draw.AddText(font, kLabelPoints, at, primary ? IM_COL32_WHITE : theme::packed(p.text),
                 text.c_str());
}

}  // namespace

std::pair<float, float> crop_button_label_widths() {
    ImFont* font = ImGui::GetFont();
    const auto width = [font](std::string_view label) {
        const std::string text(label);
        return font->CalcTextSizeA(kLabelPoints, FLT_MAX, 0, text.c_str()).x;
    };
    return {width(i18n::tr("Cancel")), width(i18n::tr("Done"))};
}

void paint_image_overlay(ImDrawList& draw, const ImageOverlayFrame& frame,
                         const PagePlacement& placement, std::optional<ImTextureID> page_texture) {
    if (frame.preview && page_texture) {
        const ScreenRect& from = frame.preview->from;
        const ScreenRect& to = frame.preview->to;
        draw.PushClipRect(im(placement.screen.min), im(placement.screen.max), true);
        draw.AddRectFilled(im(from.min), im(from.max), IM_COL32_WHITE);
        draw.AddImageQuad(
            *page_texture, im(to.min), {to.max.x, to.min.y}, im(to.max), {to.min.x, to.max.y},
            texture_uv(placement, from.min), texture_uv(placement, {from.max.x, from.min.y}),
            texture_uv(placement, from.max), texture_uv(placement, {from.min.x, from.max.y}));
        draw.PopClipRect();
    }
    for (const ImageShape& shape : frame.shapes) {
        const ScreenRect& r = shape.rect;
        switch (shape.kind) {
            case ImageShape::Kind::ThinOutline:
                outline_outside(draw, r, accent(89), 0.75f);
                break;
            case ImageShape::Kind::HoverOutline:
                outline_outside(draw, r, accent(179), 1.5f);
                break;
            case ImageShape::Kind::SelectedTint:
                draw.AddRectFilled(im(r.min), im(r.max), accent(10));
                break;
            case ImageShape::Kind::Frame:
                outline_outside(draw, r, accent(), 1.5f);
                break;
            case ImageShape::Kind::Handle:
                draw.AddRectFilled(im(r.min), im(r.max), IM_COL32_WHITE);
                draw.AddRect(im(r.min), im(r.max), accent(), 0, 0, 1);
                break;
            case ImageShape::Kind::Darkened:
                draw.AddRectFilled(im(r.min), im(r.max), IM_COL32(0, 0, 0, 96));
                break;
            case ImageShape::Kind::DoneButton:
                paint_button(draw, r, "Done", true);
                break;
            case ImageShape::Kind::CancelButton:
                paint_button(draw, r, "Cancel", false);
                break;
        }
    }
}

ImageMenuOutcome image_context_menu(std::uint64_t page, std::uint64_t image,
                                    const std::vector<ImageRecord>& images,
                                    ImageSelection& selection) {
    ImageMenuOutcome outcome;
    for (const ImageMenuRow& row : image_menu_rows(images, image)) {
        if (row.separator_before)
            ImGui::Separator();
        if (ImGui::MenuItem(row.label.c_str(), nullptr, false, row.enabled)) {
            outcome = choose_image_menu_entry(row.entry, page, image, images, selection);
            ImGui::CloseCurrentPopup();
        }
    }
    return outcome;
}

}  // namespace folionix::ui::canvas

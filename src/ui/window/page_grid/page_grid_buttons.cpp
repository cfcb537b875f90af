/*
 * Draws the page grid's buttons and reports clicks without touching the document. The tile and
 * move buttons write the requested action into the caller's `pending`, which stays as it was when
 * nothing is clicked; the save and size buttons return the click instead. Nested enabled groups
 * combine the caller's `enabled` with what the page count or selection allows.
 */
#include "ui/window/page_grid/page_grid_buttons.hpp"

#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float tile_button_size = 26;
constexpr float move_button_size = 30;
constexpr float move_buttons_gap = 8;

// `degrees` is positive clockwise. `tooltip` is the English text handed to the translation lookup,
// with its {label} still in place.
struct TileRotation {
    std::string_view icon;
    std::string_view tooltip;
    int degrees;
};
constexpr TileRotation tile_rotations[] = {
    {"rotate-ccw", "Rotate page {label} counterclockwise", -90},
    {"rotate-cw", "Rotate page {label} clockwise", 90},
};

// Translated first, then filled, so a translation may move the label within the sentence.
std::string tile_tooltip(std::string_view english, std::string_view page_label) {
    // The lookup sees the same text for every page; filling first would make a new one per label.
    // Untranslated, label "iv" gives "Rotate page iv clockwise".
    return i18n::fill_placeholders(i18n::tr(english), {{"label", page_label}});
}

}  // namespace

void page_tile_buttons(bool enabled, std::string_view page_label, std::uint64_t page_index,
                       std::uint64_t page_count, std::optional<PageGridAction>& pending) {
    // Every tile draws the same buttons; the index keeps their ids apart.
    ImGui::PushID(static_cast<int>(page_index));
    widgets::enabled_group(enabled, [&] {
        for (const TileRotation& rotation : tile_rotations) {
            if (icons::icon_button(rotation.icon, rotation.icon, tile_button_size,
                                   tile_tooltip(rotation.tooltip, page_label)))
                pending = RotatePages{{page_index}, rotation.degrees};
            // Runs after the last rotation too, which puts the delete button on the same line.
            ImGui::SameLine();
        }
        // Only deletion depends on the page count, so the rotations stay usable when this group is
        // greyed.
        widgets::enabled_group(can_delete_page(page_count), [&] {
            if (icons::icon_button("trash-2", "trash-2", tile_button_size,
                                   tile_tooltip("Delete page {label}", page_label)))
                pending = DeletePages{{page_index}};
        });
    });
    ImGui::PopID();
}

void page_hover_row(bool enabled, std::string_view page_label, std::uint64_t page_index,
                    std::uint64_t page_count, std::optional<PageGridAction>& pending) {
    // SameLine takes its gap from ItemSpacing, so the style must be pushed before the buttons are
    // drawn and popped after them, or the spacing would leak into later widgets.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3, 0));
    page_tile_buttons(enabled, page_label, page_index, page_count, pending);
    ImGui::PopStyleVar();
}

void move_pages_buttons(bool enabled, std::uint64_t first_selected,
                           std::uint64_t last_selected, std::uint64_t page_count, const std::vector<std::uint64_t>& selection,
                           std::optional<PageGridAction>& pending) {
    widgets::enabled_group(enabled, [&] {
        // An empty item of this width sets the arrows off from what stands before them; the usual
        // item spacing is added to it.
        ImGui::Dummy(ImVec2(move_buttons_gap, 0));
        ImGui::SameLine();
        widgets::enabled_group(can_move_earlier(first_selected), [&] {
            // Passes true because the groups around the button already decide whether it is
            // greyed.
            if (widgets::gated_icon_button(true, "chevron-left", move_button_size, "Move earlier"))
                pending = move_earlier(selection, first_selected);
        });
        ImGui::SameLine();
        // The limit is tested on the last selected page, as the block's end meets the document's
        // end first, while the move itself is worked out from the first.
        widgets::enabled_group(can_move_later(last_selected, page_count), [&] {
            if (widgets::gated_icon_button(true, "chevron-right", move_button_size, "Move later"))
                pending = move_later(selection, first_selected);
        });
    });
}

bool save_pages_button(bool enabled) {
    return widgets::gated_pill_button(enabled, "Save pages", true);
}

bool larger_pages_button(bool enabled) {
    // Set from inside the lambda, which captures it by reference, and stays false unless the
    // button reports a click in this frame.
    bool clicked = false;
    widgets::enabled_group(enabled, [&] {
        clicked = icons::icon_button("grid-zoom-in", "zoom-in", move_button_size,
                                     i18n::tr("Larger pages"));
    });
    return clicked;
}

bool smaller_pages_button(bool enabled) {
    bool clicked = false;
    widgets::enabled_group(enabled, [&] {
        clicked = icons::icon_button("grid-zoom-out", "zoom-out", move_button_size,
                                     i18n::tr("Smaller pages"));
    });
    return clicked;
}

}  // namespace folionix::ui::canvas

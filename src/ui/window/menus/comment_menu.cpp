/*
 * Draws the bodies of the status and colour submenus and turns a click in them into one edit for
 * the page view. Both bodies end in the same helper, which writes the edit into the caller's slot
 * and closes the popup. The page and comment numbers travel through unchanged and become the
 * edit's comment reference, so they must name the comment the menu was opened on.
 */
#include "ui/window/menus/comment_menu.hpp"

#include <imgui.h>

#include <optional>
#include <string>
#include <utility>

#include "i18n/lookup.hpp"
#include "ui/menus/context_menus.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui {

namespace {

// Assigning the slot replaces whatever it held. This has to run while the popup is being drawn,
// because the toolkit closes the popup that is current at the time of the call.
void queue(canvas::MenuCommand& slot, engine::EditOp op) {
    slot.value = canvas::MenuCommand::QueueEdit{std::move(op)};
    ImGui::CloseCurrentPopup();
}

}  // namespace

void widgets::fixed_choice_menu(canvas::MenuCommand& slot, std::uint64_t page, std::uint64_t comment,
                                std::string_view author) {
    for (const menus::StatusChoice& choice : menus::status_choices()) {
        // Text after ## is left out of the display but still counts towards the row's id.
        const std::string id = std::string(i18n::tr(choice.label)) + "##status";
        if (widgets::menu_item(id.c_str())) {
            queue(slot, engine::EditOp{engine::EditOp::SetReviewStatus{
                            std::string(author), engine::CommentRef{page, comment}, choice.code}});
        }
    }
}

void chrome::colour_popup_body(const annot::Comment& comment, canvas::MenuCommand& slot,
                               std::uint64_t page, std::uint64_t index,
                               std::vector<swatches::Rgb>& recent) {
    // Started from the comment's own colour, its swatch is marked and "Other colour…" opens on it.
    std::optional<widgets::Rgb> current;
    if (comment.colour)
        current = widgets::Rgb{(*comment.colour)[0], (*comment.colour)[1], (*comment.colour)[2]};
    if (const auto picked = widgets::colour_picker("comment-colour", current, recent)) {
        // Only the colour and the target comment are filled in; the other restyle fields keep
        // their defaults.
        engine::EditOp::RestyleComment restyle;
        restyle.colour = engine::Colour{(*picked)[0], (*picked)[1], (*picked)[2]};
        restyle.comment = engine::CommentRef{page, index};
        queue(slot, engine::EditOp{std::move(restyle)});
    }
}

void canvas::comment_menu(MenuCommand& slot, std::uint64_t page, std::uint64_t index,
                          std::string_view author, const annot::Comment& comment,
                          std::vector<swatches::Rgb>& recent) {
    const menus::MenuSpacing spacing;
    const std::string status = std::string(i18n::tr("Set status")) + "##" +
                               std::string(menus::context_action::set_status);
    // The submenu is ended only if it was begun, so the pair must stay inside this branch.
    if (menus::begin_submenu(status.c_str())) {
        widgets::fixed_choice_menu(slot, page, index, author);
        widgets::end_menu();
    }
    const std::string colour =
        std::string(i18n::tr("Colour")) + "##" + std::string(menus::context_action::colour);
    if (menus::begin_submenu(colour.c_str())) {
        chrome::colour_popup_body(comment, slot, page, index, recent);
        widgets::end_menu();
    }
}

}  // namespace folionix::ui

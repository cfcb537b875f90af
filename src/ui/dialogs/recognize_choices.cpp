/*
 * Draws the list entries with ImGui and writes a choice straight into the caller's variable. An
 * item is marked edited only when the value really changes, so clicking the entry already selected
 * has no effect.
 */
#include "ui/dialogs/recognize_choices.hpp"

#include <imgui.h>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/widgets/item_edited.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::ocr_ui {

void language_choices(std::string& code) {
    // ImGui does not display what follows "##", but it counts towards the widget's ID.
    const std::string label = fmt::format("{}##ocr-language-en", i18n::tr("English"));
    if (widgets::selectable(label.c_str(), code == "en") && code != "en") {
        code = "en";
        widgets::mark_item_edited();
    }
}

void output_choices() {
    const std::string label =
        fmt::format("{}##ocr-output-exact", i18n::tr("Searchable Image (Exact)"));
    widgets::button(label.c_str());
    // Asks about the item drawn last, so it must directly follow the button.
    if (ImGui::IsItemHovered()) {
        widgets::tooltip(
            i18n::tr("Adds invisible text over each word; the page image is not changed"));
    }
}

void downsample_choices(std::uint32_t& dpi) {
    for (const std::uint32_t n : ocr::kResolutions) {
        const std::string label = fmt::format("{}##dpi{}", resolution_label(n), n);
        if (widgets::selectable(label.c_str(), n == dpi) && n != dpi) {
            dpi = n;
            widgets::mark_item_edited();
        }
    }
}

std::string resolution_label(std::uint32_t dpi) { return fmt::format("{} dpi", dpi); }

}  // namespace folionix::ui::ocr_ui

#include "ui/dialogs/recognize_choices.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::ocr_ui {

namespace {

// The toolkit learns that the entry just drawn changed its value, as it does of a typed one.
// It keeps that mark only for the item it has active, or when none is.
void mark_changed() {
    const ImGuiID item = ImGui::GetItemID();
    if (ImGui::GetActiveID() == 0 || ImGui::GetActiveID() == item) ImGui::MarkItemEdited(item);
}

}  // namespace

void language_choices(std::string& code) {
    const std::string label = fmt::format("{}##ocr-language-en", i18n::tr("English"));
    if (widgets::selectable(label.c_str(), code == "en") && code != "en") {
        code = "en";
        mark_changed();
    }
}

void output_choices() {
    const std::string label =
        fmt::format("{}##ocr-output-exact", i18n::tr("Searchable Image (Exact)"));
    widgets::button(label.c_str());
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
            mark_changed();
        }
    }
}

std::string resolution_label(std::uint32_t dpi) { return fmt::format("{} dpi", dpi); }

}  // namespace folionix::ui::ocr_ui

#include "ui/window/commands/view_requests.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/tab_view.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/script_effects.hpp"

namespace folionix::ui::commands {

// The Recognize Text dialog, set to the one page: the user sees what it will do and starts it.
void offer_recognition(AppCore& app, ToolRecords& records, std::uint64_t page) {
    ocr::OcrOptions& options = records.ocr;
    options.scope = ocr::PageChoice::Range;
    options.first_page = options.last_page = page + 1;
    app.dialog.open(settings::Dialog::RecognizeText);
}

void carry_out_requests(AppCore& app, ToolRecords& records) {
    // Taken out first: a request may change the document or close its tab, and with it the view.
    std::vector<std::pair<std::uint64_t, canvas::ButtonRequest>> buttons;
    std::optional<std::uint64_t> recognition;
    const engine::OpenDocument* current = app.current_document();
    for (auto& [document, view] : app.tab_views) {
        if (!view) continue;
        // Letters drawn as shapes were clicked with the edit-text tool: only recognition can
        // make them text. Offered for the document on screen alone.
        if (auto page = std::exchange(view->tab.tools.paragraphs.recognition_offer, std::nullopt);
            page && current != nullptr && app.engine.find(document) == current) {
            recognition = page;
        }
        if (auto button = std::exchange(view->button_request, std::nullopt)) {
            buttons.emplace_back(document, std::move(*button));
        }
    }
    if (recognition) offer_recognition(app, records, *recognition);
    for (auto& [document, button] : buttons) {
        if (button.pick_icon) {
            pickers::pick_field_icon(app, std::move(button.button));
        } else {
            js::run_field_script(app.whole(), document, button.button, button.script);
        }
    }
}

}  // namespace folionix::ui::commands

#include "ui/window/commands/view_requests.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/tab_view.hpp"
#include "ui/commands/image_redaction.hpp"
#include "ui/commands/page_lookups.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::commands {

namespace {

const edit::ImagePlacement* requested_placement(canvas::TabView& view, const canvas::ImageRequest& request) {
    const canvas::ImageCanvasState& state = view.tab.tools.images;
    const auto found = state.pages.find(request.page);
    if (found == state.pages.end() || request.image >= found->second.placements.size())
        return nullptr;
    return &found->second.placements[request.image];
}

engine::Rect shown_box(const edit::ImagePlacement& placement) {
    const geom::Rect& r = placement.visible ? *placement.visible : placement.bounds;
    return {r.x0, r.y0, r.x1, r.y1};
}

// The Recognize Text dialog, set to the one page: the user sees what it will do and starts it.
void offer_recognition(AppCore& app, ToolRecords& records, std::uint64_t page) {
    ocr::OcrOptions& options = records.ocr;
    options.scope = ocr::PageChoice::Range;
    options.first_page = options.last_page = page + 1;
    app.dialog.open(settings::Dialog::RecognizeText);
}

void carry_out(AppCore& app, ToolRecords& records, canvas::TabView& view,
               const engine::OpenDocument& doc, const canvas::ImageRequest& request) {
    const edit::ImagePlacement* placement = requested_placement(view, request);
    if (placement == nullptr) return;
    // The menu was drawn from the page as read before; a page changed since then may hold
    // another drawing at this index.
    if (commands::object_bounds(doc, request.page, request.image) != placement->bounds) {
        view.tab.tools.images.selection = {};
        app.set_status_tr("The page has changed; select the image again");
        return;
    }
    const engine::Rect box = shown_box(*placement);
    switch (request.kind) {
    case canvas::ImageRequestKind::Replace:
        return pickers::pick_image_replacement(app, request.page, request.image);
    case canvas::ImageRequestKind::SaveAs:
        return clipboard::save_image_as(app, request.page, request.image);
    case canvas::ImageRequestKind::Copy:
        clipboard::copy_image(app, request.page, request.image);
        return;
    case canvas::ImageRequestKind::CopyOriginal:
        return clipboard::copy_image_as_file(app, request.page, request.image);
    case canvas::ImageRequestKind::Cut:
        // The selection goes first: a cut image leaves its number to the next drawing on the
        // page. Only a copied image is deleted; a failed copy keeps the drawing and says why.
        view.tab.tools.images.selection = {};
        clipboard::cut_image(app, request.page, request.image);
        return;
    case canvas::ImageRequestKind::Redact: {
        // Applied now rather than queued: the message may only follow a mark that was made, and
        // a failure is reported by the edit path instead.
        if (editing::apply_edit(app, dialogs::redaction_mark_edit(
                                         app.redact_working, request.page,
                                         {commands::image_redaction_quad(box)}, app.settings.author))) {
            app.set_status_tr("The image is marked for redaction. Apply it with Redact a PDF");
        }
        return;
    }
    case canvas::ImageRequestKind::CreateLink:
        // The link dialog opens as for a rectangle drawn with the link tool.
        view.tab.tools.links.new_link =
            canvas::NewLinkRequest{request.page, {box.x0, box.y0}, {box.x1, box.y1}};
        return;
    case canvas::ImageRequestKind::RecognizeText:
        offer_recognition(app, records, request.page);
        return;
    }
}

}  // namespace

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

void image_request(AppCore& app, ToolRecords& records, canvas::TabView& view,
                   const engine::OpenDocument& doc) {
    if (auto request = std::exchange(view.tab.tools.images.request, std::nullopt))
        carry_out(app, records, view, doc, *request);
}

}  // namespace folionix::ui::commands

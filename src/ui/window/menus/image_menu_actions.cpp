#include "ui/window/menus/image_menu_actions.hpp"

#include <array>
#include <utility>

#include "engine/session/page_objects.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/commands/image_redaction.hpp"
#include "ui/commands/page_lookups.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/view_requests.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::canvas {

std::optional<engine::Rect> image_rect(AppCore& app, std::uint64_t page, std::uint64_t image) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr) return std::nullopt;
    const auto images = engine::page_images(*doc, page);
    if (!images || image >= images->size()) return std::nullopt;
    // The part of the box the clip leaves: a mark or a link over the whole clip would reach
    // past the picture, over whatever else the page shows there.
    const edit::ImagePlacement& placement = (*images)[image];
    const geom::Rect& r = placement.visible ? *placement.visible : placement.bounds;
    return engine::Rect{r.x0, r.y0, r.x1, r.y1};
}

void redact_image(AppCore& app, std::uint64_t page, std::uint64_t image) {
    const auto rect = image_rect(app, page, image);
    if (!rect) return;
    // Applied now rather than queued: the message may only follow a mark that was made, and a
    // failure is reported by the edit path instead.
    const engine::Quad quad = commands::image_redaction_quad(*rect);
    if (editing::apply_edit(app, dialogs::redaction_mark_edit(app.redact_working, page, {quad},
                                                              app.settings.author))) {
        app.set_status_tr("The image is marked for redaction. Apply it with Redact a PDF");
    }
}

void link_image(AppCore& app, std::uint64_t page, std::uint64_t image) {
    if (const auto rect = image_rect(app, page, image))
        links::open_link_dialog(app.whole(), page,
                                std::array{rect->x0, rect->y0, rect->x1, rect->y1}, false, 0);
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::menus {

namespace {

const edit::ImagePlacement* requested_placement(canvas::TabView& view,
                                                const canvas::ImageRequest& request) {
    const canvas::ImageCanvasState& state = view.tab.tools.images;
    const auto found = state.pages.find(request.page);
    if (found == state.pages.end() || request.image >= found->second.placements.size())
        return nullptr;
    return &found->second.placements[request.image];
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
    case canvas::ImageRequestKind::Redact:
        return canvas::redact_image(app, request.page, request.image);
    case canvas::ImageRequestKind::CreateLink:
        return canvas::link_image(app, request.page, request.image);
    case canvas::ImageRequestKind::RecognizeText:
        commands::offer_recognition(app, records, request.page);
        return;
    }
}

}  // namespace

void image_request(AppCore& app, ToolRecords& records, canvas::TabView& view,
                   const engine::OpenDocument& doc) {
    if (auto request = std::exchange(view.tab.tools.images.request, std::nullopt))
        carry_out(app, records, view, doc, *request);
}

}  // namespace folionix::ui::menus

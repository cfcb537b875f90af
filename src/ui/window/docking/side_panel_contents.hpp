#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/session/open_document.hpp"
#include "settings/enums.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/docking/panel_context.hpp"

namespace folionix::ui {
struct App;
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct SidePanelsState;
struct StatusIcon;
}  // namespace folionix::ui::widgets

namespace folionix::ui::compare {
struct CompareSession;
}  // namespace folionix::ui::compare

namespace folionix::ui::sign_ui {
struct SignOpening;
}  // namespace folionix::ui::sign_ui

// The content of the side area: the panel chosen in View > Side panels, drawn for the shown
// document. Clicks are recorded while the panel draws and carried out once it has been drawn.
namespace folionix::ui::panels {

// True for the panels drawn here; the others belong to their own subsystems.
bool draws_side_panel(settings::SidePanel panel);

// The host: draws the chosen panel for the current tab in the current area, `width` × `height`
// points, then carries out what its header and page asked for.
void right_panel(App& app, FrameInput& input, float width, float height);
// Inside the host's frame, `width` × `height` points: the header, the bookmark search box and
// the page in a scroll area.
void right_panel_contents(PanelContext& context, float width, float height);
// The chosen page, drawn in the current area; its requests go to the context's out slots.
void right_panel_body(PanelContext& context);

// The pages drawn by this file.
void bookmarks_panel(PanelContext& context);
// The panel's memory is in `panels`. While `overlay_active` (a dialog over the window) the keys
// and drops are left alone. True while a page drag wants the next frame drawn without waiting
// for input. A plain click on a page asks for it in `navigation`.
bool page_thumbnail_list(widgets::SidePanelsState& panels, FrameInput& input,
                         DocumentTab& tab, const engine::OpenDocument& doc,
                         bool overlay_active, std::optional<NavigationRequest>& navigation);
void layers_panel(const engine::OpenDocument& doc, std::optional<LayerToggle>& toggle);
// `report`: the document's structure report, null while it is being read.
void attachments_panel(App& app, const engine::OpenDocument& doc,
                       const std::shared_ptr<const render::inspect::StructureReport>& report,
                       std::optional<attachments::AttachmentAction>& action);
// `expanded` holds the fields whose entries are open; a button writes its request in `action`.
void signatures_panel(const engine::OpenDocument& doc, std::vector<std::string>& expanded,
                      std::optional<SignatureAction>& action);
// Carries out a Signatures page's request; a field's Sign asks for the Sign dialog in
// `sign_opening`, a field's page goes to `navigate`.
void apply_signature_action(AppCore& app, std::optional<sign_ui::SignOpening>& sign_opening,
                            SignatureAction action, std::optional<NavigationRequest>& navigate);
// A document time stamp that no signature field holds: listed and counted after the fields.
bool stamp_outside_fields(const engine::OpenDocument& doc, const sign::SignatureReport& report);
void search_panel(widgets::SidePanelsState& panels, DocumentTab& tab);
// The comparison of the shown document: legend, layout, actions and the list of differences;
// without one, how to start it. A chosen action goes to `chosen`.
void compare_panel(const std::optional<compare::CompareSession>& comparison,
                   const engine::OpenDocument& doc, std::optional<CompareAction>& chosen);

// The empty state of a panel, `space_above` points down: its 36-point icon ("square" when the
// set lacks it) in the muted colour, 8 points, then a centred line of text.
void empty_state(std::string_view icon, std::string_view text, float space_above = 40);
// A panel's empty state with its icon's size and the space below it.
void empty_notice(std::string_view icon, std::string_view text, float space_above,
                  float icon_side, float below_icon);
// A row that senses clicks across the panel: true when clicked. `on`: the shown or hidden state
// of what the row stands for, told to assistive tools.
bool side_panel_row(const std::string& id, float height, bool selected = false,
                    std::optional<bool> on = std::nullopt);

}  // namespace folionix::ui::panels

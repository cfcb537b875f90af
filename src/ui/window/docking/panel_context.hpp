#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/session/open_document.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "settings/enums.hpp"
#include "sign/x509/certificate.hpp"
#include "ui/canvas/destination_view.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/checker_results.hpp"
#include "ui/forms/field_selection.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/panels/bookmark_request.hpp"
#include "ui/panels/bookmark_tree.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/docking/authoring.hpp"
#include "ui/window/dialogs/tools/compare_run.hpp"
#include "ui/window/menus/attachment_rows.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::canvas {
struct TabView;
}  // namespace folionix::ui::canvas

namespace folionix::ui::compare {
struct CompareSession;
}  // namespace folionix::ui::compare

namespace folionix::ui::tags {
struct TagTreeCache;
}  // namespace folionix::ui::tags

namespace folionix::ui::a11y_ui {
struct TagsPanelState;
}  // namespace folionix::ui::a11y_ui

// What the side panel's host hands its pages each frame, and the requests they hand back.
namespace folionix::ui::panels {

// Where the current tab is to go.
namespace navigation {
struct Page {
    std::uint64_t page = 0;
};
// A bookmark's destination: the view it names on its page.
struct Destination {
    DestinationView view;
    std::uint64_t page = 0;
};
// A place on a page: left, bottom, right, top in page space.
struct PageRect {
    std::uint64_t page = 0;
    std::array<float, 4> rect{};
};
}  // namespace navigation

using NavigationRequest =
    std::variant<navigation::Page, navigation::Destination, navigation::PageRect>;

// A layer's new visibility, by its place in the document's layer list.
struct LayerToggle {
    std::uint64_t index = 0;
    bool visible = false;
};

// A request of the Signatures page.
struct SignatureAction {
    enum class Kind : std::uint8_t {
        ValidateAll, GoToPage, TrustCertificate, OpenSignedVersion, SignField, ExportCertificate,
        ShowCertificates
    };
    Kind kind = Kind::ValidateAll;
    std::uint64_t value = 0;  // the page, or the signed length
    std::string field{};
    std::vector<sign::x509::Certificate> certificates{};
    std::uint64_t revision = 0;  // of the signed version
};

// A request of the Compare page: the action and its value (a difference's index, or 1 for side
// by side).
struct CompareAction {
    compare::CompareAction action = compare::CompareAction::Select;
    std::size_t value = 0;
};

// The header's own requests: close the panel, run a command.
struct HeaderRequests {
    bool close_request = false;
    std::optional<std::string> command_request;
};

// Valid for one frame. The host owns the out slots, empty at the start of every frame; the
// application state owns the rest. The pages still read their own records (comment tables,
// bookmark trees, thumbnails) from `app`.
struct PanelContext {
    App& app;
    FrameInput& input;
    settings::SidePanel page;
    theme::Palette palette;
    // The document's structure report as this frame reads it: null while a large document's
    // report is still being read on its thread.
    std::shared_ptr<const render::inspect::StructureReport> report;
    const engine::OpenDocument& document;
    std::uint64_t document_id = 0;
    canvas::TabView& view;
    DocumentTab& tab;
    // The author name and comment looks that new comments and replies are written with.
    Authoring authoring;
    bool may_annotate = false;
    bool editable = false;
    // The form tool is in use, not its preview: the Fields page offers the tab order.
    bool forms_editing = false;
    // A dialog or prompt is open over the window: the pages leave keys alone.
    bool overlay_active = false;
    const std::optional<compare::CompareSession>& comparison;
    a11y_ui::CheckerState& checker;
    a11y_ui::TagsPanelState& tag_panel;
    tags::TagTreeCache& tag_tree;
    std::vector<std::string>& expanded_signatures;
    // The host's working copy of the rename under way, stored back after the frame.
    std::optional<BookmarkRename>& bookmark_rename;
    // The Bookmarks search text, folded to lower case; empty when no search is on.
    std::string bookmark_query{};
    // The bookmarks the Bookmarks page shows open: the query's matches and the rename under way,
    // each with the bookmarks above it.
    std::set<BookmarkPath> expanded_bookmarks{};
    // The header's options menu opens or closes the whole bookmark tree to this level, this
    // frame only; the bookmark rows apply it.
    std::optional<std::uint64_t> bookmark_expand_level{};

    HeaderRequests header{};
    // Text a comment card's box kept as a press elsewhere left it, applied before `edit_op`.
    std::optional<engine::EditOp> kept_edit{};
    std::optional<engine::EditOp> edit_op{};
    // The full name of the field whose properties the page asks to open.
    std::optional<std::string> field_request{};
    std::optional<NavigationRequest> navigation{};
    std::optional<BookmarkRequest> bookmark_request{};
    std::optional<LayerToggle> layer_toggle{};
    std::optional<attachments::AttachmentAction> attachment_action{};
    std::optional<SignatureAction> signature_action{};
    std::optional<a11y_ui::CheckerAction> checker_action{};
    std::optional<CompareAction> compare_action{};
    // The page wants the next frame drawn though no input comes (a drag that scrolls the list
    // while the pointer rests at its edge).
    bool frame_wanted = false;
};

// Takes the tab where `request` says: a page, a bookmark's view on its page, or a place on a
// page brought into view.
void apply_navigation(DocumentTab& tab, const engine::OpenDocument& doc,
                      const NavigationRequest& request);

// Sets a layer's visibility and marks the tab's pages to draw again, only when it changes.
// True when it changed.
bool apply_layer_toggle(engine::Engine& engine, std::uint64_t document_id, DocumentTab& tab,
                        const LayerToggle& toggle);

}  // namespace folionix::ui::panels

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/document/layers.hpp"
#include "engine/session/open_document.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/dialogs/prompt_rules.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::field_props {
struct FieldDialogs;
}

// The overlays and deferred actions the page view runs after its page area each frame: the
// actions row of selected text, the comment composer, followed links and the Delete and Escape
// keys.
namespace folionix::ui::canvas {

struct TabView;

// Where a page is drawn this frame; none when it is not on screen.
std::optional<PagePlacement> drawn_placement(const DocumentTab& tab, const engine::OpenDocument& doc,
                                             std::uint64_t page);

// Checks an address a link, button or script of a document asks to open: a refused one leaves
// its reason in the status line, an accepted one waits for the user's consent in the link
// prompt (dropped while another document prompt waits). Nothing is opened here.
void check_and_open_uri(AppCore& app, std::string_view address, dialogs::LinkSource who);

// Follows a clicked link: a page of this document, or an address through its prompt.
void follow_link(AppCore& app, DocumentTab& tab, const LinkAction& link);
// Shows and hides the document's optional-content layers as a link or button asks; when a
// layer changed, every image of the tab is drawn again with the new visibility.
void apply_layer_states(AppCore& app, DocumentTab& tab,
                        std::span<const engine::LayerStateChange> changes, bool preserve_radio);

// The six buttons of the text-selection row, drawn into the current area: the first five need
// `comments_allowed`, "Copy" needs `copying_allowed`; a click stores its action in `chosen`.
void text_selection_actions(bool comments_allowed, std::uint8_t& chosen, bool copying_allowed);

// The row of actions beside selected text, and what its clicked button does; true when the
// selected text is to be copied at the end of the frame. `now`: the input clock.
bool text_selection_actions(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                            bool interactive, double now);

// The composer of the tab's open comment, and the edit it becomes when posted.
void comment_composer_step(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                           FrameInput& input);

// A press of either button outside the shown composer, read before the page's tools see it:
// typed text is posted, an untouched composer closes. True when the press was taken so.
bool composer_press_outside(AppCore& app, TabView& view, const engine::OpenDocument& doc);

// The user goes elsewhere (a press outside, another tool): typed text is posted, an untouched
// composer closes.
void leave_composer(AppCore& app, TabView& view, const engine::OpenDocument& doc);

// Delete and Escape on the page view: the selected comment or link deleted or deselected (a
// field selection also in the field dialogs' record). `drawing_at_start` says whether a comment
// was being drawn when the frame began: the canvas may have ended it on this very key.
void page_view_keys(AppCore& app, field_props::FieldDialogs& field_dialogs, std::size_t index,
                    TabView& view, const engine::OpenDocument& doc, const FrameInput& input,
                    bool drawing_at_start);

}  // namespace folionix::ui::canvas

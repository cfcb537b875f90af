#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "ui/comments/card_order.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/docking/authoring.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct SidePanelsState;
}  // namespace folionix::ui::widgets

namespace folionix::ui::comments {

// The "Set status" submenu of a comment card: the five review statuses in their fixed order; a
// choice puts the status edit, by `author`, into `edit`, replacing what the card had asked for.
void review_status_item_list(std::optional<engine::EditOp>& edit, const annot::Comment& comment,
                             const std::string& author);
// Its items, which the submenu's list passes its arguments to.
void review_status_menu(std::optional<engine::EditOp>& edit, const annot::Comment& comment,
                        const std::string& author);

}  // namespace folionix::ui::comments

// The Comments page of the side panel: the header's sort and filter menus and the cards of the
// document's comments. Nothing here changes the document: the page hands one edit and one place
// to go back to the host, which carries them out after the frame.
namespace folionix::ui::panels {

// Where a card click asks the tab to go: the comment's page and its rectangle there.
struct CommentGoTo {
    std::uint64_t page = 0;
    std::array<float, 4> rect{};
};

struct CommentsPageResult {
    // Text typed in a card's reply or edit box, kept when a press elsewhere left the box; the
    // host applies it before `edit`.
    std::optional<engine::EditOp> left_typed;
    std::optional<engine::EditOp> edit;
    std::optional<CommentGoTo> go_to;
};

// The document's comments and its page state, the comments read again only at a new revision.
// While a large document's comments are read on a thread the table is empty and `reading` set;
// the window is woken when they are there.
struct CommentsPageData {
    const comments::CommentTable& table;
    comments::PanelState& state;
    bool reading = false;
};
// Its memory per document is in `side_panels`.
CommentsPageData comments_page_data(AppCore& app, widgets::SidePanelsState& side_panels,
                                    const engine::OpenDocument& doc);

// The header's "More options" and "Filter comments" menus; a command chosen in "More options"
// (for the host to run).
std::optional<std::string> header_menus(CommentsPageData page, bool comments_hidden);

// The body: search field, "Add a comment", the line saying the comments are being read, the
// empty state or the cards. With `scroll_to_current` set the list scrolls to the current card
// once that card is drawn, and clears the flag then; with `reply_request` set the current card's
// reply box takes the keyboard then, and the flag is cleared.
// The reply box posts on Enter, the comment's text box on Ctrl+Enter; other Enter presses break
// the line. A clicked card becomes `current` at once; a deleted current one leaves it empty.
// `authoring`: the author name and comment looks new comments and replies are written with;
// `report`: the document's structure report (its attachments), null while it is being read.
CommentsPageResult comment_list(AppCore& app, widgets::SidePanelsState& side_panels,
                                const Authoring& authoring,
                                const render::inspect::StructureReport* report, FrameInput& input,
                                const engine::OpenDocument& doc,
                                CommentsPageData page, std::optional<comments::CommentKey>& current,
                                bool& scroll_to_current, bool& reply_request, bool may_annotate);

}  // namespace folionix::ui::panels

#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annot/measure/measurement_list.hpp"
#include "render/structure_report.hpp"
#include "ui/comments/card_order.hpp"
#include "ui/comments/panel_state.hpp"
#include "ui/menus/panel_badges.hpp"
#include "ui/panels/bookmark_reading.hpp"
#include "ui/panels/bookmark_request.hpp"
#include "ui/panels/bookmark_tree.hpp"
#include "ui/panels/panel_rows.hpp"
#include "ui/widgets/pages_panel_rules.hpp"
#include "ui/tags/tags_panel_rules.hpp"

// What the side panels remember between frames. Their bodies keep nothing themselves: clicks go
// into the slots here and the owner acts on them once the panel has been drawn.
namespace folionix::ui::widgets {

struct PanelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The Pages panel of one document tab.
struct PagesPanelTab {
    std::optional<std::vector<std::uint64_t>> drag;  // the pages being dragged
    // The panel and its page rows as last drawn, while pages may be added: files dropped there
    // go between the rows. The frame forgets them until the panel is drawn again.
    std::optional<PanelRect> rect;
    std::vector<PageRowSpan> rows;
    std::optional<std::uint64_t> seen_page;          // the current page as the panel last saw it
    // The list's scroll easing from `from` to `to` to bring the current page into sight.
    struct ScrollEase {
        float from = 0;
        float to = 0;
    };
    std::optional<ScrollEase> scroll_ease;
};

// The bookmarks panel of one document: its tree as read at a revision, the reading under way of
// a later one, and the rows the user or the options menu opened or closed.
struct BookmarksPanelTab {
    std::optional<std::uint64_t> read_at;  // the document's revision the tree was read at
    // The tree shown: as read at `read_at`, or, before the first whole reading has arrived, the
    // outline's first bookmarks.
    std::vector<panels::BookmarkNode> tree;
    bool cut = false;  // the reading left bookmarks out
    panels::BookmarkReading reading;
    panels::BookmarkOpenFlags open;
    std::string search;  // the search row's text
};

// The attachments panel of one document: its list and page labels as read at a revision, since
// finding the file-attachment comments reads every page and the panel is drawn every frame.
// The page labels the attachments page shows, taken from the report they were read from.
struct AttachmentsPanelTab {
    std::shared_ptr<const render::inspect::StructureReport> read_from;
    std::vector<std::string> page_labels;  // the label or the page number, page by page
};

// The comments page of one document: its comments as read at a revision, what the page shows
// and the text of its "Add a comment" field.
struct CommentsPanelTab {
    std::optional<std::uint64_t> read_at;
    comments::CommentTable table;
    comments::PanelState state;
    std::string new_comment_text;
};

// A bookmark just added at the end of the top level, whose row waits for the count of the
// top-level bookmarks before it, made on a worker; once it is there the new title is ready to
// be typed over, unless the document changed again meanwhile.
struct CountedBookmarkRow {
    std::uint64_t document = 0;
    std::uint64_t revision = 0;  // the document's revision the add made
    std::shared_future<std::uint64_t> count;
};

// The heights the Search page's result rows took when last shown, for those out of sight.
struct SearchRowHeights {
    std::string searched;
    std::size_t hits = 0;
    float width = 0;
    std::vector<float> heights;
};

struct SidePanelsState {
    std::map<std::uint64_t, PagesPanelTab> pages;  // by document id
    std::vector<std::string> expanded_signatures;
    panels::BookmarkMenuSlots bookmark_menu;
    std::optional<panels::BookmarkRename> bookmark_rename;  // lasts until committed or cancelled
    std::optional<CountedBookmarkRow> counted_bookmark_row;
    std::map<std::uint64_t, BookmarksPanelTab> bookmarks;  // by document id
    std::map<std::uint64_t, AttachmentsPanelTab> attachments;  // by document id
    SearchRowHeights search_rows;
    std::map<std::uint64_t, CommentsPanelTab> comments;  // by document id
    a11y_ui::TagsPanelState tags;  // the Tags page, for the shown document
    tags::TagTreeCache tag_tree;   // what the Tags page was last handed of that document
    // The switcher's dots for the current document, kept until it changes.
    menus::PanelBadgeMemo switcher_badges;
    // A page of the panel wants the next frame drawn without waiting for input; taken after
    // the frame.
    bool frame_wanted = false;
};

}  // namespace folionix::ui::widgets

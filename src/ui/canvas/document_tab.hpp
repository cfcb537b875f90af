#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/document/page_info.hpp"
#include "render/page_text.hpp"
#include "ui/canvas/compare_highlight.hpp"
#include "ui/canvas/destination_view.hpp"
#include "ui/canvas/find_state.hpp"
#include "ui/canvas/linked_pdf.hpp"
#include "ui/canvas/menu_requests.hpp"
#include "ui/canvas/page_bound_states.hpp"
#include "ui/canvas/recent_markups.hpp"
#include "ui/canvas/recent_shapes.hpp"
#include "ui/canvas/render_cache.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/canvas/scroll_motion.hpp"
#include "ui/canvas/tool_states.hpp"
#include "ui/canvas/tools/press_counter.hpp"
#include "ui/canvas/wheel_page_turn.hpp"
#include "ui/page_range/range_field.hpp"

// The view state of one document tab: everything the page view must remember between frames.
// The tab never owns its document; it names it by the session's document id.
namespace folionix::ui {

enum class FitMode : std::uint8_t { FitWidth = 0, FitPage = 1, FitHeight = 2, Manual = 3 };

// Zoom limits of every zoom operation, inclusive.
inline constexpr float min_zoom = 0.08f;
inline constexpr float max_zoom = 64;
// The two history lists together never hold more entries than this.
inline constexpr std::size_t history_limit = 200;

// How new tabs start, from the settings and the start-up options.
struct DefaultView {
    float zoom = 1;
    FitMode fit_mode = FitMode::FitWidth;
    bool two_page = false;
    bool continuous = true;
    bool highlight_fields = false;
};

// Selected text on one page: a character range of its extracted text or a rectangle in page space.
struct TextSelection {
    enum class Kind : std::uint32_t { Range = 0, Rectangle = 1 };
    Kind kind = Kind::Range;
    std::uint64_t anchor = 0;
    std::uint64_t active = 0;
    std::array<float, 4> rect{};
    std::uint64_t page = 0;

    bool operator==(const TextSelection&) const = default;
};

// Bring the point at `fraction` of the page's height (0 top edge, 1 bottom edge) to the view's top.
struct PendingScroll {
    std::uint64_t page = 0;
    float fraction = 0;

    bool operator==(const PendingScroll&) const = default;
};

// Bring a point of a page, as fractions of the page as displayed, to a point of the view.
struct PendingDestination {
    std::optional<float> x;
    std::optional<float> y;
    std::uint64_t page = 0;
    canvas::ScreenPoint in_view;

    bool operator==(const PendingDestination&) const = default;
};

// A page point (fractions of the page's screen rectangle) that must stay under the same view
// point (offset from the view's top-left corner) across a zoom change.
struct ZoomAnchor {
    std::uint64_t page = 0;
    canvas::ScreenPoint in_page;
    canvas::ScreenPoint in_view;

    bool operator==(const ZoomAnchor&) const = default;
};

// In a view that shows one page or spread at a time: the current page sits at an edge.
struct PageEdge {
    std::uint64_t page = 0;
    bool at_top = false;
    bool at_bottom = false;

    bool operator==(const PageEdge&) const = default;
};

// Mouse-wheel acceleration of one axis.
struct WheelAccel {
    double last_step_time = 0;
    std::int32_t streak = 0;
    std::int8_t direction = 0;

    bool operator==(const WheelAccel&) const = default;
};

// One request for the application to run after the frame.
struct PendingAction {
    static constexpr std::uint8_t insert_pages = 0;     // the documents picker, no position
    static constexpr std::uint8_t insert_pages_at = 1;  // the same, before `position`
    static constexpr std::uint8_t replace_pages = 2;
    static constexpr std::uint8_t save = 3;
    static constexpr std::uint8_t extract = 4;
    static constexpr std::uint8_t split = 5;
    static constexpr std::uint8_t cut_or_copy = 6;  // `argument` set: cut
    static constexpr std::uint8_t paste = 7;
    static constexpr std::uint8_t enhance_camera = 8;
    // Leaves the camera tool and closes an open scan clean-up session.
    static constexpr std::uint8_t leave_tool = 9;
    static constexpr std::uint8_t rotate_camera = 10;  // `argument` bit 0: +90, else -90
    static constexpr std::uint8_t apply_camera = 11;
    static constexpr std::uint8_t run_command = 12;  // leaves the camera tool, then runs `text`

    std::uint8_t code = 0;
    std::uint8_t argument = 0;
    std::string text{};  // a command identifier for the codes that run one
    std::uint64_t position = 0;

    bool operator==(const PendingAction&) const = default;
};

// The tab shows an earlier revision of its document or the version a signature covers.
struct SnapshotSource {
    std::string from;
    std::uint64_t revision = 0;
    bool is_revision = true;  // false: the signed version
};

// The text-box editor's page; the editor's other state belongs to the editor.
struct TextBoxEditor {
    std::uint64_t page = 0;
};

// The render cache figures the automation state reports.
struct CacheStats {
    std::uint64_t thumbnail_count = 0;
    std::uint64_t thumbnail_bytes = 0;
    std::uint64_t page_count = 0;
    std::uint64_t page_bytes = 0;
    std::uint64_t tile_count = 0;
    std::uint64_t tile_bytes = 0;
    std::uint64_t thumbnail_demand = 0;
    std::uint64_t pending_requests = 0;

    bool operator==(const CacheStats&) const = default;
};

// Thumbnails recorded as wanted at most.
inline constexpr std::size_t thumbnails_wanted_limit = 256;

struct DocumentTab {
    std::uint64_t document_id = 0;
    std::uint64_t page_count = 0;
    std::vector<float> page_heights;
    std::uint64_t current_page = 0;
    std::string page_field_text = "1";
    // Set when the view state is rebuilt after a reload: the page field, should it still hold the
    // keyboard, selects its whole text on the next frame so the next keystroke types over it.
    bool select_page_input = false;
    float zoom = 1;
    FitMode fit_mode = FitMode::FitWidth;
    std::uint16_t view_rotation = 0;
    bool two_page = false;
    bool continuous = true;
    bool cover_page = false;
    bool organize_view = false;
    float grid_zoom = 1;
    std::optional<float> grid_zoom_request;
    // Where the grid scrolls on its next frame: that page's cell top this far below its top.
    std::optional<std::pair<std::uint64_t, float>> grid_scroll_anchor;
    // Before which page files dropped on the grid go; recomputed every grid frame.
    std::optional<std::uint64_t> grid_drop_index;
    bool highlight_fields = false;

    canvas::ScreenRect view_rect = canvas::ScreenRect::nothing();
    canvas::ScreenPoint view_size{800, 600};
    std::vector<std::pair<std::uint64_t, canvas::ScreenRect>> page_rects;
    bool has_laid_out = false;

    std::optional<PendingScroll> pending_scroll;
    std::optional<PendingDestination> pending_destination;
    std::optional<ZoomAnchor> zoom_anchor;
    float key_scroll = 0;  // positive = down
    std::optional<PageEdge> page_edge;
    std::array<WheelAccel, 2> wheel_accel{};
    canvas::WheelPageTurn wheel_turn;
    // The scroll offset at the end of the last frame, and the momentum scrolling.
    canvas::ScreenPoint last_scroll_offset;
    canvas::FlingState fling;

    std::vector<std::uint64_t> back_history;     // newest last
    std::vector<std::uint64_t> forward_history;  // newest last

    std::optional<FindState> find;
    // The latest comparison's marks on this tab's pages (replaced by the next one, or cleared).
    std::vector<canvas::CompareHighlight> compare_highlights;
    // Markups made from a text selection, drawn until the page's image shows them.
    canvas::RecentMarkups recent_markups;
    // Shapes just drawn with the comment tools, painted until the page's image shows them.
    canvas::RecentShapes recent_shapes;
    // The object the page canvas drags, and the edited area shown as it was left, each until
    // its page's fresh image arrives.
    std::optional<canvas::DraggedObject> dragged_object;
    std::optional<canvas::EditSnapshot> edit_snapshot;
    // The document state the page images now arriving are drawn from: their renderer's.
    std::uint64_t renderer_revision = 0;
    std::set<std::uint64_t> page_selection;
    std::optional<std::uint64_t> selection_anchor;
    std::optional<std::uint64_t> organize_scroll_to;
    // The organise panel's page-range field; it survives switching panels.
    page_range::RangeField organize_range;
    std::optional<TextSelection> text_selection;
    // The selection as the selection menu last showed it; a new drag selection resets it.
    std::optional<TextSelection> shown_text_selection;
    // A selection whose actions row was answered (Copy): the row stays hidden for it.
    std::optional<TextSelection> dismissed_selection;
    // The text a replacement comment strikes out, kept until its composer is posted: the page
    // and the quadrilaterals of the selection.
    std::optional<std::pair<std::uint64_t, std::vector<engine::Quad>>> replace_quads;
    // A comment posted from the composer: once its edit is applied the view goes back to
    // selecting, unless the user keeps the tool.
    bool revert_tool_after_comment = false;
    canvas::TextSelectState text_select;
    // The one edit a canvas gesture leaves; the document view applies it after the frame. A
    // gesture never replaces an edit that waits here unapplied.
    std::optional<engine::EditOp> pending_operation;
    // The context menu's asks, carried out by the page view after the frame (then emptied).
    canvas::MenuCommand menu_command;
    canvas::FieldRequest field_request;
    bool copy_request = false;
    std::optional<canvas::AttachmentRequest> attachment_request;
    // (page, annotation index) of the comment whose look becomes its tool's default.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> make_style_default_request;
    // "Reply" was chosen on the canvas: the Comments panel puts the keyboard into the selected
    // comment's reply box once it shows the comments, and clears this.
    bool reply_request = false;
    canvas::CanvasTools tools;
    std::optional<PendingAction> pending_action;
    // A link into another PDF file, followed at the end of the frame.
    std::optional<canvas::LinkedPdfRequest> linked_pdf;
    std::optional<SnapshotSource> snapshot;
    std::optional<TextBoxEditor> text_box;

    bool notes_dismissed = false;
    bool file_changed_on_disk = false;
    bool close_requested = false;
    bool document_changed = false;
    // (field full name, page) of the widgets whose choices an edit changed, since the last
    // revert.
    std::set<std::pair<std::string, std::uint64_t>> changed_field_widgets;
    // (field full name, page) of the widgets whose value changed after their page image was
    // drawn: the canvas paints those values itself while the page shows an image from before.
    std::set<std::pair<std::string, std::uint64_t>> live_painted_widgets;

    // Render wishes and caches. The view fills `render_requests` and `visible_pages` every
    // frame; the scheduler turns them into the wanted list and fills the caches.
    std::vector<canvas::RenderRequest> render_requests;  // most wanted first
    std::set<std::uint64_t> visible_pages;
    std::vector<canvas::RenderRequest> sent_requests;  // last handed to the renderer
    std::map<std::uint64_t, canvas::PageRender> page_renders;
    std::map<std::uint64_t, canvas::PageRender> thumbnail_renders;
    std::unordered_map<canvas::TileKey, canvas::TextureRef, canvas::TileKeyHash> tile_renders;
    std::map<std::uint64_t, canvas::GridRender> grid_renders;
    std::map<std::uint64_t, canvas::PrintRender> print_renders;
    // Whether the print renders were made grey; none before the Print dialog first showed.
    std::optional<bool> print_grey;
    // Extracted page texts, shared read-only with the renderer's threads.
    std::map<std::uint64_t, std::shared_ptr<const render::PageText>> page_texts;
    std::map<std::uint64_t, std::string> render_errors;
    std::set<std::uint64_t> text_errors;
    std::set<std::uint64_t> slow_pages;
    std::map<std::uint64_t, double> render_waits;     // when the view began to wait for the page
    std::map<std::uint64_t, bool> thumbnails_wanted;  // page -> urgent
    std::set<std::uint64_t> stale_thumbnails;
    canvas::RequestSet stale_tiles;
    std::uint64_t current_render_key = 0;
    // The scale the view last settled on; 0 before the first frame.
    float render_scale = 0;
    // The view counts as moving before these times (input clock seconds): zoom settling and
    // scrolling.
    double render_settle_time = 0;
    double scroll_settle_until = 0;

    DocumentTab() = default;
    DocumentTab(std::uint64_t document_id, std::span<const engine::PageInfo> pages,
                const DefaultView& defaults);

    // Tab state (document tab view state).
    // Replaces the tab for its reloaded document, keeping how the user was looking at it.
    void rebuild_after_reload(std::span<const engine::PageInfo> pages);
    // Brings the tab in line with its document after any change of the document.
    void sync_pages(std::span<const engine::PageInfo> pages);
    void set_two_page(bool two_page, bool continuous);
    // After a change of the document or of how it is drawn: images are marked stale (still
    // drawn until replaced), tiles, grid cells, texts and error marks go. The whole tab, even
    // for an edit on one page: a change can reach other pages (a field shown on several, a
    // shared resource) and nothing records which pages it touched.
    void invalidate_renders();
    // One page changed: its images go stale (drawn until replaced), its tiles at other scales
    // than the view's go, its text and error marks are dropped. Other pages keep everything.
    void invalidate_page(std::uint64_t page);
    // The edited area's look kept over `page` until the page is drawn with the edit: once the
    // edit is in (the preview waits for the page's image) and the image was drawn from the state
    // with it (`drawn_state`), it lets go of its page image and is empty; a preview of another
    // page, one whose edit is not in yet, or an image of the state before the edit leaves it.
    static void drop_edit_preview_for_page(std::optional<canvas::EditSnapshot>& preview,
                                           std::uint64_t page, std::uint64_t drawn_state);
    // Records a thumbnail the grid or the Pages panel wants; urgent ones push others out.
    void want_thumbnail(std::uint64_t page, bool urgent);
    // The texture of the page's full image, stale or not.
    std::optional<std::uintptr_t> page_texture(std::uint64_t page) const;
    // (page, error text), by page.
    std::vector<std::pair<std::uint64_t, std::string>> render_error_list() const;
    CacheStats cache_stats() const;
    std::uint64_t last_page() const { return page_count == 0 ? 0 : page_count - 1; }
    void reset_wheel_accel() { wheel_accel = {}; }

    // A click on a page's card or row: Shift takes the run from the anchor (or the current
    // page) to it, keeping the anchor; Ctrl adds or removes it, and with `keep_current` an empty
    // selection first gains the current page; a plain click selects it alone. The current page
    // does not move.
    void select_page_click(std::uint64_t page, bool shift, bool ctrl, bool keep_current);
    // Replaces the selection with the pages (ascending) the document has, and makes the first
    // of them the current page.
    void select_pages(const std::vector<std::uint64_t>& pages);
    // Queues the deletion of the selected pages, or of the current page without a selection,
    // as the next edit; nothing when it would leave the document without a page. The current
    // page moves to where it lands once the pages before it are gone. True when it queued one.
    bool queue_delete_pages(std::uint64_t pages_in_document);
    // Select All: every page in the organise grid; in the page view every character of the
    // current page, once its text has arrived. False when nothing could be selected.
    bool select_all();

    // Navigation.
    void go_to_page(std::uint64_t page);
    void go_to_destination(std::uint64_t page, const DestinationView& view,
                           std::span<const engine::PageInfo> pages);
    bool history_step(bool forward);
    void step_page(bool forward);
    // The page a step would go to, none when there is none.
    std::optional<std::uint64_t> step_target(bool forward) const;
    bool go_to_typed_page(std::string_view text, std::span<const std::string> labels);
    std::string page_label_or_number(std::optional<std::string_view> label) const;
    // The widget id of the page-number field of the view toolbar.
    static std::uint32_t page_input_id(std::uint64_t document_id);
    // Sets the current page, keeping the view history; the view shows the page from its top.
    void jump_to(std::uint64_t page);
    // The same without an entry in the view history: for going to an item the user picked
    // from a list, which Back should not step through.
    void show_page(std::uint64_t page);

    // Takes back the last vertex of the polygon, polyline or cloud being placed (the shape ends
    // when none is left); false, changing nothing, when none is being placed. Backspace, Delete
    // and Undo all come here while such a shape is half placed.
    bool remove_last_vertex();

    // Find.
    void restart_find();
    void step_hit(bool forward);
    void go_to_hit(std::size_t index);
    void scroll_to_hit(std::uint64_t page);

    // Zoom.
    void set_zoom(float zoom, float focus_x, float focus_y);
    void zoom_about_centre(float zoom);
    void zoom_step(bool zoom_in);
    void zoom_to_rect(const canvas::ScreenRect& rect);
};

// A zoom typed as a percentage ("150%", "75 %%"), as a factor; none when it is no zoom.
std::optional<float> parse_zoom_percent(std::string_view text);

struct PageLayoutChoice {
    bool two_page = false;
    bool continuous = false;

    bool operator==(const PageLayoutChoice&) const = default;
};
// The layout words of the settings and options: single, continuous, two-page, two-up,
// two-up-single.
std::optional<PageLayoutChoice> parse_page_layout(std::string_view text);

}  // namespace folionix::ui

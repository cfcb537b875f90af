#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "edit/objects/added_item.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/object_selection.hpp"

// The Add text tool on the page: new text boxes opened by a click, text boxes and pictures added
// earlier picked, moved and resized by their corners. Rectangles of added items are in the
// page's upright display space (points from the displayed page's bottom-left corner, y up).
namespace folionix::ui::canvas {

// The text box being typed into. The text-box overlay types into `text`; the canvas opens it
// and commits it.
struct TextBoxEdit {
    std::optional<std::uint64_t> target;  // the added item being changed; none: a new box
    std::string text;
    std::string initial_text;             // the item's text when the box opened
    engine::AddedItemSpec style;          // font, size, colour, alignment (text and rect unused)
    std::array<double, 4> rect{};         // x0, y0, x1, y1 in display space
    std::uint64_t page = 0;
    std::array<double, 4> opening_rect{};  // as the box was when opened
    bool active = true;
    bool focus = true;  // the overlay gives the box the keyboard focus once
    // The field is drawn without its white: a retyped item's box lets the page drawn without
    // the item show through, where a new box's white keeps the page's own marks off the typing.
    bool no_background = false;
    // Why finishing the box was refused, and the text and look that was refused: the box stays
    // open with the message beside it, and the same text and look are not checked again.
    struct Refusal {
        std::string message;
        engine::AddedItemSpec box;
    };
    std::optional<Refusal> refusal;
    // The overlay's last measured rectangle and what it was measured for.
    struct LayoutCache {
        std::string text;
        double size = 0;
        double page_width = 0;
        float scale = 0;
        std::array<double, 4> rect{};
    };
    std::optional<LayoutCache> layout_cache;
};

struct AddedItemDrag {
    std::uint64_t page = 0;
    std::uint64_t item = 0;
    bool move = true;  // else a corner
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    ScreenPoint press;
};

// The last box text checked for characters its font can't draw, and the answer. The check may
// read a font program, and the overlay asks in every frame a box is shown.
struct UndrawableCache {
    std::string text;
    engine::SharedBytes font;
    std::optional<char32_t> found;
    // A standard-face text that installed faces draw only in part: the true reason.
    std::optional<LackingFace> lacking;
};

// An added item just dropped: where it was and where it goes (display rectangles of the page),
// shown moved until the page is drawn with the move.
struct DroppedItem {
    std::uint64_t page = 0;
    std::uint64_t item = 0;
    std::array<double, 4> from{};
    std::array<double, 4> to{};
};

struct TextBoxToolState {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;  // page, item
    std::optional<TextBoxEdit> box;
    std::optional<AddedItemDrag> drag;
    std::optional<DroppedItem> dropped;
    // Kept by every reader of the open box, the unsaved-changes test among them.
    mutable std::optional<UndrawableCache> undrawable;
    // The look the next new box is typed in: the last one chosen in the format fields.
    engine::AddedItemSpec style;
    // Where the format fields were last drawn (x0, y0, x1, y1 on the screen): a box that loses
    // the focus to them stays open, so its look can be changed before it is finished.
    std::array<float, 4> format_area{};
    std::int64_t format_area_frame = -2;  // the frame they were drawn in
};

// One added item of the page: its number among the page's items and the item itself.
struct PageAddedItem {
    std::uint64_t index = 0;
    edit::AddedItem item;
};

// The picture's stored geometry, which a change of it starts from.
engine::PictureGeometry picture_geometry(const edit::AddedPicture& picture);

// A display-space rectangle (x0, y0, x1, y1) on the screen, and back.
ScreenRect display_rect_to_screen(const DrawnPage& drawn, const std::array<double, 4>& rect);
std::array<double, 4> screen_rect_to_display(const DrawnPage& drawn, const ScreenRect& rect);
std::array<double, 4> item_rect(const edit::AddedItem& item);

struct TextBoxPage {
    const DrawnPage& drawn;
    std::span<const PageAddedItem> items;
    // The page's paragraphs on the screen (a click there opens no box).
    std::span<const ScreenRect> paragraphs;
    engine::AddedItemSpec style;  // the tool's current text style
    // The items of another page: a box open there is compared with its own page's items when a
    // click on this page closes it.
    std::function<std::span<const PageAddedItem>(std::uint64_t page)> items_on{};
};

struct TextBoxOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    bool pointer_taken = false;
};

TextBoxOutcome text_box_tool_on_page(TextBoxToolState& state, const TextBoxPage& page,
                                     const CanvasInput& in);

// Moving an added item, or resizing the selected one by a corner, by dragging it: the part of
// the Add text tool that the Edit text & images tool shares, so a picture it just placed can be
// dragged into place. An outcome when the pointer belongs to such a drag this frame (a drag
// under way, or one that starts on an item), none otherwise.
std::optional<TextBoxOutcome> added_item_drag(TextBoxToolState& state, const TextBoxPage& page,
                                              const CanvasInput& in);

// Whether the pointer belongs to such a drag on this page: one under way, or one starting this
// frame on an item or a corner of the selected one.
bool added_item_drag_here(const TextBoxToolState& state, const DrawnPage& drawn,
                          std::span<const PageAddedItem> items, const CanvasInput& in);


// Finishing the open box: it is taken out of `state` with its edit, unless writing that edit
// would be refused; then the box stays open holding the refusal (and the keyboard again), and
// no edit is made. `items` are the box's page's.
struct FinishedBox {
    std::optional<engine::EditOp> edit;
    bool kept_open = false;
};
FinishedBox take_text_box_edit(TextBoxToolState& state, std::span<const PageAddedItem> items);

// The refusal to show beside the open box: the last one, while its text and look are unchanged.
const std::string* shown_refusal(const TextBoxEdit& box);

// Whether two text looks are the same: bold, italic, size, font program (by its bytes), family,
// colour and alignment. Text and rectangle are not part of the look.
bool same_text_look(const engine::AddedItemSpec& a, const engine::AddedItemSpec& b);

// `into` with the look of `look`; its text, rectangle and turn stay.
void take_text_look(engine::AddedItemSpec& into, const engine::AddedItemSpec& look);

// The look the format fields show: the open box's, else the selected text item's (`items` are
// the selected item's page's), else the one new boxes take.
engine::AddedItemSpec shown_text_look(const TextBoxToolState& state,
                                      std::span<const PageAddedItem> items);

// A look chosen in the format fields. New boxes take it; an open box takes it and keeps it until
// it is finished; otherwise the selected text item is changed, as the returned edit. `items` are
// the selected item's page's.
std::optional<engine::EditOp> restyle_text_boxes(TextBoxToolState& state,
                                                 const engine::AddedItemSpec& look,
                                                 std::span<const PageAddedItem> items);

// Whether the point lies where the format fields were drawn in this frame or the one before;
// fields no longer drawn hold no place.
bool in_format_area(const TextBoxToolState& state, ScreenPoint at, std::int64_t frame);


// The first character of the open box's text that no face the box may be written in draws; none
// also when no box is open. Such a box can't be finished: its text stays only in the box.
std::optional<char32_t> open_box_undrawable(const TextBoxToolState& state);

// Where an item's screen rectangle lands after a move or corner drag by `offset`: a moved text
// box keeps its height; a picture's corner scales it evenly, never under 5 %.
ScreenRect dragged_item_rect(const ScreenRect& rect, const AddedItemDrag& drag, bool picture,
                             ScreenPoint offset);

// The corner of the selected item under the point, tried top-left, top-right, bottom-left,
// bottom-right, within 6 pixels.
std::optional<std::pair<std::uint8_t, std::uint8_t>> item_corner_at(const ScreenRect& rect,
                                                                     ScreenPoint at);

}  // namespace folionix::ui::canvas

// The content editor's finishing of a text box, over the canvas tool's state.
namespace folionix::ui::content {

// The edit that the open box makes: added, changed or (emptied) deleted; none when nothing
// changed or a new box stayed blank. `items` are the box's page's items. A new box becomes the
// selected item, under the number it will have once appended.
std::optional<engine::EditOp> text_box_edit(canvas::TextBoxToolState& state,
                                            const canvas::TextBoxEdit& box,
                                            std::span<const canvas::PageAddedItem> items);

// The first character of the box's stored text (trailing white space dropped) that its font
// can't draw, answered from the cache while text and font are unchanged.
std::optional<char32_t> undrawable_char_cached(const canvas::TextBoxEdit& box,
                                              std::optional<canvas::UndrawableCache>& cache);

}  // namespace folionix::ui::content

#include "ui/canvas/page_tools.hpp"

#include "ui/canvas/overlays/selection_actions.hpp"
#include "ui/canvas/overlays/tool_style.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/overlays/image_overlay_paint.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/canvas/page_tool_paint.hpp"
#include "ui/canvas/page_tools_editing.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/canvas/tools/comment_move.hpp"
#include "ui/canvas/tools/eraser_edit.hpp"
#include "ui/canvas/tools/insertion_mark.hpp"
#include "ui/canvas/tools/stamp_placement.hpp"

namespace folionix::ui::canvas {

namespace {

using Kind = settings::QuickTool::Kind;
using tool_paint::comment_under;
using tool_paint::fill;
using tool_paint::grow;
using tool_paint::iv;
using tool_paint::page_screen_scale;
using tool_paint::stroke_outside;
using tool_paint::user_rect_on_screen;
using tool_paint::draw_comment_feedback;
using tool_paint::draw_comment_in_progress;
using tool_paint::draw_links;
using tool_paint::draw_measurement;
using tool_paint::draw_object_selection;
using tool_paint::draw_page_marks;
using tool_paint::hover_texts;

std::optional<RectangleTool> rectangle_tool_of(const settings::QuickTool& tool) {
    switch (tool.kind) {
    case Kind::MarqueeZoom: return RectangleTool::MarqueeZoom;
    case Kind::Snapshot: return RectangleTool::Snapshot;
    case Kind::Sign: return RectangleTool::Signature;
    default: return std::nullopt;
    }
}

bool markup_comment(const settings::QuickTool& tool) {
    if (tool.kind != Kind::Comment) return false;
    const auto k = static_cast<CommentKind>(tool.sub);
    return k == CommentKind::Highlight || k == CommentKind::Underline ||
           k == CommentKind::Strikeout || k == CommentKind::Squiggly;
}

bool replace_comment(const settings::QuickTool& tool) {
    return tool.kind == Kind::Comment && static_cast<CommentKind>(tool.sub) == CommentKind::Replace;
}

// Highlight, underline, strikethrough and squiggly in the order of the comment kinds.
int tool_sub_markup_style(std::uint8_t sub) {
    return std::clamp(static_cast<int>(sub) - static_cast<int>(CommentKind::Highlight), 0, 3);
}

void take_cursor(std::optional<PointerShape>& into, std::optional<PointerShape> wish) {
    if (wish) into = wish;
}

// The edit an area drag of the Highlight or redaction tool makes: a highlight in the look saved
// for the Highlight tool, a redaction mark as the redaction preferences make it.
engine::EditOp area_mark_edit(const AreaMarkRequest& request, bool redact,
                              const PageToolContext& ctx) {
    const std::string& author = ctx.author;
    if (!redact && ctx.comment_styles != nullptr) {
        return tool_comment_edit(*ctx.comment_styles, settings::CommentToolKind::Highlight, author,
                                 engine::comment_tool::TextMarkup{request.quads, 0}, request.page, {});
    }
    if (!redact) {
        return comment_edit(request.page, engine::comment_tool::TextMarkup{request.quads, 0}, {},
                            author);
    }
    if (ctx.redact_prefs != nullptr) {
        return dialogs::redaction_mark_edit(*ctx.redact_prefs, request.page, request.quads, author);
    }
    engine::Rect box{1e300, 1e300, -1e300, -1e300};
    for (const engine::Quad& q : request.quads) {
        for (std::size_t i = 0; i < 8; i += 2) {
            box.x0 = std::min(box.x0, q[i]);
            box.x1 = std::max(box.x1, q[i]);
            box.y0 = std::min(box.y0, q[i + 1]);
            box.y1 = std::max(box.y1, q[i + 1]);
        }
    }
    return comment_edit(request.page, engine::comment_tool::RedactionMark{box, request.quads, {}},
                        {}, author);
}

void run_rectangle_tool(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                        RectangleTool tool, bool allowed, const CanvasInput& in,
                        std::optional<PointerShape>& cursor) {
    CanvasTools& tools = tab.tools;
    const auto text = tab.page_texts.find(drawn.page);
    const RectanglePage page{drawn.page, drawn,
                             text != tab.page_texts.end() ? text->second.get() : nullptr, allowed};
    RectangleFrame frame = rectangle_tool_on_page(tool, tools.rectangle_drag, page, in);
    take_cursor(cursor, frame.cursor);
    if (frame.band) tools.band = frame.band;
    std::visit(
        [&](auto& result) {
            using T = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<T, engine::EditOp>) {
                // The crop just dragged out is the person's latest choice: it replaces an edit
                // still waiting in the slot.
                replace_queued_edit(tab, std::move(result));
            } else if constexpr (std::is_same_v<T, AreaMarkRequest>) {
                replace_queued_edit(tab, area_mark_edit(result, tool == RectangleTool::Redact, ctx));
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                tools.rectangle_request = result;
            }
        },
        frame.result);
}

std::vector<PageLink> links_of_page(const PageAnnotations* annotations, std::uint64_t page) {
    std::vector<PageLink> links;
    if (annotations == nullptr) return links;
    const PageLinks::List on_page = annotations->links.on_page(page);
    for (const annot::LinkInfo& link : *on_page) {
        links.push_back({link.index, link.rect});
    }
    return links;
}

// The selected comment when it lies on this page; none while comments are hidden.
const annot::Comment* selected_comment_on(const PageToolContext& ctx, const DrawnPage& drawn) {
    if (ctx.annotations == nullptr || ctx.comments_hidden || !ctx.selected_comment ||
        ctx.selected_comment->first != drawn.page) {
        return nullptr;
    }
    for (const annot::Comment& c : *ctx.annotations->comments.on_page(drawn.page)) {
        if (c.index == ctx.selected_comment->second) return &c;
    }
    return nullptr;
}

bool is_text_markup(const annot::Comment& c) {
    return c.subtype == "Highlight" || c.subtype == "Underline" || c.subtype == "StrikeOut" ||
           c.subtype == "Squiggly";
}

bool point_on_link(const DrawnPage& drawn, const std::vector<PageLink>& links, ScreenPoint at) {
    return std::ranges::any_of(links, [&](const PageLink& link) {
        const ScreenRect r =
            user_rect_on_screen(drawn, link.rect[0], link.rect[1], link.rect[2], link.rect[3]);
        return r.min.x <= at.x && at.x <= r.max.x && r.min.y <= at.y && at.y <= r.max.y;
    });
}

// Over a comment that can be moved the pointer offers to move it; text markup and comments of a
// document that forbids changing them only offer to be picked.
PointerShape comment_hover_cursor(const annot::Comment& c, bool may_change) {
    return may_change && !is_text_markup(c) && !c.locked ? PointerShape::Move
                                                         : PointerShape::PointingHand;
}

// The comment a drag starting this frame picks up when it is not the selected one: the comment
// under the press, unless the press grips the selected comment's handles or lands on text markup.
// It is selected even where it may not change (a document that takes no comments, a locked
// comment); whether it then moves is move_selected_comment's to decide.
const annot::Comment* comment_drag_start_target(const PageToolContext& ctx, const DrawnPage& drawn,
                                                const annot::Comment* selected,
                                                const std::optional<CommentDrag>& drag,
                                                const CanvasInput& in) {
    const bool select_tool = ctx.tool.kind == Kind::Select && !ctx.hand;
    const bool fill_sign_tool = ctx.tool.kind == Kind::FillSign && !ctx.hand;
    if ((!select_tool && !fill_sign_tool) || drag || !in.drag_started || !in.press_origin ||
        !drawn.placement.screen.contains(*in.press_origin) || ctx.comments_hidden) {
        return nullptr;
    }
    if (selected != nullptr) {
        const auto& r = selected->rect;
        const ScreenRect on_screen = page_rect_to_screen(drawn.placement, drawn.document, drawn.page,
                                                         {r[0], r[1], r[2], r[3]});
        if (comment_handle_at(selected, true, on_screen, *in.press_origin)) return nullptr;
    }
    const annot::Comment* pressed = comment_under(ctx.annotations, drawn, *in.press_origin);
    if (pressed == nullptr || pressed == selected || is_text_markup(*pressed)) {
        return nullptr;
    }
    // The Fill & Sign tool moves only its own items; other comments stay where they are.
    if (fill_sign_tool && !pressed->fill_sign) return nullptr;
    return pressed;
}

class BadgeDrawing final : public BadgePainter {
public:
    BadgeDrawing(ImDrawList* draw, const PageToolContext& ctx) : draw_(draw), ctx_(ctx) {}
    void frame(const ScreenRect& r, Rgba colour) override { stroke_outside(draw_, r, colour, 1.5f, 2); }
    void icon(const ScreenRect& square, std::string_view name, Rgba tint) override {
        if (!ctx_.paint_icon) return;
        const float inset = square.width() * (1 - 0.64f) / 2;
        ctx_.paint_icon(draw_, grow(square, -inset), name, tint);
    }

private:
    ImDrawList* draw_;
    const PageToolContext& ctx_;
};

// The picture the page shows now, which a move preview stretches over the new place.
std::optional<ImTextureID> page_texture(const DocumentTab& tab, std::uint64_t page) {
    const auto held = tab.page_renders.find(page);
    if (held == tab.page_renders.end() || !held->second.texture || held->second.texture->id == 0)
        return std::nullopt;
    return reinterpret_cast<ImTextureID>(held->second.texture->id);
}

// Keeps the box the selected drawing had when it was picked, and takes the new box once the
// overlay's own edit of it has reached the document (the first revision after the edit).
void remember_selected_box(ImageSelection& selection, const PageImages& images,
                           std::uint64_t page, std::uint64_t revision, bool newly_selected,
                           bool edited) {
    if (selection.mode == ImageMode::None || selection.page != page) return;
    const bool listed = selection.image < images.placements.size();
    if (newly_selected) {
        selection.bounds = listed ? std::optional(images.placements[selection.image].bounds)
                                  : std::nullopt;
        selection.follows_edit_after.reset();
    }
    if (edited) {
        selection.follows_edit_after = revision;
    } else if (selection.follows_edit_after && *selection.follows_edit_after != revision) {
        if (listed) selection.bounds = images.placements[selection.image].bounds;
        selection.follows_edit_after.reset();
    }
}

// Whether the point is on the image selected on this page (its box grown by the handles' reach).
bool selected_image_under(const ImageCanvasState& state, const DrawnPage& drawn, ScreenPoint point) {
    const ImageSelection& selection = state.selection;
    if (selection.mode == ImageMode::None || selection.page != drawn.page || !selection.bounds)
        return false;
    const geom::Rect& b = *selection.bounds;
    const ScreenRect box = grown_by(user_rect_to_screen(drawn, b.x0, b.y0, b.x1, b.y1),
                                    kImageHandleReach);
    return box.contains(point);
}

// Whether a picture of this page is being cropped. The crop then takes every press and click
// of the page: its "Done" and "Cancel" lie outside the picture, often over the text below it.
bool cropping_on(const ImageCanvasState& state, const DrawnPage& drawn) {
    const ImageMode mode = state.selection.mode;
    return (mode == ImageMode::Cropping || mode == ImageMode::CroppingHandleDrag) &&
           state.selection.page == drawn.page;
}

// One frame of the image overlay on this page: its finished gesture becomes the pending edit, a
// secondary click on an image asks the window for the context menu, a click that lands on no
// image ends the image selection.
ImageOverlayFrame run_image_overlay(DocumentTab& tab, const PageToolContext& ctx,
                                    const DrawnPage& drawn, const CanvasInput& in) {
    ImageCanvasState& state = tab.tools.images;
    const PageImages& images = state.images_of(drawn.page, ctx.revision, ctx.list_images);
    const ImageSelection before = state.selection;
    ImageOverlayFrame frame = image_overlay_on_page(state, images, drawn, in, ctx.image_keys, true,
                                                    crop_button_label_widths());
    const bool edited = frame.edit.has_value();
    if (frame.edit) replace_queued_edit(tab, std::move(*frame.edit));
    frame.edit.reset();
    if (frame.open_menu) state.open_menu = true;
    ImageSelection& after = state.selection;
    const bool newly_selected = after.mode != ImageMode::None &&
                                (before.mode == ImageMode::None || before.page != after.page ||
                                 before.image != after.image);
    remember_selected_box(after, images, drawn.page, ctx.revision, newly_selected, edited);
    // One selection at a time: an image picked ends the multi-object selection.
    if (newly_selected) tab.tools.objects.clear();
    const bool over_page = in.pointer && drawn.placement.screen.contains(*in.pointer);
    if (!frame.took_pointer && over_page && (in.any_click() || in.secondary_clicked) &&
        after.mode == ImageMode::Selected) {
        state.selection = {};
    }
    return frame;
}

}  // namespace

void markup_from_selection(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                           const CanvasInput& in) {
    const bool replace = replace_comment(ctx.tool);
    // The redaction tool marks the text selected; an area drag under way is its other mode.
    const bool redact = ctx.tool.kind == Kind::Redact && ctx.may_modify &&
                        !tab.tools.rectangle_drag;
    if (ctx.hand) return;
    if (!redact && ((!markup_comment(ctx.tool) && !replace) || !ctx.may_comment)) return;
    // A double click selects a word and marks it at once.
    if (!in.drag_stopped && !(in.clicked && in.double_clicked)) return;
    if (!tab.text_selection || tab.text_selection->page != drawn.page) return;
    if (replace) {
        carry_out_selection_action(tab, selection_action::replace_text,
                                   {drawn.document.pages, ctx.comment_styles, ctx.author, in.time});
        tab.shown_text_selection.reset();
        return;
    }
    std::optional<SelectionRegion> region = text_selection_region(tab, drawn.document.pages);
    if (!region) return;
    std::vector<engine::Quad> quads = std::move(region->quads);
    // The marks made of the selection replace an edit still waiting in the slot, with the page
    // view's requests.
    if (redact) {
        tab.tools.text_marks = area_mark_edit({drawn.page, std::move(quads)}, true, ctx);
        tab.text_selection.reset();
        tab.shown_text_selection.reset();
        return;
    }
    // The region's text is there: the boxes are the ones the quadrilaterals were made of.
    const std::vector<render::Box> boxes =
        selection_rects(*tab.text_selection, *tab.page_texts.at(drawn.page));
    const auto style = static_cast<std::uint8_t>(tool_sub_markup_style(ctx.tool.sub));
    engine::comment_tool::TextMarkup markup{std::move(quads), style};
    // The markup takes the look chosen for its own tool, as the selection bar's buttons do.
    engine::EditOp edit =
        ctx.comment_styles != nullptr
            ? tool_comment_edit(*ctx.comment_styles,
                                static_cast<settings::CommentToolKind>(ctx.tool.sub), ctx.author,
                                std::move(markup), drawn.page, {})
            : comment_edit(drawn.page, std::move(markup), {}, ctx.author);
    replace_queued_edit(tab, std::move(edit));
    std::vector<std::array<float, 4>> rects;
    for (const render::Box& b : boxes)
        rects.push_back({b.x0, b.y0, b.x1, b.y1});
    tab.recent_markups.record(in.time, drawn.page, ctx.tool.sub, rects);
    tab.text_selection.reset();
    tab.shown_text_selection.reset();
}

bool tool_uses_text_selection(const settings::QuickTool& tool, bool hand) {
    if (hand) return false;
    return tool.kind == Kind::Select || tool.kind == Kind::ColumnSelect || markup_comment(tool) ||
           replace_comment(tool) || tool.kind == Kind::Redact;
}

bool queue_edit(DocumentTab& tab, engine::EditOp op) {
    if (tab.pending_operation) return false;
    const engine::ActionName name = op.action_name();
    tab.tools.last_queued = name.render(name.template_text);
    tab.pending_operation = std::move(op);
    return true;
}

std::string link_hover_text(const annot::LinkTarget& target,
                            const std::vector<std::string>& page_labels) {
    if (const auto* page = std::get_if<annot::PageTarget>(&target)) {
        const std::string label =
            page->index < page_labels.size() ? page_labels[page->index] : std::string("?");
        return i18n::fill_placeholders(i18n::tr("Go to page {p}"), {{"p", label}});
    }
    if (const auto* uri = std::get_if<annot::UriTarget>(&target)) return uri->address;
    const auto& other = std::get<annot::OtherTarget>(target);
    // A target that names itself (a file, a named destination, no action at all) shows that
    // name; any other action says which action it runs.
    if (other.file) return other.file->spec;
    if (other.description == "named destination" || other.description == "no action")
        return other.description;
    if (other.description == "SetOCGState") return std::string(i18n::tr("Set layer visibility"));
    return i18n::fill_placeholders(i18n::tr("{s} action"), {{"s", other.description}});
}

std::optional<std::string> comment_hover_text(const annot::Comment& c, bool hide_empty_highlight) {
    if (c.in_reply_to || c.fill_sign) return std::nullopt;
    const bool empty = !c.contents || c.contents->empty();
    if (c.subtype == "Highlight" && empty && hide_empty_highlight) return std::nullopt;
    std::string text = c.author && !c.author->empty() ? *c.author : c.subtype;
    if (!empty) text += "\n" + *c.contents;
    return text;
}

namespace {

// What the page's tools share over one frame: the pointer shape they ask for, the editing
// tools' outcome, the image overlay's frame, and the input the later tools see once an earlier
// one took the pointer.
struct ToolsFrame {
    explicit ToolsFrame(const CanvasInput& in) : tools_in(&in) {}
    ToolsFrame(const ToolsFrame&) = delete;
    ToolsFrame& operator=(const ToolsFrame&) = delete;

    // The later tools see no presses or clicks from here on.
    void take_pointer() {
        pointer_free = without_pointer_actions(*tools_in);
        tools_in = &pointer_free;
    }

    std::optional<PointerShape> cursor;
    EditingFrame editing;
    std::optional<ImageOverlayFrame> image_frame;
    const CanvasInput* tools_in;
    CanvasInput pointer_free;
};

void stamp_or_measure(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                      const CanvasInput& in, bool over_page, std::optional<PointerShape>& cursor) {
    const settings::QuickTool& tool = ctx.tool;
    if (tool.kind == Kind::Stamp) {
        // A stamp is placed by one click where the user means it: it takes the slot over any
        // edit still waiting there.
        StampClick click = place_standard_stamp(tool.sub, drawn, ctx.may_comment, in, ctx.author,
                                                ctx.byline);
        take_cursor(cursor, click.cursor);
        if (click.edit) replace_queued_edit(tab, std::move(*click.edit));
    } else if (tool.kind == Kind::CustomStamp) {
        StampClick click = place_custom_stamp(ctx.custom_stamp, drawn, ctx.may_comment, in,
                                              ctx.author);
        take_cursor(cursor, click.cursor);
        if (click.edit) replace_queued_edit(tab, std::move(*click.edit));
    } else if (tool.kind == Kind::Measure && ctx.may_comment) {
        std::optional<engine::EditOp> made;
        measure_on_page(tab.tools.measure, drawn, ctx.measure,
                        static_cast<measure::MeasureKind>(std::min<std::uint8_t>(tool.sub, 3)),
                        ctx.units, in, ctx.measure_keys, made);
        if (made) replace_queued_edit(tab, std::move(*made));
        if (over_page) cursor = PointerShape::Crosshair;
    }
}

// Marquee zoom, snapshot and the signature box; crop; area marks.
void rectangle_tools(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                     const CanvasInput& in, std::optional<PointerShape>& cursor) {
    const settings::QuickTool& tool = ctx.tool;
    if (const auto rect_tool = rectangle_tool_of(tool)) {
        run_rectangle_tool(tab, ctx, drawn, *rect_tool, true, in, cursor);
    } else if (tool.kind == Kind::Crop) {
        run_rectangle_tool(tab, ctx, drawn, RectangleTool::Crop, ctx.may_crop, in, cursor);
    } else if (tool.kind == Kind::Redact) {
        run_rectangle_tool(tab, ctx, drawn, RectangleTool::Redact, ctx.may_modify, in, cursor);
    } else if (tool.kind == Kind::Comment &&
               static_cast<CommentKind>(tool.sub) == CommentKind::Highlight) {
        run_rectangle_tool(tab, ctx, drawn, RectangleTool::Highlight, ctx.may_comment, in, cursor);
    }
}

// Images of "Edit text & images" go through the image overlay; while it holds the pointer the
// other tools of the page see no presses or clicks. When text comes first the overlay sees the
// pointer without its presses.
void image_overlay_step(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                        const CanvasInput& in, const CanvasInput& images_in, bool text_first,
                        ToolsFrame& frame) {
    CanvasTools& tools = tab.tools;
    // An added picture is an image of the page too; it is dragged as the added item it is, so
    // its record moves with its drawing.
    if (ctx.tool.kind != Kind::EditText || !ctx.may_modify ||
        added_item_drag_here(tools.text_boxes, drawn, page_added_items(tab, ctx, drawn.page), in)) {
        return;
    }
    frame.image_frame = run_image_overlay(tab, ctx, drawn, images_in);
    // The click that opens the text ends a picture's selection, as any other would; a picture
    // merely hovered over the text keeps nothing from it.
    if (text_first) {
        if (in.any_click()) tools.images.selection = {};
        frame.image_frame->took_pointer = false;
        frame.image_frame->cursor.reset();
    }
    if (frame.image_frame->took_pointer) frame.take_pointer();
}

// Several objects of "Edit text & images".
void select_objects_step(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                         const ScreenRect& visible, const CanvasInput& objects_in,
                         std::optional<PointerShape>& cursor) {
    if (ctx.tool.kind != Kind::EditText || !ctx.may_modify) return;
    CanvasTools& tools = tab.tools;
    SingleObjectState single;
    const TextBoxToolState& boxes = tools.text_boxes;
    if (boxes.selected && boxes.selected->first == drawn.page) {
        single.added_item = boxes.selected->second;
    }
    if (tools.paragraphs.open && tools.paragraphs.open->first == drawn.page) {
        single.open_paragraph = tools.paragraphs.open->second;
        single.paragraph_changed = ctx.paragraph_changed;
    }
    single.text_box_open = boxes.box.has_value();
    const ObjectSelectPage page{drawn.page, drawn, visible, ctx.list_objects, ctx.view_delta, single};
    const ObjectSelectOutcome outcome =
        select_objects_on_page(tools.objects, page, objects_in, tab.pending_operation);
    take_cursor(cursor, outcome.cursor);
    if (outcome.make_current_page) tab.current_page = *outcome.make_current_page;
}

// The selected comment is moved or resized by dragging it with the select tool; while it is,
// no other tool of the page sees the pointer. A drag that starts on another comment (not text
// markup, where a drag selects text) selects it and moves it. Answers the selected comment.
const annot::Comment* drag_selected_comment(DocumentTab& tab, const PageToolContext& ctx,
                                            const DrawnPage& drawn, ToolsFrame& frame,
                                            PageToolsOutput& out) {
    CanvasTools& tools = tab.tools;
    const annot::Comment* selected = selected_comment_on(ctx, drawn);
    if (const annot::Comment* pressed =
            comment_drag_start_target(ctx, drawn, selected, tools.comment_drag, *frame.tools_in)) {
        selected = pressed;
        out.comment_selection = std::pair{pressed->page, pressed->index};
    }
    if ((ctx.tool.kind == Kind::Select || ctx.tool.kind == Kind::FillSign) && selected != nullptr) {
        CommentMoveOutcome moved = move_selected_comment(
            tools.comment_drag, drawn, selected, ctx.may_comment && !selected->locked, true,
            *frame.tools_in, loaded_picture_ratio(tools.signature_preview, selected->page, selected->index));
        take_cursor(frame.cursor, moved.cursor);
        if (moved.edit) replace_queued_edit(tab, std::move(*moved.edit));
        if (moved.pointer_taken) {
            frame.editing.pointer_taken = true;
            frame.take_pointer();
        }
    } else if (tools.comment_drag && tools.comment_drag->page == drawn.page) {
        tools.comment_drag.reset();
    }
    return selected;
}

// Forms, added items, paragraphs, the camera frame and Fill & Sign items. A comment under the
// pointer that is not text markup keeps the fields out. Answers whether a Fill & Sign item
// under the pointer claims it: the item is picked and moved, not covered by a new mark.
bool editing_step(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                  const CanvasInput& in, bool over_page, ToolsFrame& frame, PageToolsOutput& out) {
    const annot::Comment* comment_here =
        over_page ? comment_under(ctx.annotations, drawn, *in.pointer) : nullptr;
    const bool comment_blocks =
        comment_here != nullptr && comment_here->subtype != "Highlight" &&
        comment_here->subtype != "Underline" && comment_here->subtype != "StrikeOut" &&
        comment_here->subtype != "Squiggly";
    const annot::Comment* selected = drag_selected_comment(tab, ctx, drawn, frame, out);
    const bool moving_comment = frame.editing.pointer_taken;
    const bool fill_sign_claim =
        ctx.tool.kind == Kind::FillSign && !ctx.hand && !ctx.comments_hidden &&
        ctx.annotations != nullptr &&
        fill_sign_item_hovered(drawn, *ctx.annotations->comments.on_page(drawn.page), selected,
                               ctx.may_comment, tab.tools.comment_drag, in.pointer);
    if (fill_sign_claim && frame.tools_in != &frame.pointer_free) frame.take_pointer();
    frame.editing = run_editing_tools(tab, ctx, drawn, *frame.tools_in, comment_blocks, frame.cursor);
    frame.editing.pointer_taken = frame.editing.pointer_taken || moving_comment;
    if (frame.image_frame && frame.image_frame->took_pointer) {
        frame.editing.pointer_taken = true;
        frame.cursor = frame.image_frame->cursor;
    }
    return fill_sign_claim;
}

void comment_drawing_step(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                          const CanvasInput& in, std::optional<PointerShape>& cursor) {
    const settings::QuickTool& tool = ctx.tool;
    CanvasTools& tools = tab.tools;
    CommentKeys keys = ctx.comment_keys;
    const auto text = tab.page_texts.find(drawn.page);
    const render::PageText* page_text = text != tab.page_texts.end() ? text->second.get() : nullptr;
    const CaretAnchor caret = [&](ScreenPoint at) -> std::optional<std::pair<geom::Point, double>> {
        if (page_text == nullptr) return std::nullopt;
        const auto mark = snap_insertion_mark(drawn.document.pages[drawn.page], *page_text,
                                              drawn.placement.screen_to_shown_page(at));
        if (!mark) return std::nullopt;
        return std::pair{mark->anchor, mark->height};
    };
    const CommentPage page{drawn.page, drawn, caret, ctx.author};
    CommentFrame frame =
        comment_tool_on_page(static_cast<CommentKind>(tool.sub), tools.comments, page, in, keys);
    take_cursor(cursor, frame.cursor);
    if (frame.edit && ctx.comment_styles != nullptr) {
        if (auto* add = std::get_if<engine::EditOp::AddComment>(&frame.edit->data)) {
            add->comment.style = tool_comment_style(
                *ctx.comment_styles, static_cast<settings::CommentToolKind>(tool.sub));
        }
    }
    if (frame.edit) {
        replace_queued_edit(tab, std::move(*frame.edit));
        if (frame.shape)
            record_recent_shape(tab.recent_shapes, in.time, frame.shape->page, frame.shape->kind,
                                frame.shape->points);
    }
    if (frame.eraser && ctx.annotations != nullptr) {
        const auto on_page = ctx.annotations->comments.on_page(frame.eraser->page);
        if (auto erase = ui::comments::eraser_edit(*on_page, frame.eraser->page,
                                                   page_screen_scale(drawn),
                                                   drawn.comments_hidden || ctx.comments_hidden,
                                                   frame.eraser->points))
            replace_queued_edit(tab, std::move(*erase));
    }
}

// A plain click with the select tool picks the comment under it, except a highlight over a
// link, so that the link can be followed; a double click opens its text.
void pick_comment(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                  const CanvasInput& in, const std::vector<PageLink>& links, bool picks_comments,
                  bool pointer_taken, PageToolsOutput& out) {
    if (!picks_comments || !(in.any_click() || in.double_clicked) ||
        ctx.annotations == nullptr || pointer_taken) {
        return;
    }
    const annot::Comment* hit = comment_under(ctx.annotations, drawn, *in.pointer);
    if (hit != nullptr && hit->subtype == "Highlight" && !in.double_clicked &&
        point_on_link(drawn, links, *in.pointer)) {
        hit = nullptr;
    }
    if (hit != nullptr) out.comment_selection = std::pair{hit->page, hit->index};
    else out.comment_selection = std::optional<std::pair<std::uint64_t, std::uint64_t>>{};
    if (hit != nullptr && in.double_clicked && ctx.may_comment && ctx.tool.kind == Kind::Select) {
        open_edit_composer(tab, hit->page, hit->index, hit->contents.value_or(""),
                           {hit->rect[0], hit->rect[3]});
    }
}

// The tools of the page other than the hand, in the order they see the pointer.
void pointer_tools(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                   const ScreenRect& visible, const CanvasInput& in, ImDrawList* draw,
                   bool over_page, ToolsFrame& frame, PageToolsOutput& out) {
    CanvasTools& tools = tab.tools;
    const settings::QuickTool& tool = ctx.tool;
    stamp_or_measure(tab, ctx, drawn, in, over_page, frame.cursor);
    rectangle_tools(tab, ctx, drawn, in, frame.cursor);
    // Text comes first for "Edit text & images": a press on a paragraph opens it even where a
    // picture, a highlight's group or a scan's page picture lies over or under it. Only the
    // picture already selected keeps its presses, to be moved, resized or cropped.
    const bool text_first = tool.kind == Kind::EditText && ctx.may_modify && in.pointer &&
                            !cropping_on(tools.images, drawn) &&
                            text_under(tab, ctx, drawn, *in.pointer) &&
                            !selected_image_under(tools.images, drawn, *in.pointer);
    const CanvasInput images_in = text_first ? without_pointer_actions(in) : in;
    image_overlay_step(tab, ctx, drawn, in, images_in, text_first, frame);
    select_objects_step(tab, ctx, drawn, visible, text_first ? images_in : *frame.tools_in,
                        frame.cursor);
    const bool fill_sign_claim = editing_step(tab, ctx, drawn, in, over_page, frame, out);
    // Links.
    const std::vector<PageLink> links = links_of_page(ctx.annotations, drawn.page);
    if (tool.kind == Kind::Link && ctx.may_modify) {
        take_cursor(frame.cursor, link_tool_on_page(tools.links, drawn, links, in));
    } else if (tool.kind == Kind::Select) {
        select_tool_link_menu(tools.links, drawn, links, in);
    }
    if (tool.kind == Kind::Comment && ctx.may_comment) {
        comment_drawing_step(tab, ctx, drawn, in, frame.cursor);
    } else if (tool.kind == Kind::Comment && over_page) {
        frame.cursor = PointerShape::NotAllowed;
    }
    const bool picks_comments = tool.kind == Kind::Select || fill_sign_claim;
    if (over_page) pick_comment(tab, ctx, drawn, in, links, picks_comments, frame.editing.pointer_taken, out);
    if (tool.kind == Kind::Select && over_page && !frame.cursor && ctx.annotations != nullptr) {
        if (const annot::Comment* hovered = comment_under(ctx.annotations, drawn, *in.pointer)) {
            frame.cursor = comment_hover_cursor(*hovered, ctx.may_comment);
        }
    }
    if (draw != nullptr) {
        if (tool.kind == Kind::Link) draw_links(draw, tools.links, drawn, links, in);
    }
}

// The selection the signature drag preview follows on this page.
SignaturePreviewFrame signature_preview_frame(const PageToolContext& ctx, const DrawnPage& drawn) {
    SignaturePreviewFrame preview_frame;
    preview_frame.select_or_fill_sign =
        !ctx.hand && (ctx.tool.kind == Kind::Select || ctx.tool.kind == Kind::FillSign);
    preview_frame.selected = ctx.selected_comment;
    preview_frame.revision = ctx.revision;
    preview_frame.comment = selected_comment_on(ctx, drawn);
    return preview_frame;
}

// Whether the signature drag preview shows on this page now.
bool signature_preview_shown(const DocumentTab& tab, const SignaturePreviewFrame& preview_frame,
                             const DrawnPage& drawn) {
    const CanvasTools& tools = tab.tools;
    const engine::EditOp* pending = tab.pending_operation ? &*tab.pending_operation : nullptr;
    return signature_preview_shows(tools.signature_preview, preview_frame, drawn, tools.comment_drag,
                                   pending, drop_awaits_image(tab.dragged_object, drawn.page));
}

// The signature drag preview: textures made as soon as a stamp is selected.
SignaturePreviewFrame signature_preview_step(CanvasTools& tools, const PageToolContext& ctx,
                                             const DrawnPage& drawn, PageToolsOutput& out) {
    const SignaturePreviewFrame preview_frame = signature_preview_frame(ctx, drawn);
    if (prepare_signature_preview(tools.signature_preview, ctx.signature_preview, preview_frame, drawn)) {
        out.repaint_after = std::min(out.repaint_after.value_or(signature_background_poll_seconds),
                                     signature_background_poll_seconds);
    }
    return preview_frame;
}

// The dragged-object state follows a moved or resized stamp or added item: its preview stays
// until the page is drawn with it where it was dropped.
void keep_dragged_object_of(DocumentTab& tab, const DrawnPage& drawn) {
    CanvasTools& tools = tab.tools;
    TextBoxToolState& items = tools.text_boxes;
    const EditorBackground& moving = tools.move_background;
    if (items.drag && items.drag->page == drawn.page) {
        const bool previewed = moving.key && moving.key->page == drawn.page &&
                               moving.key->item == items.drag->item;
        items.dropped.reset();
        keep_dragged_object(tab.dragged_object, drawn.page, true, false, previewed);
        return;
    }
    const auto image = tab.page_renders.find(drawn.page);
    const bool old_image = image == tab.page_renders.end() || image->second.key == stale_render_key;
    if (items.dropped && items.dropped->page == drawn.page) {
        keep_dragged_object(tab.dragged_object, drawn.page, false,
                            tab.pending_operation.has_value() || old_image, true);
        if (!tab.dragged_object) items.dropped.reset();
        return;
    }
    const SignatureDragPreview& preview = tools.signature_preview;
    const bool previewed = preview.key && preview.key->page == drawn.page && preview.image;
    const std::optional<CommentDrag>& drag = tools.comment_drag;
    const bool dragging = drag && drag->page == drawn.page && (drag->kind == 1 || drag->kind == 2);
    bool move_waiting = old_image;
    if (previewed && tab.pending_operation) {
        const engine::CommentRef stamp{drawn.page, preview.key->comment};
        const auto& data = tab.pending_operation->data;
        if (const auto* move = std::get_if<engine::EditOp::MoveComment>(&data))
            move_waiting |= move->comment == stamp;
        else if (const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&data))
            move_waiting |= resize->comment == stamp;
    }
    keep_dragged_object(tab.dragged_object, drawn.page, dragging, move_waiting,
                        dragging ? previewed && preview.key->comment == drag->comment : previewed);
}

// Feedback, drawn over the page image.
void draw_tools_feedback(ImDrawList* draw, DocumentTab& tab, const PageToolContext& ctx,
                         const DrawnPage& drawn, const CanvasInput& in, const ToolsFrame& frame,
                         const SignaturePreviewFrame& preview_frame, std::optional<std::uint8_t> flash,
                         bool drawing_in_progress) {
    CanvasTools& tools = tab.tools;
    const engine::EditOp* pending = tab.pending_operation ? &*tab.pending_operation : nullptr;
    // The preview itself was painted with the page (`paint_signature_drag_preview`).
    const bool preview_shown = signature_preview_shown(tab, preview_frame, drawn);
    draw_page_marks(draw, tools, drawn, flash);
    if (tools.band && tools.rectangle_drag && tools.rectangle_drag->page == drawn.page) {
        fill(draw, *tools.band, band_fill);
        draw->AddRect(iv(tools.band->min), iv(tools.band->max), im_colour(selection_blue), 0, 0, 1);
    }
    draw_editing_tools(draw, tab, ctx, drawn, in, frame.editing);
    draw_object_selection(draw, tools.objects, drawn);
    if (frame.image_frame) {
        paint_image_overlay(*draw, *frame.image_frame, drawn.placement, page_texture(tab, drawn.page));
    }
    draw_comment_in_progress(draw, ctx, tab, drawn, in);
    if (ctx.tool.kind == Kind::Measure) draw_measurement(draw, tools.measure, drawn, in);
    draw_comment_feedback(draw, ctx, drawn, in, drawing_in_progress, tools.comment_drag, pending,
                          preview_shown);
}

}  // namespace

void paint_signature_drag_preview(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                                  const DrawnPage& drawn, const ScreenRect& visible,
                                  const CanvasInput& in) {
    if (draw == nullptr || ctx.hand) return;
    const SignaturePreviewFrame preview_frame = signature_preview_frame(ctx, drawn);
    if (!signature_preview_shown(tab, preview_frame, drawn)) return;
    const CanvasTools& tools = tab.tools;
    const engine::EditOp* pending = tab.pending_operation ? &*tab.pending_operation : nullptr;
    paint_signature_preview(
        draw, tools.signature_preview, drawn, visible,
        live_comment_rect(drawn, *preview_frame.comment,
                          tools.comment_drag ? &*tools.comment_drag : nullptr, in.pointer, false, pending));
}

void run_page_tools(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                    const ScreenRect& visible, const CanvasInput& in, ImDrawList* draw,
                    PageToolsOutput& out) {
    CanvasTools& tools = tab.tools;
    const bool over_page = in.pointer && drawn.placement.screen.contains(*in.pointer);
    const bool had_edit = tab.pending_operation.has_value();
    ToolsFrame frame(in);
    if (ctx.hand) {
        if (over_page) frame.cursor = in.primary_down ? PointerShape::Grabbing : PointerShape::Grab;
    } else {
        pointer_tools(tab, ctx, drawn, visible, in, draw, over_page, frame, out);
    }
    if ((tab.pending_operation && !had_edit) || frame.editing.pointer_taken) out.pointer_taken = true;
    if (over_page && frame.cursor) tools.cursor = frame.cursor;

    const bool drawing_in_progress = tools.comments.drawing.has_value();
    hover_texts(ctx, drawn, in, drawing_in_progress, out.pointer_taken, out);
    // Badges go under the tools' feedback; their hover text yields to links and comments.
    BadgeDrawing badges(draw, ctx);
    const auto badge_text = signature_badges(
        ctx.signatures, drawn, in.hovered ? in.pointer : std::nullopt, draw ? &badges : nullptr);
    if (badge_text && !out.hover_text) out.hover_text = std::string(i18n::tr(*badge_text));
    const std::optional<std::uint8_t> flash = flash_alpha(tools.flash, drawn.page, in.time);
    if (flash) out.repaint = true;
    const SignaturePreviewFrame preview_frame = signature_preview_step(tools, ctx, drawn, out);
    keep_dragged_object_of(tab, drawn);
    if (draw == nullptr) return;
    draw_tools_feedback(draw, tab, ctx, drawn, in, frame, preview_frame, flash,
                        drawing_in_progress);
}

}  // namespace folionix::ui::canvas

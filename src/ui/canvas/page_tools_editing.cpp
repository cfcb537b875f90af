/*
 * Runs the page-editing tools for one drawn page and paints their feedback. run_editing_tools
 * reads the input first: the form tools get it, then the picture box of the select tool, then the
 * branch of the active tool, and what they found goes into an EditingFrame that draw_editing_tools
 * later reads for the same page. Edits leave through the tab's queued slot, where a newer one
 * replaces one still waiting. Longer-lived state sits in tab.tools, and the text and item lists
 * cached there are emptied when the context's revision differs from the one they were read at. The
 * two paint functions for backdrops work apart from that frame and take their state from the tab.
 */
#include "ui/canvas/page_tools_editing.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/field_edit_for.hpp"
#include "ui/canvas/live_field_drawing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"

namespace folionix::ui::canvas {

namespace {

using Kind = settings::QuickTool::Kind;

// The fourth number is the opacity. The fills are kept translucent so that the page stays readable
// under them: 89 of 255 is about 35 percent, while the outlines and label colours are opaque or
// nearly so.
constexpr Rgba widget_fill{27, 52, 84, 89};
constexpr Rgba widget_grey{90, 90, 90, 255};
constexpr Rgba label_black{0, 0, 0, 255};
constexpr Rgba field_hover{16, 92, 184, 204};
constexpr Rgba highlight_fill{21, 27, 46, 48};
constexpr Rgba required_red{227, 34, 34, 255};
constexpr Rgba optional_blue{110, 142, 245, 255};
constexpr Rgba paragraph_outline{7, 40, 81, 89};
constexpr Rgba camera_dim{0, 0, 0, 70};

ImVec2 im_point(ScreenPoint p) {
    return {p.x, p.y};
}

// The span looks into the context's own field list, so it must not outlive it. With no list it is
// empty, and the loops over it simply do nothing.
std::span<const folionix::forms::Field> fields_of(const PageToolContext& ctx) {
    if (ctx.fields == nullptr) return {};
    return ctx.fields->fields;
}

// ImGui lays a stroke on both sides of its path, so the path is moved out by half the width: a 2
// pixel line is drawn on r grown by 1 and surrounds r instead of covering its edge.
void outline_outside(ImDrawList* draw, const ScreenRect& r, Rgba colour, float width,
                     float rounding = 0) {
    const ScreenRect g = grown_by(r, width / 2);
    draw->AddRect(im_point(g.min), im_point(g.max), im_colour(colour), rounding, 0, width);
}

// The counterpart of outline_outside: the path moves in by half the width, so the line stays
// within r and neighbouring widgets don't paint over each other's borders.
void outline_inside(ImDrawList* draw, const ScreenRect& r, Rgba colour, float width,
                    float rounding = 0) {
    const ScreenRect g = grown_by(r, -width / 2);
    draw->AddRect(im_point(g.min), im_point(g.max), im_colour(colour), rounding, 0, width);
}

// The white disc goes first so that the blue ring lies over its edge. Both use 16 segments, which
// keeps their outlines matched.
void grip_disc(ImDrawList* draw, ScreenPoint p, float radius, float stroke) {
    draw->AddCircleFilled(im_point(p), radius, im_colour(white), 16);
    draw->AddCircle(im_point(p), radius, im_colour(selection_blue), 16, stroke);
}

void corner_grips(ImDrawList* draw, const ScreenRect& r, float radius, float stroke) {
    for (const ScreenPoint p : {r.min, ScreenPoint{r.max.x, r.min.y}, r.max,
                                ScreenPoint{r.min.x, r.max.y}}) {
        grip_disc(draw, p, radius, stroke);
    }
}

// The page's paragraphs from its object list, boxes grown by 2 pixels.
std::vector<ParagraphBox> paragraphs_of(DocumentTab& tab, const PageToolContext& ctx,
                                        const DrawnPage& drawn) {
    std::vector<ParagraphBox> boxes;
    // Without a way to list objects, or with no list for this page, the result is empty, which
    // callers can't tell from a page that has no paragraphs.
    if (!ctx.list_objects) return boxes;
    const PageObjectList& objects = tab.tools.objects.page_objects(drawn.page, ctx.list_objects);
    if (!objects) return boxes;
    for (const SelectedObject& o : *objects) {
        if (o.kind != ObjectKind::Paragraph) continue;
        // The index kept is the object's own index, not its position in this vector, since other
        // kinds of object are skipped. The open paragraph is compared by that index. The rectangle
        // is kept twice, grown on screen and unchanged in page coordinates.
        boxes.push_back(ParagraphBox{o.index, o.label.value_or(std::string()),
                         grown_by(user_rect_to_screen(drawn, o.rect.x0, o.rect.y0, o.rect.x1, o.rect.y1), 2),
                         o.rect});
    }
    return boxes;
}

using PageRects = std::map<std::uint64_t, std::vector<geom::Rect>>;
using ListRects = std::function<std::vector<geom::Rect>(std::uint64_t page)>;

// Text the edit-text tool can't open, on screen: read once per page and revision and grown as
// paragraphs are.
std::vector<ScreenRect> text_rects_of(DocumentTab& tab, const PageToolContext& ctx,
                                      const DrawnPage& drawn, PageRects& cache,
                                      const ListRects& list) {
    CanvasTools& tools = tab.tools;
    // One revision stamp serves all three caches, so whichever list is asked for first after a
    // change must empty them all. Clearing just the one asked for would leave the other two
    // looking current with old rectangles.
    if (tools.unreadable_revision != ctx.revision) {
        tools.unreadable_text.clear();
        tools.shape_text.clear();
        tools.form_text.clear();
        tools.unreadable_revision = ctx.revision;
    }
    // An empty answer is stored as well, also when there is no list function, so a page without
    // such text isn't read again on each frame.
    auto found = cache.find(drawn.page);
    if (found == cache.end())
        found = cache.emplace(drawn.page, list ? list(drawn.page) : std::vector<geom::Rect>{}).first;
    std::vector<ScreenRect> boxes;
    // The cache holds page coordinates and the conversion is done on each call, so zooming or
    // scrolling needs no new reading.
    for (const geom::Rect& r : found->second)
        boxes.push_back(grown_by(user_rect_to_screen(drawn, r.x0, r.y0, r.x1, r.y1), 2));
    return boxes;
}

std::vector<ScreenRect> unreadable_text_of(DocumentTab& tab, const PageToolContext& ctx,
                                           const DrawnPage& drawn) {
    return text_rects_of(tab, ctx, drawn, tab.tools.unreadable_text, ctx.list_unreadable_text);
}

std::vector<ScreenRect> shape_text_of(DocumentTab& tab, const PageToolContext& ctx,
                                      const DrawnPage& drawn) {
    return text_rects_of(tab, ctx, drawn, tab.tools.shape_text, ctx.list_shape_text);
}

std::vector<ScreenRect> form_text_of(DocumentTab& tab, const PageToolContext& ctx,
                                     const DrawnPage& drawn) {
    return text_rects_of(tab, ctx, drawn, tab.tools.form_text, ctx.list_form_text);
}

// The exchange leaves the caller's optional empty instead of holding a moved-from edit. That
// matters for the paragraph outcome, which is kept in the frame after its edit has been queued.
void queue(DocumentTab& tab, std::optional<engine::EditOp>& edit) {
    if (edit) replace_queued_edit(tab, std::move(*std::exchange(edit, std::nullopt)));
}

// Two exclusive modes share this function. While the form is prepared, the field tool or the
// select tool edits the fields; otherwise the select tool fills them. The blocked flag reaches the
// filling mode alone.
void run_form_tools(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                    const CanvasInput& in, bool blocked, std::optional<PointerShape>& cursor,
                    EditingFrame& frame) {
    CanvasTools& tools = tab.tools;
    const bool field_tool = ctx.tool.kind == Kind::AddField;
    // The hand tool pans the page, whatever the form's mode.
    if (tools.form.preparing && (field_tool || (ctx.tool.kind == Kind::Select && !ctx.hand))) {
        // The sub-tool is passed just for the field tool; an empty value tells the form editor
        // that the select tool is at work and no new field is being placed.
        const FormEditPage page{drawn, fields_of(ctx), ctx.may_modify,
                                field_tool ? std::optional(ctx.tool.sub) : std::nullopt};
        FormEditOutcome out = form_editor_on_page(tools.form, page, in);
        if (out.cursor) cursor = out.cursor;
        // A field added or moved is what the user just did here: it takes the slot over an
        // edit still waiting there.
        if (out.edit) replace_queued_edit(tab, std::move(*std::exchange(out.edit, std::nullopt)));
        // The flags are gathered with or because this runs once per drawn page: a plain assignment
        // would let a later page with nothing to report erase what an earlier one asked for.
        tools.field_added |= out.field_added;
        tools.open_field_properties |= out.open_properties;
        frame.pointer_taken |= out.pointer_taken;
        return;
    }
    // Preparing is tested again for the cases that fell through above, such as the hand tool in a
    // form being prepared, where neither editing nor filling may happen. Outside preparing, the
    // hand tool still reaches the filling below.
    if (ctx.tool.kind != Kind::Select || tools.form.preparing) return;
    FillOutcome out = fill_fields_on_page({drawn, fields_of(ctx), ctx.may_fill, blocked}, in);
    if (out.cursor) cursor = out.cursor;
    // A value just filled in replaces an edit still waiting in the slot, as the inline
    // editor's commit does.
    if (out.edit) replace_queued_edit(tab, std::move(*std::exchange(out.edit, std::nullopt)));
    // Notice and signature request are overwritten just when there is a new one, so the calls for
    // other pages leave them in place.
    if (out.notice) tools.field_notice = out.notice;
    if (out.signature_field) tools.signature_field_request = out.signature_field;
    frame.pointer_taken |= out.pointer_taken;
}

void draw_form_editor(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                      const DrawnPage& drawn, const CanvasInput& in) {
    const FormEditState& state = tab.tools.form;
    const std::vector<PageWidget> widgets = widgets_on_page(fields_of(ctx), drawn, true);
    // The looks run parallel to the widgets: looks[i] describes widgets[i], and the loop below
    // depends on that order and equal length.
    const std::vector<FormWidgetLook> looks =
        form_editor_looks(state, widgets, drawn.page, in.pointer, in.modifiers.shift);
    // Screen pixels per unit of page width: a page 600 units wide shown over 900 pixels gives 1.5.
    // The lower bound of 1 keeps a page of zero width from dividing by zero.
    const float zoom = drawn.placement.screen.width() / std::max(drawn.placement.shown_width, 1.0f);
    const float text_size = form_label_size(zoom);
    ImFont* font = ImGui::GetFont();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const FormWidgetLook& look = looks[i];
        const ScreenRect& r = look.rect;
        draw->AddRectFilled(im_point(r.min), im_point(r.max), im_colour(widget_fill));
        if (look.selected) outline_inside(draw, r, selection_blue, 2);
        else outline_inside(draw, r, look.primary ? selection_blue : widget_grey, 1);
        const std::string_view name = short_field_name(widgets[i].field->name);
        // The huge maximum width and the wrap width of 0 measure the name as one line. The end
        // pointer is needed because a string view need not end in a null character.
        const ImVec2 size = font->CalcTextSizeA(text_size, 1e9f, 0, name.data(), name.data() + name.size());
        const ScreenRect label = field_label_box(r, size.x, size.y, drawn.placement.screen);
        draw->AddRectFilled(im_point(label.min), im_point(label.max),
                            im_colour(look.primary ? selection_blue : label_black), 1);
        // A field without a name still gets its label box, just with no text in it.
        if (!name.empty()) {
            draw->AddText(font, text_size, {label.min.x + 3, label.min.y + 1}, im_colour(white),
                          name.data(), name.data() + name.size());
        }
        if (look.primary) {
            // The frame starts 1 pixel off the widget and its 2 pixel line runs outward from
            // there, so it doesn't cover the inner outline drawn above. The grips are centred on
            // the frame's corners.
            const ScreenRect frame = grown_by(r, 1);
            outline_outside(draw, frame, selection_blue, 2);
            corner_grips(draw, frame, 3.5f, 1.5f);
        }
    }
    // Just these two drags span a rectangle from the point where they began. The page is checked
    // too, as this runs for each drawn page and the band belongs to the one it started on.
    const bool banding = state.drag == FormDrag::Band || state.drag == FormDrag::NewField;
    if (banding && state.drag_page == drawn.page && in.pointer) {
        const ScreenRect band = clamped_span(state.band_start, *in.pointer, drawn.placement.screen);
        draw->AddRectFilled(im_point(band.min), im_point(band.max), im_colour(widget_fill));
        outline_inside(draw, band, selection_blue, 1);
    }
}

// The changed values the canvas paints itself on this page: only while the page's image is the
// one from before the change; the new image shows them as the document draws them.
const LivePaintSet& painted_values(const DocumentTab& tab, std::uint64_t page) {
    // A static empty set, because the function returns a reference and a local one would be gone
    // by the time the caller reads it.
    static const LivePaintSet none;
    const auto image = tab.page_renders.find(page);
    // A page with no render at all counts as stale too. The set returned isn't limited to this
    // page, so users of it must still look up by page.
    const bool stale = image == tab.page_renders.end() || image->second.key == stale_render_key;
    return stale ? tab.live_painted_widgets : none;
}

// What the filling view adds to the page image: the edited field's outline and the hover
// outline of a field that can be filled.
void draw_filling(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                  const DrawnPage& drawn, const CanvasInput& in) {
    for (const PageWidget& w : widgets_on_page(fields_of(ctx), drawn, false)) {
        const folionix::forms::Field& f = *w.field;
        // The edited widget is matched by field name and widget together, since one field can have
        // several widgets. It then skips the hover outline, which would lie on top of its
        // selection outline.
        if (ctx.editing_field && field_edit_for(*ctx.editing_field, f.name, w.widget)) {
            outline_outside(draw, grown_by(w.screen, 1), selection_blue, 2, 2);
            continue;
        }
        // Read-only fields, push buttons and signature fields take no typed or chosen value here,
        // so they give no hover hint.
        const bool fillable = !f.read_only() && f.kind != folionix::forms::FieldKind::PushButton &&
                              f.kind != folionix::forms::FieldKind::Signature;
        // A value painted over the page stands for the field: no outline over it.
        const bool painted = painted_values(tab, drawn.page).contains({f.name, drawn.page});
        if (fillable && !painted && in.pointer && w.screen.contains(*in.pointer)) {
            outline_outside(draw, w.screen, field_hover, 1, 1);
        }
    }
}

void draw_field_highlights(ImDrawList* draw, const PageToolContext& ctx, const DrawnPage& drawn) {
    for (const PageWidget& w : widgets_on_page(fields_of(ctx), drawn, false)) {
        const bool required = w.field->required();
        const float width = required ? 2.0f : 1.0f;
        const Rgba colour = required ? required_red : optional_blue;
        const ScreenRect& r = w.screen;
        if (w.field->kind == folionix::forms::FieldKind::Radio) {
            // The shorter side decides the circle, so it fits a widget that isn't square. Taking
            // half the width off the ring keeps it inside the fill: radius 8 and width 2 put the
            // line at 7, covering 6 to 8.
            const float radius = std::min(r.width(), r.height()) / 2;
            draw->AddCircleFilled(im_point(r.centre()), radius, im_colour(highlight_fill), 24);
            draw->AddCircle(im_point(r.centre()), radius - width / 2, im_colour(colour), 24, width);
        } else {
            draw->AddRectFilled(im_point(r.min), im_point(r.max), im_colour(highlight_fill), 1);
            outline_inside(draw, r, colour, width, 1);
        }
    }
}

void draw_added_items(ImDrawList* draw, const DocumentTab& tab, const DrawnPage& drawn,
                      const CanvasInput& in, std::span<const PageAddedItem> items) {
    const TextBoxToolState& state = tab.tools.text_boxes;
    for (const PageAddedItem& item : items) {
        // The item open in a text box is left out, since its editor already stands in its place
        // and an outline around the old rectangle would conflict with it.
        if (state.box && state.box->page == drawn.page && state.box->target == item.index) continue;
        ScreenRect r = display_rect_to_screen(drawn, item_rect(item.item));
        // Indexes are counted per page, so page and index must both match.
        const bool selected = state.selected && state.selected->first == drawn.page &&
                              state.selected->second == item.index;
        if (selected) {
            if (state.drag && state.drag->page == drawn.page && state.drag->item == item.index &&
                in.pointer) {
                const bool picture = std::holds_alternative<edit::AddedPicture>(item.item);
                // The offset is the way from the press to the pointer: pressed at (100, 50) and
                // now at (130, 40) gives (30, -10). paint_dragged_item computes its target in the
                // same way, so outline and moved image coincide; change both together.
                r = dragged_item_rect(r, *state.drag, picture,
                                      {in.pointer->x - state.drag->press.x,
                                       in.pointer->y - state.drag->press.y});
            }
            const ScreenRect frame = grown_by(r, 1);
            outline_outside(draw, frame, selection_blue, 1.5f);
            corner_grips(draw, r, 3.5f, 1.5f);
        } else if (in.pointer && grown_by(r, 2).contains(*in.pointer)) {
            outline_outside(draw, grown_by(r, 1), hover_blue, 1);
        }
    }
}

}  // namespace

bool editing_backdrop_shown(const DocumentTab& tab, std::uint64_t page, std::uint64_t revision,
                            std::optional<std::pair<std::uint64_t, std::uint64_t>> open_paragraph) {
    const EditorBackground& background = tab.tools.text_background;
    // The key says what was rendered and the texture holds the result; an id of 0 means there is
    // no image to show yet.
    if (!background.key || !background.texture || background.texture->id == 0) return false;
    const EditorBackgroundKey& key = *background.key;
    // A rendering of an earlier state may lack what an edit since put on the page.
    if (key.page != page || key.revision != revision) return false;
    // With no paragraph open the optional is empty and compares unequal to the pair, so a
    // rendering left over from an editor since closed isn't shown.
    if (key.thing == EditedThing::Paragraph) return open_paragraph == std::pair{page, key.item};
    const std::optional<TextBoxEdit>& box = tab.tools.text_boxes.box;
    return box && box->page == page && box->target == key.item;
}

void paint_editing_backdrop(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                            const DrawnPage& drawn) {
    if (draw == nullptr || !editing_backdrop_shown(tab, drawn.page, ctx.revision, ctx.open_paragraph)) {
        return;
    }
    paint_editor_background(*draw, tab.tools.text_background, drawn.placement, drawn.placement.screen);
}

void paint_dragged_item(ImDrawList* draw, DocumentTab& tab, const PageToolContext& ctx,
                        const DrawnPage& drawn, const CanvasInput& in) {
    if (draw == nullptr || (ctx.tool.kind != Kind::AddText && ctx.tool.kind != Kind::EditText)) return;
    const TextBoxToolState& state = tab.tools.text_boxes;
    const EditorBackground& background = tab.tools.move_background;
    const ScreenRect& page = drawn.placement.screen;
    // The moved item is cut out of the page's current image, so without one there is nothing to
    // paint at the new place.
    const std::optional<std::uintptr_t> page_image = tab.page_texture(drawn.page);
    if (!page_image) return;
    // Page and item decide the match here, not the revision, so the rendering used for the drag
    // can still serve after the drop has changed the document.
    const auto painted_from = [&](std::uint64_t item) {
        return background.key && background.key->page == drawn.page && background.key->item == item;
    };
    // The dropped case comes first and needs no pointer. It bridges the frames between the release
    // and the new page image, in which the item would otherwise jump back to where it was.
    if (!state.drag && state.dropped && state.dropped->page == drawn.page &&
        drop_awaits_image(tab.dragged_object, drawn.page)) {
        // Dropped: the page's image from before the move still shows the item where it was.
        if (!painted_from(state.dropped->item)) return;
        // If the page without the item can't be painted, the moved part is left out too; over the
        // plain page image the item would show twice.
        if (!paint_editor_background(*draw, background, drawn.placement, page)) return;
        // The clip is intersected with the current one, so an item dragged past the page's edge is
        // cut off there. Each push needs its pop before returning, or later drawing stays clipped.
        draw->PushClipRect(im_point(page.min), im_point(page.max), true);
        paint_moved_page_part(*draw, reinterpret_cast<ImTextureID>(*page_image), drawn.placement,
                              display_rect_to_screen(drawn, state.dropped->from),
                              display_rect_to_screen(drawn, state.dropped->to));
        draw->PopClipRect();
        return;
    }
    if (!state.drag || state.drag->page != drawn.page || !in.pointer) return;
    if (!painted_from(state.drag->item)) return;
    const std::vector<PageAddedItem>& items = page_added_items(tab, ctx, drawn.page);
    // The item is looked up again by its index, since the list may have been read anew since the
    // drag began. If it is gone, nothing is painted.
    const auto item = std::ranges::find_if(
        items, [&](const PageAddedItem& i) { return i.index == state.drag->item; });
    if (item == items.end()) return;
    if (!paint_editor_background(*draw, background, drawn.placement, page)) return;
    const ScreenRect from = display_rect_to_screen(drawn, item_rect(item->item));
    const bool picture = std::holds_alternative<edit::AddedPicture>(item->item);
    const ScreenRect to = dragged_item_rect(
        from, *state.drag, picture, {in.pointer->x - state.drag->press.x, in.pointer->y - state.drag->press.y});
    draw->PushClipRect(im_point(page.min), im_point(page.max), true);
    paint_moved_page_part(*draw, reinterpret_cast<ImTextureID>(*page_image), drawn.placement, from, to);
    draw->PopClipRect();
}

namespace {

void draw_paragraphs(ImDrawList* draw, const DocumentTab& tab, const DrawnPage& drawn,
                     const EditingFrame& frame) {
    const ParagraphToolState& state = tab.tools.paragraphs;
    const auto grips_on = [&](const ScreenRect& r) {
        // The grips are 7 pixels wide, centred on the left and right edges at half height.
        const float h = paragraph_grip_height(r.height());
        for (const float x : {r.min.x, r.max.x}) {
            const ImVec2 a{x - 3.5f, r.centre().y - h / 2};
            const ImVec2 b{x + 3.5f, r.centre().y + h / 2};
            draw->AddRectFilled(a, b, im_colour(white), 2);
            draw->AddRect(a, b, im_colour(selection_blue), 2, 0, 1);
        }
    };
    // During a drag the moving box stands alone: the other outlines are left out, and so is the
    // paragraph's own box at its old place.
    if (frame.paragraph && frame.paragraph->dragged) {
        const ScreenRect& r = *frame.paragraph->dragged;
        draw->AddRect(im_point(r.min), im_point(r.max), im_colour(selection_blue), 0, 0, 1.5f);
        if (frame.paragraph->grips) grips_on(r);
        return;
    }
    for (const ParagraphBox& p : frame.paragraphs) {
        // The open paragraph is recognised by its object index and gets no outline under its
        // editor.
        if (state.open && state.open->first == drawn.page && state.open->second == p.index) continue;
        draw->AddRect(im_point(p.box.min), im_point(p.box.max), im_colour(paragraph_outline), 2, 0, 0.75f);
    }
    // Unlike the open paragraph, the hovered one is a position in frame.paragraphs, so it is
    // checked against the size before use.
    if (frame.paragraph && frame.paragraph->hovered &&
        *frame.paragraph->hovered < frame.paragraphs.size()) {
        const ScreenRect& r = frame.paragraphs[*frame.paragraph->hovered].box;
        draw->AddRect(im_point(r.min), im_point(r.max), im_colour(selection_blue), 2, 0, 1.5f);
        if (frame.paragraph->grips) grips_on(r);
    }
}

// The camera frame: the page outside it dimmed, its outline and four grips.
void draw_camera_frame(ImDrawList* draw, const CameraFrame& frame, const DrawnPage& drawn) {
    if (frame.state == CameraFrame::State::NotSetUp || frame.page != drawn.page) return;
    const std::array<ScreenPoint, 4> c = camera_corners_on_screen(frame, drawn.placement);
    const ScreenRect& r = drawn.placement.screen;
    const std::array<ScreenPoint, 4> page{r.min, ScreenPoint{r.max.x, r.min.y}, r.max,
                                          ScreenPoint{r.min.x, r.max.y}};
    // Start at the page corner nearest the first frame corner so that no quadrilateral crosses.
    std::size_t k = 0;
    // Squared distances are enough to find the nearest corner, and the start value is larger than
    // any distance on a screen, so the first corner sets k.
    float best = 1e30f;
    for (std::size_t i = 0; i < 4; ++i) {
        const float d = (page[i].x - c[0].x) * (page[i].x - c[0].x) +
                        (page[i].y - c[0].y) * (page[i].y - c[0].y);
        if (d < best) best = d, k = i;
    }
    const ImU32 dim = im_colour(camera_dim);
    // Each round fills the area between one side of the page and the matching side of the frame
    // with two triangles. With k = 1, round 0 joins page corners 1 and 2 to frame corners 0 and 1.
    // This needs the frame's corners to run in the same direction as the page's, or the
    // quadrilaterals would cross.
    for (std::size_t i = 0; i < 4; ++i) {
        const ScreenPoint p0 = page[(k + i) % 4], p1 = page[(k + i + 1) % 4];
        const ScreenPoint f0 = c[i], f1 = c[(i + 1) % 4];
        draw->AddTriangleFilled(im_point(p0), im_point(p1), im_point(f1), dim);
        draw->AddTriangleFilled(im_point(p0), im_point(f1), im_point(f0), dim);
    }
    std::array<ImVec2, 4> outline{im_point(c[0]), im_point(c[1]), im_point(c[2]), im_point(c[3])};
    draw->AddPolyline(outline.data(), 4, im_colour(selection_blue), ImDrawFlags_Closed, 1.5f);
    for (const ScreenPoint p : c) grip_disc(draw, p, 6, 2);
}

// A plain click of the select tool boxes the picture under it; a drag or a multiple click drops
// the box, and so does a click on no picture or any change of the document.
void inspect_object(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                    const CanvasInput& in) {
    std::optional<InspectedObject>& inspected = tab.tools.inspected;
    // The box and index were read at an earlier revision and may no longer fit the picture, so a
    // change drops them before the input is looked at.
    if (inspected && inspected->revision != ctx.revision) inspected.reset();
    if (ctx.tool.kind != Kind::Select || ctx.hand || tab.tools.form.preparing) {
        inspected.reset();
        return;
    }
    // A pointer outside this page leaves the box alone. The function runs for each drawn page, and
    // resetting here would let the next page erase the box just set on this one.
    if (!in.hovered || !in.pointer || !drawn.placement.screen.contains(*in.pointer)) return;
    if (in.drag_started || in.double_clicked || in.triple_clicked) {
        inspected.reset();
        return;
    }
    if (!in.any_click()) return;
    // The old box goes before the lookups, so each early return below leaves no picture boxed.
    inspected.reset();
    if (!ctx.object_at || !ctx.list_images) return;
    // The picture under the click, boxed by its drawing's bounds among the page's drawings.
    const auto index = ctx.object_at(drawn.page, drawn.screen_to_page_point(*in.pointer));
    if (!index) return;
    const PageImages& images = tab.tools.images.images_of(drawn.page, ctx.revision, ctx.list_images);
    // The index and the image list come from two separate callbacks, so the index is checked
    // before it is used on the list.
    if (*index >= images.placements.size()) return;
    inspected = InspectedObject{images.placements[*index].bounds, drawn.page, *index, ctx.revision};
}

void draw_inspected(ImDrawList* draw, const DocumentTab& tab, const DrawnPage& drawn) {
    const std::optional<InspectedObject>& o = tab.tools.inspected;
    if (!o || o->page != drawn.page) return;
    const geom::Rect& r = o->rect;
    // Coordinates end as floats for drawing, whose largest value is about 3.4e38. A picture with
    // larger, infinite or undefined bounds gets no box instead of a conversion with no defined
    // result.
    constexpr double limit = 3.0e38;
    for (const double v : {r.x0, r.y0, r.x1, r.y1}) {
        if (!std::isfinite(v) || std::abs(v) > limit) return;
    }
    const ScreenRect box = user_rect_to_screen(drawn, r.x0, r.y0, r.x1, r.y1);
    draw->AddRectFilled(im_point(box.min), im_point(box.max), im_colour(Rgba{11, 24, 47, 50}));
    outline_outside(draw, box, Rgba{58, 123, 240, 255}, 2);
}

}  // namespace

bool text_under(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                ScreenPoint point) {
    // The lists are asked in turn and the first hit ends the search, so the later ones are read
    // just when the earlier ones miss. Text listed by shape_text_of isn't counted here.
    return std::ranges::any_of(paragraphs_of(tab, ctx, drawn),
                               [&](const ParagraphBox& p) { return p.box.contains(point); }) ||
           std::ranges::any_of(unreadable_text_of(tab, ctx, drawn),
                               [&](const ScreenRect& r) { return r.contains(point); }) ||
           std::ranges::any_of(form_text_of(tab, ctx, drawn),
                               [&](const ScreenRect& r) { return r.contains(point); });
}

const std::vector<PageAddedItem>& page_added_items(DocumentTab& tab, const PageToolContext& ctx,
                                                   std::uint64_t page) {
    CanvasTools& tools = tab.tools;
    // The lists of all pages are dropped at once. References and spans handed out earlier point
    // into this cache, so they must not be kept across a change of revision.
    if (tools.items_revision != ctx.revision) {
        tools.added_items.clear();
        tools.items_revision = ctx.revision;
    }
    auto found = tools.added_items.find(page);
    // As with the text lists, an empty result is stored, so a page without added items is asked
    // for once per revision.
    if (found == tools.added_items.end()) {
        found = tools.added_items
                    .emplace(page, ctx.list_added_items ? ctx.list_added_items(page)
                                                        : std::vector<PageAddedItem>{})
                    .first;
    }
    return found->second;
}

EditingFrame run_editing_tools(DocumentTab& tab, const PageToolContext& ctx,
                               const DrawnPage& drawn, const CanvasInput& in, bool comment_blocks,
                               std::optional<PointerShape>& cursor) {
    EditingFrame frame;
    CanvasTools& tools = tab.tools;
    const Kind kind = ctx.tool.kind;
    const bool wants_items = kind == Kind::AddText || kind == Kind::Select || kind == Kind::EditText;
    // The items are copied into the frame, so the drawing later works on the same list that the
    // input was tested against. The same three tools draw them.
    if (wants_items) frame.items = page_added_items(tab, ctx, drawn.page);

    // An added item lies over the form's fields, so a pointer on it, or within 2 pixels of it,
    // blocks filling the field below.
    bool on_item = false;
    if (in.pointer) {
        for (const PageAddedItem& item : frame.items) {
            on_item |= grown_by(display_rect_to_screen(drawn, item_rect(item.item)), 2).contains(*in.pointer);
        }
    }
    // The form tools run whatever the tool and decide for themselves whether it concerns them.
    // They come before the picture box so that a click they took for a field doesn't also box a
    // picture under it.
    run_form_tools(tab, ctx, drawn, in, comment_blocks || on_item, cursor, frame);
    if (!frame.pointer_taken && !comment_blocks) inspect_object(tab, ctx, drawn, in);

    if (kind == Kind::AddText && ctx.may_modify) {
        frame.paragraphs = paragraphs_of(tab, ctx, drawn);
        std::vector<ScreenRect> boxes;
        for (const ParagraphBox& p : frame.paragraphs) boxes.push_back(p.box);
        // The tool can ask for the items of other pages through this function, which goes through
        // the same cache. It captures tab and ctx by reference and so is good for this call alone.
        const auto items_on = [&tab, &ctx](std::uint64_t page) {
            return std::span<const PageAddedItem>(page_added_items(tab, ctx, page));
        };
        TextBoxOutcome out = text_box_tool_on_page(
            tools.text_boxes, {drawn, frame.items, boxes, ctx.text_style, items_on}, in);
        if (out.cursor) cursor = out.cursor;
        // The box just finished is already out of the tab: its edit must not be lost to one
        // still waiting in the slot, so the later one replaces it.
        if (out.edit) replace_queued_edit(tab, std::move(*std::exchange(out.edit, std::nullopt)));
        frame.pointer_taken |= out.pointer_taken;
    } else if (kind == Kind::EditText && ctx.may_modify) {
        frame.paragraphs = paragraphs_of(tab, ctx, drawn);
        // The neighbours of the open paragraph are rebuilt on each run for its own page; calls for
        // other pages leave them as they are. The paragraph itself is left out, or it would count
        // as its own neighbour.
        if (const auto& open = tools.paragraphs.open; open && open->first == drawn.page) {
            tools.paragraphs.around_open.clear();
            for (const ParagraphBox& p : frame.paragraphs)
                if (p.index != open->second) tools.paragraphs.around_open.push_back(p.box);
        }
        // A multiple selection under way, or a modifier press, belongs to the object selection.
        const bool selecting = tools.objects.drag_mode != ObjectSelection::DragMode::Idle ||
                               (in.primary_pressed && click_extends_selection(in));
        // Empty means that the added items had no use for the input, and just then does the
        // paragraph tool get it. A dragged item thus wins over the text under it, and one press
        // can't start both.
        std::optional<TextBoxOutcome> item_drag;
        if (!selecting) {
            const auto items_on = [&tab, &ctx](std::uint64_t page) {
                return std::span<const PageAddedItem>(page_added_items(tab, ctx, page));
            };
            item_drag = added_item_drag(tools.text_boxes,
                                        {drawn, frame.items, {}, ctx.text_style, items_on}, in);
        }
        if (item_drag) {
            if (item_drag->cursor) cursor = item_drag->cursor;
            if (item_drag->edit) {
                replace_queued_edit(tab, std::move(*std::exchange(item_drag->edit, std::nullopt)));
            }
            frame.pointer_taken |= item_drag->pointer_taken;
        } else if (!selecting) {
            const std::vector<ScreenRect> unreadable = unreadable_text_of(tab, ctx, drawn);
            const std::vector<ScreenRect> shapes = shape_text_of(tab, ctx, drawn);
            const std::vector<ScreenRect> in_forms = form_text_of(tab, ctx, drawn);
            ParagraphOutcome out = paragraph_tool_on_page(
                tools.paragraphs,
                {drawn, frame.paragraphs, ctx.revision, unreadable, shapes, in_forms}, in);
            if (out.cursor) cursor = out.cursor;
            // The edit is taken out before the outcome moves into the frame, which needs just the
            // hover, drag and grip state for drawing.
            queue(tab, out.edit);
            frame.pointer_taken |= out.pointer_taken;
            frame.paragraph = std::move(out);
        }
    } else if (kind == Kind::EnhanceCamera) {
        // Each drawn page gets the call, and the last value tells the camera tool whether this one
        // is the tab's current page.
        const CameraPage page{drawn, ctx.may_modify, tab.current_page == drawn.page};
        if (const auto shape = camera_frame_on_page(tools.camera, page, in)) cursor = shape;
    } else if (kind == Kind::FillSign) {
        const FillSignPage page{drawn,          ctx.may_comment, ctx.fill_text_size, ctx.signature,
                                ctx.initials,   ctx.date_text,   ctx.author};
        FillSignOutcome out = fill_sign_on_page(
            static_cast<FillSignTool>(std::min<std::uint8_t>(ctx.tool.sub, 7)), page, in);
        if (out.cursor) cursor = out.cursor;
        // An item is placed by one click where the user means it: it replaces an edit still
        // waiting in the slot.
        if (out.edit) replace_queued_edit(tab, std::move(*std::exchange(out.edit, std::nullopt)));
        // Requests are gathered over the pages as in run_form_tools, and the last signed page
        // changes just when something was signed.
        tools.create_signature |= out.create_signature;
        tools.create_initials |= out.create_initials;
        if (out.signed_page) tools.last_signed_page = out.signed_page;
        frame.pointer_taken |= out.pointer_taken;
    }
    return frame;
}

void draw_editing_tools(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                        const DrawnPage& drawn, const CanvasInput& in, const EditingFrame& frame) {
    // What is drawn later lies on top. The form editor replaces the live values and the hover
    // outlines, while the field highlights below are drawn in both modes.
    if (tab.tools.form.preparing) {
        draw_form_editor(draw, tab, ctx, drawn, in);
    } else {
        draw_live_field_values(draw, painted_values(tab, drawn.page), fields_of(ctx), drawn);
        if (ctx.tool.kind == Kind::Select) draw_filling(draw, tab, ctx, drawn, in);
    }
    if (ctx.highlight_fields) draw_field_highlights(draw, ctx, drawn);
    draw_inspected(draw, tab, drawn);
    if (ctx.tool.kind == Kind::AddText || ctx.tool.kind == Kind::Select ||
        ctx.tool.kind == Kind::EditText) {
        // The items come from the frame and not from the document, so nothing is read while
        // drawing, and the tab can stay const.
        draw_added_items(draw, tab, drawn, in, frame.items);
    }
    // These outlines come after the added items, so a paragraph's hover frame and grips stay
    // visible where an item overlaps it.
    if (ctx.tool.kind == Kind::EditText) draw_paragraphs(draw, tab, drawn, frame);
    if (ctx.tool.kind == Kind::EnhanceCamera) draw_camera_frame(draw, tab.tools.camera, drawn);
}

}  // namespace folionix::ui::canvas

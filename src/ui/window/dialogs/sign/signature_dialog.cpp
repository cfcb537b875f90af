/*
 * Draws one frame of an ImGui editor whose state lives between frames in the caller's
 * SignatureEditor. signature_editor_body shows the tabs first, then the body of the chosen tab,
 * then the foot row, and only then acts on clicks that open the file picker, save the mark or
 * close the dialog. The Image and Scan tabs both show editor.picture; the Scan tab fills it from
 * results that request_scan asks for and that poll and take_scan collect in a later pass. The
 * textures sit in caches the caller owns, so the typed text and the photo are uploaded again when
 * they change and not on every frame.
 */
#include "ui/window/dialogs/sign/signature_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "engine/camera/photo.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/canvas_cursor.hpp"
#include "ui/canvas/tools/signature_drag_step.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/fill_sign/signature_editor.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/fill_sign/texture_cache.hpp"
#include "ui/fill_sign/typed_raster.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/page_view/bars/signature_import_view.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/saved_mark_preview.hpp"

// The Fill & Sign editor: the user's signature or initials typed, drawn, taken from a picture or
// cut out of a photo of paper, then kept as the saved mark.
namespace folionix::ui::fill_sign {

namespace {

using Tab = SignatureEditor::Tab;
using namespace ui::dialogs;

// Strokes are stored as fractions of box_width on both axes, so this width is their unit: the top
// edge of the drawing pad lies at 150 / 460, about 0.33.
constexpr float box_width = 460;
constexpr float box_height = 150;
constexpr float photo_height = 230;
constexpr float result_height = 110;
constexpr float box_radius = 6;
constexpr float no_photo_points = 13;
constexpr float baseline_inset = 24;
// Measured up from the bottom edge: in a box 150 high the line lies 116 below the top.
constexpr float baseline_lift = 34;
constexpr std::uint32_t photo_texture_side = 1024;
// Packed as 0xRRGGBB, unlike ImGui's own colours; scan_tab splits it into 138, 90 and 0 and adds
// the alpha.
constexpr std::uint32_t scan_message_colour = 0x8a5a00;
constexpr ImU32 undrawable_red = IM_COL32(215, 55, 63, 255);

// `shown` is already translated: the text lists find it at the call.
std::string with_what(std::string_view shown, const std::string& what) {
    // The sentence is translated with its placeholder still in it and the word goes in afterwards,
    // so a translation can put {what} where its grammar needs it.
    return i18n::fill_placeholders(shown, {{"what", what}});
}

void help_line(std::string_view shown) {
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_secondary));
    // ImGui wants the wrap position as an x inside the window, not as a width, so it is counted
    // from the cursor; the text then breaks at the right edge of the boxes below.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + box_width);
    widgets::label(shown);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// The sink is local to the call; the returned reference is what the caller has to keep, in one of
// the caches, to draw the texture in later frames.
canvas::TextureRef upload(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                          std::uint32_t height) {
    canvas::WindowTextureSink sink(0);
    return sink.create_texture("signature-editor", canvas::packed_pixels(rgba), width, height);
}

// Dereferences the texture, so the reference must not be empty; draw_fitted tests that first, the
// other callers fill their cache just before.
ImTextureID texture_id(const canvas::TextureRef& texture) {
    return reinterpret_cast<ImTextureID>(texture->id);
}

// A framed box of the tab's width at the cursor; the item placed over it is the caller's.
ImRect framed_box(float height, bool tinted) {
    // Draws at the cursor without moving it. The caller has to place an item of the same size
    // next, or the following widgets would land on top of the box.
    const theme::Palette& palette = theme::palette();
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + box_width, min.y + height);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, tinted ? theme::packed(palette.canvas_bg) : IM_COL32_WHITE,
                        box_radius);
    draw->AddRect(min, max, theme::packed(palette.border), box_radius, 0, 1);
    return ImRect(min, max);
}

// A picture drawn centred in the box inset by `inset`, keeping its proportions.
void draw_fitted(const ImRect& box, float inset, const canvas::TextureRef& texture, float width,
                 float height) {
    if (!texture || width <= 0 || height <= 0)
        return;
    // The smaller of the two ratios makes both sides fit. A picture of 888 x 94 in a box of 460 x
    // 110 with inset 8 has room for 444 x 94, so k = min(0.5, 1) and it is drawn 444 x 47. k has
    // no upper limit: small pictures are enlarged.
    const float room_w = box.GetWidth() - 2 * inset, room_h = box.GetHeight() - 2 * inset;
    const float k = std::min(room_w / width, room_h / height);
    const ImVec2 centre = box.GetCenter();
    const ImVec2 half(width * k / 2, height * k / 2);
    ImGui::GetWindowDrawList()->AddImage(texture_id(texture),
                                         ImVec2(centre.x - half.x, centre.y - half.y),
                                         ImVec2(centre.x + half.x, centre.y + half.y));
}

// Takes the ID of the last ImGui item, so it has to follow that item directly; with another widget
// in between, the area would be registered under the wrong ID.
void register_area(std::string_view name, const ImRect& rect) {
    WidgetNode node;
    node.id = ImGui::GetItemID();
    node.role = "Canvas";
    node.label = std::string(name);
    node.clickable = true;
    node.bounds = WidgetRect{rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y};
    widgets::registry().add(std::move(node));
}

void picture_box(const std::optional<signature_image::Picture>& picture, TextureCache& cache,
                 float height) {
    const ImRect box = framed_box(height, false);
    // Reserved even when there is no picture, so the widgets below stay where they are when one
    // arrives or goes.
    ImGui::Dummy(ImVec2(box_width, height));
    if (!picture || !picture->rgba)
        return;
    draw_fitted(box, 8, picture_texture(*picture, cache), static_cast<float>(picture->width),
                static_cast<float>(picture->height));
}

void type_tab(SignatureEditor& editor, const std::string& what, TextureCache& cache) {
    const std::string help = with_what(i18n::tr("Type your {what}."), what);
    help_line(help);
    const std::string hint(editor.for_initials ? i18n::tr("Initials") : i18n::tr("Your name"));
    widgets::limited_text_field("##signature-typed", help, editor.typed_text, max_typed_chars,
                                box_width, hint.c_str());
    const ImRect box = framed_box(box_height, false);
    ImGui::Dummy(ImVec2(box_width, box_height));
    // The key is the text as typed: an unchanged text is never rasterised again.
    const settings::SavedSignature key = settings::Typed{editor.typed_text};
    // Looked up after the text field has run, so a letter typed in this frame is already in the
    // key and in the preview. Texture and key have to be set together: the key is what tells the
    // next frame that the texture still fits.
    if (!cache.holds(key)) {
        const TypedRaster raster =
            rasterize_typed(editor.typed_text, typed_tab_width, typed_tab_height);
        cache.texture = upload(raster.rgba, raster.width, raster.height);
        cache.key = key;
    }
    ImGui::GetWindowDrawList()->AddImage(texture_id(cache.texture),
                                         ImVec2(box.Min.x + 4, box.Min.y + 4),
                                         ImVec2(box.Max.x - 4, box.Max.y - 4));
    // The mark would leave the letter out without a word; Apply waits until it is said.
    if (const std::optional<char32_t> lacking = editor.undrawable_typed_char()) {
        std::string shown;
        // The character is shown both as UTF-8 and as its code point with at least four hex
        // digits, so é would read U+00E9.
        base::append_utf8(shown, *lacking);
        ImGui::PushStyleColor(ImGuiCol_Text, undrawable_red);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + box_width);
        widgets::label(i18n::fill_placeholders(
            i18n::tr("The signature typeface can't draw “{c}” ({code}). Draw your {what} "
                     "instead, or type it in the letters the typeface has."),
            {{"c", shown},
             {"code", fmt::format("U+{:04X}", static_cast<std::uint32_t>(*lacking))},
             {"what", what}}));
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
}

void draw_tab(SignatureEditor& editor, const std::string& what) {
    help_line(with_what(i18n::tr("Draw your {what} below."), what));
    const ImGuiIO& io = ImGui::GetIO();
    // Key repeat is off, so holding Ctrl+Z takes back one stroke per press. It is handled before
    // the strokes are drawn, so the stroke disappears in this same frame.
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false))
        editor.undo_stroke();
    const ImRect pad = framed_box(box_height, false);
    ImGui::InvisibleButton("##signature-pad", ImVec2(box_width, box_height));
    register_area("Signature pad", pad);
    // In the frame of the press this test and the next both hold, so a new stroke gets its first
    // point at once and a plain click leaves a stroke of one point. begin_stroke has to come
    // first, or that point would go to extend_stroke before the new stroke exists.
    if (ImGui::IsItemActivated())
        editor.begin_stroke();
    // The button stays active while the mouse is held, even outside the pad, so points from there
    // reach pad_point too. ImGui marks a missing mouse with an invalid position, which must not
    // become a point.
    if (ImGui::IsItemActive() && ImGui::IsMousePosValid()) {
        editor.extend_stroke(
            pad_point(io.MousePos.x, io.MousePos.y, pad.Min.x, pad.Min.y, box_width, box_height));
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The baseline goes into the draw list before the strokes, so the ink lies over it.
    const float base_y = pad.Max.y - baseline_lift;
    draw->AddLine(ImVec2(pad.Min.x + baseline_inset, base_y),
                  ImVec2(pad.Max.x - baseline_inset, base_y),
                  theme::packed(theme::palette().separator), 1);
    std::vector<ImVec2> points;
    // Stored points count y upwards from the bottom of the pad, and both axes scale with the
    // width: (0.5, 0.1) is drawn 230 right of the left edge and 46 above the bottom. Scaling y by
    // the height instead would flatten the writing.
    for (const settings::Stroke& stroke : editor.strokes) {
        points.clear();
        for (const settings::Point& p : stroke)
            points.emplace_back(pad.Min.x + p[0] * box_width, pad.Max.y - p[1] * box_width);
        // A line needs two points, so a single one, such as the dot of an i, is drawn as a small
        // disc. An empty stroke draws nothing.
        if (points.size() == 1)
            draw->AddCircleFilled(points[0], 1, IM_COL32_BLACK);
        else if (points.size() > 1)
            draw->AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32_BLACK, 0, 2);
    }
}

bool image_tab(SignatureEditor& editor, TextureCache& cache) {
    help_line(i18n::tr("Choose a PNG or JPEG image (up to 4 MiB). Transparency is preserved."));
    // The click is only reported to the caller; signature_editor_body opens the picker once the
    // widgets of the frame are done.
    const bool pick = chrome::icon_text_button("##signature-browse", "folder",
                                               std::string(i18n::tr("Browse…")), 30);
    picture_box(editor.picture, cache, box_height);
    return pick;
}

// The photo scaled to at most 1024 pixels a side, as straight RGBA.
canvas::TextureRef photo_texture(const canvas::ScanPhoto& photo) {
    // A photo of 4000 x 3000 gives s = 1024 / 4000 = 0.256 and a texture of 1024 x 768. The limit
    // of 1.0 keeps small photos at their own size, and the 1u keeps the divisor from being zero.
    const double s = std::min(
        static_cast<double>(photo_texture_side) / std::max({photo.width, photo.height, 1u}), 1.0);
    const auto w = static_cast<std::uint32_t>(std::max(1.0, std::round(photo.width * s)));
    const auto h = static_cast<std::uint32_t>(std::max(1.0, std::round(photo.height * s)));
    std::vector<std::uint8_t> rgba(std::uint64_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        // Picks one source pixel for each target pixel, without averaging: with 3000 rows going
        // into 768, row 767 reads source row 767 * 3000 / 768 = 2996.
        const std::uint64_t sy =
            std::min<std::uint64_t>(y * std::uint64_t{photo.height} / h, photo.height - 1);
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint64_t sx =
                std::min<std::uint64_t>(x * std::uint64_t{photo.width} / w, photo.width - 1);
            // The photo has three bytes a pixel and the texture four, with alpha fixed at 255. The
            // offset is worked out in 64 bits, since in a photo of 40000 x 40000 it would pass the
            // 32-bit range.
            const std::uint8_t* from = &photo.pixels[(sy * photo.width + sx) * 3];
            std::uint8_t* to = &rgba[(std::uint64_t{y} * w + x) * 4];
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
        }
    }
    return upload(rgba, w, h);
}

// Callers pass final as false while a drag is still going on and true once a frame, turn, tab or
// sensitivity is settled. The result does not come back from here: scan_tab collects it. Without a
// scan the call does nothing, so mode_tabs can make it before a photo is chosen.
void request_scan(AppCore& app, SignatureEditor& editor, bool final) {
    if (!editor.scan)
        return;
    // Calling an empty std::function throws, so a function that does nothing stands in when
    // app.wake is not set.
    const std::function<void()> repaint = app.wake ? app.wake : std::function<void()>([] {});
    editor.scan->request(editor.scanned, final, repaint);
}

// The scan's latest cut-out becomes the editor's picture (or none with its message).
void take_scan(SignatureEditor& editor) {
    // scan_tab calls this every frame; without the test the same cut-out would replace
    // editor.picture again each time. A result that became empty counts as a change too: the
    // picture is dropped, which lets the scan's message show.
    if (editor.scanned == editor.scanned_taken)
        return;
    editor.scanned_taken = editor.scanned;
    editor.picture.reset();
    if (editor.scanned)
        editor.picture = *editor.scanned;
}

// The toolkit has no crosshair or grab hand: over the photo the window's cursor is set here, and
// handed back to the toolkit once when the pointer leaves.
void show_photo_cursor(SignatureEditor& editor, std::optional<canvas::PointerShape> shape) {
    // photo_cursor remembers that the cursor was set here. With no shape to show and none to give
    // back, the toolkit's cursor is left alone, so a run of frames without a shape releases it
    // once.
    if (!shape && !editor.photo_cursor)
        return;
    canvas::apply_canvas_cursor(shape);
    editor.photo_cursor = shape.has_value();
}

void photo_area(AppCore& app, SignatureEditor& editor, PhotoTexture& cache) {
    const theme::Palette& palette = theme::palette();
    const ImRect area = framed_box(photo_height, true);
    ImGui::InvisibleButton("##signature-photo", ImVec2(box_width, photo_height));
    register_area("Photo", area);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (!editor.scan) {
        // The scan may have gone while the pointer still had a shape from the photo, so the cursor
        // is given back before the early return.
        show_photo_cursor(editor, std::nullopt);
        const std::string none(i18n::tr("No photo chosen"));
        ImFont* font = theme::font(theme::FontFamily::Proportional, no_photo_points);
        const ImVec2 size = font->CalcTextSizeA(no_photo_points, FLT_MAX, 0, none.c_str());
        draw->AddText(font, no_photo_points,
                      ImVec2(area.GetCenter().x - size.x / 2, area.GetCenter().y - size.y / 2),
                      theme::packed(palette.text_secondary), none.c_str());
        return;
    }
    canvas::SignatureScan& scan = *editor.scan;
    const canvas::ScanPhoto& photo = *scan.photo();
    // Compares pointers, not pixels: another photo object means a new upload. The cache shares
    // ownership of its photo, so that address can't be reused for a different one while it is
    // compared here.
    if (cache.photo != scan.photo() || !cache.texture) {
        cache.texture = photo_texture(photo);
        cache.photo = scan.photo();
    }
    const float inset = 8;
    // Fits the photo into the box less its inset. For 4000 x 3000 the ratios are 444 / 4000 =
    // 0.111 and 214 / 3000 = 0.0713; the smaller one wins and the photo is shown about 285 x 214.
    const float k = std::min((box_width - 2 * inset) / std::max(photo.width, 1u),
                             (photo_height - 2 * inset) / std::max(photo.height, 1u));
    const ImVec2 centre = area.GetCenter();
    const ImRect shown(ImVec2(centre.x - photo.width * k / 2, centre.y - photo.height * k / 2),
                       ImVec2(centre.x + photo.width * k / 2, centre.y + photo.height * k / 2));
    draw->AddImage(texture_id(cache.texture), shown.Min, shown.Max);

    // The scan's frame is kept in photo pixels and the mouse comes in screen units; the view holds
    // the origin and scale that lead from one to the other.
    const CropView view{shown.Min.x, shown.Min.y, k, photo.width, photo.height};
    const ImGuiIO& io = ImGui::GetIO();
    // crop_drag carries the drag from press to release. Moves that change the frame ask for a
    // passing scan, and the release asks for the final one, even if the frame ended where it
    // began.
    if (ImGui::IsItemActivated() && ImGui::IsMousePosValid())
        editor.crop_drag = start_crop_drag(view, scan.frame, io.MousePos.x, io.MousePos.y);
    if (editor.crop_drag && ImGui::IsItemActive() && ImGui::IsMousePosValid()) {
        const canvas::ScanFrame moved =
            continue_crop_drag(view, *editor.crop_drag, scan.frame, io.MousePos.x, io.MousePos.y);
        if (moved != scan.frame) {
            scan.frame = moved;
            request_scan(app, editor, false);
        }
    }
    if (editor.crop_drag && !ImGui::IsItemActive()) {
        editor.crop_drag.reset();
        request_scan(app, editor, true);
    }
    if (ImGui::IsItemHovered() && !editor.crop_drag) {
        show_photo_cursor(editor, ImGui::IsMousePosValid()
                                      ? crop_pointer_shape(view, scan.frame, io.MousePos.x,
                                                           io.MousePos.y)
                                      : canvas::PointerShape::Crosshair);
    } else {
        show_photo_cursor(editor, std::nullopt);
    }

    // Copied after the drag has been handled, so the outline follows this frame's mouse position.
    // Photo pixels are scaled back to the screen: with k = 0.0713, a frame that starts at x = 1000
    // is drawn about 71 to the right of the photo's edge.
    const canvas::ScanFrame f = scan.frame;
    ImRect frame(ImVec2(shown.Min.x + f.x * k, shown.Min.y + f.y * k),
                 ImVec2(shown.Min.x + (f.x + f.width) * k, shown.Min.y + (f.y + f.height) * k));
    // Keeps the outline, and the veil measured from it, within the shown photo.
    frame.ClipWith(shown);
    const ImU32 veil = IM_COL32(0, 0, 0, 120);
    const auto shade = [&](ImVec2 a, ImVec2 b) {
        if (b.x > a.x && b.y > a.y)
            draw->AddRectFilled(a, b, veil);
    };
    // The bands above and below take the full width and the side pieces only the frame's height,
    // so they don't overlap and the veil is equally dark all round. A frame touching an edge makes
    // an empty piece, which shade leaves out.
    shade(shown.Min, ImVec2(shown.Max.x, frame.Min.y));
    shade(ImVec2(shown.Min.x, frame.Max.y), shown.Max);
    shade(ImVec2(shown.Min.x, frame.Min.y), ImVec2(frame.Min.x, frame.Max.y));
    shade(ImVec2(frame.Max.x, frame.Min.y), ImVec2(shown.Max.x, frame.Max.y));
    const ImU32 accent = theme::packed(palette.accent);
    draw->AddRect(frame.Min, frame.Max, accent, 0, 0, 2);
    for (const ImVec2 corner : {frame.Min, ImVec2(frame.Max.x, frame.Min.y),
                                ImVec2(frame.Min.x, frame.Max.y), frame.Max}) {
        // Corner handles of 9 x 9, centred on the corners and drawn last so that they lie over the
        // veil and the outline.
        const ImVec2 a(corner.x - 4.5f, corner.y - 4.5f), b(corner.x + 4.5f, corner.y + 4.5f);
        draw->AddRectFilled(a, b, IM_COL32_WHITE, 2);
        draw->AddRect(a, b, accent, 2, 0, 1.5f);
    }
}

// The photo a quarter turn round with its frame; the scan starts again on the turned photo.
void turn_photo(AppCore& app, SignatureEditor& editor, bool counterclockwise) {
    // Refers to the scan that editor.scan still holds, so its photo, frame and sensitivity have to
    // be read before the new scan is assigned there.
    const canvas::SignatureScan& old = *editor.scan;
    std::shared_ptr<const canvas::ScanPhoto> photo = old.photo();
    // Has to run before photo is moved from, since the new scan takes whatever photo the local
    // pointer holds by then.
    const canvas::ScanFrame frame = engine::camera::rotate_image(photo, counterclockwise, old.frame);
    auto scan = std::make_shared<canvas::SignatureScan>(std::move(photo), engine::signature_scan::scan_signature);
    scan->frame = frame;
    scan->sensitivity = old.sensitivity;
    editor.scan = std::move(scan);
    // A drag begun on the photo as it was has no meaning in the turned one.
    editor.crop_drag.reset();
    request_scan(app, editor, true);
}

// "Choose photo…", then, once a photo is chosen, the buttons that turn it a quarter either way;
// true when "Choose photo…" was clicked.
bool photo_controls(AppCore& app, SignatureEditor& editor) {
    const bool pick = chrome::icon_text_button("##signature-photo-pick", "camera",
                                               std::string(i18n::tr("Choose photo…")), 30);
    if (!editor.scan)
        return pick;
    for (const bool ccw : {true, false}) {
        ImGui::SameLine(0, 8);
        const std::string tip(ccw ? i18n::tr("Rotate counterclockwise")
                                  : i18n::tr("Rotate clockwise"));
        if (icons::icon_button(ccw ? "photo-ccw" : "photo-cw", ccw ? "rotate-ccw" : "rotate-cw",
                               28, tip))
            turn_photo(app, editor, ccw);
    }
    return pick;
}

// The slider that sets how dark a pixel must be to count as ink; a drag scans as it goes and
// once more, finally, when let go.
void ink_sensitivity(AppCore& app, SignatureEditor& editor) {
    // ImGui's slider works on an int; its range of 0 to 100 fits the uint8_t that the value is
    // cast back to.
    int sensitivity = editor.scan->sensitivity;
    // One row as wide as the photo above it: the label, then the slider in the room left.
    const float row_end = ImGui::GetCursorPosX() + box_width;
    const std::string name(i18n::tr("Ink sensitivity"));
    ImGui::AlignTextToFramePadding();
    widgets::label(name);
    ImGui::SameLine();
    // A long translated label could use up the row, and ImGui takes a width of zero or less as a
    // different way of sizing, so at least 1 is kept.
    ImGui::SetNextItemWidth(std::max(1.0f, row_end - ImGui::GetCursorPosX()));
    const bool moved = ImGui::SliderInt("##ink-sensitivity", &sensitivity, 0, 100);
    widgets::outline_drawn_frame("Slider");
    WidgetNode node;
    node.id = ImGui::GetItemID();
    node.role = "Slider";
    node.label = name;
    node.value = std::to_string(sensitivity);
    node.clickable = true;
    node.bounds = WidgetRect{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y,
                             ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y};
    widgets::registry().add(std::move(node));
    if (moved) {
        editor.scan->sensitivity = static_cast<std::uint8_t>(sensitivity);
        // While the slider is held, each change asks for a passing scan; a change that leaves it
        // inactive is final at once. The branch below catches a release without a change in that
        // frame, so one release never asks twice.
        request_scan(app, editor, !ImGui::IsItemActive());
    } else if (ImGui::IsItemDeactivatedAfterEdit()) {
        request_scan(app, editor, true);
    }
}

bool scan_tab(AppCore& app, SignatureEditor& editor, EditorTextures& textures) {
    help_line(i18n::tr(
        "Sign a sheet of white paper and take a photo of it in bright, even light (use the "
        "flash). Choose the photo or drop it here: Folionix finds the signature and removes the "
        "paper."));
    const bool pick = photo_controls(app, editor);
    gap(4);
    if (editor.scan) {
        // Comes before the drawing: poll puts a finished result into editor.scanned, take_scan
        // passes it on to editor.picture and picture_box shows it in this same frame. It also
        // comes after photo_controls, so after a turn the new scan is the one polled.
        editor.scan->poll(editor.scanned, app.wake ? app.wake : std::function<void()>([] {}));
        take_scan(editor);
    }
    photo_area(app, editor, textures.photo);
    // Without a photo there is nothing to tune and nothing cut out yet.
    if (!editor.scan)
        return pick;
    gap(6);
    ink_sensitivity(app, editor);
    gap(4);
    // framed_box doesn't move the cursor, so picture_box frames the same rectangle again; this one
    // is kept to place the message.
    const ImRect box = framed_box(result_height, false);
    picture_box(editor.picture, textures.scanned, result_height);
    if (!editor.picture && editor.scan->message()) {
        // In ImGui a null font with size 0 means the current font and size. The text wraps at 460
        // - 24 = 436, which leaves 12 free on either side.
        ImGui::GetWindowDrawList()->AddText(
            nullptr, 0, ImVec2(box.Min.x + 12, box.Min.y + 12),
            IM_COL32(scan_message_colour >> 16, (scan_message_colour >> 8) & 0xff,
                     scan_message_colour & 0xff, 255),
            editor.scan->message()->c_str(), nullptr, box_width - 24);
    }
    return pick;
}

// The four modes as pill buttons, the shown one in the accent style; a change to the Scan tab
// asks for a final scan.
void mode_tabs(AppCore& app, SignatureEditor& editor) {
    // Read once before the loop: after a click the accent moves in the next frame, while the body,
    // which asks for the tab again, changes in this one.
    const Tab shown = editor.tab();
    const std::pair<Tab, std::string> tabs[] = {
        {Tab::Type, std::string(i18n::tr_ctx("signature pad", "Type"))},
        {Tab::Draw, std::string(i18n::tr("Draw"))},
        {Tab::Image, std::string(i18n::tr("Image"))},
        {Tab::Scan, std::string(i18n::tr("Scan"))},
    };
    bool first = true;
    for (const auto& [tab, label] : tabs) {
        if (!first)
            ImGui::SameLine();
        first = false;
        const std::string id = label + "##signature-tab";
        // choose_tab runs only for a clicked pill, because && stops before it otherwise.
        if (widgets::pill_button(id, label, tab == shown) && editor.choose_tab(tab))
            request_scan(app, editor, true);
    }
}

// The right end of the editor's foot: Apply, enabled once the editor has a mark to keep, and
// Cancel left of it; a click sets its flag.
void editor_buttons(bool ready, bool& apply, bool& cancel) {
    // button_row answers with a place in this array, so Apply has to stay first: 0 sets apply and
    // anything else sets cancel.
    RowButton row[] = {{"Apply"}, {"Cancel"}};
    row[0].enabled = ready;
    if (const auto clicked = button_row(row)) (*clicked == 0 ? apply : cancel) = true;
}

// One row at the editor's foot: Undo (drawing only) and Clear at its left, Cancel and Apply at
// its right end, all centred on the row's height. The row is the dialog's footer, so a click
// comes back in the next frame.
void editor_bottom_row(SignatureEditor& editor, bool& apply, bool& cancel) {
    gap(10);
    enum Code : std::size_t { Apply, Cancel, Undo, Clear };
    const bool drawing = editor.tab() == Tab::Draw;
    const bool strokes = !editor.strokes.empty();
    const bool ready = editor.can_apply();
    // The lambda holds copies instead of the editor and only reports a code; the editor is changed
    // below, once that code has come back.
    const auto clicked = dialogs::footer_row(ImGui::GetID("##signature-bottom-row"),
                                             [drawing, strokes, ready] {
        const ImVec2 start = ImGui::GetCursorScreenPos();
        std::optional<std::size_t> code;
        bool apply_clicked = false;
        bool cancel_clicked = false;
        editor_buttons(ready, apply_clicked, cancel_clicked);
        if (apply_clicked) code = Apply;
        if (cancel_clicked) code = Cancel;
        const ImVec2 end = ImGui::GetCursorScreenPos();
        // The cursor has moved down by the row and one item spacing. If it moved 40 with a spacing
        // of 4, the row is 36 high, and a button of 24 starts (36 - 24) / 2 = 6 lower. That is why
        // the right-hand buttons are drawn first.
        const float height = end.y - start.y - ImGui::GetStyle().ItemSpacing.y;
        ImGui::SetCursorScreenPos(
            ImVec2(start.x, start.y + std::max(0.0f, (height - ImGui::GetFrameHeight()) / 2)));
        if (drawing) {
            if (widgets::button(std::string(i18n::tr("Undo")).append("##signature-undo").c_str(),
                                strokes))
                code = Undo;
            ImGui::SameLine();
        }
        if (widgets::button(std::string(i18n::tr("Clear")).append("##signature-clear").c_str()))
            code = Clear;
        // Back to where the right-hand buttons ended, so that placing Undo and Clear doesn't
        // change where the layout goes on.
        ImGui::SetCursorScreenPos(end);
        return code;
    });
    if (!clicked)
        return;
    // The tab may have changed since the frame that drew the button, so Undo is checked against
    // the present one.
    if (*clicked == Undo && drawing)
        editor.undo_stroke();
    if (*clicked == Clear)
        editor.clear();
    apply = *clicked == Apply;
    cancel = *clicked == Cancel;
}

// Apply keeps the mark the shown tab makes (none clears it) and arms the tool that places it.
void apply(AppCore& app, SignatureEditor& shown) {
    // Leaves a blank editor behind for the caller; from here on the mark and for_initials have to
    // be read from the local copy, not from `shown`.
    const SignatureEditor editor = std::exchange(shown, SignatureEditor{});
    std::optional<settings::SavedSignature> mark = editor.to_saved();
    (editor.for_initials ? app.settings.initials : app.settings.signature) = std::move(mark);
    // The same flag that chose the settings slot chooses the tool's number, 7 for initials and 6
    // for a signature, so the two have to change together.
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::FillSign,
                                         static_cast<std::uint8_t>(editor.for_initials ? 7 : 6), 0};
    app.status_text.reset();
}

}  // namespace

void signature_editor_body(AppCore& app, std::optional<SignatureEditor>& signature_editor,
                           EditorTextures& textures, DialogOutcome& outcome) {
    // Makes an editor when the dialog was opened without one, so everything below can rely on the
    // reference.
    if (!signature_editor)
        signature_editor = SignatureEditor::for_name("", false);
    SignatureEditor& editor = *signature_editor;
    const std::string what(editor.for_initials ? i18n::tr("initials") : i18n::tr("signature"));
    heading(
        with_what(editor.changing ? i18n::tr("Change {what}") : i18n::tr("Create {what}"), what),
        18);
    gap(8);
    mode_tabs(app, editor);
    gap(6);
    bool pick = false;
    switch (editor.tab()) {
        case Tab::Type:
            type_tab(editor, what, textures.typed);
            break;
        case Tab::Draw:
            draw_tab(editor, what);
            break;
        case Tab::Image:
            pick = image_tab(editor, textures.picture);
            break;
        case Tab::Scan:
            pick = scan_tab(app, editor, textures);
            break;
    }
    bool apply_now = false;
    bool cancel = false;
    editor_bottom_row(editor, apply_now, cancel);
    // Left until the whole frame is laid out, so that no tab opens a picker between its own
    // widgets.
    if (pick)
        pick_signature_file(app.whole());
    // The click belongs to a row drawn a frame earlier, and the text or tab may have changed
    // since, so the editor is asked again whether it has a mark.
    if (apply_now && editor.can_apply()) {
        apply(app, editor);
        outcome.close = true;
    } else if (cancel) {
        // Cancel only closes: the settings are written in apply and nowhere else here.
        outcome.close = true;
    }
}

}  // namespace folionix::ui::fill_sign

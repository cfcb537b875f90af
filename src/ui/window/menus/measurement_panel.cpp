/*
 * Draws the measuring panel afresh each frame and turns its clicks into commands, queued edits and
 * changes to the tab's measure session. The file-local helpers and the row functions draw controls
 * that edit the values they are given by reference, or hand a click back to the caller.
 * measurement_panel calls them from top to bottom, keeps the clicks in locals and acts on them
 * once everything is drawn. The session belongs to the tab's view and carries the live readout,
 * the scale fields, the last error message and the cached list of measurements from one frame to
 * the next.
 */
#include "ui/window/menus/measurement_panel.hpp"
#include "ui/window/menus/measure_scale_row.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "annot/measure/measurement_list.hpp"
#include "engine/commands/measure_scale_record.hpp"
#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/tools/measure_scale_fields.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/panels/measurement_rows.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/measure_export.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/outlined_look.hpp"

namespace folionix::ui::menus {
namespace {

// Upper bound of the measurement list's height; a longer list scrolls inside it.
constexpr float list_height_limit = 140;

// Shows the text as given, so callers translate it first; wrapped, below, takes English and
// translates it itself.
void coloured_label(std::string_view text, ImU32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour));
    widgets::label(text);
    ImGui::PopStyleColor();
}

void wrapped(std::string_view english) {
    // A wrap position of 0 wraps at the right edge of the window's content, so the text follows
    // the panel's width.
    ImGui::PushTextWrapPos(0);
    coloured_label(i18n::tr(english), theme::packed(theme::palette().text_secondary));
    ImGui::PopTextWrapPos();
}

// The document's measurements, listed again only when the document changed; a document kept
// without its parsed contents has none to list and says so. Each tab keeps its own list, so
// turning to another tab and back reads nothing again.
const std::expected<annot::measure::MeasurementList, std::string>& saved_measurements(
    measure::MeasureTool& tool, const engine::OpenDocument& doc) {
    // True only when a listing was attempted and its result was an error; a tab not listed yet
    // counts as no failure.
    const bool read_failed = tool.saved && !tool.saved->has_value();
    // Three things make the cache stale: nothing listed yet, another revision, or a result that no
    // longer matches whether the parsed document is there. The last covers both directions at an
    // unchanged revision: a kept error once the document is present (true == true), and a kept
    // list once the document is gone (false == false).
    if (!tool.saved || tool.saved_revision != doc.revision() ||
        read_failed == doc.document.has_value()) {
        if (doc.document)
            tool.saved = annot::measure::list_measurements(*doc.document);
        else
            tool.saved = std::unexpected(i18n::tr("the document can't be read"));
        tool.saved_revision = doc.revision();
    }
    // The reference points into the tool's own cache, so it holds only until tool.saved is next
    // assigned or cleared.
    return *tool.saved;
}

constexpr ImU32 message_red = IM_COL32(0xBE, 0x32, 0x32, 255);

void strong_label(std::string_view text) {
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
    widgets::label(text);
    ImGui::PopFont();
}

// The measurement being drawn: its value, the step across in points and its angle, and the scale.
void readout(const measure::MeasureTool& session) {
    ImGui::Separator();
    widgets::label(i18n::tr("Measurement information"));
    // Without a result there is no value, step or angle to show, so the hint takes their place.
    if (!session.readout) {
        widgets::label(i18n::tr("Click the first point to begin."));
        return;
    }
    strong_label(session.readout->text);
    // The step across in page points: the result carries it in the scale's units.
    const auto points = [](double value, double factor) { return factor > 0 ? value / factor : value; };
    double x = session.readout->delta_x;
    double y = session.readout->delta_y;
    if (session.page_scale) {
        // Each axis is divided by its own factor, since a scale may differ across and down. With a
        // factor of 0.5 units per point, a step of 10 units shows as 20 points; a factor of zero
        // or less leaves the value undivided.
        x = points(x, session.page_scale->figures.x_factor);
        y = points(y, session.page_scale->figures.y_factor);
    }
    widgets::label(fmt::format("X: {:.3f}   Y: {:.3f}", x, y));
    widgets::label(fmt::format("{}: {:.2f}°", i18n::tr("Angle"), session.readout->angle));
    if (session.page_scale && !session.page_scale->figures.ratio.empty()) widgets::label(session.page_scale->figures.ratio);
}

// Edited as a double with double bounds: through a float, 1e-6 becomes 9.99999997e-7 (below
// the least scale), 1e12 becomes 999999995904, and every edit would round the stored value.
void number_field(const char* id, std::string_view name, double& value, double min, double max,
                  const char* format, float width = 90) {
    ImGui::SetNextItemWidth(width);
    // The drag speed is a hundredth of the value, so large and small numbers are both workable:
    // 500 gives 5, while 0.2 would give 0.002 and is raised to 0.01. That floor also keeps a field
    // at zero from getting stuck.
    const float speed = std::max(0.01f, static_cast<float>(std::abs(value) * 0.01));
    widgets::drag_double(id, name, value, speed, min, max, format);
}

}  // namespace
}  // namespace folionix::ui::menus

// The rows of the measuring panel.
namespace folionix::ui::measure_ui {

// Returns the index of the button clicked in this frame, or nothing. The order of the names must
// match the command list in measurement_panel and the tool's sub-kind numbers, because the same
// index is compared with `current` and used to pick the command.
std::optional<std::uint8_t> kind_buttons(bool measuring, std::uint64_t current) {
    static constexpr std::array<std::string_view, 3> kNames{"Distance", "Perimeter", "Area"};
    std::optional<std::uint8_t> requested;
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        if (k > 0) ImGui::SameLine();
        const std::string label = fmt::format("{}##measure-kind", i18n::tr(kNames[k]));
        // Only the text before "##" is shown, so only it is measured.
        const float width = ImGui::CalcTextSize(label.c_str(), nullptr, true).x + 12;
        // A button shows as selected only while the measure tool is active; otherwise a sub-kind
        // left by another tool could light one up.
        if (widgets::selectable(label.c_str(), measuring && current == k, 0, ImVec2(width, 0)))
            requested = static_cast<std::uint8_t>(k);
    }
    return requested;
}

void label_row(std::string& label) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Label"));
    ImGui::SameLine();
    widgets::limited_text_field("##measure-label", i18n::tr("Label"), label, 128, 130);
}

void snap_points_row(bool& endpoints, bool& midpoints) {
    widgets::checkbox(i18n::tr("Endpoints").data(), &endpoints);
    // The offset counts from the window's left edge, not from the end of the first checkbox, so
    // the second column lines up with the one in snap_lines_row whatever the translated names'
    // lengths.
    ImGui::SameLine(130);
    widgets::checkbox(i18n::tr("Midpoints").data(), &midpoints);
}

void snap_lines_row(bool& intersections, bool& paths) {
    widgets::checkbox(i18n::tr("Intersections").data(), &intersections);
    ImGui::SameLine(130);
    widgets::checkbox(i18n::tr("Paths").data(), &paths);
}

void scale_row(double& points, double& value) {
    // The lower bound above zero keeps both sides of the scale positive, so neither can become a
    // zero divisor or a zero length.
    menus::number_field("##scale-page", i18n::tr("Page distance"), points, 1e-6, 1e9,
                        "pt %.3f");
    ImGui::SameLine();
    widgets::label("=");
    ImGui::SameLine();
    menus::number_field("##scale-real", i18n::tr("Real distance"), value, 1e-6, 1e12, "%.3f");
}

void unit_row(std::string& unit, std::uint8_t& decimals) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Unit"));
    ImGui::SameLine();
    widgets::limited_text_field("##scale-unit", i18n::tr("Unit"), unit, 12, 64);
    ImGui::SameLine();
    // The widget edits a 64-bit number, so the byte is copied out and written back only on a
    // change; the range 0 to 6 makes the narrowing cast lossless.
    std::uint64_t shown = decimals;
    ImGui::SetNextItemWidth(90);
    // The field names itself, as the page distance's "pt" does: the row has no room for a caption.
    std::string format(i18n::tr("Decimals"));
    // The translated caption becomes part of a printf format, so each percent sign in it is
    // doubled. The search resumes two characters on, past the pair just made: "a%b" becomes "a%%b"
    // and continues at "b". Resuming any earlier would find the inserted sign again and never end.
    for (std::size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 2))
        format.insert(at, 1, '%');
    format += " %llu";
    if (widgets::drag_u64("##scale-decimals", i18n::tr("Decimals"), shown, 0, 6, 1.0f, format.c_str()))
        decimals = static_cast<std::uint8_t>(shown);
}

void viewport_row(std::string& name) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Viewport"));
    ImGui::SameLine();
    widgets::limited_text_field("##viewport-name", i18n::tr("Viewport"), name, 128, 130);
}

}  // namespace folionix::ui::measure_ui

namespace folionix::ui::menus {
namespace {

void snap_rows(canvas::SnapSettings& snap) {
    ImGui::Separator();
    widgets::checkbox(i18n::tr("Snap to drawing").data(), &snap.to_drawing);
    // With snapping off, the kinds and the sensitivity are hidden but keep their values for when
    // it is turned on again.
    if (!snap.to_drawing) return;
    measure_ui::snap_points_row(snap.kinds.endpoints, snap.kinds.midpoints);
    measure_ui::snap_lines_row(snap.kinds.intersections, snap.kinds.path);
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Sensitivity"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    float sensitivity = static_cast<float>(snap.sensitivity);
    // The slider works on a float copy, stored only when it reports a change, so merely drawing
    // the row never rounds the setting.
    if (widgets::slider_float("##snap-sensitivity", i18n::tr("Sensitivity"), sensitivity, 1, 20, "%.1f"))
        snap.sensitivity = sensitivity;
}

// Clicks on the scale's two buttons, returned rather than acted on so that measurement_panel can
// handle them after drawing.
struct ScaleClicks {
    bool calibrate = false;
    bool apply = false;
};

// The drawing scale of the current page: page points against real units, the viewport it
// covers and its name.
ScaleClicks scale_rows(canvas::MeasureScaleFields& fields, bool may_annotate) {
    ScaleClicks clicks;
    ImGui::Separator();
    widgets::label(i18n::tr("Drawing scale"));
    measure_ui::scale_row(fields.page_distance, fields.real_distance);
    measure_ui::unit_row(fields.unit, fields.decimals);
    clicks.calibrate = widgets::button(i18n::tr("Calibrate from two points").data());
    widgets::checkbox(i18n::tr("Entire page").data(), &fields.entire_page);
    // The rectangle is asked for only when the scale covers part of the page; its fields keep
    // their numbers while hidden.
    if (!fields.entire_page) {
        wrapped("Viewport rectangle in page points (x, y, width, height)");
        static constexpr std::array<std::string_view, 4> names = {"X", "Y", "Width", "Height"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Odd entries join the line of the one before, giving two rows: X with Y, then Width
            // with Height.
            if (i % 2 == 1) ImGui::SameLine();
            const std::string id = fmt::format("##viewport-{}", i);
            const std::string format = fmt::format("{}: %.1f", i18n::tr(names[i]));
            number_field(id.c_str(), i18n::tr(names[i]), fields.viewport_rect[i], 0, 1e9f, format.c_str(), 110);
        }
    }
    measure_ui::viewport_row(fields.viewport_name);
    clicks.apply = widgets::button(i18n::tr("Apply scale").data(), may_annotate);
    return clicks;
}

}  // namespace
}  // namespace folionix::ui::menus

namespace folionix::ui::measure {

// The panel's fixed instructions go through the file's translating helper by its plain name.
using menus::wrapped;

void measurement_panel(AppCore& app, float height) {
    const widgets::OutlinedLook look;
    // The stored index is checked against the tab count as well, since it is used to index
    // app.tabs below.
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) {
        widgets::label(i18n::tr("Open a PDF to measure it."));
        return;
    }
    static constexpr std::array<std::string_view, 3> kinds{
        "measure.distance", "measure.perimeter", "measure.area"};
    std::optional<std::string_view> chosen;
    const bool measuring = app.quick_tool.kind == settings::QuickTool::Kind::Measure;
    // The buttons are drawn before the document is looked up, so a kind can be chosen even when
    // the lookup finds none. The size check guards the command array against an index outside it.
    if (const auto kind = measure_ui::kind_buttons(measuring, app.quick_tool.sub);
        kind && *kind < kinds.size())
        chosen = kinds[*kind];
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr) {
        if (chosen)
            commands::invoke(app.whole(), *chosen);
        return;
    }
    // Remembered so that the height already used can be taken off `height` when the list is sized.
    const float top = ImGui::GetCursorPosY();
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    measure::MeasureTool& session = view.tab.tools.measure;
    const std::uint64_t page = view.tab.current_page;
    // Guards both doc->pages[page] and *doc->document; filling the scale fields and applying a
    // scale depend on it.
    const bool has_page = page < doc->pages.size() && doc->document;
    if (has_page) {
        const canvas::DefaultScale fallback =
            canvas::default_measure_scale(static_cast<std::uint8_t>(app.settings.units));
        // Has to come before the rows are drawn, so that they show and edit the fields as this
        // call leaves them.
        canvas::fill_scale_fields(session, *doc->document, page, fallback.factor,
                                  std::string(fallback.unit));
    }
    ImGui::Dummy(ImVec2(0, 4));
    wrapped("Click vertices. Enter or double-click finishes a perimeter or area. Click the first point to close an area.");
    wrapped("Shift constrains to 45 degrees. Backspace removes a vertex. Escape cancels.");
    menus::readout(session);
    measure_ui::label_row(session.label);
    menus::snap_rows(session.snap);
    const menus::ScaleClicks scale =
        menus::scale_rows(session, engine::can_comment(*doc));
    // A failed scale edit sets the message further down, after this point, so it first appears in
    // the next frame.
    if (session.message) menus::coloured_label(*session.message, menus::message_red);
    ImGui::Separator();

    const auto& saved = menus::saved_measurements(session, *doc);
    // A lasting empty list gives the reference below something to bind to when listing failed;
    // both branches are then lvalues of one type and nothing is copied. The code after it needs no
    // separate error path, as empty lists simply draw no rows.
    static const annot::measure::MeasurementList none;
    const annot::measure::MeasurementList& list = saved ? *saved : none;
    if (!saved)
        menus::coloured_label(saved.error(), menus::message_red);
    else
        widgets::label(fmt::format("{}: {}", i18n::tr("Saved measurements"), list.saved.size()));
    if (!list.unsupported.empty()) {
        menus::coloured_label(fmt::format("{}: {}", i18n::tr("Unsupported measurements"), list.unsupported.size()),
                       IM_COL32(0xBE, 0x78, 0x1E, 255));
        if (ImGui::IsItemHovered()) {
            widgets::tooltip(panels::unsupported_lines(list.unsupported).c_str());
        }
    }
    std::optional<std::size_t> picked;
    if (!list.saved.empty()) {
        const float row = ImGui::GetTextLineHeightWithSpacing();
        // Two text lines and 16 more are held back for what follows the list.
        const float room = height - (ImGui::GetCursorPosY() - top) - 2 * row - 16;
        // The limit never drops below 64, which also keeps the bounds of the clamp below in order.
        // With 300 left the limit is 140; with 50 left it is 64. At a row height of 17, five
        // measurements take 93, two are raised to 64 and ten are cut to 140.
        const float limit = std::max(64.0f, std::min(menus::list_height_limit, room));
        const float rows_height =
            std::clamp(row * static_cast<float>(list.saved.size()) + 8, 64.0f, limit);
        if (widgets::begin_child("measurement-list", ImVec2(0, rows_height), false)) {
            for (std::size_t i = 0; i < list.saved.size(); ++i) {
                // Two measurements may read the same, so the index keeps their row identifiers
                // apart.
                ImGui::PushID(static_cast<int>(i));
                if (widgets::selectable(panels::measurement_row(list.saved[i]).c_str())) picked = i;
                ImGui::PopID();
            }
        }
        // Called even when begin_child returned false, as ImGui requires for child windows.
        widgets::end_child();
    }
    const bool export_clicked = widgets::button(i18n::tr("Export measurements as CSV").data());

    // Handled after the loop, while `list` still refers to the session's cache; the session reset
    // for calibration comes later for the same reason.
    if (picked) {
        // Going to a measurement selects it on its page, shows its value and scale in the
        // readout and puts the measure tool away; Back does not step through the list.
        const annot::measure::SavedMeasurement& m = list.saved[*picked];
        settings::DocumentTab& stored = app.tabs[*app.active_tab];
        stored.selected_comment = std::pair{m.page_index, m.annot_index};
        app.quick_tool = {};
        session.readout = m.result;
        // The measurement's own scale replaces the page's, so the readout converts its steps with
        // the factors it was measured by.
        session.page_scale = canvas::FoundScale{m.scale, engine::scale_record(m.scale)};
        // The page index is capped at the view's last page.
        view.tab.show_page(std::min(m.page_index, view.tab.last_page()));
    }
    if (scale.apply && has_page) {
        const engine::PageInfo& info = doc->pages[page];
        auto edit = canvas::scale_edit(session, *doc->document, page, info.width, info.height);
        // Success replaces the tab's queued edit instead of changing the document here; a failure
        // keeps its reason for the panel to show.
        if (edit)
            canvas::replace_queued_edit(view.tab, engine::EditOp{std::move(*edit)});
        else
            session.message = edit.error();
    }
    if (scale.calibrate) {
        // The session is reset before the calibrating tool is chosen, so its two points do not
        // join a measurement already begun.
        session.reset();
        app.quick_tool =
            settings::QuickTool{settings::QuickTool::Kind::Measure,
                                static_cast<std::uint8_t>(measure::MeasureKind::Calibrate)};
    }
    // Commands run last, when the references to the document, view and session are no longer used,
    // so a command may change the tabs or the document.
    if (chosen)
        commands::invoke(app.whole(), *chosen);
    if (export_clicked)
        export_csv(app);
}

}  // namespace folionix::ui::measure

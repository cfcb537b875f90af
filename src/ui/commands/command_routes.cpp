/*
 * Turns a command identifier into what that command opens: a dialog, an action of the Action
 * Wizard, or a page-view tool with its hint and panel group. The three lookups are independent,
 * share nothing but constant tables and answer nullopt for an identifier they don't know, so they
 * can be asked in turn. Dialogs come from two tables scanned from top to bottom; tools come from a
 * chain of tests in which the first match wins. A wizard command takes two lookups: dialog_route
 * gives the dialog and wizard_action the action it opens on.
 */
#include "ui/commands/command_routes.hpp"

#include <array>
#include <utility>

#include "settings/comment_settings.hpp"
#include "settings/quick_tool.hpp"
#include "ui/commands/field_tools.hpp"

namespace folionix::ui::commands {

namespace {

using settings::Dialog;
using Kind = settings::QuickTool::Kind;

struct DialogRow {
    std::string_view id;
    DialogRoute route;
};

// A route carries its detail as a plain byte whose meaning depends on the dialog; for
// Dialog::Marks it is a MarksKind value.
constexpr std::uint8_t marks(settings::MarksKind kind) { return static_cast<std::uint8_t>(kind); }

// The size is written out, so it has to change with the rows: too many rows don't compile, while
// too few leave value-initialised ones whose empty id would match an empty identifier. An
// ".update" command has the same route as its plain form.
const std::array<DialogRow, 20> kDialogRows = {{
    {"comment.summarize", {Dialog::SummarizeComments, std::nullopt}},
    {"redact.sanitize", {Dialog::Sanitize, std::nullopt}},
    {"redact.search", {Dialog::RedactSearch, std::nullopt}},
    {"redact.properties", {Dialog::RedactProps, std::nullopt}},
    {"redact.pages", {Dialog::RedactPages, std::nullopt}},
    {"edit.symbol", {Dialog::AddSymbol, std::nullopt}},
    {"edit.header_footer", {Dialog::Marks, marks(settings::MarksKind::HeaderFooter)}},
    {"edit.header_footer.update", {Dialog::Marks, marks(settings::MarksKind::HeaderFooter)}},
    {"edit.watermark", {Dialog::Marks, marks(settings::MarksKind::Watermark)}},
    {"edit.watermark.update", {Dialog::Marks, marks(settings::MarksKind::Watermark)}},
    {"edit.background", {Dialog::Marks, marks(settings::MarksKind::Background)}},
    {"edit.background.update", {Dialog::Marks, marks(settings::MarksKind::Background)}},
    {"doc.compare", {Dialog::CompareFiles, std::nullopt}},
    {"standards.pdfa", {Dialog::PdfA, std::nullopt}},
    {"ocr.recognize", {Dialog::RecognizeText, std::nullopt}},
    {"tools.js_console", {Dialog::JsConsole, std::nullopt}},
    {"tools.document_js", {Dialog::DocumentJs, std::nullopt}},
    {"app.preferences", {Dialog::Preferences, std::nullopt}},
    {"help.shortcuts", {Dialog::Shortcuts, std::nullopt}},
    {"help.about", {Dialog::About, std::nullopt}},
}};

// An identifier added here needs a row in kWizardRows too, because dialog_route doesn't read this
// table; without one it would have an action but no dialog.
constexpr std::pair<std::string_view, std::string_view> kWizardActions[] = {
    {"actions.distribution", "Prepare for Distribution"},
    {"actions.optimize_scans", "Optimize Scanned Documents"}};

// The plain wizard has a row here and none in kWizardActions, which is how wizard_action comes to
// answer nullopt for it.
const std::array<DialogRow, 3> kWizardRows = {{
    {"actions.wizard", {Dialog::ActionWizard, std::nullopt}},
    {"actions.distribution", {Dialog::ActionWizard, std::nullopt}},
    {"actions.optimize_scans", {Dialog::ActionWizard, std::nullopt}},
}};

// The scale, the information readout and snapping are settings of the measurement panel, not
// tools of their own.
constexpr std::pair<std::string_view, std::uint8_t> kMeasureTools[] = {
    {"measure.distance", 0}, {"measure.perimeter", 1}, {"measure.area", 2}};

// Kinds without variants leave `sub` at 0.
settings::QuickTool tool(Kind kind, std::uint8_t sub = 0) { return {kind, sub, 0}; }

}  // namespace

std::optional<DialogRoute> dialog_route(std::string_view id) {
    for (const DialogRow& row : kDialogRows) {
        if (row.id == id) return row.route;
    }
    for (const DialogRow& row : kWizardRows) {
        if (row.id == id) return row.route;
    }
    return std::nullopt;
}

std::optional<std::string_view> wizard_action(std::string_view id) {
    for (const auto& [name, action] : kWizardActions) {
        if (name == id) return action;
    }
    return std::nullopt;
}

// Provided no earlier test claims it, "measure.area" matches the third measuring row and gives
// Kind::Measure with sub 2, no hint and the group "measure".
std::optional<ToolRoute> tool_route(std::string_view id) {
    if (const auto comment = settings::tool_from_identifier(id)) {
        return ToolRoute{tool(Kind::Comment, static_cast<std::uint8_t>(*comment)), {}, {}};
    }
    for (const auto& [name, sub] : kMeasureTools) {
        if (name == id) return ToolRoute{tool(Kind::Measure, sub), {}, "measure"};
    }
    if (const auto fill = settings::fill_sign_tool_from_id(id))
        return ToolRoute{tool(Kind::FillSign, *fill), {}, std::nullopt};
    // The test is against kNoFieldTool and not against zero, because 0 is a real field kind:
    // new_field_kind makes a text field of it.
    if (const std::uint8_t field = forms::field_tool_kind(id); field != forms::kNoFieldTool) {
        // The hint names the field kind; the caller fills it from the command's label.
        return ToolRoute{tool(Kind::AddField, field),
                         "Click on the page to add a {tool}, or drag to set its size", "form"};
    }
    // Both signing commands use the same tool and hint; only `sub` tells them apart, 1 for
    // certifying and 0 for a plain signature.
    if (id == "sign.digital" || id == "sign.certify") {
        return ToolRoute{tool(Kind::Sign, id == "sign.certify" ? 1 : 0),
                         "Drag to draw the area where the signature should appear.",
                         std::nullopt};
    }
    if (id == "redact.mark") return ToolRoute{tool(Kind::Redact), {}, "redact"};
    if (id == "edit.text") return ToolRoute{tool(Kind::AddText), {}, "edit"};
    if (id == "edit.edit_text") {
        return ToolRoute{tool(Kind::EditText), "Click text or an image to edit it", "edit"};
    }
    if (id == "edit.link") {
        return ToolRoute{tool(Kind::Link),
                         "Drag a rectangle to create a link; double-click a link to edit it",
                         std::nullopt};
    }
    if (id == "ocr.enhance_camera") {
        return ToolRoute{tool(Kind::EnhanceCamera),
                         "Drag the corners onto the document's edges, then choose Enhance page.",
                         std::nullopt};
    }
    return std::nullopt;
}

}  // namespace folionix::ui::commands

// The redaction, clean-up, script and action dialogs in headless frames of the prompt pump:
// what their buttons do to the document and the application, pressed through the widget
// registry as the automation channel presses them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "engine/document/document_facts.hpp"
#include "forms/document_scripts.hpp"
#include "i18n/language.hpp"
#include "i18n/locale.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/pdf_text.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/window/frame_support.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

class ToolDialogs : public folionix::testing::DialogFrames {
  protected:
    ToolDialogs() : DialogFrames(ImVec2(1400, 900)) {}

    void press_escape() {
        show();
        constexpr int escape = 256;
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = escape;
        io.KeysDown[escape] = true;
        frame();
        io.KeysDown[escape] = false;
        frame();
    }

    std::uint64_t open_pages(int pages) {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }

    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }
};

TEST_F(ToolDialogs, MarkPageRangeOpensAtTheCurrentPageAndMarksTheRangeInOneStep) {
    const std::uint64_t id = open_pages(5);
    app_.tabs[0].current_page = 2;
    app_.dialog.open(Dialog::RedactPages);
    const WidgetTree tree = show();
    const dialogs::RedactPagesForm& form = app_.tool_dialogs.redact.pages;
    EXPECT_EQ(form.first_page, 3u);
    EXPECT_EQ(form.last_page, 5u);
    EXPECT_TRUE(form.current_page);
    EXPECT_TRUE(find(tree, "of 5", "Label"));

    click("Pages from", "RadioButton");
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(engine::redaction_mark_count(document(id)), 3u);
    ASSERT_EQ(document(id).undo.size(), 1u);
    EXPECT_EQ(document(id).undo.back().label, "Mark pages for redaction");

    app_.dialog.open(Dialog::RedactPages);
    click("OK");
    EXPECT_EQ(document(id).undo.back().label, "Add redaction mark") << "the current page alone";
}

TEST_F(ToolDialogs, FindTextAndRedactMarksEveryMatchAndStaysOpen) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = app_.finish_open("minimal.pdf",
                                   cos::make_buffer(testing::corpus_bytes("structure/minimal.pdf")),
                                   false);
    ASSERT_TRUE(opened);
    dialogs::RedactSearchForm& form = app_.tool_dialogs.redact.search;
    form.phrase = "   ";
    form.marked = 9;
    app_.dialog.open(Dialog::RedactSearch);
    show();
    EXPECT_FALSE(form.marked) << "a new opening forgets the last result";
    click("Mark all");
    EXPECT_EQ(form.marked, 0u) << "a blank phrase marks nothing";
    EXPECT_TRUE(document(*opened).undo.empty());

    form.phrase = "potato";
    click("Mark all");
    EXPECT_EQ(form.marked, 1u);
    EXPECT_TRUE(app_.dialog.is_open());
    EXPECT_EQ(engine::redaction_mark_count(document(*opened)), 1u);
    EXPECT_EQ(document(*opened).undo.back().label, "Mark for redaction");
    EXPECT_TRUE(find(show(), "1 match marked for redaction.", "Label"));

    form.case_sensitive = true;
    click("Mark all");
    EXPECT_EQ(form.marked, 0u) << "case now counts";

    // The word list's count stands in the faint grey beside "Import list…".
    form.mode = dialogs::RedactSearchMode::WordList;
    form.word_list = "a\n\n a \nb";
    const WidgetTree listed = show();
    const auto count = find(listed, "2 words or phrases", "Label");
    ASSERT_TRUE(count);
    EXPECT_EQ(glyph_colours(listed.nodes.at(*count)),
              std::set<ImU32>{theme::packed(theme::palette().text_muted)});

    // The list's field grows from four rows with its lines and scrolls past 120 points.
    const auto field_height = [&](std::string list) {
        form.word_list = std::move(list);
        const WidgetTree tree = show();
        const auto field = find(tree, "One word or phrase per line", "TextInput");
        EXPECT_TRUE(field);
        const WidgetRect box = *tree.nodes.at(*field).bounds;
        return box.y1 - box.y0;
    };
    const float four_rows = field_height("a");
    EXPECT_GT(four_rows, 40);
    EXPECT_FLOAT_EQ(field_height("a\nb\nc"), four_rows);
    const float six_lines = field_height("a\nb\nc\nd\ne\nf");
    EXPECT_GT(six_lines, four_rows);
    EXPECT_LE(six_lines, 120);
    std::string long_list;
    for (int i = 0; i < 40; ++i) long_list += "word" + std::to_string(i) + "\n";
    EXPECT_FLOAT_EQ(field_height(long_list), 120);
}

// A page reading "Call {number} today" in Helvetica whose code 160 is /nbspace, the no-break
// space; with `permissions`, encrypted (user password "user") with those rights.
std::uint64_t open_phone_page(App& app, std::string_view number,
                              std::optional<std::int32_t> permissions) {
    engine::testing::FixtureSpec spec;
    spec.helvetica = true;
    spec.helvetica_differences = {160, cos::Object::name("nbspace")};
    spec.content = "BT /F1 12 Tf 72 700 Td (Call " + std::string(number) + " today) Tj ET";
    if (permissions) {
        spec.algorithm = crypt::Algorithm::Aes128;
        spec.permissions = *permissions;
    }
    auto doc = engine::Engine::open(app.engine.open_options(), "phone.pdf", std::nullopt,
                                    engine::testing::build_fixture(spec),
                                    permissions ? std::optional<std::string_view>("user")
                                                : std::nullopt);
    EXPECT_TRUE(doc);
    return doc ? app.install_document(std::move(*doc)) : 0;
}

TEST_F(ToolDialogs, PatternsReadEveryWhiteSpaceAsASpaceAndAFailedMarkClaimsNoResult) {
    const std::uint64_t id = open_phone_page(app_, R"(555\240123\2404567)", std::nullopt);
    dialogs::RedactSearchForm& form = app_.tool_dialogs.redact.search;
    form.mode = dialogs::RedactSearchMode::Patterns;
    form.pattern = 0;  // phone numbers
    app_.dialog.open(Dialog::RedactSearch);
    show();
    click("Mark all");
    EXPECT_EQ(form.marked, 1u) << "555 123 4567 with no-break spaces is a phone number";
    EXPECT_EQ(engine::redaction_mark_count(document(id)), 1u);

    // Comments refused: the mark found is not made, the status line says why, and the dialog
    // claims neither marks nor "No matches.".
    app_.dialog.close();
    open_phone_page(app_, "555-123-4567", -4 & ~32);
    form.marked.reset();
    app_.dialog.open(Dialog::RedactSearch);
    show();
    click("Mark all");
    EXPECT_FALSE(form.marked) << form.marked.value_or(99);
    EXPECT_TRUE(app_.status_text.value_or("").starts_with("Mark for redaction failed"))
        << app_.status_text.value_or("");
    const WidgetTree tree = show();
    EXPECT_FALSE(find(tree, "No matches.", "Label"));
    EXPECT_FALSE(find(tree, "1 match marked for redaction.", "Label"));
}

TEST_F(ToolDialogs, RedactionPropertiesCancelAndEscapeRestoreWhileOkKeeps) {
    app_.redact_working.use_overlay = false;
    app_.dialog.open(Dialog::RedactProps);
    click("Use overlay text", "CheckBox");
    EXPECT_TRUE(app_.redact_working.use_overlay) << "changes are live";
    click("Cancel");
    EXPECT_FALSE(app_.redact_working.use_overlay);

    app_.dialog.open(Dialog::RedactProps);
    click("Use overlay text", "CheckBox");
    press_escape();
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.redact_working.use_overlay) << "Escape is a cancel too";

    app_.dialog.open(Dialog::RedactProps);
    click("Use overlay text", "CheckBox");
    click("Make properties default", "CheckBox");
    click("OK");
    EXPECT_TRUE(app_.redact_working.use_overlay);
    EXPECT_FALSE(app_.settings.redact_prefs.use_overlay) << "not made the default";
}

// Both grids of the redaction properties keep 12 points between their columns and 10 between
// their rows; the codes' own rows stay 18 points apart (checked below).
TEST_F(ToolDialogs, RedactionPropertiesGridsSpaceTwelveAcrossAndTenDown) {
    app_.redact_working.use_overlay = true;
    app_.dialog.open(Dialog::RedactProps);
    const WidgetTree tree = show();
    auto rect = [&](std::string_view name, std::string_view kind) {
        const auto id = find(tree, name, kind);
        EXPECT_TRUE(id && tree.nodes.at(*id).bounds) << name;
        return id && tree.nodes.at(*id).bounds ? *tree.nodes.at(*id).bounds : WidgetRect{};
    };
    const struct {
        std::string_view above, above_kind, below, below_kind;
    } rows[] = {
        {"Outline colour", "ColorButton", "Fill colour", "ColorButton"},
        {"Font colour", "ColorButton", "Repeat overlay text", "CheckBox"},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(rect(r.below, r.below_kind).y0 - rect(r.above, r.above_kind).y1, 10, 0.5)
            << r.above << " / " << r.below;
    double widest = 0;
    for (std::string_view label : {"Outline colour:", "Fill colour:", "Opacity:"})
        widest = std::max(widest, rect(label, "Label").x1);
    EXPECT_NEAR(rect("Outline colour", "ColorButton").x0 - widest, 12, 0.5);
    click("Cancel");
}

// With the program's own faces, four codes a row in cells of 62 x 18 points: a box ends
// before the next code's cell begins, and a row stays clear of the appearance group.
TEST_F(ToolDialogs, RedactionCodeBoxesNeverRunIntoTheNextCode) {
    if (fonts::builtin_interface_fonts().inter_medium.empty())
        GTEST_SKIP() << "built without the interface fonts";
    ASSERT_TRUE(
        folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
    const folionix::testing::ForgetFontSetAtEnd forget_fonts;
    app_.redact_working.use_overlay = true;
    app_.redact_working.use_code = true;
    for (const settings::RedactCodeSet* set :
         {&settings::foia_codes(), &settings::privacy_act_codes()}) {
        app_.redact_working.code_set = set;
        app_.dialog.open(Dialog::RedactProps);
        const WidgetTree tree = show();
        const auto outline = find(tree, "Outline colour:", "Label");
        ASSERT_TRUE(outline && tree.nodes.at(*outline).bounds);
        const double appearance = tree.nodes.at(*outline).bounds->x0;
        std::map<double, std::vector<WidgetRect>> rows;
        for (const std::string_view code : set->codes) {
            const auto box = find(tree, code, "CheckBox");
            ASSERT_TRUE(box && tree.nodes.at(*box).bounds) << code;
            const WidgetRect& b = *tree.nodes.at(*box).bounds;
            rows[b.y0].push_back(b);
        }
        ASSERT_EQ(rows.size(), (set->codes.size() + 3) / 4) << set->display_name;
        for (auto it = std::next(rows.begin()); it != rows.end(); ++it)
            EXPECT_DOUBLE_EQ(it->first - std::prev(it)->first, 18) << set->display_name;
        for (auto& [y, boxes] : rows) {
            std::ranges::sort(boxes, {}, &WidgetRect::x0);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_LE(boxes[i].y1 - boxes[i].y0, 18) << "row at " << y << ", box " << i;
                EXPECT_LE(boxes[i].x1, boxes[0].x0 + 62.0 * static_cast<double>(i + 1))
                    << "row at " << y << ", box " << i;
                if (i > 0) {
                    EXPECT_DOUBLE_EQ(boxes[i].x0 - boxes[i - 1].x0, 62) << "row at " << y;
                }
            }
            EXPECT_LT(boxes.back().x1, appearance) << "row at " << y;
        }
        click("Cancel");
    }
}

TEST_F(ToolDialogs, ApplyRedactionsNamesTheCountAndApplies) {
    const std::uint64_t id = open_pages(2);
    app_.dialog.open(Dialog::RedactPages);
    click("OK");
    app_.dialog.open(Dialog::RedactApply);
    const WidgetTree tree = show();
    bool singular = false;
    for (const auto& [node_id, node] : tree.nodes)
        singular |= node.label && node.label->starts_with("You are about to apply 1 redaction mark.");
    EXPECT_TRUE(singular);
    click("Apply");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(engine::redaction_mark_count(document(id)), 0u);
    ASSERT_TRUE(app_.status_text);
    EXPECT_EQ(*app_.status_text,
              "Applied 1 redaction mark. Save to remove the content from the file.");
}

// The command takes the counts as it opens the review: every kind a row, in order, none checked
// in a file that hides nothing; without a document nothing opens.
TEST_F(ToolDialogs, RemoveHiddenListsEveryKindAndDisablesRemoveWithNothingChecked) {
    run_window_command(app_, "protect.remove_hidden");
    EXPECT_FALSE(app_.dialog.is_open());
    open_pages(1);
    run_window_command(app_, "protect.remove_hidden");
    EXPECT_TRUE(app_.dialog.is_open());
    ASSERT_EQ(app_.tool_dialogs.remove_hidden_items.size(), dialogs::hidden_info_kind_count);
    for (std::size_t i = 0; i < dialogs::hidden_info_kind_count; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(app_.tool_dialogs.remove_hidden_items[i].kind), i);
        EXPECT_FALSE(app_.tool_dialogs.remove_hidden_items[i].checked);
    }
    WidgetTree tree = show();
    const auto remove = find(tree, "Remove");
    ASSERT_TRUE(remove);
    EXPECT_TRUE(tree.nodes.at(*remove).disabled) << "a plain fixture hides nothing";
    EXPECT_TRUE(find(tree, "None found", "Label"));
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
}

// Hints and counts are drawn in the darker of the two greys, the note under the rows in the
// lighter one: swapped, the counts fade next to their labels.
TEST_F(ToolDialogs, RemoveHiddenDrawsHintAndCountsMutedAndTheNoteFaint) {
    open_pages(1);
    run_window_command(app_, "protect.remove_hidden");
    const WidgetTree tree = show();
    const std::uint32_t muted = theme::packed(theme::palette().text_secondary);
    const std::uint32_t faint = theme::packed(theme::palette().text_muted);
    ASSERT_NE(muted, faint);
    const struct {
        std::string_view label;
        std::uint32_t colour;
    } cases[] = {
        {"Select the items to remove from this document.", muted},
        {"None found", muted},
        {"Form fields are flattened: their values stay visible. Saving rewrites the whole file.",
         faint},
    };
    for (const auto& c : cases) {
        const auto id = find(tree, c.label, "Label");
        ASSERT_TRUE(id) << c.label;
        EXPECT_EQ(glyph_colours(tree.nodes.at(*id)), std::set<ImU32>{c.colour}) << c.label;
    }
}

TEST_F(ToolDialogs, JsConsoleEchoesTheInputAndSaysWhyNothingRan) {
    open_pages(1);
    app_.engine.javascript_off = true;
    app_.tool_dialogs.js_console.input = "  1+1 ";
    app_.dialog.open(Dialog::JsConsole);
    EXPECT_TRUE(find(show(), "JavaScript is turned off (Preferences ▸ JavaScript).", "Label"));
    click("Run");
    const auto& output = app_.tool_dialogs.js_console.output;
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0], "> 1+1");
    EXPECT_EQ(output[1], "Error: JavaScript is turned off (Preferences ▸ JavaScript)");
    click("Clear");
    EXPECT_TRUE(app_.tool_dialogs.js_console.output.empty());
    EXPECT_TRUE(app_.dialog.is_open());
    click("Close");
    EXPECT_FALSE(app_.dialog.is_open());
}

TEST_F(ToolDialogs, DocumentScriptsSaveAndDeleteByName) {
    const std::uint64_t id = open_pages(1);
    app_.tool_dialogs.document_script = {"left over", "x"};
    app_.dialog.open(Dialog::DocumentJs);
    EXPECT_TRUE(find(show(), "This document has no document-level scripts.", "Label"));
    EXPECT_TRUE(app_.tool_dialogs.document_script.name.empty()) << "opening empties the editor";

    app_.tool_dialogs.document_script = {"init", "var a = 1;"};
    click("Save");
    ASSERT_EQ(document(id).undo.size(), 1u);
    EXPECT_EQ(document(id).undo.back().label, "Edit document JavaScript");
    EXPECT_TRUE(find(show(), "init", "ListItem")) << "the list is read again";

    app_.tool_dialogs.document_script = {"other", ""};
    click("Delete");
    EXPECT_EQ(document(id).undo.size(), 1u) << "a name that isn't listed deletes nothing";
    app_.tool_dialogs.document_script.name = "init";
    click("Delete");
    EXPECT_EQ(document(id).undo.back().label, "Delete document JavaScript");
    EXPECT_TRUE(app_.tool_dialogs.document_script.name.empty());
}

// Scripts kept in a name tree split into kids are listed and Save is offered on them: the
// writer's refusal reaches the status line and the tree stays as it was.
TEST_F(ToolDialogs, DocumentScriptsOfASplitTreeReportTheWritersRefusal) {
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /Names << /JavaScript 4 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Kids [5 0 R] >>",
        "<< /Limits [(init) (init)] /Names [(init) 6 0 R] >>",
        "<< /S /JavaScript /JS (var a = 1;) >>",
    });
    const auto id = app_.finish_open(
        "split.pdf", cos::make_buffer(std::vector<std::uint8_t>(pdf.begin(), pdf.end())), false);
    ASSERT_TRUE(id);
    app_.dialog.open(Dialog::DocumentJs);
    EXPECT_TRUE(find(show(), "init", "ListItem"));

    app_.tool_dialogs.document_script = {"init", "var a = 2;"};
    click("Save");
    ASSERT_TRUE(app_.status_text);
    EXPECT_NE(app_.status_text->find("has kids"), std::string::npos) << *app_.status_text;
    EXPECT_TRUE(document(*id).undo.empty());
    const auto scripts = ::folionix::forms::document_scripts(*document(*id).document);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].script, "var a = 1;");
}

TEST_F(ToolDialogs, ActionWizardCreatesAnActionInItsEditor) {
    app_.dialog.open(Dialog::ActionWizard);
    WidgetTree tree = show();
    EXPECT_EQ(app_.tool_dialogs.wizard.selected, "Prepare for Distribution");
    // The step lines stand under their heading, 6 points below the description.
    const auto first_step = find(tree, "1. Remove hidden information", "Label");
    const auto heading = find(tree, "Steps", "Label");
    ASSERT_TRUE(first_step && heading);
    ASSERT_TRUE(tree.nodes.at(*first_step).bounds && tree.nodes.at(*heading).bounds);
    EXPECT_LT(tree.nodes.at(*heading).bounds->y1, tree.nodes.at(*first_step).bounds->y0 + 0.5);
    click("New Action…");
    ASSERT_TRUE(app_.tool_dialogs.wizard.working);
    tree = show();
    const auto save = find(tree, "Save");
    ASSERT_TRUE(save);
    EXPECT_TRUE(tree.nodes.at(*save).disabled);
    // The steps' frame keeps an 8-point margin inside its left edge, below the heading.
    const auto hint = find(tree, "Add the steps this action runs, in order.", "Label");
    const auto steps = find(tree, "Steps", "Label");
    ASSERT_TRUE(hint && steps);
    ASSERT_TRUE(tree.nodes.at(*hint).bounds && tree.nodes.at(*steps).bounds);
    EXPECT_NEAR(tree.nodes.at(*hint).bounds->x0 - tree.nodes.at(*steps).bounds->x0, 8, 0.5);
    // The frame is as tall as the list it holds: the step kind stands right under it, whether
    // the list is empty or long.
    const auto below_frame = [&](const WidgetTree& shown, std::uint64_t last) {
        const auto kind = find(shown, "Step kind", "ComboBox");
        EXPECT_TRUE(kind && shown.nodes.at(*kind).bounds);
        if (!kind || !shown.nodes.at(*kind).bounds) return 0.0;
        return shown.nodes.at(*kind).bounds->y0 - shown.nodes.at(last).bounds->y1;
    };
    // 8 points of margin, the spacing after the frame and a step row's own padding at most.
    const auto right_under = [](double gap) {
        const ImGuiStyle& style = ImGui::GetStyle();
        EXPECT_GT(gap, 8 - 0.5);
        EXPECT_LT(gap, 8 + style.ItemSpacing.y + style.FramePadding.y + 0.5);
    };
    right_under(below_frame(tree, *hint));
    // The name and description fields are 320 points wide.
    std::size_t fields = 0;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role != "TextInput" || !node.bounds) continue;
        ++fields;
        EXPECT_NEAR(node.bounds->x1 - node.bounds->x0, 320, 0.5);
    }
    EXPECT_EQ(fields, 2u);
    app_.tool_dialogs.wizard.working->name = " Tidy ";
    for (int i = 0; i < 8; ++i) click("Add Step");
    tree = show();
    std::optional<std::uint64_t> eighth;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == "Label" && node.label && node.label->starts_with("8. ")) eighth = id;
    ASSERT_TRUE(eighth && tree.nodes.at(*eighth).bounds);
    right_under(below_frame(tree, *eighth));
    // The rows' Remove buttons end 8 points inside the frame, which spans the content width.
    const auto save_button = find(tree, "Save");
    ASSERT_TRUE(save_button);
    std::size_t removes = 0;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role != "Button" || node.label != "Remove") continue;
        ++removes;
        EXPECT_NEAR(node.bounds->x1, tree.nodes.at(*save_button).bounds->x1 - 8, 0.5);
    }
    EXPECT_EQ(removes, 8u);
    click("Save");
    ASSERT_EQ(app_.settings.actions.size(), 1u);
    EXPECT_EQ(app_.settings.actions[0].name, "Tidy");
    EXPECT_TRUE(app_.dialog.is_open()) << "saving returns to the list";
    EXPECT_FALSE(app_.tool_dialogs.wizard.working);
    click("Close");
    EXPECT_FALSE(app_.dialog.is_open());
}

// Running an action has its own wording in languages where a bare "Start" reads otherwise.
// A stored action named as a preset is listed after it; Edit… and Delete, in the row of Start
// and Close, still reach the stored one, and Delete removes it, leaving the preset.
TEST_F(ToolDialogs, ActionWizardEditsAStoredActionNamedAsAPreset) {
    app_.settings.actions = {{"Prepare for Distribution", "mine", {}, false}};
    app_.dialog.open(Dialog::ActionWizard);
    const WidgetTree tree = show();
    EXPECT_EQ(app_.tool_dialogs.wizard.selected, "Prepare for Distribution");
    // The list's buttons and Start and Close stand in one row, Start and Close at its end.
    const auto new_action = find(tree, "New Action…");
    const auto edit = find(tree, "Edit…");
    const auto remove = find(tree, "Delete");
    const auto start = find(tree, "Start");
    ASSERT_TRUE(new_action && edit && remove && start);
    const WidgetRect start_rect = *tree.nodes.at(*start).bounds;
    for (const auto id : {*new_action, *edit, *remove}) {
        const WidgetRect rect = *tree.nodes.at(id).bounds;
        EXPECT_LT(rect.y0, start_rect.y1) << *tree.nodes.at(id).label;
        EXPECT_GT(rect.y1, start_rect.y0) << *tree.nodes.at(id).label;
        EXPECT_LT(rect.x1, start_rect.x0) << *tree.nodes.at(id).label;
    }
    click("Delete");
    EXPECT_TRUE(app_.settings.actions.empty());
}

TEST_F(ToolDialogs, ActionWizardStartTakesTheWizardsOwnTranslation) {
    i18n::set_current_language(*i18n::find_language("de"));
    app_.dialog.open(Dialog::ActionWizard);
    const WidgetTree tree = show();
    i18n::set_current_language(i18n::english());
    EXPECT_TRUE(find(tree, "Ausführen"));
    EXPECT_FALSE(find(tree, "Start"));
}

TEST_F(ToolDialogs, EachWizardCommandOpensOnItsOwnActionWhateverWasChosenBefore) {
    struct Case {
        std::string_view command;
        std::string_view shown;
    };
    constexpr Case cases[] = {{"actions.distribution", "Prepare for Distribution"},
                              {"actions.optimize_scans", "Optimize Scanned Documents"},
                              {"actions.distribution", "Prepare for Distribution"},
                              {"actions.wizard", "Prepare for Distribution"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // What the user chose the last time the wizard was open.
        app_.tool_dialogs.wizard.selected = "Add Page Numbers";
        app_.tool_dialogs.wizard.working.reset();
        ASSERT_TRUE(commands::execute(app_, c.command));
        show();
        EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::ActionWizard));
        EXPECT_EQ(app_.tool_dialogs.wizard.selected, c.shown);
        click("Close");
    }
}

// The PDF/A dialog opens afresh: the findings of an earlier check (perhaps of another document)
// and the level chosen then are not shown as this document's.
TEST_F(ToolDialogs, ThePdfaCommandOpensTheDialogWithoutTheLastChecksFindings) {
    open_pages(1);
    app_.tool_records.pdfa.level = pdfa::Level::A3b;
    app_.tool_records.pdfa.findings.emplace();
    ASSERT_TRUE(commands::execute(app_, "standards.pdfa"));
    show();
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::PdfA));
    EXPECT_FALSE(app_.tool_records.pdfa.findings);
    EXPECT_EQ(app_.tool_records.pdfa.level, pdfa::Level::A2b);
    click("Close");
    EXPECT_FALSE(app_.dialog.is_open());
}

}  // namespace
}  // namespace folionix::ui

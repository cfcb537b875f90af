#include <gtest/gtest.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "annot/comment_list.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "forms/field_list.hpp"
#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "support/pdf_text.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/fill_text_overlay.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

std::vector<std::uint8_t> push_button_form() {
    std::ifstream in("tests/data/forms/push-buttons.pdf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A two-page form in the page view: a text field "name" (Ann), a combo box "colour" (Red of
// Red, Green, Blue) and the push buttons reset (ResetForm), last (LastPage), submit
// (SubmitForm) and idle (no action). Clicks land on page points as the page view places them.
class FormOverlays : public folionix::testing::DocumentFrames {
protected:
    FormOverlays() : DocumentFrames(ImVec2(1200, 1000)) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Tab] = kTab;
    }

    static constexpr int kEscape = 256;
    static constexpr int kEnter = 257;
    static constexpr int kTab = 258;

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(app, time_, {.actions = std::move(actions)});
    }
    void press_key(int key) {
        ImGui::GetIO().KeysDown[key] = true;
        frame();
        ImGui::GetIO().KeysDown[key] = false;
        frame();
    }
    // A paragraph's typing is applied with Ctrl+Enter; a plain Enter breaks its line.
    void press_ctrl_enter() {
        ImGui::GetIO().KeyCtrl = true;
        press_key(kEnter);
        ImGui::GetIO().KeyCtrl = false;
    }
    void open() { open_document("push-buttons.pdf", push_button_form()); }

    // Where a point of the first page is on screen this frame.
    canvas::ScreenPoint on_screen(double x, double y) {
        const auto placement = canvas::drawn_placement(view().tab, doc(), 0);
        EXPECT_TRUE(placement);
        const canvas::DocumentPages pages{doc().pages};
        const canvas::DrawnPage drawn{0, *placement, pages};
        return drawn.page_to_screen({x, y});
    }
    // A select-tool click on the page, as the page view hands it on; then the frame that
    // applies what it queued.
    bool click(double x, double y) {
        const bool taken = canvas::open_field_editor_at(view(), doc(), on_screen(x, y));
        frame();
        return taken;
    }
    std::vector<std::string> value_of(std::string_view field) {
        for (const folionix::forms::Field& f : folionix::forms::fields(*doc().document).fields) {
            if (f.name == field) return f.value;
        }
        return {"<no field>"};
    }
    std::string last_undo_name() {
        return doc().undo.empty() ? "" : doc().undo.back().label;
    }
};

// Vertices drawn this frame in the form editor's fill over each field while it is prepared.
int field_fill_vertices() {
    const ImDrawData* data = ImGui::GetDrawData();
    int count = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col == canvas::im_colour({27, 52, 84, 89})) ++count;
        }
    }
    return count;
}

TEST_F(FormOverlays, PreviewDrawsTheFormAsFilledInAndEditFieldsFramesItAgain) {
    app.settings.docking_left_open = true;
    app.mode = settings::WorkspaceMode::All;
    open();
    commands::invoke(app, "form.prepare");
    app.quick_tool = {settings::QuickTool::Kind::AddField, 0, 0};
    frame();
    WidgetTree tree = frame();
    ASSERT_TRUE(view().tab.tools.form.preparing);
    EXPECT_GT(field_fill_vertices(), 0) << "the fields are framed for editing";
    const auto button = [&](std::string_view label) {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label == label) return std::optional(n.id);
        }
        return std::optional<std::uint64_t>();
    };
    const std::optional<std::uint64_t> preview = button("Preview");
    ASSERT_TRUE(preview);
    frame({{WidgetAction::Click, *preview}});
    tree = frame();
    EXPECT_TRUE(app.form_preview);
    EXPECT_EQ(app.quick_tool, settings::QuickTool{}) << "no field tool stays in use";
    EXPECT_FALSE(view().tab.tools.form.preparing);
    EXPECT_EQ(field_fill_vertices(), 0) << "the form shows as it is filled in";
    const std::optional<std::uint64_t> edit = button("Edit fields");
    ASSERT_TRUE(edit);
    frame({{WidgetAction::Click, *edit}});
    frame();
    EXPECT_FALSE(app.form_preview);
    EXPECT_TRUE(view().tab.tools.form.preparing) << "preparation is taken up again";
    EXPECT_GT(field_fill_vertices(), 0);
}

// The page edits the fields while the tools panel shows the form group, whichever way it was
// opened, or while a field tool is in hand, unless the form is previewed; the select tool
// fills them in otherwise.
TEST_F(FormOverlays, FieldsAreEditedWhileTheFormToolIsInUseAndNotPreviewed) {
    struct Case {
        const char* what;
        std::function<void(App&)> act;
        bool edited;
    };
    const auto close_panel = [](App& a) { a.settings.docking_left_open = false; };
    const Case cases[] = {
        {"the form group opened from the tools list",
         [](App& a) { a.open_tool_panel("form"); }, true},
        {"Prepare a form", [](App& a) { commands::invoke(a, "form.prepare"); }, true},
        {"a field tool, the tools panel closed",
         [&](App& a) {
             commands::invoke(a, "form.add.text");
             close_panel(a);
         },
         true},
        {"the form group previewed",
         [](App& a) {
             commands::invoke(a, "form.prepare");
             a.form_preview = true;
         },
         false},
        {"another group after the form's",
         [](App& a) {
             commands::invoke(a, "form.prepare");
             a.open_tool_panel("comment");
         },
         false},
        {"the tools panel closed on the form group",
         [&](App& a) {
             commands::invoke(a, "form.prepare");
             close_panel(a);
         },
         false},
    };
    open();
    for (const Case& c : cases) {
        app.tool_group.reset();
        app.settings.docking_left_open = true;
        app.form_preview = false;
        app.quick_tool = {};
        frame();
        EXPECT_FALSE(view().tab.tools.form.preparing) << c.what << ": filled in at first";
        c.act(app);
        frame();
        frame();
        EXPECT_EQ(app.form_editing_active(), c.edited) << c.what;
        EXPECT_EQ(view().tab.tools.form.preparing, c.edited) << c.what;
        EXPECT_EQ(field_fill_vertices() > 0, c.edited) << c.what << ": the fields framed";
    }
}

// Prepare form on a page without fields starts from the fields detection finds there (a form
// that has fields starts from those).
TEST_F(FormOverlays, PreparingAFormWithoutFieldsDetectsItsFields) {
    const auto detected = [&] {
        const std::string said = app.status_text.value_or("");
        return said.starts_with("Detected") || said == "No form fields were detected";
    };
    const std::string content = "BT /F1 11 Tf 72 700 Td (Name: ______________________) Tj ET\n"
                                "0 G 1 w 160 640 m 400 640 l S\n";
    const std::string file = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "endstream",
    });
    open_document("no-fields.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
    app.status_text.reset();
    commands::invoke(app, "form.prepare");
    frame();
    EXPECT_TRUE(detected()) << app.status_text.value_or("(nothing said)");
    EXPECT_TRUE(view().tab.tools.form.preparing);
}

// A field edit the form editor left queued would land after the fields were started over (a new
// field tool, the form cleared); another kind of pending edit is not the form's to drop.
TEST_F(FormOverlays, AFieldAnotherEditRemovedLeavesTheSelectionInTheNextFrame) {
    open();
    const std::uint64_t id = doc().id;
    app.field_dialogs.selections[id] = {ui::forms::SelectedWidget{"name", 0},
                                        {{"colour", 7}, {"colour", 0}, {"reset", 0}}};
    frame();
    const ui::forms::FieldSelection without_the_missing_widget{
        ui::forms::SelectedWidget{"name", 0}, {{"colour", 0}, {"reset", 0}}};
    EXPECT_EQ(app.field_dialogs.selections[id], without_the_missing_widget);
    ASSERT_TRUE(editing::apply_edit(app, engine::EditOp{engine::EditOp::DeleteFields{"name"}}));
    frame();
    const ui::forms::FieldSelection kept{ui::forms::SelectedWidget{"colour", 0}, {{"reset", 0}}};
    EXPECT_EQ(app.field_dialogs.selections[id], kept);
    EXPECT_EQ(view().tab.tools.form.selection, kept);
}

TEST_F(FormOverlays, StartingOverWithTheFieldsDropsTheirPendingEdit) {
    using engine::EditOp;
    const EditOp field_edit{EditOp::DeleteFields{"name"}};
    const EditOp field_batch{EditOp::Batch{
        "Move fields",
        {EditOp{EditOp::MoveFieldInTabOrder{"name", true}}, EditOp{EditOp::DeleteFields{"colour"}}}}};
    const EditOp page_edit{EditOp::DeletePages{{1}}};
    struct Case {
        const char* command;
        const EditOp* pending;
        bool kept;
    };
    const Case cases[] = {
        {"form.add.text", &field_edit, false},   {"form.add.signature", &field_batch, false},
        {"form.clear", &field_edit, false},      {"form.add.checkbox", &page_edit, true},
        {"form.detect", &field_edit, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view().tab.pending_operation = *c.pending;
        commands::invoke(app, c.command);
        EXPECT_EQ(view().tab.pending_operation.has_value(), c.kept);
        view().tab.pending_operation.reset();
    }
}

TEST_F(FormOverlays, PushButtonsActOrSaySoInTheStatusLine) {
    open();
    struct Case {
        double x, y;
        const char* status;  // none: no message expected
        std::uint64_t page;
    };
    const Case cases[] = {
        {330, 600, "submit submits the form to https://example.org/submit; Quib Pro doesn't send "
                   "form data. Save the document to keep your entries.", 0},
        {450, 600, "idle has no action", 0},
        {200, 600, nullptr, 1},  // LastPage
    };
    for (const Case& c : cases) {
        app.status_text.reset();
        view().tab.current_page = 0;
        EXPECT_TRUE(click(c.x, c.y)) << c.x;
        if (c.status) {
            ASSERT_TRUE(app.status_text) << c.x;
            EXPECT_EQ(*app.status_text, c.status);
        }
        EXPECT_EQ(view().tab.current_page, c.page) << c.x;
    }
    EXPECT_TRUE(doc().undo.empty()) << "none of them changes the document";
}

TEST_F(FormOverlays, PushButtonsAndListsActAtTheClickNotThePress) {
    open();
    const auto pointer = [&](canvas::ScreenPoint at, bool down) {
        folionix::testing::app_frame(app, time_, {.pointer = ImVec2(at.x, at.y), .buttons = {down}});
    };
    // The button "idle" says so in the status line; the drop-down "colour" opens its editor.
    const canvas::ScreenPoint idle = on_screen(450, 600), colour = on_screen(100, 650);
    pointer(idle, false);
    app.status_text.reset();
    pointer(idle, true);
    pointer(idle, true);
    EXPECT_FALSE(app.status_text) << "the button ran while still held";
    pointer(idle, false);
    pointer(idle, false);
    ASSERT_TRUE(app.status_text) << "the click ran nothing";
    EXPECT_EQ(*app.status_text, "idle has no action");

    pointer(colour, false);
    pointer(colour, true);
    pointer(colour, true);
    EXPECT_FALSE(view().field_editor.editor) << "the drop-down opened while still held";
    pointer(colour, false);
    pointer(colour, false);
    EXPECT_TRUE(view().field_editor.editor) << "the click opened nothing";
}

// A click on a push button is carried out after the page's other requests of its frame: its
// notice or its message is the one the status line keeps.
TEST_F(FormOverlays, AClickedButtonHasTheFramesLastWord) {
    open();
    const auto pointer = [&](canvas::ScreenPoint at, bool down) {
        folionix::testing::app_frame(app, time_, {.pointer = ImVec2(at.x, at.y), .buttons = {down}});
    };
    struct Case {
        double x, y;
        const char* status;
    };
    const Case cases[] = {
        {330, 600, "submit submits the form to https://example.org/submit; Quib Pro doesn't send "
                   "form data. Save the document to keep your entries."},
        {450, 600, "idle has no action"},
    };
    for (const Case& c : cases) {
        const canvas::ScreenPoint at = on_screen(c.x, c.y);
        pointer(at, false);
        pointer(at, true);
        pointer(at, true);
        app.status_text.reset();
        view().tab.tools.comments.message = "A tool's message";
        pointer(at, false);
        EXPECT_EQ(app.status_text.value_or(""), c.status) << c.x;
    }
}

TEST_F(FormOverlays, ButtonsThatOpenAWebAddressAskFirst) {
    // "site" opens its address by a URI action, "help" by a script calling app.launchURL, which
    // is read as the same action.
    std::ifstream in("tests/data/forms/link-buttons.pdf", std::ios::binary);
    open_document("link-buttons.pdf",
                  {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    struct Case {
        double x;
        const char* address;
        dialogs::LinkSource source;
    };
    for (const Case& c : {Case{140, "https://example.org/site", dialogs::LinkSource::Button},
                          Case{300, "https://example.org/help", dialogs::LinkSource::Button}}) {
        app.prompts.link_prompt.reset();
        EXPECT_TRUE(click(c.x, 605)) << c.address;
        for (int i = 0; i < 20 && !app.prompts.link_prompt; ++i) frame();
        ASSERT_TRUE(app.prompts.link_prompt) << c.address;
        EXPECT_EQ(app.prompts.link_prompt->address, c.address);
        EXPECT_EQ(app.prompts.link_prompt->source, c.source);
        const WidgetTree tree = frame();
        EXPECT_TRUE(std::any_of(tree.nodes.begin(), tree.nodes.end(), [](const auto& n) {
            return n.second.label == "Open this web page?";
        })) << c.address;
    }
}

TEST_F(FormOverlays, ResetButtonClearsTheFormAndClosesTheEditor) {
    open();
    ASSERT_EQ(value_of("name"), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(click(100, 700));
    ASSERT_TRUE(view().field_editor.editor) << "the text field's editor is open";
    EXPECT_TRUE(click(100, 600));
    EXPECT_FALSE(view().field_editor.editor);
    EXPECT_TRUE(value_of("name").empty());
    EXPECT_TRUE(value_of("colour").empty());
    EXPECT_EQ(last_undo_name(), "Clear form");
}

TEST_F(FormOverlays, ReadOnlyButtonOnlySaysSo) {
    open();
    // The listing is what a click reads: a read-only flag there keeps the reset from acting.
    canvas::form_fields_of(view(), doc());
    auto list = std::make_shared<folionix::forms::FieldList>(*view().form_fields);
    for (folionix::forms::Field& f : list->fields) {
        if (f.name == "reset") f.flags |= folionix::forms::kFlagReadOnly;
    }
    view().form_fields = list;
    EXPECT_TRUE(click(100, 600));
    ASSERT_TRUE(app.status_text);
    EXPECT_EQ(*app.status_text, "reset is read-only");
    EXPECT_EQ(value_of("name"), std::vector<std::string>{"Ann"});
}

// The opening read the listing off the window's thread: the frame takes it rather than walk
// the form again; an edited state gets a listing of its own.
TEST_F(FormOverlays, TheOpenedStatesListingIsTheOpeningsOwn) {
    open();
    ASSERT_TRUE(doc().fields_read);
    EXPECT_EQ(&canvas::form_fields_of(view(), doc()), doc().fields_read.get());
    ASSERT_TRUE(app.engine.apply_change(
        app.tabs[0].document_id,
        engine::EditOp{engine::EditOp::FillField{"name", {engine::FieldValue::Text{"Bo"}}}}));
    const folionix::forms::FieldList& edited = canvas::form_fields_of(view(), doc());
    EXPECT_NE(&edited, doc().fields_read.get());
    const auto name = std::ranges::find(edited.fields, "name", &folionix::forms::Field::name);
    ASSERT_NE(name, edited.fields.end());
    EXPECT_EQ(name->value, std::vector<std::string>{"Bo"});
}

TEST_F(FormOverlays, ComboChoiceFromTheOptionsListIsOneEdit) {
    open();
    EXPECT_TRUE(click(100, 650));
    ASSERT_TRUE(view().field_editor.editor);
    WidgetTree tree = frame();
    const WidgetNode* green = nullptr;
    for (const auto& [id, node] : tree.nodes) {
        if (node.label == "Green" && node.role == "ListItem") green = &node;
    }
    ASSERT_TRUE(green) << "the options are listed under the combo box";
    frame({{WidgetAction::Click, green->id}});
    frame();
    EXPECT_EQ(value_of("colour"), std::vector<std::string>{"Green"});
    EXPECT_FALSE(view().field_editor.editor);
    EXPECT_EQ(doc().undo.size(), 1u);
}

// Vertices drawn this frame in the background the canvas lays under a value it paints itself.
int painted_value_vertices() {
    const ImDrawData* data = ImGui::GetDrawData();
    int count = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col == canvas::im_colour({255, 255, 244, 255})) ++count;
        }
    }
    return count;
}

// The page image shows a value chosen on the canvas only once it is drawn again: while the page
// shows an image from before, the canvas paints the value; a change of the whole document hands
// the page back to its images.
TEST_F(FormOverlays, AValueJustChosenIsPaintedUntilThePagesAreDrawnAgain) {
    open();
    frame();
    EXPECT_EQ(painted_value_vertices(), 0);
    EXPECT_TRUE(click(100, 650));
    WidgetTree tree = frame();
    const WidgetNode* green = nullptr;
    for (const auto& [id, node] : tree.nodes) {
        if (node.label == "Green" && node.role == "ListItem") green = &node;
    }
    ASSERT_TRUE(green);
    frame({{WidgetAction::Click, green->id}});
    frame();
    ASSERT_EQ(value_of("colour"), std::vector<std::string>{"Green"});
    using Painted = std::set<std::pair<std::string, std::uint64_t>>;
    EXPECT_EQ(view().tab.live_painted_widgets, (Painted{{"colour", 0}}));
    // Once the page's new image is in, it shows the value itself.
    const auto fresh = [&] {
        const auto image = view().tab.page_renders.find(0);
        return image != view().tab.page_renders.end() &&
               image->second.key != canvas::stale_render_key;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fresh() && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fresh());
    frame();
    EXPECT_EQ(painted_value_vertices(), 0);
    // The page's image out of date again (the frame draws it before asking for a new one).
    view().tab.invalidate_page(0);
    frame();
    EXPECT_GT(painted_value_vertices(), 0);

    view().tab.invalidate_renders();
    frame();
    EXPECT_TRUE(view().tab.live_painted_widgets.empty());
    EXPECT_EQ(painted_value_vertices(), 0);
}

// The options hang 2 points under the combo box at any zoom, not 2 points of the page
// (positions are whole points).
TEST_F(FormOverlays, ComboOptionsOpenTwoPointsUnderTheBoxAtAnyZoom) {
    open();
    const folionix::forms::Widget* combo = nullptr;
    const folionix::forms::FieldList listed = folionix::forms::fields(*doc().document);
    for (const folionix::forms::Field& f : listed.fields) {
        if (f.name == "colour") combo = &f.widgets.at(0);
    }
    ASSERT_NE(combo, nullptr);
    for (const float zoom : {1.0f, 3.0f}) {
        view().tab.set_zoom(zoom, 0, 0);
        frame();
        frame();
        const canvas::ScreenPoint bottom = on_screen(combo->rect[0], combo->rect[1]);
        EXPECT_TRUE(click(combo->rect[0] + 4, combo->rect[1] + 4));
        frame();
        const ImGuiWindow* popup =
            ImGui::FindWindowByName(fmt::format("##form-choices-{}", view().tab.document_id).c_str());
        ASSERT_NE(popup, nullptr);
        EXPECT_NEAR(popup->Pos.y, bottom.y + 2, 1.0f) << "zoom " << zoom;
        EXPECT_NEAR(popup->Pos.x, bottom.x, 1.0f) << "zoom " << zoom;
        press_key(kEscape);
        ASSERT_FALSE(view().field_editor.editor);
    }
}

TEST_F(FormOverlays, ComboEscapeClosesWithoutAChange) {
    open();
    EXPECT_TRUE(click(100, 650));
    frame();
    press_key(kEscape);
    EXPECT_FALSE(view().field_editor.editor);
    EXPECT_EQ(value_of("colour"), std::vector<std::string>{"Red"});
}

// Tab from the combo box wraps to the text field, whose whole value is selected as it takes
// the keyboard: what is typed replaces it.
TEST_F(FormOverlays, TabOpensTheNextFieldWithItsValueSelected) {
    open();
    EXPECT_TRUE(click(100, 650));
    frame();
    press_key(kTab);
    ASSERT_TRUE(view().field_editor.editor);
    ASSERT_EQ(view().field_editor.editor->full_name, "name");
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("Zoe");
    frame();
    EXPECT_EQ(view().field_editor.editor->text, "Zoe");
    press_key(kEnter);
    EXPECT_EQ(value_of("name"), std::vector<std::string>{"Zoe"});
}

// A script moving the focus to a field opens the field's editor, as a click on it would; the
// name may be a parent's, whose first field below it takes the focus.
TEST_F(FormOverlays, AScriptsFocusMoveOpensTheFieldsEditor) {
    open();
    const auto focus = [&](std::string name) {
        engine::js::ScriptReport effects;
        effects.effects.push_back({engine::js::ScriptEffect::Focus{std::move(name)}});
        js::apply_script_effects(app, doc().id, effects);
        frame();
    };
    for (const char* nothing : {"nam", "name.x", "reset", ""}) {
        focus(nothing);
        EXPECT_FALSE(view().field_editor.editor) << nothing;
    }
    // From the document's own script, as a button's action runs it.
    js::run_field_script(app, doc().id, "reset", "this.getField(\"name\").setFocus();");
    frame();
    ASSERT_TRUE(view().field_editor.editor);
    EXPECT_EQ(view().field_editor.editor->full_name, "name");
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("Zoe");
    frame();
    // Moving on keeps what was typed into the field left.
    focus("colour");
    ASSERT_TRUE(view().field_editor.editor);
    EXPECT_EQ(view().field_editor.editor->full_name, "colour");
    frame();
    EXPECT_EQ(value_of("name"), std::vector<std::string>{"Zoe"});
}

// A press on the field being typed into keeps its text; a press on another field commits what
// was typed into the one left.
TEST_F(FormOverlays, PressOnAFieldKeepsTheTextTypedIntoTheOpenEditor) {
    open();
    EXPECT_TRUE(click(100, 700));
    ASSERT_TRUE(view().field_editor.editor);
    view().field_editor.editor->text = "Bob";
    view().field_editor.reload_text = true;
    frame();

    EXPECT_TRUE(click(100, 700));
    ASSERT_TRUE(view().field_editor.editor);
    EXPECT_EQ(view().field_editor.editor->text, "Bob");
    EXPECT_EQ(value_of("name"), std::vector<std::string>{"Ann"});

    EXPECT_TRUE(click(100, 650));
    frame();
    ASSERT_TRUE(view().field_editor.editor);
    EXPECT_EQ(view().field_editor.editor->full_name, "colour");
    EXPECT_EQ(value_of("name"), std::vector<std::string>{"Bob"});
    EXPECT_EQ(doc().undo.size(), 1u);
}

TEST_F(FormOverlays, FillAndSignTextIsAddedTrimmedOnEnter) {
    open();
    app.quick_tool = {settings::QuickTool::Kind::FillSign, 0, 0};
    canvas::fill_text_step(app, app.tool, view(), doc(), on_screen(100, 400));
    ASSERT_TRUE(view().fill_text);
    EXPECT_EQ(view().fill_text->page, 0u);
    EXPECT_NEAR(view().fill_text->at.x, 100, 0.5);
    EXPECT_NEAR(view().fill_text->at.y, 400, 0.5);
    frame();
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("  Signed by Ann ");
    frame();
    EXPECT_EQ(view().fill_text->text, "  Signed by Ann ");
    press_key(kEnter);
    EXPECT_FALSE(view().fill_text);
    ASSERT_EQ(doc().undo.size(), 1u);
    const std::optional<std::string> added = annot::list_comments(*doc().document).back().contents;
    EXPECT_EQ(added, std::optional<std::string>("Signed by Ann"));
}

TEST_F(FormOverlays, FillAndSignBlankOrEscapedTextAddsNothing) {
    open();
    app.quick_tool = {settings::QuickTool::Kind::FillSign, 0, 0};
    for (const int key : {kEscape, kEnter}) {
        canvas::fill_text_step(app, app.tool, view(), doc(), on_screen(100, 400));
        frame();
        frame();
        ImGui::GetIO().AddInputCharactersUTF8(key == kEnter ? "   " : "typed");
        frame();
        press_key(key);
        EXPECT_FALSE(view().fill_text) << key;
    }
    EXPECT_TRUE(doc().undo.empty());
}

// Fill & Sign text still in its box is work the user would lose: closing the tab asks, and the
// commit before saving makes the item (blank text is nothing to keep).
TEST_F(FormOverlays, FillAndSignTextBeingTypedIsUnsavedAndGoesInBeforeSaving) {
    open();
    view().fill_text = canvas::FillTextEntry{"   ", 0, {100, 400}, 12};
    EXPECT_FALSE(app.tab_has_unsaved_changes(0));
    view().fill_text->text = "  Signed by Ann ";
    EXPECT_TRUE(app.tab_has_unsaved_changes(0));
    commands::close_tab_with_prompt(app, 0);
    EXPECT_EQ(app.tabs.size(), 1u) << "the tab waits for the answer";
    EXPECT_TRUE(app.command_state.pending_close);
    app.command_state.pending_close.reset();
    app.prompts.save_prompt.reset();

    ASSERT_TRUE(commands::commit_edits_before_save(app, 0));
    EXPECT_FALSE(view().fill_text);
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(annot::list_comments(*doc().document).back().contents,
              std::optional<std::string>("Signed by Ann"));
}

// A value typed into a field and not yet left is lost by closing the tab: it counts as unsaved
// only while it would change the field.
TEST_F(FormOverlays, FieldValueBeingTypedIsUnsavedOnlyWhenItChangesTheField) {
    open();
    EXPECT_TRUE(click(100, 700));
    ASSERT_TRUE(view().field_editor.editor);
    EXPECT_FALSE(app.tab_has_unsaved_changes(0)) << "the field's own value";
    view().field_editor.editor->text = "Bob";
    EXPECT_TRUE(app.tab_has_unsaved_changes(0));
    commands::close_tab_with_prompt(app, 0);
    ASSERT_EQ(app.tabs.size(), 1u) << "the tab waits for the answer";
    EXPECT_TRUE(app.command_state.pending_close);
    app.command_state.pending_close.reset();
    app.prompts.save_prompt.reset();
    view().field_editor.editor->text = "Ann";
    EXPECT_FALSE(app.tab_has_unsaved_changes(0)) << "typed back to the field's value";
}

TEST_F(FormOverlays, ParagraphRetypedWithTheEditTextToolIsOneEdit) {
    open();
    const auto block_of = [&](std::string_view starts) -> std::optional<std::uint64_t> {
        auto blocks = edit::page_text_blocks(*doc().document, 0);
        if (!blocks) return std::nullopt;
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            if ((*blocks)[i].text.starts_with(starts)) return i;
        }
        return std::nullopt;
    };
    const std::optional<std::uint64_t> block = block_of("The quick brown fox");
    ASSERT_TRUE(block);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, *block};
    frame();  // the page's faces may be baked first: the paragraph opens a frame later
    frame();
    ASSERT_TRUE(view().text_edit);
    EXPECT_EQ(view().text_edit->initial, "The quick brown fox jumps over the lazy dog.");
    frame();
    ImGui::GetIO().AddInputCharactersUTF8(" Twice.");
    frame();
    press_ctrl_enter();
    EXPECT_FALSE(view().text_edit);
    EXPECT_FALSE(view().tab.tools.paragraphs.open);
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(last_undo_name(), "Edit text");
    EXPECT_TRUE(block_of("The quick brown fox jumps over the lazy dog. Twice."));
}

// In the window the retyped paragraph's commit runs on a worker: the frame that takes Ctrl+Enter
// returns with the document as it was, still readable, the card naming the edit; the next
// paragraph waits for the commit, which lands as the one "Edit text" change when the worker ends.
TEST_F(FormOverlays, ParagraphCommitRunsOnAWorkerWhileTheFramesGoOn) {
    open();
    app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)>) {};
    std::vector<jobs::Job> held;
    app.edit_work.launch = [&](jobs::Job job) -> std::expected<void, platform::Error> {
        held.push_back(std::move(job));
        return {};
    };
    const auto block_of = [&](std::string_view starts) -> std::optional<std::uint64_t> {
        auto blocks = edit::page_text_blocks(*doc().document, 0);
        if (!blocks) return std::nullopt;
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            if ((*blocks)[i].text.starts_with(starts)) return i;
        }
        return std::nullopt;
    };
    const std::string before = "The quick brown fox jumps over the lazy dog.";
    const std::optional<std::uint64_t> block = block_of(before);
    ASSERT_TRUE(block);
    const std::pair<std::uint64_t, std::uint64_t> paragraph{0, *block};
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = paragraph;
    frame();
    frame();
    ASSERT_TRUE(view().text_edit);
    frame();
    ImGui::GetIO().AddInputCharactersUTF8(" Twice.");
    frame();
    press_ctrl_enter();
    EXPECT_FALSE(view().text_edit);
    ASSERT_EQ(held.size(), 1u) << "the commit went to a worker";
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_TRUE(doc().being_changed);
    EXPECT_FALSE(block_of(before + " Twice."));
    EXPECT_EQ(editing::running_edit_title(app), "Edit text");
    // The edit is unsaved work, and the tab stays until it is in.
    EXPECT_TRUE(app.tab_has_unsaved_changes(0));
    app.close_tab(0);
    ASSERT_EQ(app.tabs.size(), 1u);
    // A save asked for meanwhile waits for the change and goes on once it is in.
    bool saved = false;
    EXPECT_FALSE(commands::commit_edits_before_save(app, 0, [&] { saved = true; }));
    EXPECT_FALSE(saved);
    // The paragraph asked for meanwhile opens from the changed page, once the change is in.
    view().tab.tools.paragraphs.open = paragraph;
    frame();
    EXPECT_FALSE(view().text_edit);

    held.front()();
    frame();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(doc().being_changed);
    EXPECT_FALSE(editing::running_edit_title(app));
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().undo.back().label, "Edit text");
    EXPECT_TRUE(block_of(before + " Twice."));
    frame();
    ASSERT_TRUE(view().text_edit);
    EXPECT_EQ(view().text_edit->initial, before + " Twice.");
}

TEST_F(FormOverlays, ParagraphEscapeOrAnotherToolLeavesTheTextAlone) {
    open();
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    frame();
    frame();
    press_key(kEscape);
    EXPECT_FALSE(view().text_edit);
    EXPECT_FALSE(view().tab.tools.paragraphs.open);
    // Unchanged text commits nothing when the user turns to another tool.
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    frame();
    app.quick_tool = {};
    frame();
    EXPECT_FALSE(view().text_edit);
    EXPECT_TRUE(doc().undo.empty());
}

}  // namespace
}  // namespace folionix::ui

/*
 * Feeds an App single frames of hand-made input and checks what is left in its state and in the
 * WindowCommands handed back to the window. Most frames go through step, which takes a time, keys
 * and an optional close request. Tests that need focus, platform or held-key state fill a
 * FrameInput and call update themselves. Unsaved work comes from add_modified_document, and a
 * close that meets it leaves a prompt plus a pending close for a later frame to answer. The
 * gesture table is shared by the Escape and the focus tests, while the prompt's wording is checked
 * in frames drawn with a headless ImGui context.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/commands/command_table.hpp"
#include "frame_support.hpp"
#include "ui/canvas/canvas_gesture.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/frame/shortcut_keys.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "support/temp_path.hpp"

namespace folionix::ui {
namespace {

using testing::add_modified_document;
using testing::press;
using testing::step;

TEST(Quit, CtrlQClosesAtOnceOnlyWithoutUnsavedChanges) {
    struct Case {
        std::uint8_t mods;
        bool quits;
    };
    // Only the exact modifier set quits: Ctrl+Q does, but an added Shift or Alt makes it a
    // different combination, and Q alone is just a letter.
    const Case cases[] = {{ModCtrl, true}, {ModCtrl | ModShift, false}, {ModCtrl | ModAlt, false},
                          {0, false}};
    for (const Case& c : cases) {
        // A fresh App for each row, because a quit leaves quitting set and would carry over into
        // the next case.
        App app;
        const WindowCommands commands = step(app, 1, {press(GLFW_KEY_Q, c.mods)});
        EXPECT_EQ(commands.close, c.quits) << int(c.mods);
        EXPECT_EQ(app.quitting, c.quits);
        EXPECT_FALSE(app.prompts.save_prompt);
    }
    App unsaved;
    add_modified_document(unsaved);
    const WindowCommands commands = step(unsaved, 1, {press(GLFW_KEY_Q, ModCtrl)});
    // With unsaved work the same key only starts a pending close. Both close and quitting must
    // stay false until the prompt is answered, or the changes would be lost.
    EXPECT_FALSE(commands.close);
    EXPECT_FALSE(unsaved.quitting);
    ASSERT_TRUE(unsaved.prompts.save_prompt);
    // ASSERT and not EXPECT, since the next line dereferences the pending close.
    ASSERT_TRUE(unsaved.command_state.pending_close);
    EXPECT_EQ(unsaved.command_state.pending_close->mode, commands::PendingClose::Mode::Quit);
    EXPECT_TRUE(unsaved.unsaved_flag->load());
}

TEST(Quit, CloseButtonWithUnsavedChangesAsksOnceThenClosesWithoutSaving) {
    App app;
    add_modified_document(app);
    WindowCommands commands = step(app, 1, {}, /*close_requested=*/true);
    // The request came from the window itself, so staying open needs an explicit cancel_close and
    // not merely a missing close.
    EXPECT_TRUE(commands.cancel_close);
    ASSERT_TRUE(app.prompts.save_prompt);
    // Ctrl+D answers "don't save": the window closes and the close is not questioned again.
    commands = step(app, 2, {press(GLFW_KEY_D, ModCtrl)});
    EXPECT_TRUE(commands.close);
    EXPECT_TRUE(app.quitting);
    EXPECT_FALSE(app.prompts.save_prompt);
    // The document was not saved, so it is the earlier answer that lets this second request
    // through. Asking again here would trap the user in a loop of prompts.
    commands = step(app, 3, {}, true);
    EXPECT_FALSE(commands.cancel_close);
}

TEST(Quit, PromptKeysFollowTheLogicalModifierRules) {
    struct Case {
        KeyEvent key;
        // Two separate results, because a prompt that disappears does not imply closing: Escape
        // gives false and false, while Alt+N gives false and true.
        bool prompt_left;
        bool closes;
    };
    const Case cases[] = {
        {press(GLFW_KEY_ESCAPE), false, false},           // cancel
        {press(GLFW_KEY_ENTER, ModCtrl), true, false},    // Ctrl+Enter chooses nothing
        {press(GLFW_KEY_N, ModAlt), false, true},         // don't save
        {press(GLFW_KEY_D, ModAlt | ModShift), false, true},
        {press(GLFW_KEY_D), true, false},                 // D alone is not an answer
    };
    for (const Case& c : cases) {
        App app;
        add_modified_document(app);
        // Opens the prompt before the frame runs, so the key of that frame is already read as an
        // answer to it.
        commands::request_quit(app);
        const WindowCommands commands = step(app, 1, {c.key});
        EXPECT_EQ(app.prompts.save_prompt.has_value(), c.prompt_left)
            << c.key.key << "/" << int(c.key.mods);
        EXPECT_EQ(commands.close, c.closes) << c.key.key << "/" << int(c.key.mods);
    }
}

TEST(Quit, ShiftEnterSavesTheChangedDocumentToItsFileAndCloses) {
    const auto dir = folionix::testing::unique_temp_path("folionix-quit-save");
    std::filesystem::create_directories(dir);
    const auto path = (dir / "kept.pdf").string();
    {
        // The surrounding block ends the stream's lifetime, which flushes and closes the file
        // before the app saves over it.
        std::ofstream out(path, std::ios::binary);
        const auto bytes = testing::one_page_pdf();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    App app;
    // The page renderer's read-back check belongs to the window; the file here is known good.
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        // A default-constructed expected<void> holds success, so the save is accepted without
        // rendering anything.
        return {};
    };
    const std::uint64_t id = add_modified_document(app, path);
    commands::request_quit(app);
    // Shift+Enter still means Save here, whereas Ctrl+Enter is no answer in the key table of the
    // test before.
    const WindowCommands commands = step(app, 1, {press(GLFW_KEY_ENTER, ModShift)});
    EXPECT_TRUE(commands.close) << app.status_text.value_or("");
    // The status names the file without its directory, so the random temporary path does not
    // appear in the expected text.
    EXPECT_EQ(app.status_text, "Saved kept.pdf");
    EXPECT_EQ(app.engine.find(id), nullptr) << "the saved tab closed";
    EXPECT_FALSE(app.any_unsaved_changes());
    // The checks on the outcome are EXPECTs, so a failed one does not return early and the
    // directory is still removed.
    std::filesystem::remove_all(dir);
}

// A document without a file asks for a name; without a picker nothing is saved and the
// window stays open with its tab.
TEST(Quit, SavingADocumentWithoutAFileKeepsTheWindowOpen) {
    App app;
    add_modified_document(app);
    commands::request_quit(app);
    // Plain Enter picks Save as well. The save then fails for want of a picker, and that failure
    // has to stop the quit that was waiting on it.
    const WindowCommands commands = step(app, 1, {press(GLFW_KEY_ENTER)});
    EXPECT_FALSE(commands.close);
    EXPECT_FALSE(app.quitting);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.status_text, "Couldn't show the file picker. Please try again.");
}

// Quitting and Close all ask about the first unsaved tab; the tab shown stays in front, and
// Cancel leaves the window as it was.
TEST(Quit, ThePromptAsksAboutAnotherTabWithoutBringingItToTheFront) {
    struct Case {
        const char* how;
        std::vector<KeyEvent> keys;
        bool close_button;
    };
    const Case cases[] = {{"Ctrl+Q", {press(GLFW_KEY_Q, ModCtrl)}, false},
                          {"close button", {}, true},
                          {"Close all", {press(GLFW_KEY_W, ModCtrl | ModShift)}, false}};
    for (const Case& c : cases) {
        App app;
        const std::uint64_t first = add_modified_document(app);
        add_modified_document(app);
        // Adding a document brings it to the front, so the first unsaved tab (index 0) is now
        // behind the active one (index 1). Without that gap the test could not tell asking about a
        // tab from switching to it.
        ASSERT_EQ(app.active_tab, 1u);
        step(app, 1, c.keys, c.close_button);
        ASSERT_TRUE(app.prompts.save_prompt) << c.how;
        ASSERT_TRUE(app.command_state.pending_close) << c.how;
        // The pending close carries the document's id and not a tab index, and it points at the
        // tab behind, not at the one shown.
        EXPECT_EQ(app.command_state.pending_close->document, first) << c.how;
        EXPECT_EQ(app.active_tab, 1u) << c.how;
        // Escape comes in a frame of its own, because the prompt was only opened during the frame
        // before.
        step(app, 2, {press(GLFW_KEY_ESCAPE)});
        EXPECT_FALSE(app.prompts.save_prompt) << c.how;
        EXPECT_FALSE(app.quitting) << c.how;
        EXPECT_EQ(app.tabs.size(), 2u) << c.how;
        EXPECT_EQ(app.active_tab, 1u) << c.how;
    }
}

TEST(Shortcuts, CommandPressedWhileTypingRunsNextFrameOnlyOnTheSameDocument) {
    App app;
    std::vector<std::string> ran;
    // Replaces the command runner with a recorder: the commands do nothing, and ran keeps their
    // ids in the order they were run.
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    // The last field says whether the shortcut works while a text field has the keyboard: find
    // does, zoom in does not.
    app.shortcuts = {{"edit.find", GLFW_KEY_F, ModCtrl, true}, {"view.zoom_in", GLFW_KEY_EQUAL, ModCtrl, false}};
    const std::uint64_t first = add_modified_document(app);
    add_modified_document(app);
    // The second document came to the front when it was added, so the first is put back in front
    // to become the one the command is queued for.
    app.active_tab = 0;

    FrameInput typing;
    typing.time = 1;
    typing.text_input_focused = true;
    typing.keys = {press(GLFW_KEY_F, ModCtrl), press(GLFW_KEY_EQUAL, ModCtrl)};
    WindowCommands commands;
    app.update(typing, commands);
    EXPECT_TRUE(ran.empty());
    // The queued command runs in the next frame, so a repaint is requested to make that frame come
    // even if the user does nothing more.
    EXPECT_TRUE(commands.repaint);
    ASSERT_EQ(app.queued_commands.size(), 1u);  // the zoom key does not work while typing
    EXPECT_EQ(app.queued_commands[0].document, first);
    step(app, 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"edit.find"}));

    // Queued on the first document, but the second is shown by the next frame.
    app.update(typing, commands);
    // The queue entry holds the first document's id. With tab 1 in front the ids no longer match,
    // so the command is dropped instead of acting on the wrong document.
    app.active_tab = 1;
    // Removes the edit.find recorded by the first half, which would otherwise make the check below
    // fail.
    ran.clear();
    step(app, 3);
    EXPECT_TRUE(ran.empty());

    // Not typing: the command runs at once.
    step(app, 4, {press(GLFW_KEY_EQUAL, ModCtrl)});
    EXPECT_EQ(ran, (std::vector<std::string>{"view.zoom_in"}));
}

TEST(Shortcuts, SpaceLendsTheHandToolAndHKeepsIt) {
    App app;
    add_modified_document(app);
    // space describes whether the bar is down during this frame, not a press, so letting go is
    // expressed by a frame with false.
    auto frame = [&](bool space, std::vector<KeyEvent> keys = {}) {
        FrameInput input;
        input.space_held = space;
        input.keys = std::move(keys);
        WindowCommands commands;
        app.update(input, commands);
    };
    frame(true);
    EXPECT_EQ(app.tool, 1);
    frame(false);
    // Releasing the bar returns to the tool that was active before it was pressed, here 0.
    EXPECT_EQ(app.tool, 0);
    frame(true);
    // H pressed while the bar lends the tool turns the loan into a choice. The release that
    // follows must then leave tool 1 in place.
    frame(true, {press(GLFW_KEY_H)});
    frame(false);
    EXPECT_EQ(app.tool, 1);
    frame(false, {press(GLFW_KEY_V)});
    EXPECT_EQ(app.tool, 0);
    // Starts from tool 0 on purpose: if Ctrl+H were taken for plain H, the tool would change to 1
    // and the check would notice.
    frame(false, {press(GLFW_KEY_H, ModCtrl)});
    EXPECT_EQ(app.tool, 0);
}

TEST(Shortcuts, EscapeLeavesFullScreen) {
    App app;
    app.full_screen = true;
    const WindowCommands commands = step(app, 1, {press(GLFW_KEY_ESCAPE)});
    EXPECT_FALSE(app.full_screen);
    // fullscreen is optional: false tells the window to leave full screen, and an empty value
    // leaves it alone. An empty optional does not equal false, so this check also proves that the
    // command was given.
    EXPECT_EQ(commands.fullscreen, false);

    // While the combine workspace previews a file, Escape closes the preview only.
    app.full_screen = true;
    app.combine.preview = combine::PreviewState{};
    const WindowCommands kept = step(app, 2, {press(GLFW_KEY_ESCAPE)});
    EXPECT_TRUE(app.full_screen);
    EXPECT_FALSE(kept.fullscreen.has_value());
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

using testing::press;
using testing::step;

TEST(RegistryShortcuts, RegistryKeysReachTheWindowsOwnCommands) {
    App app;
    testing::add_modified_document(app);
    // Makes the first tab clean, so that closing it later needs no question while the second still
    // does.
    app.engine.find(app.tabs[0].document_id)->modified = false;
    testing::add_modified_document(app);  // the current tab, with unsaved changes

    step(app, 1, {press(GLFW_KEY_K, ModCtrl)});
    EXPECT_TRUE(app.palette_open);
    step(app, 2, {press(GLFW_KEY_K, ModCtrl)});
    EXPECT_FALSE(app.palette_open);

    // Closing a tab with unsaved changes asks first.
    step(app, 3, {press(GLFW_KEY_W, ModCtrl)});
    EXPECT_EQ(app.tabs.size(), 2u);
    EXPECT_TRUE(app.prompts.save_prompt);
    // Clears the prompt and the pending close together by hand. Leaving either behind would let
    // the next Ctrl+W meet a close that is still waiting.
    app.prompts.save_prompt.reset();
    app.command_state.pending_close.reset();
    app.active_tab = 0;
    step(app, 4, {press(GLFW_KEY_W, ModCtrl)});
    // The clean tab goes at once, from two tabs to one, which shows that it was the unsaved
    // changes that held back the first Ctrl+W.
    EXPECT_EQ(app.tabs.size(), 1u);
}

TEST(RegistryShortcuts, HeldShiftChoosesTheShortcutThatAsksForIt) {
    // A shortcut takes exactly its own modifiers: a held Shift or Alt it does not ask for makes
    // the press another combination, which runs nothing.
    struct Case {
        int key;
        std::uint8_t mods;
        std::string_view runs;  // empty: nothing runs
    };
    const Case cases[] = {{GLFW_KEY_O, ModCtrl | ModShift, ""},
                          {GLFW_KEY_S, ModCtrl | ModAlt, ""},
                          {GLFW_KEY_K, ModCtrl | ModShift, ""},
                          {GLFW_KEY_S, ModCtrl, "file.save"},
                          {GLFW_KEY_S, ModCtrl | ModShift, "file.save_as"},
                          {GLFW_KEY_Z, ModCtrl, "edit.undo"},
                          {GLFW_KEY_Z, ModCtrl | ModShift, "edit.redo"},
                          {GLFW_KEY_TAB, ModCtrl, "view.next_tab"},
                          {GLFW_KEY_TAB, ModCtrl | ModShift, "view.previous_tab"}};
    for (const Case& c : cases) {
        App app;
        std::vector<std::string> ran;
        app.run_command = [&ran](App&, std::string_view id) { ran.emplace_back(id); };
        step(app, 1, {press(c.key, c.mods)});
        // Compares the whole list, so a press that ran two commands fails too: Ctrl+Shift+S must
        // give file.save_as alone, without file.save.
        EXPECT_EQ(ran, c.runs.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{std::string(c.runs)})
            << c.key << " " << int(c.mods);
    }
}

TEST(RegistryShortcuts, KeyNames) {
    EXPECT_EQ(key_from_name("O"), GLFW_KEY_O);
    EXPECT_EQ(key_from_name("3"), GLFW_KEY_3);
    EXPECT_EQ(key_from_name("["), GLFW_KEY_LEFT_BRACKET);
    EXPECT_EQ(key_from_name(","), GLFW_KEY_COMMA);
    EXPECT_EQ(key_from_name("Tab"), GLFW_KEY_TAB);
    EXPECT_FALSE(key_from_name("Hyper"));
    // Names are matched with their case: "O" is a key, "o" is not, and an unknown name gives an
    // empty result instead of some default key.
    EXPECT_FALSE(key_from_name("o"));
    // Every registry shortcut names a key the window knows.
    std::size_t with_shortcut = 0;
    // has_value() adds 1 for a command with a shortcut and 0 for one without, so the sum is the
    // number of entries the window's table must have.
    for (const auto& spec : engine::COMMANDS) with_shortcut += spec.shortcut.has_value();
    EXPECT_EQ(registry_shortcuts().size(), with_shortcut);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

TEST(SelectAllKey, CtrlAPicksEveryPlacedFieldWhilePreparingAForm) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto doc = engine::Engine::open(app.engine.open_options(), "fields.pdf", std::nullopt,
                                    cos::make_buffer(testing::corpus_bytes("forms/field-types.pdf")),
                                    std::nullopt);
    const std::uint64_t id = app.install_document(std::move(*doc));
    // The reference is kept across the frames below, so that form preparation can be switched on
    // in the same view the app uses.
    canvas::TabView& view = canvas::tab_view_for(app, 0);
    std::size_t placed = 0;
    for (const folionix::forms::Field& field :
         canvas::form_fields_of(view, *app.engine.find(id)).fields)
        for (const auto& widget : field.widgets) placed += widget.page.has_value();
    // More than one is needed: with a single placed widget, selecting everything would look the
    // same as selecting one.
    ASSERT_GT(placed, 1u);

    // Without form preparation the key selects no field (in the page view it takes the text).
    FrameInput plain;
    plain.keys = {testing::press(GLFW_KEY_A, ModCtrl)};
    WindowCommands commands;
    app.update(plain, commands);
    EXPECT_FALSE(app.field_dialogs.selections[id].primary);

    view.tab.tools.form.preparing = true;
    testing::step(app, 2, {testing::press(GLFW_KEY_A, ModCtrl)});
    const ui::forms::FieldSelection& selection = app.field_dialogs.selections[id];
    ASSERT_TRUE(selection.primary);
    // The primary widget is kept apart from the others, hence the added 1: four placed widgets
    // would mean one primary and three others.
    EXPECT_EQ(selection.others.size() + 1, placed);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

TEST(RegistryShortcuts, HistoryKeysCountOnlyWithAViewToGoTo) {
    App app;
    std::vector<std::string> ran;
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    app.shortcuts = {{"view.previous_view", GLFW_KEY_LEFT_BRACKET, ModCtrl, false},
                     {"view.next_view", GLFW_KEY_RIGHT_BRACKET, ModCtrl, false}};
    testing::add_modified_document(app);
    testing::step(app, 1, {testing::press(GLFW_KEY_LEFT_BRACKET, ModCtrl),
                           testing::press(GLFW_KEY_RIGHT_BRACKET, ModCtrl)});
    // Both keys are bound, yet neither command is run, because the tab has no view to go back or
    // forward to.
    EXPECT_TRUE(ran.empty());

    // Gives the tab one earlier view and no later one, so of the same two presses only
    // view.previous_view may run.
    canvas::tab_view_for(app, 0).tab.back_history = {0};
    testing::step(app, 2, {testing::press(GLFW_KEY_LEFT_BRACKET, ModCtrl),
                           testing::press(GLFW_KEY_RIGHT_BRACKET, ModCtrl)});
    EXPECT_EQ(ran, (std::vector<std::string>{"view.previous_view"}));
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

// A gesture left half done on the current tab's canvas, and what must hold once Escape ended it.
struct GestureCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table must not capture. Everything they touch
    // comes in through the tools argument.
    void (*start)(canvas::CanvasTools&);
    void (*check)(const canvas::CanvasTools&);
};

// Each start writes the tool state directly instead of imitating pointer movement, which is enough
// for gesture_in_progress to report a gesture. Each check then looks at what a cancel must
// restore, not only at the gesture being over.
const GestureCase gesture_cases[] = {
    {"rubber band",
     [](canvas::CanvasTools& t) { t.rectangle_drag = canvas::RectangleDrag{0, {10, 10}}; },
     [](const canvas::CanvasTools& t) { EXPECT_FALSE(t.rectangle_drag); }},
    {"ink being drawn",
     [](canvas::CanvasTools& t) { t.comments.drawing = canvas::CommentDrawing{}; },
     [](const canvas::CanvasTools& t) { EXPECT_FALSE(t.comments.drawing); }},
    {"objects being moved",
     [](canvas::CanvasTools& t) {
         t.objects.page = 0;
         t.objects.objects.resize(2);
         t.objects.drag_mode = canvas::ObjectSelection::DragMode::Replace;
     },
     [](const canvas::CanvasTools& t) {
         EXPECT_EQ(t.objects.drag_mode, canvas::ObjectSelection::DragMode::Idle);
         EXPECT_EQ(t.objects.objects.size(), 2u) << "the selection stays";
     }},
    {"field band",
     [](canvas::CanvasTools& t) {
         t.form.preparing = true;
         // The snapshot is the selection from before the band, here an empty one. Cancelling
         // copies it back, so the widget "name" picked by the band must vanish again.
         t.form.snapshot = ui::forms::FieldSelection{};
         t.form.selection.primary = ui::forms::SelectedWidget{"name", 0};
         t.form.drag = canvas::FormDrag::Band;
     },
     [](const canvas::CanvasTools& t) {
         EXPECT_EQ(t.form.drag, canvas::FormDrag::None);
         EXPECT_FALSE(t.form.selection.primary) << "the band's selection goes back";
         EXPECT_TRUE(t.form.wait_for_release) << "the held button starts nothing new";
     }},
    {"crop handle",
     [](canvas::CanvasTools& t) {
         canvas::ImageSelection& s = t.images.selection;
         s.mode = canvas::ImageMode::CroppingHandleDrag;
         // The left edge was dragged from 0 to 30. Cancelling puts back the crop from the start of
         // the drag, so x0 must read 0 again, while the mode falls back one step to Cropping and
         // not out of cropping.
         s.crop_at_start = {0, 0, 100, 100};
         s.crop = {30, 0, 100, 100};
     },
     [](const canvas::CanvasTools& t) {
         const canvas::ImageSelection& s = t.images.selection;
         EXPECT_EQ(s.mode, canvas::ImageMode::Cropping) << "still cropping the same image";
         EXPECT_EQ(s.crop.x0, 0);
     }},
};

TEST(CanvasGestureKey, EscapeCancelsTheGestureAndEndsTheKeysOfTheFrame) {
    for (const GestureCase& c : gesture_cases) {
        App app;
        std::vector<std::string> ran;
        app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
        // The one bound shortcut serves as a probe: whether it ran shows if the keys after Escape
        // in the same frame were still handled.
        app.shortcuts = {{"view.palette_test", GLFW_KEY_K, ModCtrl, false}};
        testing::add_modified_document(app);
        canvas::CanvasTools& tools = canvas::tab_view_for(app, 0).tab.tools;
        app.full_screen = true;

        // Ctrl+Escape is not the cancel key.
        c.start(tools);
        testing::step(app, 1, {testing::press(GLFW_KEY_ESCAPE, ModCtrl)});
        EXPECT_TRUE(canvas::gesture_in_progress(tools)) << c.name;

        // Shift is ignored; the press leaves full screen alone and no other key of the frame runs.
        testing::step(app, 2, {testing::press(GLFW_KEY_ESCAPE, ModShift),
                               testing::press(GLFW_KEY_K, ModCtrl)});
        EXPECT_FALSE(canvas::gesture_in_progress(tools)) << c.name;
        c.check(tools);
        // Ctrl+K came after Escape in the same frame. The cancel used up the whole frame's keys,
        // so it must not have run.
        EXPECT_TRUE(ran.empty()) << c.name;
        EXPECT_TRUE(app.full_screen) << c.name;

        // With nothing left to cancel Escape goes on to the other keys.
        testing::step(app, 3, {testing::press(GLFW_KEY_ESCAPE), testing::press(GLFW_KEY_K, ModCtrl)});
        // The same two keys without a gesture now both take effect: Escape leaves full screen and
        // Ctrl+K runs its command.
        EXPECT_EQ(ran, std::vector<std::string>{"view.palette_test"}) << c.name;
        EXPECT_FALSE(app.full_screen) << c.name;
    }
}

TEST(RegistryShortcuts, CloseKeyWithoutADocumentClosesTheWindowOnlyOnMac) {
    struct Case {
        Platform platform;
        bool document;
        bool closes_window;
    };
    const Case cases[] = {{Platform::Mac, false, true},
                          {Platform::Unix, false, false},
                          {Platform::Windows, false, false},
                          {Platform::Mac, true, false}};
    for (const Case& c : cases) {
        App app;
        std::vector<std::string> ran;
        app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
        app.shortcuts = {{"file.close", GLFW_KEY_W, ModCtrl, false}};
        if (c.document) testing::add_modified_document(app);
        FrameInput input;
        // The platform is part of the input, so the Mac behaviour can be tested on whatever system
        // runs the tests.
        input.platform = c.platform;
        input.keys = {testing::press(GLFW_KEY_W, ModCtrl)};
        WindowCommands commands;
        app.update(input, commands);
        EXPECT_EQ(commands.close, c.closes_window) << int(c.platform) << c.document;
        // Exactly one of two things happens: the window closes and no command runs, or file.close
        // goes to the command runner. On Unix without a document it is therefore still run, and
        // the window stays.
        EXPECT_EQ(ran.empty(), c.closes_window) << int(c.platform) << c.document;
    }
    // A document waiting behind the home page with unsaved changes still asks before closing.
    App app;
    app.shortcuts = {{"file.close", GLFW_KEY_W, ModCtrl, false}};
    testing::add_modified_document(app);
    // No active tab means the home page is shown, but the document remains in the tab list with
    // its changes.
    app.active_tab.reset();
    FrameInput input;
    input.platform = Platform::Mac;
    input.keys = {testing::press(GLFW_KEY_W, ModCtrl)};
    WindowCommands commands;
    app.update(input, commands);
    // The key only asks the window to close. The unsaved changes are looked at when that close
    // comes back as a request in the next frame.
    ASSERT_TRUE(commands.close);
    commands = testing::step(app, 2, {}, /*close_requested=*/true);
    EXPECT_TRUE(commands.cancel_close);
    EXPECT_TRUE(app.prompts.save_prompt);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

FrameInput focus_frame(double time, bool focused) {
    FrameInput input;
    input.time = time;
    input.focused = focused;
    return input;
}

// A gesture survives only on the front tab of a focused window with nothing asked of the user:
// a drag still running when the window lost the keyboard would go on with the button let go.
TEST(WindowFocus, GesturesEndEverywhereButTheFrontTabOfAFocusedWindow) {
    for (const GestureCase& c : gesture_cases) {
        App app;
        testing::add_modified_document(app);
        testing::add_modified_document(app);
        ASSERT_EQ(app.tabs.size(), 2u);
        app.active_tab = 1;
        canvas::CanvasTools& back = canvas::tab_view_for(app, 0).tab.tools;
        canvas::CanvasTools& front = canvas::tab_view_for(app, 1).tab.tools;
        c.start(back);
        c.start(front);
        // This flag lies in the tab view and not in its tools, so cancelling the gesture alone
        // would not clear it.
        canvas::tab_view_for(app, 0).pointer_dragging = true;

        WindowCommands commands;
        FrameInput input = focus_frame(1, true);
        app.update(input, commands);
        EXPECT_FALSE(canvas::gesture_in_progress(back)) << c.name;
        // Beyond being over, the gesture must have been undone as Escape would do it, so the same
        // checks apply.
        c.check(back);
        EXPECT_FALSE(canvas::tab_view_for(app, 0).pointer_dragging) << c.name;
        EXPECT_TRUE(canvas::gesture_in_progress(front)) << c.name << ": the front tab keeps its own";

        // The same front tab as before, with only the focus taken away, so the lost focus alone
        // must end its gesture.
        input = focus_frame(2, false);
        app.update(input, commands);
        EXPECT_FALSE(canvas::gesture_in_progress(front)) << c.name << ": the window lost focus";
        c.check(front);
    }
}

TEST(WindowFocus, APromptOrThePaletteCountsAsUnfocused) {
    struct Held {
        const char* name;
        void (*hold)(App&);
    };
    const Held holds[] = {
        {"palette", [](App& app) { app.palette_open = true; }},
        {"dialog", [](App& app) { app.dialog.open(Dialog::AddSymbol); }},
        {"update dialog", [](App& app) { app.prompts.update_dialog_open = true; }},
    };
    for (const Held& h : holds) {
        App app;
        testing::add_modified_document(app);
        canvas::CanvasTools& tools = canvas::tab_view_for(app, 0).tab.tools;
        // One kind of gesture is enough here, since the cases differ in what holds the user's
        // attention and not in what was being dragged.
        gesture_cases[0].start(tools);
        h.hold(app);
        WindowCommands commands;
        // The window does have the focus in this frame, so the gesture can only end because of
        // what was opened over it.
        FrameInput input = focus_frame(1, true);
        app.update(input, commands);
        EXPECT_FALSE(canvas::gesture_in_progress(tools)) << h.name;
    }
}

// The unsaved-changes prompt as the window draws it: it names the document its answer goes to,
// and a close whose document went away asks nothing.
class SavePromptFrame : public ::testing::Test {
  protected:
    SavePromptFrame() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    // Members are destroyed after this body, so app_ outlives the ImGui context and its
    // destruction cannot rely on one.
    ~SavePromptFrame() override { ImGui::DestroyContext(); }

    std::uint64_t add(std::string name) {
        auto doc = engine::Engine::open(app_.engine.open_options(), std::move(name), std::nullopt,
                                        cos::make_buffer(testing::one_page_pdf()), std::nullopt);
        const std::uint64_t id = app_.install_document(std::move(*doc));
        // Marks the document as changed without an edit, which is all the quit needs to ask about
        // it.
        app_.engine.find(id)->modified = true;
        return id;
    }
    // The prompt's heading as drawn, or empty when no prompt shows.
    // Two frames: a modal opened in one frame shows in the next.
    std::string frame() {
        folionix::testing::app_frame(app_, time_);
        const WidgetTree tree = folionix::testing::app_frame(app_, time_);
        for (const auto& [id, node] : tree.nodes) {
            // Finds the heading by its opening words and returns the full label, so the callers
            // can compare the document's name in it.
            if (node.label && node.label->starts_with("Save changes to")) return *node.label;
        }
        return {};
    }

    App app_;
    double time_ = 0;
};

TEST_F(SavePromptFrame, NamesTheDocumentItsAnswerGoesToAndDropsOneThatWentAway) {
    const std::uint64_t first = add("first.pdf");
    add("second.pdf");
    commands::request_quit(app_);
    EXPECT_EQ(frame(), "Save changes to “first.pdf” before closing?");
    // The first document was saved meanwhile: the quit now asks about the second.
    app_.engine.find(first)->modified = false;
    EXPECT_EQ(frame(), "Save changes to “second.pdf” before closing?");
    // Don't save applies to the document the prompt names by now, so the second tab closes and the
    // first, already clean, remains.
    step(app_, time_ + 1, {press(GLFW_KEY_D, ModCtrl)});
    EXPECT_EQ(app_.tabs.size(), 1u) << "don't save closed the document asked about";
    EXPECT_EQ(app_.tabs[0].document_id, first);

    App& app = app_;
    const std::uint64_t third = add("third.pdf");
    commands::close_tab_with_prompt(app, app.tabs.size() - 1);
    ASSERT_TRUE(app.prompts.save_prompt);
    // Closes the document in the engine only. Its tab and the prompt are still there, holding an
    // id that no longer leads to a document.
    app.engine.close(third);
    EXPECT_EQ(frame(), "") << "no prompt for a document that went away";
    EXPECT_FALSE(app.prompts.save_prompt);
    // The pending close has to go along with the prompt, or it would keep waiting for an answer
    // that nobody can give.
    EXPECT_FALSE(app.command_state.pending_close);
    EXPECT_EQ(app.tabs.size(), 1u) << "its tab closed without asking";

    // A quit whose only unsaved document went away ends at once.
    app.engine.find(first)->modified = true;
    commands::request_quit(app);
    app.engine.close(first);
    EXPECT_EQ(frame(), "");
    // Nothing is left to ask about, so drawing a frame is enough to complete the quit, without a
    // key press.
    EXPECT_TRUE(app.quitting) << "the window closes";
}

}  // namespace
}  // namespace folionix::ui

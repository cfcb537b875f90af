// The prompt pump and the dialog host in headless frames: what each prompt's answer and each
// dialog's confirmation does to the application, pressed through the widget registry as the
// automation channel presses buttons.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include "frame_support.hpp"
#include "organize/page_boxes_list.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_range.hpp"
#include "settings/recovery_session.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include <fstream>
#include <cstdlib>
#include <functional>
#include <thread>
#include <filesystem>
#include <chrono>
#include <iterator>
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/outcome_actions.hpp"
#include "ui/window/dialogs/prompts/prompt_contents.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui_services/updates.hpp"

namespace folionix::ui {
namespace {

// The prompt pump in headless frames: `show` gives a new modal the two frames it needs, `click`
// presses a button of the modal shown.
class PromptPump : public folionix::testing::DialogFrames {
  protected:
    PromptPump() : DialogFrames(ImVec2(1200, 800)) {}

    // A primary click on the dimmed backdrop, outside every card.
    void click_backdrop() {
        show();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(3, 3);
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }

    std::uint64_t open_document(std::vector<int> widths) {
        engine::testing::FixtureSpec spec;
        spec.pages = static_cast<int>(widths.size());
        spec.page_widths = std::move(widths);
        auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }

    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }
};

TEST_F(PromptPump, RotateOkTurnsTheChosenPagesAsOneEdit) {
    const std::uint64_t id = open_document({612, 612, 612});
    app_.dialog.open(Dialog::RotatePages);
    app_.page_dialogs.rotate.parity = 2;  // odd page numbers
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Rotate Pages", "Label"));
    EXPECT_EQ(app_.page_dialogs.rotate.to, 3u) << "opening ends the range at the last page";
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(document(id).pages[0].rotation, 90);
    EXPECT_EQ(document(id).pages[1].rotation, 0);
    EXPECT_EQ(document(id).pages[2].rotation, 90);
    EXPECT_TRUE(document(id).modified);
}

TEST_F(PromptPump, RotateWithNoPageLeftSaysSoAndChangesNothing) {
    const std::uint64_t id = open_document({612});
    app_.dialog.open(Dialog::RotatePages);
    app_.page_dialogs.rotate.orientation = 1;  // landscape only, and the page is portrait
    click("OK");
    EXPECT_EQ(app_.status_text, "No pages match those choices");
    EXPECT_FALSE(document(id).modified);
}

// The Prefix field takes what is typed whole; only the writer's own limit refuses a prefix, and
// that refusal is reported.
TEST_F(PromptPump, NumberPagesPrefixReachesTheWriterWhole) {
    const std::uint64_t id = open_document({612, 612});
    app_.dialog.open(Dialog::NumberPages);
    app_.page_tools.number_pages.prefix = std::string(organize::kMaxLabelBytes + 1, 'y');
    click("OK");
    EXPECT_EQ(app_.status_text.value_or("").rfind("Number pages failed: ", 0), 0u)
        << app_.status_text.value_or("");
    EXPECT_FALSE(document(id).modified);

    app_.dialog.open(Dialog::NumberPages);
    app_.page_tools.number_pages.prefix.clear();
    const auto prefix_field = find(show(), "Prefix", "TextInput");
    ASSERT_TRUE(prefix_field);
    frame({{WidgetAction::Focus, *prefix_field}});
    frame();
    const std::string typed(300, 'x');
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    frame();
    EXPECT_EQ(app_.page_tools.number_pages.prefix, typed);
    click("OK");
    const auto ranges = organize::read_page_labels(*document(id).document);
    ASSERT_TRUE(ranges && !ranges->empty());
    EXPECT_EQ(ranges->front().prefix, typed);
}

// Cancel and a click on the backdrop close a dialog without applying anything.
TEST_F(PromptPump, CancelAndBackdropCloseWithoutEffect) {
    const std::uint64_t id = open_document({612, 612});
    app_.dialog.open(Dialog::RotatePages);
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    app_.dialog.open(Dialog::RotatePages);
    click_backdrop();
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(document(id).modified);
}

TEST_F(PromptPump, SplitButtonWaitsForAPlanThatMakesTwoFiles) {
    open_document({612});
    app_.dialog.open(Dialog::Split);
    WidgetTree tree = show();
    auto split = find(tree, "Split");
    ASSERT_TRUE(split);
    EXPECT_TRUE(tree.nodes.at(*split).disabled) << "one page makes one file";
    EXPECT_TRUE(find(tree, "Creates 1 file from 1 pages.", "Label"));
    frame({{WidgetAction::Click, *split}});
    EXPECT_TRUE(app_.dialog.is_open()) << "a disabled Split does nothing";

    app_.close_tab(0);
    open_document({612, 612, 612, 612});
    app_.page_dialogs.split.pages_per_file = 2;
    tree = show();
    EXPECT_FALSE(tree.nodes.at(*find(tree, "Split")).disabled);
    EXPECT_TRUE(find(tree, "Creates 2 files from 4 pages.", "Label"));
}

// The host's dialogs draw some fields straight with the toolkit: under the prompt style they are
// outlined in the secondary text colour while the pointer is on them, as the widget layer's are.
TEST_F(PromptPump, SplitFieldUnderThePointerIsOutlined) {
    open_document({612, 612, 612, 612});
    app_.dialog.open(Dialog::Split);
    WidgetTree tree = show();
    const auto label = find(tree, "Pages per file", "Label");
    ASSERT_TRUE(label);
    const WidgetRect at = *tree.nodes.at(*label).bounds;
    const ImU32 outline = theme::packed(theme::palette().text_secondary);
    // The field follows its label on the same line.
    const auto outlined = [&] {
        int found = 0;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == outline && v.pos.x > at.x1 + 1 && v.pos.x < at.x1 + 200 &&
                    v.pos.y > at.y0 - 8 && v.pos.y < at.y1 + 8)
                    ++found;
        return found;
    };
    EXPECT_EQ(outlined(), 0) << "pointer away";
    ImGui::GetIO().MousePos =
        ImVec2(static_cast<float>(at.x1) + 30, static_cast<float>(at.y0 + at.y1) / 2);
    show();
    EXPECT_GT(outlined(), 0) << "pointer on the field";
}

TEST_F(PromptPump, ExtractNamesTheCountAndKeepsItsChoices) {
    open_document({612, 612, 612});
    app_.tabs[0].selection = {0, 2};
    app_.page_dialogs.extract.separate = true;
    app_.dialog.open(Dialog::Extract);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "2 pages selected.", "Label"));
    EXPECT_EQ(app_.page_dialogs.extract.name, "pages") << "the name without its .pdf";
    // The name field keeps its own width after its label, whatever the row leaves.
    const WidgetNode* name = nullptr;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == "TextInput" && node.bounds) name = &node;
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->bounds->x1 - name->bounds->x0, 240, 0.5);
    click("Cancel");
    EXPECT_TRUE(app_.page_dialogs.extract.separate);
}

TEST_F(PromptPump, UnsavedPromptAnswersCancelAndKeepsTheWindow) {
    const std::uint64_t id = open_document({612});
    app_.engine.find(id)->modified = true;
    commands::request_quit(app_);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Save changes to “pages.pdf” before closing?", "Label"));
    EXPECT_TRUE(find(tree, "Don't save"));
    click("Cancel");
    EXPECT_FALSE(app_.prompts.save_prompt);
    EXPECT_FALSE(commands_.close);
    EXPECT_FALSE(app_.quitting);

    commands::request_quit(app_);
    click_backdrop();
    EXPECT_FALSE(app_.prompts.save_prompt) << "dismissing answers like Cancel";
    EXPECT_FALSE(commands_.close);

    commands::request_quit(app_);
    click("Don't save");
    EXPECT_TRUE(commands_.close);
}

// Stacked prompts stay open together; dismissing touches only the one on top.
TEST_F(PromptPump, StackedPromptsAreDrawnTogetherAndOnlyTheTopOneIsDismissed) {
    const std::uint64_t id = open_document({612});
    app_.engine.find(id)->modified = true;
    commands::request_quit(app_);
    app_.prompts.link_prompt =
        dialogs::LinkPrompt{"https://example.org/", dialogs::LinkSource::Script};
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Open link"));
    EXPECT_TRUE(find(tree, "Save"));
    EXPECT_TRUE(find(tree, "A script in this document wants to open this address in your browser:",
                     "Label"));
    click_backdrop();
    EXPECT_FALSE(app_.prompts.link_prompt) << "the link prompt lay on top";
    EXPECT_TRUE(app_.prompts.save_prompt);
}

// Accepting the address prompt and the update notice's Download both hand their address over
// through the one opener, which keeps a copy even when no handler can be started.
TEST_F(PromptPump, AcceptedAddressesAreKeptAsTheLastOpened) {
    const char* path = std::getenv("PATH");
    const std::string old_path = path ? path : "";
    ::setenv("PATH", "/nonexistent", 1);  // no desktop handler: nothing really opens

    app_.prompts.link_prompt =
        dialogs::LinkPrompt{"https://example.org/report", dialogs::LinkSource::Link};
    show();
    click("Open link");
    EXPECT_EQ(app_.last_opened_url, "https://example.org/report");
    EXPECT_EQ(app_.status_text.value_or("").rfind("Couldn't open https://example.org/report: ", 0),
              0u);

    app_.prompts.update_dialog_open = true;
    app_.prompts.update_check =
        updates::NewestRelease{"v9.0.0", "https://example.invalid/9.0.0"};
    show();
    click("Download");
    show();
    EXPECT_EQ(app_.last_opened_url, "https://example.invalid/9.0.0");

    ::setenv("PATH", old_path.c_str(), 1);
}

// The permissions prompt lies above every other prompt and the dialog: dismissing answers it.
TEST_F(PromptPump, PermissionsPromptLiesAboveTheOtherPromptsAndTheDialog) {
    app_.prompts.link_prompt =
        dialogs::LinkPrompt{"https://example.org/", dialogs::LinkSource::Script};
    app_.dialog.open(Dialog::About);
    UnlockPrompt unlock;
    unlock.name = "locked.pdf";
    app_.prompts.unlock_prompt = std::move(unlock);
    click_backdrop();
    EXPECT_FALSE(app_.prompts.unlock_prompt) << "the permissions prompt lay on top";
    EXPECT_TRUE(app_.prompts.link_prompt);
    EXPECT_TRUE(app_.dialog.is_open());
}

// Both password prompts name the file whole, however long: the message wraps inside the
// prompt rather than running past its edge.
TEST_F(PromptPump, PasswordPromptsNameALongFileWhole) {
    const std::string name = std::string(200, 'a') + std::string(20, 'z') + ".pdf";
    struct Case {
        const char* id;
        std::string message;
    };
    for (const Case& c :
         {Case{"password", "“" + name + "” is protected. Enter a password to open it."},
          Case{"unlock", "“" + name + "” has security restrictions. Enter its permissions "
                                       "password to lift them."}}) {
        app_.prompts.open_password_prompt.reset();
        app_.prompts.unlock_prompt.reset();
        if (std::string_view(c.id) == "password") {
            app_.prompts.open_password_prompt = PasswordPrompt{.name = name};
        } else {
            UnlockPrompt prompt;
            prompt.name = name;
            app_.prompts.unlock_prompt = std::move(prompt);
        }
        const WidgetTree tree = show();
        const auto label = find(tree, c.message, "Label");
        const auto prompt = find(tree, c.id, "Dialog");
        ASSERT_TRUE(label && prompt) << c.id;
        ASSERT_TRUE(tree.nodes.at(*label).bounds && tree.nodes.at(*prompt).bounds);
        EXPECT_LE(tree.nodes.at(*label).bounds->x1, tree.nodes.at(*prompt).bounds->x1) << c.id;
    }
}

// The permissions prompt that Remove security raises: the right password unlocks and runs the
// command that asked; Cancel drops it. (A wrong password is the unlock answer's own test.)
TEST_F(PromptPump, PermissionsPromptUnlocksAndRunsTheCommandThatAsked) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto open_locked = [&] {
        auto doc = engine::Engine::open(
            app_.engine.open_options(), "locked.pdf", std::nullopt,
            cos::make_buffer(testing::corpus_bytes("encrypted/R3-user-view-owner-master.pdf")),
            "view");
        EXPECT_TRUE(doc);
        return app_.install_document(std::move(*doc));
    };
    const std::uint64_t unlocked = open_locked();
    app_.run_command(app_, "protect.remove");
    ASSERT_TRUE(app_.prompts.unlock_prompt);
    app_.prompts.unlock_prompt->password = "master";
    EXPECT_TRUE(find(show(), "unlock", "Dialog"));
    click("Unlock");
    EXPECT_FALSE(app_.prompts.unlock_prompt);
    EXPECT_TRUE(document(unlocked).modified) << "the removal that asked has run";

    const std::uint64_t cancelled = open_locked();
    app_.run_command(app_, "protect.remove");
    ASSERT_TRUE(app_.prompts.unlock_prompt);
    click("Cancel");
    EXPECT_FALSE(app_.prompts.unlock_prompt);
    EXPECT_FALSE(document(cancelled).modified);
}

TEST_F(PromptPump, FullScreenRequestOfAClosedDocumentIsDropped) {
    const std::uint64_t id = open_document({612});
    app_.prompts.full_screen_prompt = id;
    click("Full Screen");
    EXPECT_TRUE(app_.full_screen);
    EXPECT_EQ(commands_.fullscreen, true);

    app_.full_screen = false;
    app_.prompts.full_screen_prompt = id + 100;
    const WidgetTree tree = show();
    EXPECT_FALSE(app_.prompts.full_screen_prompt);
    EXPECT_FALSE(find(tree, "Full Screen"));
}

// The three asking prompts put their safe answer rightmost: "Cancel" or "Not now" stands right
// of the button that goes ahead, and clicking it ends the prompt with nothing opened.
TEST_F(PromptPump, AskingPromptsPutTheSafeAnswerRightmost) {
    const std::uint64_t id = open_document({612});
    struct Case {
        const char* safe;
        const char* ahead;
        std::function<void()> ask;
        std::function<bool()> pending;
    };
    const std::vector<Case> cases{
        {"Cancel", "Open link",
         [&] {
             app_.prompts.link_prompt =
                 dialogs::LinkPrompt{"https://example.org/", dialogs::LinkSource::Link};
         },
         [&] { return app_.prompts.link_prompt.has_value(); }},
        {"Not now", "Full Screen", [&] { app_.prompts.full_screen_prompt = id; },
         [&] { return app_.prompts.full_screen_prompt.has_value(); }},
        {"Cancel", "Allow",
         [&] {
             dialogs::LinkedPdfPrompt prompt;
             prompt.path = "/tmp/other.pdf";
             prompt.document = id;
             app_.prompts.linked_pdf_prompt = std::move(prompt);
         },
         [&] { return app_.prompts.linked_pdf_prompt.has_value(); }},
    };
    for (const Case& c : cases) {
        c.ask();
        const WidgetTree tree = show();
        const auto safe = find(tree, c.safe);
        const auto ahead = find(tree, c.ahead);
        ASSERT_TRUE(safe && ahead) << c.ahead;
        ASSERT_TRUE(tree.nodes.at(*safe).bounds && tree.nodes.at(*ahead).bounds);
        EXPECT_GT(tree.nodes.at(*safe).bounds->x0, tree.nodes.at(*ahead).bounds->x1) << c.ahead;
        click(c.safe);
        EXPECT_FALSE(c.pending()) << c.ahead;
    }
    EXPECT_EQ(app_.last_opened_url, "");
    EXPECT_FALSE(app_.full_screen);
    EXPECT_TRUE(app_.opening.pending_opens.empty());
    EXPECT_EQ(app_.tabs.size(), 1u);
}

// Zero TrimBox margins on a cropped page give the MediaBox the margins were read against, not
// the CropBox a removed TrimBox would fall back to.
TEST_F(PromptPump, PageBoxesZeroMarginsKeepWhatTheUserSaw) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "pages" / "boxes.pdf", std::ios::binary);
    cos::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto opened = app_.finish_open("boxes.pdf", cos::make_buffer(std::move(bytes)), false);
    ASSERT_TRUE(opened);
    app_.page_dialogs.page_boxes.kind = dialogs::BoxKind::Trim;
    app_.page_dialogs.page_boxes.unit = 3;
    app_.settings.units = settings::Units::Millimetres;
    app_.dialog.open(Dialog::PageBoxes);
    show();
    EXPECT_EQ(app_.page_dialogs.page_boxes.margins, (std::array<double, 4>{30, 60, 90, 120}));
    EXPECT_EQ(app_.page_dialogs.page_boxes.unit, 1u) << "the preferences' unit, millimetres";
    const WidgetTree grid = show();
    const auto box = find(grid, "Box", "Label");
    const auto units = find(grid, "Units", "Label");
    ASSERT_TRUE(box && units);
    ASSERT_TRUE(grid.nodes.at(*box).bounds && grid.nodes.at(*units).bounds);
    EXPECT_NEAR(grid.nodes.at(*units).bounds->y0 - grid.nodes.at(*box).bounds->y0,
                ImGui::GetFrameHeight() + 8, 0.5)
        << "8 points between the rows";
    click("Set to zero");
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    const auto boxes = organize::boxes::page_boxes(*document(*opened).document);
    ASSERT_TRUE(boxes);
    EXPECT_EQ((*boxes)[0].trim, (*boxes)[0].media);
    EXPECT_NE((*boxes)[0].crop, (*boxes)[0].media);
}

// Each opening shows the margins in the preferred unit; a unit chosen meanwhile lasts until
// the dialog is opened again.
TEST_F(PromptPump, PageBoxesOpenInThePreferredUnit) {
    open_document({612});
    app_.settings.units = settings::Units::Millimetres;
    app_.page_dialogs.page_boxes.unit = 3;  // points, left from an earlier opening
    app_.run_command(app_, "page.boxes");
    show();
    EXPECT_EQ(app_.page_dialogs.page_boxes.unit, 1) << "millimetres";
    app_.page_dialogs.page_boxes.unit = 2;
    app_.page_dialogs.page_boxes.kind = dialogs::BoxKind::Trim;
    show();
    EXPECT_EQ(app_.page_dialogs.page_boxes.unit, 2) << "another box keeps the chosen unit";
    click("Cancel");
    app_.run_command(app_, "page.boxes");
    show();
    EXPECT_EQ(app_.page_dialogs.page_boxes.unit, 1);
}

// The password prompt on its own: the answer each way of ending it gives, and no answer while a
// modal stacked on it takes the Escape.
TEST(PasswordPromptBody, AnswersTheWayItWasEnded) {
    constexpr int kEscape = 256;
    constexpr int kEnter = 257;
    struct Case {
        const char* name;
        std::optional<int> key;
        std::optional<std::string_view> button;
        bool backdrop = false;
        bool stacked = false;
        dialogs::PromptAnswer expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, false, false, dialogs::PromptAnswer::Showing},
        {"Enter", kEnter, {}, false, false, dialogs::PromptAnswer::Confirmed},
        {"Open", {}, "Open", false, false, dialogs::PromptAnswer::Confirmed},
        {"Cancel", {}, "Cancel", false, false, dialogs::PromptAnswer::Cancelled},
        {"Escape", kEscape, {}, false, false, dialogs::PromptAnswer::Cancelled},
        {"backdrop", {}, {}, true, false, dialogs::PromptAnswer::Cancelled},
        {"Escape on a modal above", kEscape, {}, false, true, dialogs::PromptAnswer::Showing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folionix::testing::create_headless_toolkit(ImVec2(1000, 700));
        i18n::set_current_language(i18n::english());
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        std::string password;
        const std::function<void()> above = [] {
            if (dialogs::begin_modal("above", 300, 400)) {
                widgets::label("Above");
                dialogs::end_modal();
            }
        };
        dialogs::PromptAnswer answer = dialogs::PromptAnswer::Showing;
        const auto frame = [&](std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
            widgets::registry().begin_frame(std::move(actions));
            io.DeltaTime = 0.1f;
            ImGui::NewFrame();
            const dialogs::PromptAnswer now = dialogs::password_prompt_body(
                theme::palette(), "password", "Password required", "a.pdf is protected.",
                password, std::nullopt, "Open", c.stacked ? above : std::function<void()>());
            if (answer == dialogs::PromptAnswer::Showing) answer = now;
            ImGui::Render();
            return widgets::registry().end_frame();
        };
        frame();
        frame();
        const WidgetTree tree = frame();
        ASSERT_EQ(answer, dialogs::PromptAnswer::Showing) << "answered before any input";
        if (c.key) io.KeysDown[*c.key] = true;
        if (c.backdrop) {
            io.MousePos = ImVec2(3, 3);
            io.MouseDown[0] = true;
        }
        std::vector<std::pair<WidgetAction, std::uint64_t>> actions;
        if (c.button) {
            std::optional<std::uint64_t> id;
            for (const auto& [node_id, node] : tree.nodes)
                if (node.label == *c.button && node.role == "Button") id = node_id;
            ASSERT_TRUE(id);
            actions.push_back({WidgetAction::Click, *id});
        }
        frame(std::move(actions));
        io.KeysDown[kEscape] = io.KeysDown[kEnter] = false;
        io.MouseDown[0] = false;
        frame();
        frame();
        EXPECT_EQ(answer, c.expected);
        ImGui::DestroyContext();
    }
}

// What a dialog's buttons asked for is carried out in one fixed order: the protection before
// the document properties, and the command only once the dialog has closed and before the tools
// that read the whole document (so the checker's result is the last word in the status line).
TEST_F(PromptPump, DialogResultsAreCarriedOutInTheirFixedOrder) {
    const std::uint64_t id = open_document({612});
    const auto undo_labels = [&] {
        std::vector<std::string> labels;
        for (const engine::UndoEntry& entry : document(id).undo) labels.push_back(entry.label);
        return labels;
    };
    struct Seen {
        bool dialog_open = true;
        std::optional<std::string> status;
    };
    std::optional<Seen> at_command;
    app_.run_command = [&](App& app, std::string_view) {
        at_command = Seen{app.dialog.is_open(), app.status_text};
    };
    struct Case {
        const char* name;
        Dialog dialog;
        std::function<void(dialogs::DialogOutcome&)> ask;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"protection, then properties", Dialog::Properties,
         [&](dialogs::DialogOutcome& outcome) {
             app_.property_dialogs.doc_info = dialogs::read_doc_info(document(id));
             app_.property_dialogs.doc_info->title = "Renamed";
             app_.property_dialogs.protect.password = "secret";
             app_.property_dialogs.protect.confirmation = "secret";
             outcome.apply_document_properties = true;
             outcome.apply_protection = true;
             outcome.close = true;
         },
         [&] {
             const std::vector<std::string> labels = undo_labels();
             ASSERT_GE(labels.size(), 2u);
             EXPECT_EQ(labels[labels.size() - 2], "Protect with password");
             EXPECT_EQ(labels.back(), "Change document properties");
         }},
        {"closing, command, then the checker", Dialog::AccessibilityOptions,
         [&](dialogs::DialogOutcome& outcome) {
             outcome.command = "view.zoom_in";
             outcome.run_checker = true;
             outcome.close = true;
         },
         [&] {
             ASSERT_TRUE(at_command);
             EXPECT_FALSE(at_command->dialog_open);
             EXPECT_EQ(at_command->status, std::nullopt);
             EXPECT_TRUE(app_.status_text.has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at_command.reset();
        app_.status_text.reset();
        app_.dialog.open(c.dialog);
        dialogs::DialogOutcome outcome;
        outcome.next_dialog = app_.dialog;
        c.ask(outcome);
        dialogs::act_on_outcome(app_, outcome, false);
        EXPECT_FALSE(app_.dialog.is_open());
        c.check();
    }
}

// Document Properties closed some other way than its buttons (the automation's "dialog none"):
// what was typed and never applied is not shown again when it reopens.
TEST_F(PromptPump, PropertiesClosedOtherwiseForgetsWhatWasTyped) {
    open_document({612});
    app_.dialog.open(Dialog::Properties);
    show();
    ASSERT_TRUE(app_.property_dialogs.doc_info);
    app_.property_dialogs.doc_info->title = "Typed, never applied";
    app_.dialog.close();
    frame();
    EXPECT_FALSE(app_.property_dialogs.doc_info);
    EXPECT_FALSE(app_.property_dialogs.view_settings);
    app_.dialog.open(Dialog::Properties);
    show();
    ASSERT_TRUE(app_.property_dialogs.doc_info);
    EXPECT_EQ(app_.property_dialogs.doc_info->title, "");
}

TEST_F(PromptPump, RevertGoesBackToTheSavedVersionAndAboutNamesTheVersion) {
    const std::uint64_t id = open_document({612, 612});
    app_.dialog.open(Dialog::RotatePages);
    click("OK");
    ASSERT_TRUE(document(id).modified);
    app_.dialog.open(Dialog::Revert);
    EXPECT_TRUE(find(show(), "Revert to the previously saved version of “pages.pdf”? Changes "
                             "since then can't be undone afterwards.",
                     "Label"));
    click("Revert");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(app_.status_text, "Reverted to the last saved version");
    EXPECT_EQ(document(id).pages[0].rotation, 0);

    app_.dialog.open(Dialog::About);
    EXPECT_TRUE(find(show(), "Version 0.10.4", "Label"));
    click("Close");
    EXPECT_FALSE(app_.dialog.is_open());
}

// The maker's address in About is a link: a click hands it to the desktop's handler (a stand-in
// on PATH that writes down what it was asked to open).
TEST_F(PromptPump, AboutOpensTheMakersAddressInTheBrowser) {
    char folder[] = "/tmp/about-link-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path dir(folder);
    {
        std::ofstream stub(dir / "xdg-open");
        stub << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$0.asked\"\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

    app_.dialog.open(Dialog::About);
    click("https://quib.example");
    std::string asked;
    for (int i = 0; i < 500 && asked.empty(); ++i) {
        std::ifstream in(dir / "xdg-open.asked");
        std::getline(in, asked);
        if (asked.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::setenv("PATH", old_path.c_str(), 1);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(asked, "https://quib.example");
    EXPECT_TRUE(app_.dialog.is_open()) << "the link leaves About open";
}

// The recovery offer's grid: each snapshot's name, its age from the time given, and the mark of a
// protected document.
TEST_F(PromptPump, RecoverableRowsGiveNameAgeAndProtection) {
    settings::recovery::RecoveryMeta plain, locked;
    plain.name = "report.pdf";
    plain.saved_at = 10'000 - 30;
    locked.name = "salaries.pdf";
    locked.saved_at = 10'000 - 7'300;
    locked.encrypted = true;
    const settings::recovery::RecoveryMeta offered[] = {plain, locked};
    WidgetTree tree;
    for (int pass = 0; pass < 2; ++pass) {  // a new window lays out from its second frame
        widgets::registry().begin_frame({});
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(600, 300));
        ImGui::Begin("rows");
        recovery::recovery_rows(offered, 10'000);
        ImGui::End();
        ImGui::Render();
        tree = widgets::registry().end_frame();
    }
    for (const char* label : {"report.pdf", "just now", "salaries.pdf", "2 h ago · password-protected"})
        EXPECT_TRUE(find(tree, label, "Label")) << label;
}

// The list of snapshots scrolls in an area of at least 200 points, however few they are.
TEST_F(PromptPump, RecoveryListAreaIsAtLeast200PointsTall) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("recovery-area-" + std::to_string(::getpid()));
    app_.recovery.emplace(settings::recovery::RecoverySession{
        settings::recovery::RecoveryStore(folder), {}, {}});
    settings::recovery::RecoveryMeta entry;
    entry.key = "1-2-3";
    entry.name = "report.pdf";
    app_.recovery->offered.push_back(entry);
    app_.dialog.open(Dialog::Recovery);
    EXPECT_TRUE(find(show(), "report.pdf", "Label"));
    const ImGuiWindow* area = nullptr;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("##recoverable_area") != std::string_view::npos)
            area = window;
    }
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(area->Size.y, 200, 0.5);
    std::filesystem::remove_all(folder);
}

TEST_F(PromptPump, AddSymbolNeverStaysOpen) {
    app_.dialog.open(Dialog::AddSymbol);
    frame();
    EXPECT_FALSE(app_.dialog.is_open());
}

}  // namespace
}  // namespace folionix::ui

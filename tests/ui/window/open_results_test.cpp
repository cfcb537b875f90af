/*
 * Drives an App frame by frame and checks how it takes in results that arrive from elsewhere:
 * answers to pending opens, queued bytes and failures, external requests, picked files and picker
 * callbacks. Tests of opens mostly register a pending open, send a reply by hand through its
 * channel and call step, so that a frame applies the reply at a known moment. The order of sends,
 * pushes and steps is therefore part of what is tested. The results are read from the tabs, the
 * status text, the prompts and the opens still pending.
 */
#include <gtest/gtest.h>

#include "frame_support.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

using testing::add_pending_open;
using testing::corpus_bytes;
using testing::opened_reply;
using testing::step;

// Built on first use and then shared by the tests; it is const, so none of them can alter the
// bytes another one reads.
const std::vector<std::uint8_t>& minimal() {
    static const auto bytes = testing::one_page_pdf();
    return bytes;
}

// One page whose catalog carries `catalog` (page mode, opening action) and whose page carries
// the annotations `annots`; object 3 is the page.
std::vector<std::uint8_t> viewed_pdf(const std::string& catalog, const std::string& annots = {}) {
    // Objects are numbered by their place in this list, starting at 1, and the references inside
    // the strings rely on that order. The note is always written as object 4, but it belongs to
    // the page only when `annots` refers to it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + annots + " >>",
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>",
    };
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset has to be taken before the object is appended, as the cross-reference table
        // must point at its first byte. The header is 9 bytes long, so object 1 starts at offset
        // 9.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // The table has one entry more than there are objects, because entry 0 is the head of the free
    // list: four objects give a size of 5, here and in the trailer.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // Each entry must be exactly 20 bytes, so the offset is padded to ten digits and a space
        // stands before the newline. Offset 9 becomes "0000000009 00000 n " and the newline.
        out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

// Opened as the program opens a file: the worker's answer taken in by a frame, with the
// default mode as Preferences stored it.
TEST(OpenResults, OpenedDocumentChoosesItsPanelZoomAndTheDefaultMode) {
    using P = settings::SidePanel;
    struct Case {
        std::string catalog;
        std::string annots;
        std::optional<P> panel;
        FitMode fit;
    };
    // The rows also settle which wish wins. An attachments page mode beats the page's comment,
    // which opens the Comments panel only when no page mode is given. Without an opening action
    // the fit comes from the default zoom setting, here FitWidth.
    const Case cases[] = {
        {"/PageMode /UseOutlines /OpenAction [3 0 R /FitH null]", "", P::Bookmarks, FitMode::FitWidth},
        {"/PageMode /UseThumbs /OpenAction [3 0 R /FitV null]", "", P::Pages, FitMode::FitHeight},
        {"/PageMode /UseOC /OpenAction [3 0 R /Fit]", "", P::Layers, FitMode::FitPage},
        {"/PageMode /UseAttachments", "/Annots [4 0 R]", P::Attachments, FitMode::FitWidth},
        {"/OpenAction [3 0 R /XYZ null null 1]", "/Annots [4 0 R]", P::Comments, FitMode::Manual},
        {"", "", std::nullopt, FitMode::FitWidth},
    };
    double time = 1;
    for (const Case& c : cases) {
        // A new App for each row, since a panel left open by one document could affect the choice
        // for the next.
        App app;
        app.settings.default_mode = settings::WorkspaceMode::Edit;
        app.settings.default_zoom = settings::ZoomSetting{};
        auto open = add_pending_open(app, "viewed.pdf");
        // The answer is already in the channel when the frame runs, so a single step is enough to
        // open the tab.
        open.sender.send(opened_reply(app, open.request, "viewed.pdf", viewed_pdf(c.catalog, c.annots)));
        step(app, time += 1);
        ASSERT_EQ(app.tabs.size(), 1u) << c.catalog;
        EXPECT_EQ(app.settings.docking_right, c.panel) << c.catalog;
        EXPECT_EQ(app.mode, settings::WorkspaceMode::Edit) << c.catalog;
        EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::EditText) << c.catalog;
        const canvas::TabView& view = canvas::tab_view_for(app, 0);
        EXPECT_EQ(view.tab.fit_mode, c.fit) << c.catalog;
        // Only the /XYZ row names a zoom of its own, the 1 at its end; for the fit modes the row
        // says nothing about the resulting factor.
        if (c.fit == FitMode::Manual) {
            EXPECT_FLOAT_EQ(view.tab.zoom, 1.0f);
        }
    }
    // Reading by default: the comments stay closed, and the mode is Read.
    App app;
    app.settings.default_mode = settings::WorkspaceMode::Read;
    auto open = add_pending_open(app, "read.pdf");
    open.sender.send(opened_reply(app, open.request, "read.pdf", viewed_pdf("", "/Annots [4 0 R]")));
    step(app, time + 1);
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    EXPECT_EQ(app.mode, settings::WorkspaceMode::Read);
}

// A panel one document's page mode asked for is that document's wish, not the user's choice:
// the next document still opens on what its own content asks for. A panel the user chose
// stays.
TEST(OpenResults, APanelAnEarlierDocumentAskedForDoesNotStandForTheUsersChoice) {
    using P = settings::SidePanel;
    // Opens one document into an App that the caller keeps, so that the panel state carries over
    // from one open to the next.
    const auto open_in = [](App& app, const std::string& name, const std::string& catalog,
                            const std::string& annots, double time) {
        auto open = add_pending_open(app, name);
        open.sender.send(opened_reply(app, open.request, name, viewed_pdf(catalog, annots)));
        step(app, time);
    };
    App app;
    app.settings.default_mode = settings::WorkspaceMode::Edit;
    open_in(app, "layered.pdf", "/PageMode /UseOC", "", 1);
    ASSERT_EQ(app.settings.docking_right, P::Layers);
    // /UseNone asks for no panel, so the comment on the page decides. Had the Layers panel been
    // taken for the user's choice, it would still be showing afterwards.
    open_in(app, "commented.pdf", "/PageMode /UseNone", "/Annots [4 0 R]", 2);
    ASSERT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.settings.docking_right, P::Comments);

    App chosen;
    chosen.settings.default_mode = settings::WorkspaceMode::Edit;
    open_in(chosen, "layered.pdf", "/PageMode /UseOC", "", 1);
    // Setting the panel between two frames stands for the user's choice. It differs from the
    // Layers panel the first document brought up, and that difference is what must survive the
    // second open.
    chosen.settings.docking_right = P::Pages;
    open_in(chosen, "commented.pdf", "", "/Annots [4 0 R]", 2);
    EXPECT_EQ(chosen.settings.docking_right, P::Pages);
}

TEST(OpenResults, AnswersWaitForADialogThenOpenInSubmissionOrder) {
    App app;
    auto first = add_pending_open(app, "first.pdf");
    auto second = add_pending_open(app, "second.pdf");
    // The answers are sent in reverse, so the tab order checked below can only come from the order
    // in which the opens were submitted.
    second.sender.send(opened_reply(app, second.request, "second.pdf", minimal()));
    first.sender.send(opened_reply(app, first.request, "first.pdf", minimal()));
    app.dialog.open(Dialog::About);
    step(app, 1);
    EXPECT_TRUE(app.tabs.empty());
    // Both answers have arrived, but the open dialog keeps them from being applied; they must stay
    // queued and not be lost.
    ASSERT_EQ(app.opening.pending_opens.size(), 2u);
    // An open started while the old ones wait queues behind them.
    auto third = add_pending_open(app, "third.pdf");
    app.dialog.close();
    step(app, 2);
    ASSERT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.tab_title(0), "first.pdf");
    EXPECT_EQ(app.tab_title(1), "second.pdf");
    EXPECT_EQ(app.active_tab, 1u);
    // No answer was sent for the third open, so it stays pending while the two before it become
    // tabs.
    ASSERT_EQ(app.opening.pending_opens.size(), 1u);
    EXPECT_EQ(app.opening.pending_opens[0].name, "third.pdf");
    EXPECT_EQ(app.engine.find(app.tabs[0].document_id)->path, "/tmp/first.pdf");
}

TEST(OpenResults, AnswerForAnotherRequestIsDiscardedAndTheOpenKeepsWaiting) {
    App app;
    auto open = add_pending_open(app, "a.pdf");
    // The request number does not match the pending open, so the document must not become a tab
    // although it is valid. The open keeps its channel, which is why the right answer can follow
    // through the same sender.
    open.sender.send(opened_reply(app, open.request + 7, "a.pdf", minimal()));
    step(app, 1);
    EXPECT_TRUE(app.tabs.empty());
    ASSERT_EQ(app.opening.pending_opens.size(), 1u);
    open.sender.send(opened_reply(app, open.request, "a.pdf", minimal()));
    step(app, 2);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_TRUE(app.opening.pending_opens.empty());
}

TEST(OpenResults, WorkerGoneEndsTheOpenWithAStatus) {
    App app;
    { auto open = add_pending_open(app, "gone.pdf"); }
    // The block above has ended and destroyed the sender without an answer. The frame must take
    // that as the end of the open, or it would stay pending and hold up those behind it.
    step(app, 1);
    EXPECT_TRUE(app.opening.pending_opens.empty());
    EXPECT_EQ(app.status_text, "Couldn't open gone.pdf: the background worker stopped");
}

TEST(OpenResults, FailureKindsGiveTheirStatusTexts) {
    struct Case {
        OpenReplyKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {OpenReplyKind::ReadFailed, "Couldn't read x.pdf: denied"},
        {OpenReplyKind::LinkFailed, "Couldn't follow linked PDF: denied"},
        {OpenReplyKind::RecoverFailed, "Couldn't recover x.pdf: denied"},
        {OpenReplyKind::WorkerFailed, "Couldn't open x.pdf: denied"},
    };
    for (const Case& c : cases) {
        App app;
        auto open = add_pending_open(app, "x.pdf");
        // The reply carries only the kind, the request number and the error, so the name x.pdf in
        // the status texts comes from the pending open. The text for a failed link names no file.
        OpenReply reply;
        reply.kind = c.kind;
        reply.id = open.request;
        reply.error = "denied";
        open.sender.send(std::move(reply));
        step(app, 1);
        EXPECT_EQ(app.status_text, c.expected);
        EXPECT_TRUE(app.opening.pending_opens.empty());
    }
}

// A command that asked for a document (its picker offers pictures and text) goes on once the
// picked file was made into a PDF, as it does for a PDF picked.
TEST(OpenResults, ConvertedFileRunsTheCommandThatWaitedForIt) {
    App app;
    std::vector<std::string> ran;
    // Replaces the real command runner with one that records the ids, so the test sees that the
    // command was started without depending on what it does.
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    auto open = add_pending_open(app, "notes.txt");
    app.opening.pending_opens.back().then_command = "page.rotate_right";
    OpenReply reply;
    reply.kind = OpenReplyKind::Convert;
    reply.id = open.request;
    const std::string text = "first line\nsecond line\n";
    // The bytes are the plain text itself, not a PDF; turning them into a document is left to the
    // frame that applies the reply.
    reply.bytes = cos::make_buffer(std::vector<std::uint8_t>(text.begin(), text.end()));
    open.sender.send(std::move(reply));
    step(app, 1);
    ASSERT_EQ(app.tabs.size(), 1u) << app.status_text.value_or("");
    EXPECT_EQ(ran, std::vector<std::string>{"page.rotate_right"});
}

TEST(OpenResults, ProtectedDocumentAsksForThePasswordWithoutAStatusAndHoldsLaterOpens) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    const auto locked = corpus_bytes("encrypted/R3-user-view-owner-master.pdf");
    auto open = add_pending_open(app, "locked.pdf");
    auto later = add_pending_open(app, "later.pdf");
    open.sender.send(opened_reply(app, open.request, "locked.pdf", locked));
    later.sender.send(opened_reply(app, later.request, "later.pdf", minimal()));
    step(app, 1);
    ASSERT_TRUE(app.prompts.open_password_prompt);
    EXPECT_EQ(app.prompts.open_password_prompt->name, "locked.pdf");
    // The first prompt carries no message, because no password has been tried yet; the retry below
    // must show one.
    EXPECT_FALSE(app.prompts.open_password_prompt->message);
    ASSERT_TRUE(app.prompts.open_password_prompt->source);
    EXPECT_EQ(app.prompts.open_password_prompt->source->size(), locked.size());
    EXPECT_FALSE(app.status_text);
    // The second document waits behind the prompt.
    EXPECT_TRUE(app.tabs.empty());
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);

    // A wrong password comes back with the retry message.
    app.prompts.open_password_prompt.reset();
    // The retry is a new request, queued behind later.pdf, which is still pending with its answer
    // waiting.
    auto retry = add_pending_open(app, "locked.pdf");
    OpenReply wrong;
    wrong.kind = OpenReplyKind::Opened;
    wrong.id = retry.request;
    wrong.bytes = cos::make_buffer(locked);
    wrong.opened = std::unexpected(engine::OpenError::wrong_password());
    retry.sender.send(std::move(wrong));
    step(app, 2);  // later.pdf opens first, then the retry's answer raises the prompt again
    ASSERT_TRUE(app.prompts.open_password_prompt);
    EXPECT_EQ(app.prompts.open_password_prompt->message, "Incorrect password. Try again.");
    // The one tab is later.pdf; the locked document has none while its prompt is up.
    EXPECT_EQ(app.tabs.size(), 1u);
}

TEST(HandOverQueues, BytesOpenInOneFrameAndDeferredOnesWaitForPendingOpens) {
    App app;
    app.opening.new_documents->push({"one.pdf", minimal()});
    app.opening.new_documents->push({"broken.pdf", {'n', 'o', 'p', 'e'}});
    app.opening.new_documents->push({"two.pdf", minimal()});
    app.opening.open_failures->push({"far.pdf", "no such file"});
    auto open = add_pending_open(app, "slow.pdf");
    // Deferred documents wait as long as an open is pending, here slow.pdf. The documents pushed
    // above do not wait, and of those three only broken.pdf gives no tab, which leaves two after
    // the first step.
    app.opening.deferred_documents->push({"deferred.pdf", minimal()});
    step(app, 1);
    EXPECT_EQ(app.tabs.size(), 2u);
    EXPECT_TRUE(app.shown_content);
    // Open failures are reported after the documents, so theirs is the status shown.
    EXPECT_EQ(app.status_text, "Couldn't open far.pdf: no such file");

    open.sender.send(opened_reply(app, open.request, "slow.pdf", minimal()));
    step(app, 2);
    // The pending open was applied before the queues, so the deferred document opens now.
    EXPECT_EQ(app.tabs.size(), 4u);
    // Index 2 went to slow.pdf, so the deferred document comes last.
    EXPECT_EQ(app.tab_title(3), "deferred.pdf");
}

TEST(HandOverQueues, ExternalRequestsOpenPathsAndCloseTheWindow) {
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    int calls = 0;
    app.opening.external_requests = [&calls] {
        // Counts the calls, since the handler returns the same requests each time: asking twice in
        // one frame would queue both paths again.
        ++calls;
        return std::vector<ExternalRequest>{
            {ExternalRequest::Kind::OpenPaths, {"/nowhere/a.pdf", "/nowhere/b.pdf"}},
            {ExternalRequest::Kind::CloseWindow, {}}};
    };
    const WindowCommands commands = step(app, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(commands.close);
    // The close request in the same batch does not swallow the paths. Each path becomes a pending
    // open of its own, named after its last component.
    ASSERT_EQ(app.opening.pending_opens.size(), 2u);
    EXPECT_EQ(app.opening.pending_opens[0].name, "a.pdf");
    EXPECT_EQ(app.opening.pending_opens[1].name, "b.pdf");
}

TEST(PickedFiles, DeliveriesApplyOnlyToTheUnchangedDocumentAndAFailureSparesTheRest) {
    App app;
    const std::uint64_t doc = testing::add_modified_document(app);
    const std::uint64_t revision = app.engine.find(doc)->revision();
    std::vector<std::string> applied;
    app.opening.picked_files_handler = [&](App&, const PickedFiles& p) {
        // An int is thrown because it is not a std::exception, so the status can only speak of an
        // unknown error.
        if (p.detail == "throws")
            throw 42;
        applied.push_back(p.detail);
    };
    // The first delivery is bound to the current document at its present revision and the other
    // two are not bound at all. The one that throws sits in the middle, so "unbound" is applied
    // only if the queue carries on after a failure.
    app.opening.picked_files->push({PickedFiles::Binding{doc, revision}, 1, "same", {}});
    app.opening.picked_files->push({std::nullopt, 1, "throws", {}});
    app.opening.picked_files->push({std::nullopt, 1, "unbound", {}});
    step(app, 1);
    EXPECT_EQ(applied, (std::vector<std::string>{"same", "unbound"}));
    EXPECT_EQ(app.status_text, "That didn't work: an internal error stopped it (unknown error).");

    const std::string changed = "The document changed while you were choosing a file, so nothing was changed.";
    struct Case {
        std::optional<PickedFiles::Binding> binding;
        bool home;
    };
    // One row for each ground for refusal. The second binding has no revision, so the document
    // alone rules it out; the third matches in both, but no tab is active.
    const Case refused[] = {
        {PickedFiles::Binding{doc, revision + 1}, false},  // edited meanwhile
        {PickedFiles::Binding{doc + 9, std::nullopt}, false},  // another document
        {PickedFiles::Binding{doc, revision}, true},          // its tab is no longer current
    };
    for (const Case& c : refused) {
        // Emptied for each row, so that the check below sees only what this delivery did.
        applied.clear();
        app.active_tab = c.home ? std::nullopt : std::optional<std::size_t>(0);
        app.opening.picked_files->push({c.binding, 1, "refused", {}});
        step(app, 2);
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(app.status_text, changed);
    }
}

TEST(PickerResults, RunAfterEveryOtherStep) {
    App app;
    std::vector<std::string> order;
    app.opening.picked_files_handler = [&](App&, const PickedFiles&) { order.push_back("picked"); };
    // The picker result is pushed before the picked files yet has to run after them, so the order
    // comes from the steps of the frame and not from the pushes.
    app.dialogs.queue->push({{}, {"/tmp/a.pdf"}, [&](AppCore&, jobs::PickedPaths) { order.push_back("picker"); }});
    app.opening.picked_files->push({std::nullopt, 0, "", {}});
    step(app, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"picked", "picker"}));
}

TEST(DialogGeneration, CountsOpeningsClosingsAndTabSwitchesOfTabbedDialogs) {
    App app;
    step(app, 1);
    EXPECT_EQ(app.dialog_generation, 0u);
    app.dialog.open(Dialog::About);
    step(app, 2);
    app.dialog.close();
    step(app, 3);
    step(app, 4);  // two frames without a dialog change nothing
    app.dialog.open(Dialog::About);
    step(app, 5);
    // Opening, closing and opening again make 3; the frames at times 1 and 4 saw no change and add
    // nothing.
    EXPECT_EQ(app.dialog_generation, 3u);
    app.dialog.open(PropertiesTab::Description);
    step(app, 6);
    app.dialog.open(PropertiesTab::Security);
    step(app, 7);
    // Going from About straight to the properties dialog counts once, not as a closing and an
    // opening, which gives 4. Moving from its Description tab to Security gives 5, although the
    // dialog stays open.
    EXPECT_EQ(app.dialog_generation, 5u);
}

}  // namespace
}  // namespace folionix::ui

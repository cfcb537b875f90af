// The update check dialog and the Certificate Viewer drawn by the prompt pump, and the form-field
// menu's arrange rows, in headless frames.
#include <gtest/gtest.h>

#include "ui/widgets/pill_button.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/dialog_frames.hpp"
#include "sign/x509/pem.hpp"
#include "support/corpus.hpp"
#include "ui/dialogs/certificate_view.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/dialogs/dialog_commands.hpp"
#include "ui/window/dialogs/document/certificate_actions.hpp"
#include "ui/window/dialogs/document/certificate_viewer.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/forms/field_arrange.hpp"
#include "ui/window/menus/field_menu.hpp"
#include "ui/window/widgets/small_rows.hpp"
#include "ui/window/frame/toasts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/dialogs/document/certificate_viewer.hpp"
#include "../toolkit_frames.hpp"

namespace folionix::ui {
namespace {

// These tests draw the prompts and the Certificate Viewer through show(), mostly after putting the
// state straight into app_.prompts. That leaves out the step that would normally fill it, such as
// a worker's answer or a signature's certificate chain.
class MenusDialogFrames : public folionix::testing::DialogFrames {
  protected:
    // Draws a frame of its own for each call, so it sees state changed just before. With the empty
    // role the label alone decides, whatever kind of widget carries it.
    bool shows(std::string_view label, std::string_view role = "") {
        return find(show(), label, role).has_value();
    }
};

TEST_F(MenusDialogFrames, FailedUpdateCheckShowsTheReasonAndOneCloseButton) {
    // The service is replaced by a function that fails at once, so the outcome doesn't depend on a
    // network. Its error text has to appear in the dialog's message.
    app_.update_checker = updates::service_checker(
        [] { return std::expected<void, std::string>(std::unexpect, "service off"); }, "0.10.4");
    ASSERT_TRUE(commands::run_dialog_command(app_, "help.check_updates"));
    EXPECT_TRUE(app_.prompts.update_dialog_open);
    // The check answers on a worker; the window takes its answer on a later frame.
    for (int i = 0; i < 200 && std::holds_alternative<updates::Checking>(app_.prompts.update_check);
         ++i) {
        // Waits 5 ms and polls, at most 200 times, which is about a second. The loop ends early
        // once the poll has replaced Checking with the worker's answer, and the ASSERT after it
        // catches a check that didn't finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        poll_update_check(app_);
    }
    ASSERT_TRUE(std::holds_alternative<updates::CheckFailure>(app_.prompts.update_check));
    EXPECT_TRUE(shows("Couldn't check for updates: service off"));
    EXPECT_FALSE(shows("Download", "Button"));
    click("Close");
    EXPECT_FALSE(app_.prompts.update_dialog_open);
}

TEST_F(MenusDialogFrames, NewerReleaseIsOfferedAndLaterOpensNothing) {
    app_.prompts.update_dialog_open = true;
    // The tag has a leading "v" that the message leaves out. The address is under .invalid, a name
    // reserved so that it never resolves.
    app_.prompts.update_check = updates::NewestRelease{"v1.2.3", "https://example.invalid/1.2.3"};
    EXPECT_TRUE(shows("Quib Pro 1.2.3 is available."));
    EXPECT_TRUE(shows("Download", "Button"));
    // The buttons depend on the outcome: Download and Later for a newer release, a single Close
    // when there is nothing to fetch.
    EXPECT_FALSE(shows("Close", "Button"));
    click("Later");
    EXPECT_FALSE(app_.prompts.update_dialog_open);
    EXPECT_FALSE(app_.status_text.has_value());  // nothing was opened, nothing failed

    app_.prompts.update_dialog_open = true;
    // This release is not newer than the running program, so the same dialog reports that it is up
    // to date.
    app_.prompts.update_check = updates::NewestRelease{"0.10.4", std::string(updates::releases_page)};
    EXPECT_TRUE(shows("Quib Pro 0.10.4 is up to date."));
    EXPECT_TRUE(shows("Close", "Button"));
}

TEST_F(MenusDialogFrames, CertificateViewerWithoutAChainShowsOnlyItsFrame) {
    // Opened with no viewer state at all, the dialog closes itself when it is drawn.
    app_.dialog.open(settings::Dialog::CertificateViewer);
    show();
    EXPECT_FALSE(app_.dialog.is_open()) << "no certificate was handed over";
    // A state with an empty chain is a different case from no state: the viewer stays open with
    // its sentence and OK, but without the tabs and Export.
    app_.prompts.certificate_viewer = sign_ui::CertificateViewerState{};
    app_.dialog.open(settings::Dialog::CertificateViewer);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "This dialog shows the details of a certificate and its chain.", ""));
    EXPECT_FALSE(find(tree, "Summary"));
    EXPECT_FALSE(find(tree, "Export\u2026"));
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
}

// The viewer's OK row drawn alone: every frame it says whether OK was clicked in that frame, so a
// close left over from an earlier frame never closes the viewer.
TEST_F(MenusDialogFrames, TheViewersOkRowSaysWhetherOkWasClickedInThatFrame) {
    // Starts as true, so the first frame passes only if the row writes false; a row that merely
    // left the flag alone would fail.
    bool close = true;
    const auto draw = [&](std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
        // The actions are handed over before the frame starts, and the widgets meet them while
        // they are drawn. A click therefore needs an id from an earlier tree, which is why the
        // tests draw once without actions first.
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 200));
        widgets::begin_window("Viewer##ok-row");
        sign_ui::certificate_viewer_buttons(close);
        widgets::end_window();
        ImGui::Render();
        return widgets::registry().end_frame();
    };
    WidgetTree tree = draw({});
    EXPECT_FALSE(close) << "no click in this frame";
    const auto ok = find(tree, "OK");
    ASSERT_TRUE(ok);
    // After the click, the loop goes on drawing for as long as take_footer_click reports a press,
    // and `close` is looked at only then.
    draw({{WidgetAction::Click, *ok}});
    while (dialogs::take_footer_click()) draw({});
    EXPECT_TRUE(close) << "OK clicked";
    draw({});
    EXPECT_FALSE(close) << "the next frame without a click";
}

// The viewer's body alone: a frame hands back at most one action, on a copy of the certificate
// selected, and none without a click.
TEST_F(MenusDialogFrames, TheViewersBodyHandsBackOneActionOnTheSelectedCertificate) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/testing-ca/ca-chain.cert.pem",
                     std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function named pem.
    const sign::Bytes pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // value() throws if the file doesn't parse, so a broken corpus file stops the test here.
    const auto chain = sign::x509::parse_certificates(pem).value();
    ASSERT_EQ(chain.size(), 2u);
    using Kind = sign_ui::CertificateAction::Kind;
    // Tab 0 is Summary, 1 Details and 2 Trust. Export is tried on two tabs and with both
    // certificates, so an action that was tied to one tab or to index 0 would be noticed.
    const struct {
        std::size_t selected;
        std::uint8_t tab;
        const char* click;  // none: a frame without a click
        Kind kind;
    } cases[] = {
        {0, 0, nullptr, Kind::None},
        {0, 0, "Export\u2026", Kind::Export},
        {1, 1, "Export\u2026", Kind::Export},
        {1, 2, "Add to Trusted Certificates", Kind::AddToTrusted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click != nullptr ? c.click : "no click");
        sign_ui::CertificateViewerState state{chain, c.selected, c.tab};
        sign_ui::CertificateAction action;
        const auto draw = [&](std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
            // Cleared before each frame, so what is judged at the end was handed back by the last
            // frame drawn and isn't left from the one before.
            action = {};
            widgets::registry().begin_frame(std::move(actions));
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(900, 700));
            widgets::begin_window("Viewer##body");
            sign_ui::certificate_viewer_body(state, theme::palette(), {}, action);
            widgets::end_window();
            ImGui::Render();
            return widgets::registry().end_frame();
        };
        // This frame supplies the button's id. In the case without a click it is also the frame
        // that is judged.
        const WidgetTree tree = draw({});
        if (c.click != nullptr) {
            const auto button = find(tree, c.click, "");
            ASSERT_TRUE(button);
            draw({{WidgetAction::Click, *button}});
        }
        EXPECT_EQ(action.kind, c.kind);
        // The certificate must be there exactly when there is an action: None with a certificate
        // fails, and so does Export without one.
        EXPECT_EQ(action.certificate.has_value(), c.kind != Kind::None);
        if (action.certificate) {
            // The encoded bytes are compared because they identify a certificate. With selected =
            // 1, handing back the chain's first entry would fail here.
            EXPECT_EQ(action.certificate->der, chain[c.selected].der) << "the selected one";
        }
    }
}

// Goes through the viewer in one sitting: the chain list, the widths on the Details tab, then
// trust. The order matters, since the last step relies on the root having been trusted in the step
// before.
TEST_F(MenusDialogFrames, CertificateViewerShowsTheChainAndTrustsARoot) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/testing-ca/ca-chain.cert.pem",
                     std::ios::binary);
    const sign::Bytes pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto chain = sign::x509::parse_certificates(pem).value();
    ASSERT_EQ(chain.size(), 2u);
    // The viewer expects the issued certificate first and the root last. Swapping when needed
    // makes the test independent of the order in the file.
    if (chain[0].subject.display_name() == "Root CA") std::swap(chain[0], chain[1]);
    app_.prompts.certificate_viewer = sign_ui::CertificateViewerState{chain, 0, 0};
    app_.dialog.open(settings::Dialog::CertificateViewer);
    const WidgetTree tree = show();
    // The chain's last entry at the top without indent, the one it issued 12 points further in.
    const auto root = find(tree, "Root CA", "");
    const auto intermediate = find(tree, "Intermediate CA", "");
    ASSERT_TRUE(root && intermediate);
    const WidgetNode& top = tree.nodes.at(*root);
    const WidgetNode& below = tree.nodes.at(*intermediate);
    ASSERT_TRUE(top.bounds && below.bounds);
    EXPECT_LT(top.bounds->y0, below.bounds->y0);
    EXPECT_DOUBLE_EQ(below.bounds->x0 - top.bounds->x0, 12.0);
    EXPECT_EQ(below.selected, std::optional(true)) << "index 0 is selected";
    // `selected` is optional, so the root may say false or nothing at all; what it must not say is
    // true.
    EXPECT_NE(top.selected, std::optional(true));
    for (const std::string_view label : dialogs::certificate_summary_labels())
        EXPECT_TRUE(find(tree, label, "")) << label;

    // The certificate's actions are secondary pills, as tall as the tab pills above them.
    const auto pill_height = [](const WidgetTree& shown, std::string_view label) {
        // A lambda with a result can't use ASSERT, so a missing button is recorded here and then
        // measured as an empty rectangle. Its height of 0 makes the caller's comparison fail too.
        const auto id = find(shown, label, "Button");
        EXPECT_TRUE(id) << label;
        const WidgetRect r = id ? *shown.nodes.at(*id).bounds : WidgetRect{};
        return r.y1 - r.y0;
    };
    EXPECT_DOUBLE_EQ(pill_height(tree, "Export\u2026"), widgets::pill_height);
    EXPECT_DOUBLE_EQ(pill_height(tree, "Summary"), widgets::pill_height);
    // The details' long values (names, digests) wrap inside the 440-point grid.
    click("Details");
    const WidgetTree details = show();
    // The Summary pill marks the left edge of the area beside the chain list. Labels that start
    // further left belong to the chain and are skipped in the loop below.
    const auto tabs = find(details, "Summary", "Button");
    ASSERT_TRUE(tabs && details.nodes.at(*tabs).bounds);
    // The details grid starts at the same left edge as the tabs and is 440 points wide, so no
    // value may reach beyond this line.
    const double grid_right = details.nodes.at(*tabs).bounds->x0 + 440;
    std::size_t rows = 0;
    for (const auto& [id, node] : details.nodes) {
        if (node.role != "Label" || !node.bounds || node.bounds->x0 < details.nodes.at(*tabs).bounds->x0)
            continue;
        ++rows;
        EXPECT_LE(node.bounds->x1, grid_right + 0.5) << node.label.value_or("");
    }
    // Guards the loop itself: if it had skipped all labels, the width check would have passed
    // without looking at anything.
    EXPECT_GT(rows, 10u);
    click("Summary");
    // The root is selected before the tab is changed, because the Trust tab speaks about the
    // selected certificate.
    click("Root CA", "");
    click("Trust");
    EXPECT_DOUBLE_EQ(pill_height(show(), "Add to Trusted Certificates"), widgets::pill_height);
    EXPECT_TRUE(find(show(), "This certificate is not trusted. Signatures made with it show an "
                             "unknown identity.", ""));
    click("Add to Trusted Certificates");
    // Trusting stores the root in the settings. The tab then changes its sentence and no longer
    // offers the button.
    EXPECT_EQ(app_.settings.trusted.size(), 1u);
    const WidgetTree trusted = show();
    EXPECT_TRUE(find(trusted, "This certificate is in your list of trusted certificates.", ""));
    EXPECT_FALSE(find(trusted, "Add to Trusted Certificates"));
    // The intermediate isn't in the trusted list itself. Its trust comes from the root above it,
    // so the sentence differs from the root's own.
    click("Intermediate CA", "");
    EXPECT_TRUE(find(show(), "This certificate is trusted through a certificate above it in the "
                             "chain.", ""));
}

// A selection left beyond the chain's end shows the last certificate; an empty chain keeps 0.
TEST_F(MenusDialogFrames, CertificateViewerClampsASelectionBeyondTheChain) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/testing-ca/ca-chain.cert.pem",
                     std::ios::binary);
    const sign::Bytes pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto chain = sign::x509::parse_certificates(pem).value();
    ASSERT_EQ(chain.size(), 2u);
    if (chain[0].subject.display_name() == "Root CA") std::swap(chain[0], chain[1]);
    struct Case {
        std::vector<sign::x509::Certificate> chain;
        std::size_t selected;
        std::size_t clamped;
    };
    // With two certificates the last index is 1, so a selection of 5 becomes 1. With none there is
    // no last entry, and 3 becomes 0 instead of wrapping around below zero.
    for (const Case& c : {Case{chain, 5, 1}, Case{{}, 3, 0}}) {
        app_.prompts.certificate_viewer = sign_ui::CertificateViewerState{c.chain, c.selected, 0};
        app_.dialog.open(settings::Dialog::CertificateViewer);
        const WidgetTree tree = show();
        ASSERT_TRUE(app_.prompts.certificate_viewer);
        // Read back after show(), because drawing the viewer is what corrects the number in the
        // state.
        EXPECT_EQ(app_.prompts.certificate_viewer->selected, c.clamped) << c.selected;
        EXPECT_EQ(find(tree, "Summary").has_value(), !c.chain.empty()) << c.selected;
        if (c.chain.empty()) continue;
        const auto root = find(tree, "Root CA", "");
        ASSERT_TRUE(root);
        EXPECT_EQ(tree.nodes.at(*root).selected, std::optional(true));
    }
}

// Trusting a certificate judges every open document again, also when it was trusted already,
// and so does validating all signatures; the list keeps one copy.
TEST_F(MenusDialogFrames, TrustingAgainAndValidatingAllRedrawEveryTab) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/testing-ca/ca-chain.cert.pem",
                     std::ios::binary);
    const sign::Bytes pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto chain = sign::x509::parse_certificates(pem).value();
    // A bare tab without a document is enough, as only its count of invalidated renders is looked
    // at.
    app_.tabs.emplace_back();
    sign_ui::trust_certificate(app_, chain.front());
    // The second call finds the certificate already in the list and adds nothing, but it still
    // counts as a change for the open tabs: one entry, two invalidations.
    sign_ui::trust_certificate(app_, chain.front());
    EXPECT_EQ(app_.settings.trusted.size(), 1u);
    EXPECT_EQ(app_.tabs.front().renders_invalidated, 2u);
    ASSERT_TRUE(commands::run_tool_command(app_, "sign.validate", {}));
    EXPECT_EQ(app_.settings.trusted.size(), 1u);
    // Validating adds a third invalidation to the two from trusting, and the trusted list stays as
    // it was.
    EXPECT_EQ(app_.tabs.front().renders_invalidated, 3u);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

// The form-field menu's arrange rows inside an open popup, drawn in headless frames.
class FieldMenuFrames : public folionix::testing::DialogFrames {
  protected:
    // Two fields on page 0 that share neither position nor size: "left" is 100 by 20 and "right"
    // is 80 by 60. The first is the reference that the second is arranged by.
    FieldMenuFrames() {
        fields_.resize(2);
        fields_[0].name = "left";
        fields_[1].name = "right";
        fields_[0].widgets.resize(1);
        fields_[1].widgets.resize(1);
        fields_[0].widgets[0].page = 0;
        fields_[0].widgets[0].rect = {100, 100, 200, 120};
        fields_[1].widgets[0].page = 0;
        // Another size than the reference's, so every arrangement moves it.
        fields_[1].widgets[0].rect = {300, 200, 380, 260};
    }

    WidgetTree menu_frame(bool may_modify,
                          std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        // Dear ImGui needs a positive time step between frames, and no platform layer sets one
        // here.
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::Begin("host");
        // The popup is asked for once and then stays open from frame to frame. Tests set opened_
        // back to false to have it opened again.
        if (!opened_) {
            ImGui::OpenPopup("arrange");
            opened_ = true;
        }
        // EndPopup belongs inside the condition, since it may be called only when BeginPopup
        // returned true. End, in contrast, is due after each Begin.
        if (ImGui::BeginPopup("arrange")) {
            // The context is built anew for each frame from the fixture's members, so a click in
            // the submenu shows up in pending_.
            menus::FieldMenuContext context{may_modify, pending_, fields_, selection_};
            menus::arrange_submenu(context, submenu_);
            ImGui::EndPopup();
        }
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // The first frame opens the popup, the second gives the tree with its rows, and the third
    // carries the click. A greyed row is still in the tree and can be found, so the tests can
    // press it too.
    void click_row(bool may_modify, std::string_view label) {
        menu_frame(may_modify);
        const WidgetTree tree = menu_frame(may_modify);
        const auto id = find(tree, label, "");
        // This returns from the helper only. The calling test goes on, with the failure already
        // recorded.
        ASSERT_TRUE(id) << label;
        menu_frame(may_modify, {{WidgetAction::Click, *id}});
    }

    std::vector<folionix::forms::Field> fields_;
    // The first entry is the primary widget, which serves as the reference; the list after it
    // holds the ones to be moved. Both are named by field name and widget number.
    ui::forms::FieldSelection selection_{menus::FieldWidgetRef{"left", 0}, {{"right", 0}}};
    std::optional<engine::EditOp> pending_;
    bool opened_ = false;
    std::string_view submenu_ = "Align";
};

// The rectangles an arrangement gives the widgets it moves.
std::vector<engine::Rect> arranged_rects(const engine::EditOp& op) {
    // Expects a batch made up of field property changes; std::get throws for any other kind of
    // edit. Changes that set no rectangle are left out of the result.
    std::vector<engine::Rect> rects;
    for (const engine::EditOp& step : std::get<engine::EditOp::Batch>(op.data).operations) {
        const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(step.data);
        if (change.patch->rect) rects.push_back(*change.patch->rect);
    }
    return rects;
}

TEST_F(FieldMenuFrames, ArrangeRowReplacesThePendingEdit) {
    // An unrelated edit waits in the slot, so it is plain afterwards whether the click replaced
    // it.
    pending_ = engine::EditOp{engine::EditOp::RemoveAllLinks{}};
    click_row(true, "Left");
    ASSERT_TRUE(pending_);
    // get_if gives null when the slot holds another kind of edit, which the next check reports
    // instead of throwing.
    const auto* batch = std::get_if<engine::EditOp::Batch>(&pending_->data);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->name, "Align fields");
}

TEST_F(FieldMenuFrames, ArrangeRowsApplyTheirOwnArrangementNotTheirPlaceInTheList) {
    // The lists differ from the value order: "Center vertically" (5) comes before "Center
    // horizontally" (4), "Height" (9) before "Width" (8).
    using ui::forms::ArrangeChoice;
    struct Case {
        std::string_view submenu;
        std::string_view label;
        ArrangeChoice arrange;
    };
    for (const Case& c : {Case{"Align", "Center vertically", ArrangeChoice::CentreVertically},
                          Case{"Align", "Center horizontally", ArrangeChoice::CentreHorizontally},
                          Case{"Set Fields to Same Size", "Height", ArrangeChoice::SameHeight},
                          Case{"Set Fields to Same Size", "Width", ArrangeChoice::SameWidth}}) {
        submenu_ = c.submenu;
        // Each case starts with the popup to be opened again and an empty slot, so an arrangement
        // left from the case before can't pass for this one.
        opened_ = false;
        pending_.reset();
        click_row(true, c.label);
        // The expected edit comes from the same fields with the choice named directly. If a row
        // applied its neighbour's arrangement, the rectangles would differ: matching the height
        // takes the reference's 20, matching the width its 100. The click only fills pending_, so
        // fields_ is still as it was.
        const auto expected = ui::forms::arrange_fields(fields_, *selection_.primary,
                                                        selection_.others, c.arrange);
        ASSERT_TRUE(pending_ && expected) << c.label;
        EXPECT_EQ(arranged_rects(*pending_), arranged_rects(*expected)) << c.label;
    }
}

TEST_F(FieldMenuFrames, GreyedRowLeavesThePendingEditAlone) {
    pending_ = engine::EditOp{engine::EditOp::RemoveAllLinks{}};
    // Without permission to modify, the row is drawn but the press has no effect, and the edit
    // that was waiting is still there.
    click_row(false, "Left");
    ASSERT_TRUE(pending_);
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::RemoveAllLinks>(pending_->data));
}

TEST_F(FieldMenuFrames, ReferenceFieldGoneEmptiesTheSlot) {
    pending_ = engine::EditOp{engine::EditOp::RemoveAllLinks{}};
    // The selection still names "left", which no field is called any more. The arrangement then
    // has no reference and gives no edit, and that empty result replaces the one that was waiting.
    fields_[0].name = "renamed";
    click_row(true, "Left");
    EXPECT_FALSE(pending_);
}

// The progress toast's body: a Cancel row only for a job that can be stopped.
class ToastFrames : public folionix::testing::DialogFrames {
  protected:
    // `cancel` belongs to the caller and is passed by reference, so a press on the row can be read
    // after the frame.
    WidgetTree toast_frame(const toasts::ToastJob& job, bool& cancel,
                           std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::Begin("toast");
        toasts::progress_toast_body(job, 1200, job.fraction, toasts::ProgressLook{}, cancel);
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }
};

TEST_F(ToastFrames, OnlyACancellableJobOffersCancel) {
    bool cancel = false;
    // The same flag is used for both jobs. This frame has no action, so `cancel` is still false
    // when the job that can be stopped is drawn.
    const WidgetTree fixed = toast_frame({"Exporting", 0.5f, false}, cancel);
    EXPECT_TRUE(find(fixed, "50%", ""));
    EXPECT_FALSE(find(fixed, "Cancel"));
    // The bar says what it is, with the job's fraction in percent.
    std::optional<std::string> bar_value;
    // The bar is found by its role, as the test has no label to look for. Its value is the bare
    // number "50", while the text beside it reads "50%".
    for (const auto& [id, node] : fixed.nodes)
        if (node.role == "ProgressIndicator") bar_value = node.value;
    EXPECT_EQ(bar_value, "50");

    const toasts::ToastJob stoppable{"Recognizing text", 0.25f, true};
    const WidgetTree tree = toast_frame(stoppable, cancel);
    const auto button = find(tree, "Cancel");
    ASSERT_TRUE(button);
    // The id comes from the frame before with the same job, so the click lands on the Cancel row
    // that was found there.
    toast_frame(stoppable, cancel, {{WidgetAction::Click, *button}});
    EXPECT_TRUE(cancel);
}

// An action row in an open popup: a greyed row never touches the slot, a click replaces what
// was still pending.
class ActionRowFrames : public folionix::testing::DialogFrames {
  protected:
    WidgetTree row_frame(bool enabled, std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::Begin("host");
        if (!opened_) ImGui::OpenPopup("actions");
        opened_ = true;
        if (ImGui::BeginPopup("actions")) {
            // 7 is what a click should put into the slot. It differs from the 3 that waits there,
            // so a replaced value can't be mistaken for a kept one.
            menus::action_menu_item(slot_, "Rename", enabled, 7);
            ImGui::EndPopup();
        }
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    void click_row(bool enabled) {
        // This frame opens the popup; the row is looked up in the one after it.
        row_frame(enabled);
        const auto id = find(row_frame(enabled), "Rename", "");
        ASSERT_TRUE(id);
        row_frame(enabled, {{WidgetAction::Click, *id}});
    }

    std::optional<int> slot_ = 3;
    bool opened_ = false;
};

TEST_F(ActionRowFrames, GreyedRowKeepsTheSlotAndAClickReplacesIt) {
    click_row(false);
    EXPECT_EQ(slot_, 3);
    // Has the next frame ask for the popup again, whether or not the press on the greyed row
    // closed it.
    opened_ = false;
    click_row(true);
    EXPECT_EQ(slot_, 7);
}

// One property row in a grid: which colours its cells are drawn in and how wide its value is.
class PropertyRowFrames : public folionix::testing::DialogFrames {
  protected:
    struct Drawn {
        WidgetTree tree;
        float value_width = 0;
        std::vector<ImU32> colours;  // of every vertex drawn
        // Compares the packed colour exactly, so it tells whether any vertex of the frame was
        // drawn in it.
        bool has(theme::Color c) const {
            return std::ranges::find(colours, theme::packed(c)) != colours.end();
        }
    };

    // The second of two frames: a new window is drawn from its second frame on.
    Drawn row_frame(const std::string& value) {
        one_row_frame(value);
        return one_row_frame(value);
    }

    Drawn one_row_frame(std::string value) {
        Drawn drawn;
        widgets::registry().begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 200));
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoBackground);
        if (ImGui::BeginTable("grid", 2)) {
            ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, 140);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
            menus::property_row(label_colour, dim_colour, "Title", std::move(value));
            // Asks for the size of the item drawn last, so it has to follow the row directly;
            // anything drawn in between would be measured instead.
            drawn.value_width = ImGui::GetItemRectSize().x;
            ImGui::EndTable();
        }
        ImGui::End();
        ImGui::Render();
        // The draw data is valid from Render until the next NewFrame, so the colours are copied
        // out of it here.
        const ImDrawData& data = *ImGui::GetDrawData();
        for (int i = 0; i < data.CmdListsCount; ++i)
            for (const ImDrawVert& vertex : data.CmdLists[i]->VtxBuffer)
                drawn.colours.push_back(vertex.col);
        drawn.tree = widgets::registry().end_frame();
        return drawn;
    }

    // Two distinct colours chosen by the test. Since property_row is given them as arguments,
    // finding one among the vertices shows which part of the row used it.
    static constexpr theme::Color label_colour = theme::rgb(0x123456);
    static constexpr theme::Color dim_colour = theme::rgb(0x654321);
};

TEST_F(PropertyRowFrames, EmptyValueIsADimDashAndTheValueCellKeepsItsWidth) {
    const Drawn empty = row_frame("");
    EXPECT_TRUE(find(empty.tree, "Title", "Label"));
    EXPECT_TRUE(find(empty.tree, "\u2014", "Label"));
    EXPECT_TRUE(empty.has(label_colour));
    EXPECT_TRUE(empty.has(dim_colour));
    // The cell must be at least 420 points wide although it holds a single dash, so its width
    // doesn't follow the text. The short value "1.7" is held to the same minimum below.
    EXPECT_GE(empty.value_width, 420.0f);

    // A value of one space is a value: drawn as it is, no dash.
    const Drawn space = row_frame(" ");
    EXPECT_TRUE(find(space.tree, " ", "Label"));
    EXPECT_FALSE(find(space.tree, "\u2014", "Label"));
    // The absence of the dim colour shows that the blank is drawn as a normal value and not in the
    // style of the dash.
    EXPECT_FALSE(space.has(dim_colour));

    const Drawn short_value = row_frame("1.7");
    EXPECT_TRUE(find(short_value.tree, "1.7", "Label"));
    EXPECT_FALSE(short_value.has(dim_colour));
    EXPECT_GE(short_value.value_width, 420.0f);
}

}  // namespace
}  // namespace folionix::ui

// The chain list and tab row of the Certificate Viewer on their own.
namespace folionix::ui::sign_ui {
namespace {

using CertificateChainFrames = testing_frames::ToolkitFrames;

// Fills in the subject and nothing else, which is enough for the chain list because its rows show
// names.
sign::x509::Certificate certificate(std::vector<sign::DistinguishedName::Attribute> subject) {
    sign::x509::Certificate c;
    c.subject.attributes = std::move(subject);
    return c;
}

// The chain's entries top to bottom: their texts, indents from the top row and selection.
struct Row {
    std::string text;
    double indent;
    bool selected;
    std::uint64_t id;
};

// Turns a tree into rows from top to bottom. The window's own node is left out, and so are nodes
// without bounds or a label. The result holds copies, so it stays usable after the next frame has
// replaced the tree.
std::vector<Row> rows_of(const WidgetTree& tree) {
    std::vector<std::pair<double, const WidgetNode*>> found;
    for (const auto& [id, node] : tree.nodes)
        if (node.role != "Window" && node.bounds && node.label)
            found.emplace_back(node.bounds->y0, &node);
    // Sorts by the top edge alone; the node pointers beside it take no part in the order.
    std::ranges::sort(found, {}, &decltype(found)::value_type::first);
    std::vector<Row> rows;
    for (const auto& [y, node] : found)
        rows.push_back({*node->label, node->bounds->x0 - found.front().second->bounds->x0,
                        node->selected == std::optional(true), node->id});
    return rows;
}

TEST_F(CertificateChainFrames, TheChainListsItsLastEntryFirstEachRowIndentedBelowTheOneAbove) {
    CertificateViewerState state;
    state.chain = {certificate({{"2.5.4.3", "Leaf"}, {"2.5.4.10", "Example Org"}}),
                   certificate({{"2.5.4.10", "Example Org"}}),
                   certificate({{"2.5.4.6", "DE"}})};
    const std::string whole_name = state.chain[2].subject.to_string();
    auto draw = [&] { certificate_chain_list(state); };
    struct Case {
        std::size_t selected;
        std::size_t clicked_row;  // from the top
        std::size_t selected_after;
    };
    // The list runs from the chain's end, so row r stands for entry 2 - r. A click on row 0
    // selects entry 2, one on row 1 selects entry 1, and one on row 2 selects entry 0.
    const Case cases[] = {
        {0, 2, 0},  // the selected row clicked again
        {0, 0, 2},
        {2, 1, 1},
        {1, 2, 0},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a case doesn't depend on what the click before it selected.
        state.selected = c.selected;
        frame(draw);
        const std::vector<Row> rows = rows_of(tree);
        ASSERT_EQ(rows.size(), 3u);
        const std::vector<std::string> texts{rows[0].text, rows[1].text, rows[2].text};
        EXPECT_EQ(texts, (std::vector<std::string>{whole_name, "Example Org", "Leaf"}));
        EXPECT_DOUBLE_EQ(rows[0].indent, 0);
        EXPECT_DOUBLE_EQ(rows[1].indent, 12);
        EXPECT_DOUBLE_EQ(rows[2].indent, 24);
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].selected, 2 - r == c.selected) << "row " << r;
        // The click uses an id from the frame just drawn, and the new selection is in the state as
        // soon as this frame ends.
        frame(draw, {{WidgetAction::Click, rows[c.clicked_row].id}});
        EXPECT_EQ(state.selected, c.selected_after) << "clicked row " << c.clicked_row;
    }

    // A chain of one: one row, selected, not indented.
    state.chain.resize(1);
    // The entry that is left is the leaf, now both first and last, so it takes the top row.
    state.selected = 0;
    frame(draw);
    const std::vector<Row> one = rows_of(tree);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text, "Leaf");
    EXPECT_TRUE(one[0].selected);
}

TEST_F(CertificateChainFrames, TheTabsAreSummaryDetailsTrustAndAClickSetsTheTab) {
    std::uint8_t tab = 0;
    auto draw = [&] { certificate_tabs(tab); };
    frame(draw);
    // The pills stand side by side, so the order by top edge that rows_of gives says nothing about
    // them. Sorting by indent, which is measured along x, puts them from left to right.
    const std::vector<Row> pills = [&] {
        std::vector<Row> r = rows_of(tree);
        std::ranges::sort(r, {}, &Row::indent);
        return r;
    }();
    ASSERT_EQ(pills.size(), 3u);
    EXPECT_EQ(pills[0].text, "Summary");
    EXPECT_EQ(pills[1].text, "Details");
    EXPECT_EQ(pills[2].text, "Trust");
    // The tab starts at 0, so a first click on Summary would prove nothing; it comes last instead,
    // after the others. The repeated 2 checks that pressing the tab already shown keeps it.
    for (const std::uint8_t clicked : {2, 2, 1, 0}) {
        frame(draw, {{WidgetAction::Click, pills[clicked].id}});
        EXPECT_EQ(tab, clicked);
    }
}

}  // namespace
}  // namespace folionix::ui::sign_ui

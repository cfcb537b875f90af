// Rows and controls of the signing interface in headless frames: the digital-ID rows as
// assistive tools see them, the margins and greys of an open signature's details, and the photo
// controls of the signature editor's Scan mode.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "sign/x509/pem.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "ui/canvas/signature_scan.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/page_view/bars/signature_editor_open.hpp"

namespace folionix::ui {
namespace {

class SignatureRows : public folionix::testing::DialogFrames {
  protected:
    // The node of this label and role in the tree.
    static const WidgetNode& node(const WidgetTree& tree, std::string_view label,
                                  std::string_view role) {
        const auto id = find(tree, label, role);
        EXPECT_TRUE(id) << "no " << role << " labelled " << label;
        static const WidgetNode none;
        return id ? tree.nodes.at(*id) : none;
    }
};

// The rows are one choice among several: radio buttons, the chosen one toggled on as every
// radio button reports it (never "selected"), an unusable one disabled and deaf to clicks.
TEST_F(SignatureRows, DigitalIdRowsAreRadioButtonsWithTheirState) {
    app_.settings.digital_ids = {
        {"/ids/old.p12", "Old Key", "Old CA", "", "2030.01.01", "it has expired"},
        {"/ids/ann.p12", "Ann Lee", "Ann Lee", "", "2030.01.01", std::nullopt}};
    app_.sign_opening = sign_ui::SignOpening{0, {}, std::nullopt, std::nullopt};
    app_.dialog.open(settings::Dialog::Sign);
    WidgetTree tree = show();
    const WidgetNode& old = node(tree, "Old Key", "RadioButton");
    const WidgetNode& file = node(tree, "Ann Lee", "RadioButton");
    EXPECT_TRUE(old.disabled);
    EXPECT_EQ(old.toggled, Toggled::False);
    EXPECT_FALSE(file.disabled);
    EXPECT_EQ(file.toggled, Toggled::True);
    EXPECT_FALSE(old.selected || file.selected);
    frame({{WidgetAction::Click, *find(tree, "Old Key", "RadioButton")}});
    tree = show();
    EXPECT_EQ(node(tree, "Ann Lee", "RadioButton").toggled, Toggled::True);
    EXPECT_EQ(node(tree, "Old Key", "RadioButton").toggled, Toggled::False);
}

struct PanelFrame {
    WidgetTree tree;
    float left = 0;   // where the panel's content starts
    float right = 0;  // the window's content edge
};

PanelFrame panel_frame(App& app, const engine::OpenDocument& doc, float width) {
    widgets::registry().begin_frame({});
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, 880));
    ImGui::Begin("panel");
    const float left = ImGui::GetCursorScreenPos().x;
    std::optional<panels::SignatureAction> unused;
    panels::signatures_panel(doc, app.side_panels.expanded_signatures, unused);
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    ImGui::End();
    ImGui::Render();
    return {widgets::registry().end_frame(), left, right};
}

// An open entry's details stand 44 px in from the left and end 4 px short of the right edge,
// however long a line is; its findings are in the darker grey.
TEST_F(SignatureRows, OpenDetailsKeepTheirMarginsAndFindingsAreInTheDarkerGrey) {
    auto doc = engine::Engine::open(app_.engine.open_options(), "signed.pdf", std::nullopt,
                                    engine::testing::build_fixture({}), std::nullopt);
    ASSERT_TRUE(doc);
    const auto certificates = sign::x509::parse_certificates(folionix::testing::read_file_bytes(
        folionix::testing::kCorpus / "signatures/pki/testing-ca/interm/signer1.cert.pem"));
    ASSERT_TRUE(certificates && !certificates->empty());
    sign::SignatureReport report;
    report.field_name = "Sig1";
    report.is_signed = true;
    report.page = 0;
    report.status = sign::SignatureStatus::Unknown;
    report.signer_certificate = certificates->front();
    // One word longer than the panel is cut at a letter, so its lines reach the wrap edge.
    report.messages = {sign::Message("Finding: {}", sign::MessageArg{sign::MessageArg::Text{
                                                        std::string(300, 'i')}})};
    doc->signature_reports = {report};
    sign::pdf::SignatureField field;
    field.full_name = "Sig1";
    field.is_signed = true;
    doc->signatures = {field};
    app_.side_panels.expanded_signatures = {"Sig1"};
    panel_frame(app_, *doc, 320);
    const PanelFrame shown = panel_frame(app_, *doc, 320);
    const std::string finding = "\u2022 Finding: " + std::string(300, 'i');
    const WidgetNode& line = node(shown.tree, finding, "Label");
    ASSERT_TRUE(line.bounds);
    EXPECT_GT(line.bounds->y1 - line.bounds->y0, 30) << "the finding wraps";
    // Lines start at the left margin; lines and buttons alike end inside the right one.
    std::vector<WidgetRect> lines = {*line.bounds};
    std::vector<WidgetRect> buttons;
    for (const auto& [id, n] : shown.tree.nodes) {
        const std::string label = n.label.value_or("");
        if (!n.bounds) continue;
        if (label.starts_with("Signer: ") || label.starts_with("Issued by: "))
            lines.push_back(*n.bounds);
        if (label.starts_with("Field: ")) buttons.push_back(*n.bounds);  // a row: its box is wider
        if (n.role == "Button" && label.find("##") == std::string::npos &&
            (label == "View signed version" || label == "Show certificate\u2026" ||
             label == "Export certificate\u2026" || label == "Add to trusted certificates"))
            buttons.push_back(*n.bounds);
    }
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(buttons.size(), 5u);
    for (const WidgetRect& r : lines) EXPECT_FLOAT_EQ(r.x0, shown.left + 44);
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    for (const WidgetRect& r : lines) EXPECT_LE(r.x1, shown.right - 4 + 0.01);
    const auto colours = glyph_colours(line);
    EXPECT_TRUE(colours.contains(theme::packed(theme::palette().text_secondary)));
    EXPECT_FALSE(colours.contains(theme::packed(theme::palette().text_muted)));
}

// A document whose only signature field is empty lists that field, ready to be signed: the
// session keeps no validation reports for a document with nothing signed in it.
TEST_F(SignatureRows, AnEmptyFieldOfAnUnsignedDocumentIsAnEntry) {
    auto doc = engine::Engine::open(
        app_.engine.open_options(), "pyhanko-unsigned-field.pdf", std::nullopt,
        cos::make_buffer(folionix::testing::read_file_bytes(
            folionix::testing::kCorpus / "signatures/pyhanko-unsigned-field.pdf")),
        std::nullopt);
    ASSERT_TRUE(doc);
    panel_frame(app_, *doc, 320);
    PanelFrame shown = panel_frame(app_, *doc, 320);
    EXPECT_FALSE(find(shown.tree, "This document has no signatures.", ""));
    const auto entry = find(shown.tree, "Unsigned signature field: Sig1", "");
    ASSERT_TRUE(entry);
    widgets::registry().begin_frame({{WidgetAction::Click, *entry}});
    ImGui::NewFrame();
    ImGui::Begin("panel");
    std::optional<panels::SignatureAction> unused;
    panels::signatures_panel(*doc, app_.side_panels.expanded_signatures, unused);
    ImGui::End();
    ImGui::Render();
    widgets::registry().end_frame();
    shown = panel_frame(app_, *doc, 320);
    EXPECT_TRUE(find(shown.tree, "Sign this field\u2026", "Button"));
}

// A chosen photo's turning buttons stand 8 px after "Choose photo…"; without a photo there are
// none to press.
TEST_F(SignatureRows, PhotoControlsTurnOnlyAChosenPhoto) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    click("Scan", "");
    WidgetTree tree = show();
    const WidgetNode& choose = node(tree, "Choose photo\u2026", "Button");
    ASSERT_TRUE(choose.bounds);
    EXPECT_FLOAT_EQ(choose.bounds->y1 - choose.bounds->y0, 30);
    EXPECT_FALSE(find(tree, "Rotate counterclockwise", "Button"));

    auto photo = std::make_shared<const canvas::ScanPhoto>(
        canvas::ScanPhoto{std::vector<std::uint8_t>(48, 255), 4, 4});
    ASSERT_TRUE(app_.signature_editor);
    app_.signature_editor->scan = std::make_shared<canvas::SignatureScan>(
        photo, [](const canvas::ScanPhoto&, canvas::ScanFrame, std::uint8_t, std::uint32_t) {
            return std::expected<canvas::ScanPicture, canvas::PhotoError>(
                std::unexpected(canvas::PhotoError{canvas::PhotoError::Kind::NoSignature, {}}));
        },
        [](std::function<void()>) { return false; });
    tree = show();
    const WidgetNode& picked = node(tree, "Choose photo\u2026", "Button");
    const WidgetNode& ccw = node(tree, "Rotate counterclockwise", "Button");
    const WidgetNode& cw = node(tree, "Rotate clockwise", "Button");
    ASSERT_TRUE(picked.bounds && ccw.bounds && cw.bounds);
    EXPECT_FLOAT_EQ(ccw.bounds->x0 - picked.bounds->x1, 8);
    EXPECT_FLOAT_EQ(ccw.bounds->x1 - ccw.bounds->x0, 28);
    EXPECT_LT(ccw.bounds->x1, cw.bounds->x0);
}

// Without a photo the Scan tab ends at its photo area, as the Draw tab ends at its pad.
TEST_F(SignatureRows, ScanTabWithoutAPhotoEndsAtThePhotoArea) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    click("Draw", "");
    WidgetTree tree = show();
    const float after_pad = node(tree, "Clear", "Button").bounds->y0 -
                            node(tree, "Signature pad", "Canvas").bounds->y1;
    click("Scan", "");
    tree = show();
    EXPECT_FLOAT_EQ(node(tree, "Clear", "Button").bounds->y0 - node(tree, "Photo", "Canvas").bounds->y1,
                    after_pad);
    EXPECT_FALSE(find(tree, "Ink sensitivity", "Label"));
}

// "Ink sensitivity" stands left of its slider, on one row as wide as the photo area.
TEST_F(SignatureRows, InkSensitivityIsOneRow) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    click("Scan", "");
    auto photo = std::make_shared<const canvas::ScanPhoto>(
        canvas::ScanPhoto{std::vector<std::uint8_t>(48, 255), 4, 4});
    ASSERT_TRUE(app_.signature_editor);
    app_.signature_editor->scan = std::make_shared<canvas::SignatureScan>(
        photo, [](const canvas::ScanPhoto&, canvas::ScanFrame, std::uint8_t, std::uint32_t) {
            return std::expected<canvas::ScanPicture, canvas::PhotoError>(
                std::unexpected(canvas::PhotoError{canvas::PhotoError::Kind::NoSignature, {}}));
        },
        [](std::function<void()>) { return false; });
    const WidgetTree tree = show();
    const auto label = find(tree, "Ink sensitivity", "Label");
    const auto slider_id = find(tree, "Ink sensitivity", "Slider");
    ASSERT_TRUE(label && slider_id);
    const WidgetRect& text = *tree.nodes.at(*label).bounds;
    const std::optional<WidgetRect> slider = tree.nodes.at(*slider_id).bounds;
    ASSERT_TRUE(slider);
    const WidgetRect& photo_area = *node(tree, "Photo", "Canvas").bounds;
    EXPECT_LT(text.x1, slider->x0);
    EXPECT_LT(slider->y0, (text.y0 + text.y1) / 2);
    EXPECT_GT(slider->y1, (text.y0 + text.y1) / 2);
    EXPECT_FLOAT_EQ(slider->x1, photo_area.x1) << "the row is as wide as the photo area";
}

}  // namespace
}  // namespace folionix::ui

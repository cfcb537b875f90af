// The Signatures panel in headless frames: document time stamps outside every signature field
// are entries of their own, with their validation result.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <set>

#include "sign/x509/pem.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/compare/side_by_side.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/docking/fields_panel.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/docking/signature_entry_rows.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/icon_set.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

using Actions = std::vector<std::pair<WidgetAction, std::uint64_t>>;

// A side panel in headless frames over a built fixture document.
class PanelFrames : public ::testing::Test {
  protected:
    PanelFrames() { testing::create_headless_toolkit(ImVec2(800, 600)); }
    ~PanelFrames() override {
        icons::set_window_icons(nullptr);
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }

    // Opens the fixture document under this name; false when it does not open.
    bool open(std::string_view name) {
        auto opened = engine::Engine::open(app_.engine.open_options(), std::string(name),
                                           std::nullopt, engine::testing::build_fixture({}),
                                           std::nullopt);
        if (!opened) return false;
        doc_.emplace(std::move(*opened));
        return true;
    }

    // Where and how large the panel's window is; the toolkit's choice where not given.
    struct Place {
        std::optional<ImVec2> pos;
        std::optional<ImVec2> size;
    };

    // One frame of `body` inside the panel's window.
    static WidgetTree frame(const std::function<void()>& body, Actions actions = {},
                            Place place = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        if (place.pos) ImGui::SetNextWindowPos(*place.pos);
        if (place.size) ImGui::SetNextWindowSize(*place.size);
        ImGui::Begin("panel");
        body();
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // The Compare panel showing `changes` of the opened document, 400 × 600 points, as its
    // second frame draws it.
    WidgetTree compare_frames(std::vector<folionix::compare::Change> changes) {
        compare::CompareSession session;
        session.new_document = doc_->id;
        session.changes = std::move(changes);
        const std::optional<compare::CompareSession> comparison = session;
        WidgetTree tree;
        for (int i = 0; i < 2; ++i)
            tree = frame(
                [&] {
                    std::optional<panels::CompareAction> chosen;
                    panels::compare_panel(comparison, *doc_, chosen);
                },
                {}, {ImVec2(0, 0), ImVec2(400, 600)});
        return tree;
    }

    App app_;
    std::optional<engine::OpenDocument> doc_;
};

// The Signatures panel of the opened document.
class SignaturesPanelFrames : public PanelFrames {
  protected:
    WidgetTree panel(Actions actions = {}, Place place = {},
                     const std::function<void()>& after = [] {}) {
        return frame(
            [&] {
                std::optional<panels::SignatureAction> unused;
                panels::signatures_panel(*doc_, app_.side_panels.expanded_signatures, unused);
                after();
            },
            std::move(actions), place);
    }

    // A valid-looking stamp outside every field, revision 2 by "Time Authority".
    static sign::SignatureReport time_stamp() {
        sign::SignatureReport stamp;
        stamp.field_name = "DocumentTimestamp";
        stamp.document_timestamp = true;
        stamp.is_signed = true;
        stamp.revision = 2;
        stamp.signer_name = "Time Authority";
        return stamp;
    }
};

// The Fields panel of the opened document over one field "Name" with a widget on the first page.
class FieldsPanelFrames : public PanelFrames {
  protected:
    // The panel reads the tab's document for its page labels.
    FieldsPanelFrames() { EXPECT_TRUE(open("form.pdf")); }

    static std::vector<folionix::forms::Field> name_field(folionix::forms::Widget widget = {}) {
        folionix::forms::Field field;
        field.name = "Name";
        widget.page = 0;
        field.widgets.push_back(widget);
        return {field};
    }

    WidgetTree panel(const std::vector<folionix::forms::Field>& fields, bool tab_order,
                     forms::FieldSelection& selection) {
        return frame([&] { panels::fields_panel(*doc_, fields, tab_order, false, selection); }, {},
                     {ImVec2(0, 0), ImVec2(400, 500)});
    }
};

TEST_F(SignaturesPanelFrames, DocumentTimeStampsOutsideFieldsAreListedWithTheirResult) {
    ASSERT_TRUE(open("stamped.pdf"));
    const auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& [id, node] : panel().nodes)
            if (node.label) out.push_back(*node.label);
        return out;
    };
    const auto has = [](const std::vector<std::string>& all, std::string_view label) {
        return std::find(all.begin(), all.end(), label) != all.end();
    };
    EXPECT_TRUE(has(labels(), "This document has no signatures."));
    // The notice: a 32-point icon, 6 points above its text.
    std::optional<WidgetRect> icon;
    std::optional<WidgetRect> notice;
    for (const auto& [id, node] : panel().nodes) {
        if (node.role == "Image" && node.label == "signature") icon = node.bounds;
        if (node.label == "This document has no signatures.") notice = node.bounds;
    }
    ASSERT_TRUE(icon && notice);
    EXPECT_FLOAT_EQ(icon->y1 - icon->y0, 32);
    EXPECT_FLOAT_EQ(icon->x1 - icon->x0, 32);
    EXPECT_FLOAT_EQ(notice->y0 - icon->y1, 6);

    sign::SignatureReport stamp = time_stamp();
    stamp.status = sign::SignatureStatus::Valid;
    doc_->signature_reports.push_back(stamp);
    doc_->signature_reports.push_back(stamp);
    const std::vector<std::string> shown = labels();
    EXPECT_FALSE(has(shown, "This document has no signatures."));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Rev. 2: Signed by Time Authority"), 2);
}

// "Validate all" is a pill button of the panel's own look, also on a document without
// signatures.
TEST_F(SignaturesPanelFrames, ValidateAllIsAPillButton) {
    ASSERT_TRUE(open("plain.pdf"));
    std::optional<WidgetNode> button;
    for (int frame = 0; frame < 2; ++frame)
        for (const auto& [id, node] : panel().nodes)
            if (node.label == "Validate all") button = node;
    ASSERT_TRUE(button && button->bounds);
    EXPECT_EQ(button->role, "Button");
    EXPECT_FLOAT_EQ(button->bounds->y1 - button->bounds->y0, widgets::pill_height);
}

// Each entry opens and closes by its chevron, whose tooltip says what a click does.
TEST_F(SignaturesPanelFrames, AnEntryOpensAndClosesByItsChevron) {
    ASSERT_TRUE(open("stamped.pdf"));
    doc_->signature_reports.push_back(time_stamp());
    const auto button = [](const WidgetTree& tree, std::string_view label) {
        std::optional<std::uint64_t> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == "Button") found = id;
        return found;
    };
    panel();
    const auto expand = button(panel(), "Expand");
    ASSERT_TRUE(expand) << "no chevron to expand the entry";
    panel({{WidgetAction::Click, *expand}});
    const WidgetTree open = panel();
    const auto collapse = button(open, "Collapse");
    ASSERT_TRUE(collapse);
    EXPECT_FALSE(button(open, "Expand"));
    panel({{WidgetAction::Click, *collapse}});
    EXPECT_TRUE(button(panel(), "Expand"));
}

// An entry's title is a plain label: open, it takes no selection fill behind it.
TEST_F(SignaturesPanelFrames, AnOpenEntrysTitleHasNoFillBehindIt) {
    ASSERT_TRUE(open("stamped.pdf"));
    doc_->signature_reports.push_back(time_stamp());
    panel();
    std::optional<std::uint64_t> expand;
    for (const auto& [id, node] : panel().nodes)
        if (node.label == "Expand" && node.role == "Button") expand = id;
    ASSERT_TRUE(expand);
    panel({{WidgetAction::Click, *expand}});
    const WidgetTree tree = panel();
    std::optional<WidgetRect> row;
    for (const auto& [id, node] : tree.nodes)
        if (node.bounds && node.label && node.label->starts_with("Rev. 2"))
            row = node.bounds;
    ASSERT_TRUE(row) << "no entry row";
    const ImU32 fills[] = {ImGui::GetColorU32(ImGuiCol_Header),
                           ImGui::GetColorU32(ImGuiCol_HeaderHovered),
                           ImGui::GetColorU32(ImGuiCol_HeaderActive)};
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // A fill's corners lie on the row's edges.
            if (v.pos.x < row->x0 - 0.5 || v.pos.x > row->x1 + 0.5 || v.pos.y < row->y0 - 0.5 ||
                v.pos.y > row->y1 + 0.5)
                continue;
            for (const ImU32 fill : fills) EXPECT_NE(v.col, fill) << "a fill behind the title";
        }
    }
}

// Signed entries stand first by revision, an empty field after them whatever its revision, and
// two of one revision keep the reports' order; entries of one name open and close together.
TEST_F(SignaturesPanelFrames, SignedEntriesComeFirstByRevisionAndOneNameOpensTogether) {
    ASSERT_TRUE(open("stamped.pdf"));
    doc_->signatures.push_back({.full_name = "Approval"});
    doc_->signatures.push_back({.full_name = "Author", .is_signed = true});
    doc_->signatures.push_back({.full_name = "Witness", .is_signed = true});
    const auto signed_report = [](std::string name, std::uint64_t revision) {
        sign::SignatureReport report;
        report.field_name = std::move(name);
        report.is_signed = true;
        report.revision = revision;
        report.signer_name = "A. Author";
        return report;
    };
    sign::SignatureReport approval;
    approval.field_name = "Approval";
    approval.revision = 0;  // below every signed one
    const sign::SignatureReport stamp = time_stamp();  // revision 2, as Author's
    doc_->signature_reports = {approval, signed_report("Author", 2), signed_report("Witness", 1),
                               stamp, stamp};
    const Place place{ImVec2(0, 0), ImVec2(760, 580)};
    const auto tops = [](const WidgetTree& tree, std::string_view label) {
        std::vector<float> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.bounds) found.push_back(node.bounds->y0);
        std::ranges::sort(found);
        return found;
    };
    panel({}, place);
    const WidgetTree first = panel({}, place);
    const auto by_signer = tops(first, "Rev. 1: Signed by A. Author");
    const auto author = tops(first, "Rev. 2: Signed by A. Author");
    const auto stamps = tops(first, "Rev. 2: Signed by Time Authority");
    const auto empty_field = tops(first, "Unsigned signature field: Approval");
    ASSERT_EQ(by_signer.size(), 1u);
    ASSERT_EQ(author.size(), 1u);
    ASSERT_EQ(stamps.size(), 2u);
    ASSERT_EQ(empty_field.size(), 1u);
    EXPECT_LT(by_signer[0], author[0]) << "revision 1 before revision 2";
    EXPECT_LT(author[0], stamps[0]) << "one revision keeps the reports' order";
    EXPECT_LT(stamps[1], empty_field[0]) << "the empty field after every signed entry";

    std::vector<std::pair<float, std::uint64_t>> stamp_rows;
    for (const auto& [id, node] : first.nodes)
        if (node.label == "Rev. 2: Signed by Time Authority" && node.bounds)
            stamp_rows.emplace_back(node.bounds->y0, id);
    ASSERT_EQ(stamp_rows.size(), 2u);
    std::ranges::sort(stamp_rows);
    panel({{WidgetAction::Click, stamp_rows.front().second}}, place);
    const WidgetTree opened = panel({}, place);
    std::size_t collapse = 0;
    for (const auto& [id, node] : opened.nodes)
        if (node.label == "Collapse" && node.role == "Button") ++collapse;
    EXPECT_EQ(collapse, 2u) << "one click opens both entries of one name";
}

// An open entry's actions stand in a row that wraps at the panel's edge; an empty field's only
// action is the primary pill "Sign this field…".
TEST_F(SignaturesPanelFrames, ActionsWrapInARowAndAnEmptyFieldOffersAPill) {
    ASSERT_TRUE(open("signed.pdf"));
    const std::vector<std::uint8_t> pem = folionix::testing::read_file_bytes(
        folionix::testing::kCorpus / "signatures/pki/testing-ca/interm/signer1.cert.pem");
    auto certificates = sign::x509::parse_certificates(pem);
    ASSERT_TRUE(certificates && !certificates->empty());
    sign::SignatureReport signed_report;
    signed_report.field_name = "Sig1";
    signed_report.is_signed = true;
    signed_report.status = sign::SignatureStatus::Unknown;
    signed_report.signer_certificate = certificates->front();
    doc_->signature_reports.push_back(signed_report);
    sign::pdf::SignatureField empty;
    empty.full_name = "Approval";
    sign::pdf::SignatureField signed_field;
    signed_field.full_name = "Sig1";
    signed_field.is_signed = true;
    doc_->signatures = {signed_field, empty};
    app_.side_panels.expanded_signatures = {"Sig1", "Approval"};
    const auto frame = [&](float width) {
        float right = 0;
        WidgetTree tree = panel({}, {std::nullopt, ImVec2(width, 580)}, [&] {
            right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        });
        return std::pair(std::move(tree), right);
    };
    const auto bounds = [](const WidgetTree& tree, std::string_view label) {
        std::optional<WidgetRect> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == "Button" && node.bounds) found = *node.bounds;
        return found;
    };
    const char* actions[] = {"Add to trusted certificates", "View signed version",
                             "Show certificate\u2026", "Export certificate\u2026"};
    for (const float width : {760.0f, 300.0f}) {
        SCOPED_TRACE(width);
        frame(width);
        const auto [tree, right] = frame(width);
        std::vector<WidgetRect> row;
        for (const char* label : actions) {
            const auto found = bounds(tree, label);
            ASSERT_TRUE(found) << label;
            EXPECT_LE(found->x1, right + 0.5) << label;
            row.push_back(*found);
        }
        // Wide, the four share one line; narrow, they take more than one.
        std::set<double> lines;
        for (const WidgetRect& r : row) lines.insert(r.y0);
        if (width > 700) EXPECT_EQ(lines.size(), 1u);
        else EXPECT_GT(lines.size(), 1u);
        const auto sign = bounds(tree, "Sign this field\u2026");
        ASSERT_TRUE(sign);
        EXPECT_FLOAT_EQ(sign->y1 - sign->y0, widgets::pill_height);
    }
}

// An open entry's details, its actions and wrapped lines alike, keep 4 points from the panel's
// right edge at every width where they fit.
TEST_F(SignaturesPanelFrames, DetailsKeepTheirMarginFromThePanelsEdge) {
    ASSERT_TRUE(open("signed.pdf"));
    const std::vector<std::uint8_t> pem = folionix::testing::read_file_bytes(
        folionix::testing::kCorpus / "signatures/pki/testing-ca/interm/signer1.cert.pem");
    auto certificates = sign::x509::parse_certificates(pem);
    ASSERT_TRUE(certificates && !certificates->empty());
    sign::SignatureReport report;
    report.field_name = "Sig1";
    report.is_signed = true;
    report.status = sign::SignatureStatus::Unknown;
    report.signer_certificate = certificates->front();
    doc_->signature_reports.push_back(report);
    doc_->signatures.push_back({.full_name = "Sig1", .is_signed = true});
    app_.side_panels.expanded_signatures = {"Sig1"};
    for (float width = 300; width <= 420; width += 4) {
        SCOPED_TRACE(width);
        float right = 0;
        const auto draw = [&] {
            return panel({}, {ImVec2(0, 0), ImVec2(width, 700)}, [&] {
                right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            });
        };
        draw();
        std::size_t checked = 0;
        for (const auto& [id, node] : draw().nodes) {
            if (!node.bounds || !node.label || node.bounds->x0 < 40) continue;  // the header row
            if (node.label->starts_with("Rev. ")) continue;
            ++checked;
            // The toolkit rounds a wrapped text's width up to the next whole point.
            EXPECT_LE(node.bounds->x1, right - 4 + 1) << *node.label;
        }
        EXPECT_GT(checked, 4u);
    }
}

// Each icon gets a texture number of its own, so a frame's quads tell which icon they show.
std::uintptr_t numbered_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
    static std::uintptr_t next = 700;
    return ++next;
}

// The vertices of the last frame's quads drawn with this texture.
std::vector<ImDrawVert> drawn_with(std::uintptr_t texture) {
    std::vector<ImDrawVert> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(texture)) continue;
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                found.push_back(list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])]);
        }
    }
    return found;
}

// An entry's title is drawn in the semibold face at 12.5 points; a status icon the set lacks
// shows as the set's square in the status colour instead of leaving its place empty.
TEST_F(SignaturesPanelFrames, HeaderTitleIsSemiboldAndAMissingStatusIconIsTheSquare) {
    if (fonts::builtin_interface_fonts().inter_medium.empty())
        GTEST_SKIP() << "built without the interface fonts";
    ASSERT_TRUE(folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
    icons::IconTextures textures(icons::icon_set(),
                                 {icons::rasterise_icon, numbered_upload, [](std::uintptr_t) {}});
    icons::set_window_icons(&textures);
    ASSERT_TRUE(open("signed.pdf"));
    doc_->signatures.push_back({.full_name = "Author", .is_signed = true});
    sign::SignatureReport author;
    author.field_name = "Author";
    author.is_signed = true;
    author.revision = 1;
    author.signer_name = "A. Author";
    author.status = sign::SignatureStatus::Valid;
    doc_->signature_reports = {author};
    const Place place{ImVec2(0, 0), ImVec2(500, 400)};
    panel({}, place);
    std::optional<WidgetRect> row;
    for (const auto& [id, node] : panel({}, place).nodes)
        if (node.label == "Rev. 1: Signed by A. Author") row = node.bounds;
    ASSERT_TRUE(row);
    const ImFont& semibold = *theme::font(theme::FontFamily::Semibold, 12.5f);
    const ImFontGlyph* glyph = semibold.FindGlyphNoFallback(U'R');
    ASSERT_NE(glyph, nullptr);
    std::optional<float> height;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& v = data->CmdLists[l]->VtxBuffer;
        for (int i = 0; i + 2 < v.Size; ++i)
            if (v[i].uv.x == glyph->U0 && v[i].uv.y == glyph->V0 && v[i].pos.x >= row->x0 &&
                v[i].pos.x <= row->x1 && v[i].pos.y >= row->y0 && v[i].pos.y <= row->y1)
                height = v[i + 2].pos.y - v[i].pos.y;
    }
    ASSERT_TRUE(height) << "the title is not in the semibold face";
    EXPECT_NEAR(*height, (glyph->Y1 - glyph->Y0) * 12.5f / semibold.FontSize, 0.01);
    // The valid status shows its own icon in green.
    const auto tinted = [](const std::vector<ImDrawVert>& quad, ImU32 colour) {
        return !quad.empty() && std::ranges::all_of(quad, [&](const ImDrawVert& v) {
            return v.col == colour;
        });
    };
    EXPECT_TRUE(tinted(drawn_with(textures.texture("circle-check", 16)), IM_COL32(0x2D, 0x9D, 0x78, 255)));

    frame([] { sign_ui::signature_header(false, {"no-such-icon", 0xE68619}, "Untitled"); });
    const std::vector<ImDrawVert> square = drawn_with(textures.texture("square", 16));
    ASSERT_EQ(square.size(), 6u) << "no square in the status icon's place";
    EXPECT_TRUE(tinted(square, IM_COL32(0xE6, 0x86, 0x19, 255)));
    EXPECT_FLOAT_EQ(square[2].pos.x - square[0].pos.x, 16);
}

// A field's row reads to assistive tools as a button named with the field, selected or not.
TEST_F(FieldsPanelFrames, RowsAreButtonsNamedWithTheFieldAndItsSelection) {
    folionix::forms::Widget widget;
    widget.rect = {10, 10, 110, 30};
    const std::vector<folionix::forms::Field> fields = name_field(widget);
    for (const bool selected : {false, true}) {
        forms::FieldSelection selection;
        if (selected)
            selection.primary = forms::SelectedWidget{"Name", 0};
        std::optional<WidgetNode> row;
        for (const auto& [id, n] : panel(fields, true, selection).nodes)
            if (n.label == "Name" && n.bounds && n.bounds->y1 - n.bounds->y0 > 25)
                row = n;
        ASSERT_TRUE(row) << "no row named Name";
        EXPECT_EQ(row->role, "Button");
        EXPECT_EQ(row->selected.value_or(false), selected);
    }
}

// A row's tab-order arrow is found by its row ("Earlier in tab order: Name") while its tooltip
// says only what a press does.
TEST_F(FieldsPanelFrames, TabOrderArrowsNameTheirRowButNotInTheirTooltip) {
    ASSERT_TRUE(open("form.pdf"));
    folionix::forms::Widget widget;
    widget.rect = {10, 10, 110, 30};
    const std::vector<folionix::forms::Field> fields = name_field(widget);
    forms::FieldSelection selection;
    ImVec2 pointer(-1, -1);
    const auto frame = [&] {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.1f;
        io.MousePos = pointer;
        return panel(fields, true, selection);
    };
    const auto node = [](const WidgetTree& tree, std::string_view role, std::string_view label) {
        std::optional<WidgetNode> found;
        for (const auto& [id, n] : tree.nodes)
            if (n.role == role && (label.empty() || n.label == label)) found = n;
        return found;
    };
    frame();
    const auto arrow = node(frame(), "Button", "Earlier in tab order: Name");
    ASSERT_TRUE(arrow && arrow->bounds) << "no arrow named by its row";
    pointer = ImVec2((arrow->bounds->x0 + arrow->bounds->x1) / 2,
                     (arrow->bounds->y0 + arrow->bounds->y1) / 2);
    std::vector<std::string> tips;
    for (int i = 0; i < 8 && tips.empty(); ++i) {
        for (const auto& [id, n] : frame().nodes)
            if (n.role == "Tooltip") tips.push_back(n.label.value_or(""));
    }
    EXPECT_EQ(tips, std::vector<std::string>{"Earlier in tab order"});
}

// A tab-order arrow paints its icon 15 points square, centred in its 22-point button.
TEST_F(FieldsPanelFrames, TabOrderArrowIconsAreFifteenPointsSquare) {
    // Each icon gets a texture number of its own; only the quad's place is read.
    icons::IconTextures textures(
        icons::icon_set(),
        {icons::rasterise_icon,
         [](const std::uint32_t*, std::uint32_t, std::uint32_t) -> std::uintptr_t {
             static std::uintptr_t next = 500;
             return ++next;
         },
         [](std::uintptr_t) {}});
    icons::set_window_icons(&textures);
    ASSERT_TRUE(open("form.pdf"));
    const std::vector<folionix::forms::Field> fields = name_field();
    forms::FieldSelection selection;
    std::optional<WidgetNode> arrow;
    for (int frame = 0; frame < 2; ++frame)
        for (const auto& [id, n] : panel(fields, true, selection).nodes)
            if (n.label == "Later in tab order: Name") arrow = n;
    ASSERT_TRUE(arrow && arrow->bounds);
    // An image's quad runs from texture corner (0, 0) to (1, 1).
    std::optional<float> side;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& v = data->CmdLists[l]->VtxBuffer;
        for (int i = 0; i + 2 < v.Size; ++i) {
            if (v[i].uv.x != 0 || v[i].uv.y != 0 || v[i + 2].uv.x != 1 || v[i + 2].uv.y != 1)
                continue;
            if (v[i].pos.x >= arrow->bounds->x0 && v[i + 2].pos.x <= arrow->bounds->x1 &&
                v[i].pos.y >= arrow->bounds->y0 && v[i + 2].pos.y <= arrow->bounds->y1)
                side = v[i + 2].pos.x - v[i].pos.x;
        }
    }
    icons::set_window_icons(nullptr);
    ASSERT_TRUE(side) << "no icon painted in the arrow";
    EXPECT_FLOAT_EQ(*side, 15);
}

// A field row's background fades in under the pointer rather than switching at once: the hover
// fill on an unselected row, the accent-leaning selected fill on a selected one.
TEST_F(FieldsPanelFrames, RowBackgroundsFadeUnderThePointer) {
    // Animations are a setting of the whole binary: the later tests get them as they were.
    struct AnimationsOn {
        bool before = theme::apply_animation_effects(true);
        ~AnimationsOn() { theme::apply_animation_effects(before); }
    } animations;
    ASSERT_TRUE(open("form.pdf"));
    const std::vector<folionix::forms::Field> fields = name_field();
    const theme::Palette p = theme::palette();
    const theme::Color leaning = frame::mix(p.selection_bg, p.accent, 0.16f);
    struct Case {
        bool selected;
        theme::Color rest, hovered;
    } cases[] = {{false, {0, 0, 0, 0}, p.hover_bg}, {true, p.selection_bg, leaning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? "selected" : "unselected");
        forms::FieldSelection selection;
        if (c.selected)
            selection.primary = forms::SelectedWidget{"Name", 0};
        ImVec2 pointer(-1, -1);
        WidgetRect row{};
        // The solid colours painted inside the row (glyphs sample the font atlas, not its white
        // pixel).
        const auto frame_fills = [&] {
            ImGuiIO& io = ImGui::GetIO();
            io.DeltaTime = 0.03f;
            io.MousePos = pointer;
            for (const auto& [id, n] : panel(fields, false, selection).nodes)
                if (n.role == "Button" && n.label == "Name" && n.bounds)
                    row = *n.bounds;
            std::set<ImU32> fills;
            const ImDrawData* data = ImGui::GetDrawData();
            const ImVec2 white = io.Fonts->TexUvWhitePixel;
            for (int l = 0; l < data->CmdListsCount; ++l)
                for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                    if (v.uv.x == white.x && v.uv.y == white.y && v.pos.x > row.x0 + 1 &&
                        v.pos.x < row.x1 - 1 && v.pos.y > row.y0 + 1 && v.pos.y < row.y1 - 1 &&
                        (v.col >> IM_COL32_A_SHIFT) != 0)
                        fills.insert(v.col);
            return fills;
        };
        for (int i = 0; i < 10; ++i)  // settles what the case before left moving
            frame_fills();
        const auto packed = [](theme::Color colour) {
            return std::set<ImU32>{theme::packed(frame::straight(colour))};
        };
        EXPECT_EQ(frame_fills(), c.rest.a ? packed(c.rest) : std::set<ImU32>{});
        pointer = ImVec2((row.x0 + row.x1) / 2, (row.y0 + row.y1) / 2);
        const std::set<ImU32> first = frame_fills();
        EXPECT_NE(first, packed(c.hovered));  // on its way, not there yet
        std::set<ImU32> settled;
        for (int i = 0; i < 10; ++i)
            settled = frame_fills();
        EXPECT_EQ(settled, packed(c.hovered));
    }
}

// The Compare panel's controls (counts, view, actions) are closed off from the list of
// differences by a separator line.
TEST_F(PanelFrames, CompareControlsAreSetOffFromTheDifferencesByASeparator) {
    ASSERT_TRUE(open("compared.pdf"));
    folionix::compare::Change change;
    change.kind = folionix::compare::ChangeKind::Inserted;
    change.new_side.text = "added words";
    // A colour no other part of the panel is drawn in.
    const ImU32 separator = IM_COL32(0x12, 0x34, 0x56, 0xff);
    ImGui::GetStyle().Colors[ImGuiCol_Separator] = ImGui::ColorConvertU32ToFloat4(separator);
    const WidgetTree tree = compare_frames({change, change});
    std::optional<double> clear_bottom, first_difference;
    for (const auto& [id, node] : tree.nodes) {
        if (!node.bounds || !node.label) continue;
        if (*node.label == "Clear") clear_bottom = node.bounds->y1;
        if (node.label->find("added words") != std::string::npos &&
            (!first_difference || node.bounds->y0 < *first_difference))
            first_difference = node.bounds->y0;
    }
    ASSERT_TRUE(clear_bottom && first_difference);
    std::vector<float> lines;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == separator) lines.push_back(v.pos.y);
    ASSERT_FALSE(lines.empty()) << "no separator drawn";
    for (const float y : lines) {
        EXPECT_GT(y, *clear_bottom);
        EXPECT_LT(y, *first_difference);
    }
}

// Each difference is one row a control high across the list: its kind's bar, then its text,
// with nothing over it.
TEST_F(PanelFrames, ADifferenceIsOneControlHighRowAcrossTheList) {
    ASSERT_TRUE(open("compared.pdf"));
    folionix::compare::Change inserted;
    inserted.kind = folionix::compare::ChangeKind::Inserted;
    inserted.new_side.text = "added words";
    folionix::compare::Change deleted;
    deleted.kind = folionix::compare::ChangeKind::Deleted;
    deleted.old_side.text = "lost words";
    const WidgetTree tree = compare_frames({inserted, deleted});
    std::vector<WidgetRect> rows;
    for (const auto& [id, node] : tree.nodes) {
        if (!node.bounds || !node.label) continue;
        EXPECT_EQ(node.label->find("page"), std::string::npos) << *node.label;
        if (node.role == "ListItem" && node.label->find("words") != std::string::npos)
            rows.push_back(*node.bounds);
    }
    ASSERT_EQ(rows.size(), 2u);
    std::ranges::sort(rows, {}, &WidgetRect::y0);
    for (const WidgetRect& row : rows) {
        EXPECT_NEAR(row.y1 - row.y0, ImGui::GetFrameHeight(), 0.5);
        EXPECT_GT(row.x1, 400 - ImGui::GetStyle().WindowPadding.x - 1) << "as wide as the list";
    }
    EXPECT_NEAR(rows[1].y0 - rows[0].y0, ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y,
                0.5);
}

}  // namespace
}  // namespace folionix::ui

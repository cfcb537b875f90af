// The Sign dialog's pages in headless frames: where it opens, what each page offers and the
// refusals of its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "i18n/language.hpp"
#include "i18n/locale.hpp"
#include "i18n/lookup.hpp"
#include "support/dialog_frames.hpp"
#include "ui/theme/theme.hpp"
#include "sign/error.hpp"
#include "ui/sign_ui/sign_request.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/window/app.hpp"
#include "ui/window/widgets/saved_mark_preview.hpp"

namespace folionix::ui {
namespace {

settings::DigitalIdEntry entry(std::string path, std::optional<std::string> unusable = {}) {
    return {std::move(path), "Ann Lee", "Ann Lee", "", "2030.01.01", std::move(unusable)};
}

class SignDialogFrames : public folionix::testing::DialogFrames {
  protected:
    void open(std::optional<std::uint8_t> certify = std::nullopt) {
        app_.sign_opening = sign_ui::SignOpening{0, {}, std::nullopt, certify};
        app_.dialog.open(settings::Dialog::Sign);
    }
    // The details page of a visible signature drawn in a box on the first page, with Ann Lee's
    // digital ID.
    void open_visible_details() {
        app_.settings.digital_ids = {entry("/ids/ann.p12")};
        app_.sign_opening = sign_ui::SignOpening{0, {engine::Rect{10, 10, 210, 70}}, std::nullopt,
                                                 std::nullopt};
        app_.dialog.open(settings::Dialog::Sign);
        click("Continue");
    }
    bool shows(std::string_view label, std::string_view role = "") {
        return find(show(), label, role).has_value();
    }
};

TEST_F(SignDialogFrames, AnEmptyListOpensOnTheConfigurationPageWithoutBack) {
    open();
    EXPECT_TRUE(shows("Configure a Digital ID for Signing"));
    EXPECT_TRUE(shows("Save", "Button"));
    EXPECT_FALSE(shows("Back", "Button"));
    click("Save");
    EXPECT_TRUE(shows("Enter a name."));
    click("Use a Digital ID from a file", "RadioButton");
    EXPECT_TRUE(shows("Continue", "Button"));  // the primary button follows the choice
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.sign_dialog);  // nothing typed outlives the dialog
}

// A file that cannot be read is named as typed, its first letter too.
TEST_F(SignDialogFrames, AnUnreadableIdFileIsNamedAsTyped) {
    open();
    click("Use a Digital ID from a file", "RadioButton");
    app_.sign_dialog->form.file = "no-such-id.p12";
    click("Continue");
    EXPECT_TRUE(shows("no-such-id.p12: No such file or directory"));
}

TEST_F(SignDialogFrames, ChooserSelectsUsableEntriesAndRemovesOnlyFiles) {
    app_.settings.digital_ids = {entry("/ids/missing.p12", "it has expired"),
                                 entry("/ids/ann.p12")};
    open();
    EXPECT_TRUE(shows("Sign with a Digital ID"));
    ASSERT_TRUE(app_.sign_dialog);
    EXPECT_EQ(app_.sign_dialog->selection, 1u);
    click("Remove");
    EXPECT_TRUE(shows("Remove \"Ann Lee\" from this list? The file itself is not deleted."));
    // The confirmation row's Remove is drawn first in the tree walk order; both are buttons.
    const WidgetTree tree = show();
    std::vector<std::uint64_t> removes;
    for (const auto& [id, node] : tree.nodes)
        if (node.label == "Remove" && node.role == "Button")
            removes.push_back(id);
    ASSERT_EQ(removes.size(), 1u);  // the button row hides its own while asking
    frame({{WidgetAction::Click, removes.front()}});
    show();
    EXPECT_EQ(app_.settings.digital_ids.size(), 1u);
    EXPECT_FALSE(app_.sign_dialog->selection);  // only the unusable entry is left
    EXPECT_EQ(app_.sign_dialog->page, sign_ui::SignPage::Choose);
}

// Bounds of the buttons with this label, top to bottom.
std::vector<WidgetRect> buttons(const WidgetTree& tree, std::string_view label) {
    std::vector<WidgetRect> found;
    for (const auto& [id, node] : tree.nodes)
        if (node.label == label && node.role == "Button" && node.bounds)
            found.push_back(*node.bounds);
    std::ranges::sort(found, {}, &WidgetRect::y0);
    return found;
}

TEST_F(SignDialogFrames, ListButtonsStartAtTheLeftAndContinueEndsTheRow) {
    app_.settings.digital_ids = {entry("/ids/ann.p12")};
    open();
    WidgetTree tree = show();
    const auto configure = buttons(tree, "Configure New Digital ID");
    const auto remove = buttons(tree, "Remove");
    const auto cancel = buttons(tree, "Cancel");
    const auto next = buttons(tree, "Continue");
    ASSERT_TRUE(configure.size() == 1 && remove.size() == 1 && cancel.size() == 1 &&
                next.size() == 1);
    EXPECT_LT(configure[0].x1, remove[0].x0);
    EXPECT_LT(remove[0].x1, cancel[0].x0);
    EXPECT_LT(cancel[0].x1, next[0].x0);
    // The question's row reads Remove, Cancel from the same left edge.
    click("Remove");
    tree = show();
    const auto asked_remove = buttons(tree, "Remove");
    const auto cancels = buttons(tree, "Cancel");
    ASSERT_EQ(asked_remove.size(), 1u);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_FLOAT_EQ(asked_remove[0].x0, buttons(tree, "Configure New Digital ID")[0].x0);
    EXPECT_LT(asked_remove[0].x1, cancels[0].x0);
    EXPECT_LT(cancels[0].y1, cancels[1].y0);
}

// Each page's heading is underlined by a line across the dialog, and its content starts below.
TEST_F(SignDialogFrames, PageHeadingsAreUnderlinedAcrossTheDialog) {
    struct Case {
        std::vector<settings::DigitalIdEntry> ids;
        std::string heading;
        std::string first_below;
    };
    const Case cases[] = {{{}, "Configure a Digital ID for Signing", "Cancel"},
                          {{entry("/ids/ann.p12")}, "Sign with a Digital ID", "Continue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        app_.settings.digital_ids = c.ids;
        open();
        const WidgetTree tree = show();
        const auto heading = find(tree, c.heading, "Label");
        ASSERT_TRUE(heading);
        const WidgetRect title = *tree.nodes.at(*heading).bounds;
        std::optional<WidgetRect> line;
        for (const auto& [id, node] : tree.nodes)
            if (node.role == "Separator" && node.bounds && node.bounds->y0 >= title.y1)
                if (!line || node.bounds->y0 < line->y0)
                    line = *node.bounds;
        ASSERT_TRUE(line) << "no line under the heading";
        EXPECT_GE(line->y0 - title.y1, 4.0f);
        EXPECT_LE(line->x0, title.x0);
        EXPECT_GT(line->x1 - line->x0, title.x1 - title.x0);
        EXPECT_GE(buttons(tree, c.first_below).front().y0 - line->y1, 8.0f);
        click("Cancel");
    }
}

TEST_F(SignDialogFrames, ARowWithACutTextShowsItsWholeTextAsATip) {
    const std::string long_name(120, 'W');
    struct Case {
        std::string name;
        std::optional<std::string> unusable;
        bool tip;
    };
    const Case cases[] = {{"Ann Lee", {}, false},
                          {long_name, {}, true},
                          {"Ann Lee", std::string(120, 'x'), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        app_.settings.digital_ids = {entry("/ids/ann.p12", c.unusable)};
        app_.settings.digital_ids[0].name = c.name;
        app_.dialog.close();
        app_.sign_dialog.reset();
        open();
        const WidgetTree tree = show();
        const auto row = find(tree, c.name, "RadioButton");
        ASSERT_TRUE(row);
        const WidgetRect& r = *tree.nodes.at(*row).bounds;
        ImGui::GetIO().MousePos = ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        const WidgetTree hovered = show();
        std::optional<std::string> tip;
        for (const auto& [id, node] : hovered.nodes)
            if (node.role == "Tooltip")
                tip = node.label;
        const std::string second =
            c.unusable ? *c.unusable : "Issued by: Ann Lee, Expires: 2030.01.01";
        EXPECT_EQ(tip, c.tip ? std::optional(c.name + "\n" + second) : std::nullopt);
    }
}

// Where the last frame drew vertices of this colour.
std::vector<ImVec2> drawn_in(std::uint32_t colour) {
    std::vector<ImVec2> points;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer)
            if (vertex.col == colour)
                points.push_back(vertex.pos);
    return points;
}

// The selected row is filled with the selection colour, a hovered one with the hover colour,
// both with rounded corners: nothing of the fill reaches the row's corner itself.
TEST_F(SignDialogFrames, RowsAreFilledWithRoundedCorners) {
    app_.settings.digital_ids = {entry("/ids/ann.p12"), entry("/ids/bob.p12")};
    app_.settings.digital_ids[1].name = "Bob Roe";
    open();
    const WidgetTree tree = show();
    const auto first = find(tree, "Ann Lee", "RadioButton");
    const auto second = find(tree, "Bob Roe", "RadioButton");
    ASSERT_TRUE(first && second);
    const WidgetRect selected = *tree.nodes.at(*first).bounds;
    const WidgetRect hovered = *tree.nodes.at(*second).bounds;
    ImGui::GetIO().MousePos = ImVec2((hovered.x0 + hovered.x1) / 2, (hovered.y0 + hovered.y1) / 2);
    show();
    struct Case {
        const char* name;
        WidgetRect row;
        theme::Color colour;
    };
    const theme::Palette palette = theme::palette();
    for (const Case& c : {Case{"selected", selected, palette.selection_bg},
                          Case{"hovered", hovered, palette.hover_bg}}) {
        SCOPED_TRACE(c.name);
        std::size_t inside = 0;
        bool corner = false;
        for (const ImVec2& p : drawn_in(theme::packed(c.colour))) {
            if (p.x < c.row.x0 - 1 || p.x > c.row.x1 + 1 || p.y < c.row.y0 - 1 || p.y > c.row.y1 + 1)
                continue;
            ++inside;
            corner = corner || (std::abs(p.x - c.row.x0) < 1 && std::abs(p.y - c.row.y0) < 1);
        }
        EXPECT_GT(inside, 4u);
        EXPECT_FALSE(corner);
    }
}

TEST_F(SignDialogFrames, CertifyingTitlesThePageAndAsksForThePermissions) {
    app_.settings.digital_ids = {entry("/ids/ann.p12")};
    open(sign_ui::kDefaultCertifyLevel);
    click("Continue");
    EXPECT_TRUE(shows("Certify as \"Ann Lee\""));
    EXPECT_TRUE(shows("Permitted actions after certifying"));
    EXPECT_TRUE(shows("The signature will be invisible."));
    EXPECT_TRUE(shows("Sign", "Button"));
    click("Sign");
    // No document tab: the page stays with the refusal, shown as it was put; so does the
    // library's own text.
    EXPECT_TRUE(shows("no document"));
    app_.sign_dialog->error =
        sign_ui::sign_error_text(sign::Error::malformed("the digital ID file ends early"));
    EXPECT_TRUE(shows("malformed data: the digital ID file ends early"));
    click("Back");
    EXPECT_TRUE(shows("Sign with a Digital ID"));
}

// A key kept in the certificate database is said so in the muted text colour, in place of the
// ID file's password row.
TEST_F(SignDialogFrames, AStoreIdentityShowsItsNoteInTheMutedColour) {
    app_.settings.digital_ids = {entry("/ids/ann.p12")};
    open();
    show();
    // As the database listing would have put it when the dialog opened.
    app_.settings.digital_ids[0].path = "nss:Ann Lee";
    click("Continue");
    const WidgetTree tree = show();
    const auto note = find(tree, "The key is in your certificate database.", "Label");
    ASSERT_TRUE(note);
    // The dialog's muted grey (#5e5e66 in the light theme), as its other secondary lines.
    EXPECT_EQ(glyph_colours(tree.nodes.at(*note)),
              std::set<ImU32>{theme::packed(theme::palette().text_secondary)});
    EXPECT_TRUE(shows("Database password", "Label"));
}

// The details page of a visible signature: Back alone at the left, Cancel and Sign at the right
// end; "Choose image…" is a pill like the dialog's other buttons.
TEST_F(SignDialogFrames, DetailsPageKeepsBackAtTheLeftAndSignAtTheRightEnd) {
    open_visible_details();
    const WidgetTree tree = show();
    const auto back = buttons(tree, "Back");
    const auto cancel = buttons(tree, "Cancel");
    const auto sign = buttons(tree, "Sign");
    const auto choose = buttons(tree, "Choose image\u2026");
    ASSERT_TRUE(back.size() == 1 && cancel.size() == 1 && sign.size() == 1 && choose.size() == 1);
    EXPECT_LT(back[0].x1, cancel[0].x0);
    EXPECT_LT(cancel[0].x1, sign[0].x0);
    // Back starts the row at the dialog's left edge, under the graphic row's start.
    const auto graphic = find(tree, "Graphic", "Label");
    ASSERT_TRUE(graphic);
    EXPECT_FLOAT_EQ(back[0].x0, tree.nodes.at(*graphic).bounds->x0);
    EXPECT_FLOAT_EQ(choose[0].y1 - choose[0].y0, widgets::pill_height);
}

// The detail check boxes and the graphic row wrap onto further lines rather than run past the
// dialog's right edge, which the Sign button marks.
TEST_F(SignDialogFrames, DetailAndGraphicRowsWrapWithinTheDialog) {
    open_visible_details();
    const WidgetTree tree = show();
    const auto sign = buttons(tree, "Sign");
    ASSERT_EQ(sign.size(), 1u);
    double lowest = 0;
    for (const char* label : {"Name", "Date", "Reason", "Location", "Distinguished name", "Labels",
                              "Signer's name", "Fill & Sign signature", "Image",
                              "Choose image\u2026"}) {
        SCOPED_TRACE(label);
        std::optional<WidgetRect> item;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role != "Label" && node.role != "TextInput" && node.bounds)
                item = *node.bounds;
        ASSERT_TRUE(item);
        EXPECT_LE(item->x1, sign[0].x1 + 0.5);
        lowest = std::max(lowest, item->y0);
    }
    EXPECT_LT(lowest, sign[0].y0);
}

// In a language whose catalogue lacks the appearance's labels the page says they stay English;
// in English it says nothing.
TEST_F(SignDialogFrames, UntranslatedLabelsAreNamedAsEnglish) {
    open_visible_details();
    const std::string_view note =
        "The labels are in English: the signature's font can't draw them in this language.";
    EXPECT_FALSE(shows(note));
    const i18n::Language* german = i18n::find_language("de");
    ASSERT_NE(german, nullptr);
    i18n::set_current_language(*german);
    const bool shown = shows(i18n::tr(note));
    i18n::set_current_language(i18n::english());
    EXPECT_TRUE(shown);
}

// The horizontal extents of what the last frame drew with a texture other than the font's.
std::vector<std::pair<float, float>> drawn_images() {
    std::vector<std::pair<float, float>> images;
    const ImDrawData* data = ImGui::GetDrawData();
    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.TextureId == font || cmd.ElemCount == 0)
                continue;
            float x0 = FLT_MAX, x1 = -FLT_MAX;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const float x = list.VtxBuffer[static_cast<int>(
                                                   cmd.VtxOffset + list.IdxBuffer[static_cast<int>(
                                                                       cmd.IdxOffset + i)])]
                                    .pos.x;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
            }
            images.emplace_back(x0, x1);
        }
    }
    return images;
}

// The appearance preview paints the chosen mark itself: beside the text lines in the left half,
// alone in the middle of the box.
TEST_F(SignDialogFrames, AppearancePreviewPaintsTheChosenMark) {
    signature_image::Picture picture;
    picture.width = picture.height = 2;
    picture.rgba = std::make_shared<const std::vector<std::uint8_t>>(16, 0x80);
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(8, 1);
    struct Case {
        const char* what;
        bool saved_typed;  // a saved Fill & Sign signature rather than a picture
        bool lines;
    } cases[] = {{"picture beside lines", false, true},
                 {"picture alone", false, false},
                 {"Fill & Sign signature beside lines", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saved_typed)
            app_.settings.signature = settings::Typed{"Ann Lee"};
        open_visible_details();
        ASSERT_TRUE(app_.sign_dialog);
        sign_ui::SignDialogState& state = *app_.sign_dialog;
        state.graphic = c.saved_typed
                            ? settings::SignGraphic{settings::SignGraphic::Kind::FillSign, {}}
                            : settings::SignGraphic{settings::SignGraphic::Kind::Image, picture};
        state.show_name = state.show_date = c.lines;
        const WidgetTree tree = show();
        const auto images = drawn_images();
        ASSERT_EQ(images.size(), 1u);
        const auto cancel = buttons(tree, "Cancel");
        const auto back = buttons(tree, "Back");
        ASSERT_TRUE(cancel.size() == 1 && back.size() == 1);
        // The box spans the dialog's content, from Back's left edge to Cancel-and-Sign's end.
        const float centre = (images[0].first + images[0].second) / 2;
        const float box_middle = (back[0].x0 + buttons(tree, "Sign")[0].x1) / 2;
        if (c.lines)
            EXPECT_LT(images[0].second, box_middle);
        else
            EXPECT_NEAR(centre, box_middle, 8);
        app_.dialog.close();
        app_.sign_dialog.reset();
        app_.settings.signature.reset();
        show();
    }
}

// A picture mark's texture is made once for as long as the picture stays; a different picture
// lets the old texture go before its own is made.
TEST(PictureTexture, MadeAgainOnlyWhenThePictureChanges) {
    const auto picture = [](std::uint8_t shade) {
        signature_image::Picture p;
        p.width = p.height = 1;
        p.rgba = std::make_shared<const std::vector<std::uint8_t>>(4, shade);
        p.png = std::make_shared<const std::vector<std::uint8_t>>(8, shade);
        return p;
    };
    fill_sign::TextureCache cache;
    const signature_image::Picture first = picture(1);
    const canvas::TextureRef made = fill_sign::picture_texture(first, cache);
    ASSERT_TRUE(made);
    EXPECT_EQ(fill_sign::picture_texture(first, cache), made);
    EXPECT_EQ(fill_sign::picture_texture(picture(1), cache), made);  // the same bytes
    const std::weak_ptr<const canvas::Texture> old = made;
    const canvas::TextureRef other = fill_sign::picture_texture(picture(2), cache);
    EXPECT_NE(other, made);
    EXPECT_EQ(cache.texture, other);
    EXPECT_EQ(old.use_count(), 1);  // only the test's handle keeps the old one
}

}  // namespace
}  // namespace folionix::ui

/*
 * Checks the rules behind several panels and lists by calling them directly, without drawing a
 * frame. The tests cover side panel choice, form options, search and signature texts, font and
 * menu lists, and the signature graphic. Most pass in small values and compare the result; the
 * side panel and graphic tests change one object step by step, so the order of their calls
 * matters. The font embedding test also writes a temporary file and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/app_state.hpp"
#include "signature_image/error.hpp"
#include "ui/widgets/choice_options_list.hpp"
#include "ui/widgets/font_lists.hpp"
#include "ui/widgets/menu_lists.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui/widgets/signature_graphic_choices.hpp"

namespace folionix::ui::widgets {
namespace {

using settings::SidePanel;
using tolvo_ui::docking::PanelId;

// The closed flags start as true so that the choice can be seen to clear them.
TEST(SidePanelChoice, ShowsThePanelAndAsksForTheAreaEachTime) {
    settings::App app;
    app.settings.right_panel_closed = true;
    app.settings.comments_panel_closed = true;
    choose_side_panel(app, SidePanel::Tags);
    EXPECT_EQ(app.settings.docking_right, SidePanel::Tags);
    EXPECT_FALSE(app.settings.right_panel_closed);
    // Only Comments forgets that the user closed the area on it.
    EXPECT_TRUE(app.settings.comments_panel_closed);
    // Each choice adds one request, even for the panel already shown, so three calls leave three
    // entries.
    EXPECT_EQ(app.panels_to_reveal.size(), 1u);

    choose_side_panel(app, SidePanel::Comments);
    EXPECT_FALSE(app.settings.comments_panel_closed);
    choose_side_panel(app, SidePanel::Comments);  // the shown one again: asked again, kept
    EXPECT_EQ(app.settings.docking_right, SidePanel::Comments);
    EXPECT_EQ(app.panels_to_reveal.size(), 3u);
    EXPECT_EQ(side_panel_label(SidePanel::Accessibility), "Accessibility Checker");
}

TEST(ChoiceOptionsList, MarksByExportValueAndQueuesTheChoiceAsOneItem) {
    // The first and third options share the export value "r" under different labels, and "r" is
    // the field's value.
    const ChoiceField field{"colour.main", "r", {{"r", "Red"}, {"g", "Green"}, {"r", "Rouge"}}};
    EXPECT_TRUE(option_marked(field, 0));
    EXPECT_FALSE(option_marked(field, 1));
    EXPECT_TRUE(option_marked(field, 2));  // the same export value is marked too
    // A field without a value marks nothing.
    EXPECT_FALSE(option_marked(ChoiceField{"x", std::nullopt, field.options}, 0));

    const engine::EditOp op = choose_option_edit(field, 1);
    const auto* fill = std::get_if<engine::EditOp::FillField>(&op.data);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->name, "colour.main");
    // The edit carries the export value "g", not the label "Green", as a list of one.
    EXPECT_EQ(fill->value.value,
              decltype(fill->value.value)(engine::FieldValue::Choice{{"g"}}));
}

// The numbers are pages searched, pages in all and instances found. Once all the pages are
// searched the progress part goes away, and a query of blanks gives no status at all.
TEST(PanelTexts, SearchStatusCountsAndTellsHowFarTheSearchGot) {
    EXPECT_EQ(search_status("  ", 4, 10, 0), "");
    EXPECT_EQ(search_status("word", 4, 10, 0), "Searching… 4 of 10 pages");
    EXPECT_EQ(search_status("word", 4, 10, 3), "3 instances (searching… 4 of 10 pages)");
    EXPECT_EQ(search_status("word", 10, 10, 1), "1 instance");
    EXPECT_EQ(search_status("word", 10, 10, 0), "0 instances");
}

TEST(PanelTexts, HitSnippetKeepsUpTo36CharactersEachSideAndTidiesWhiteSpace) {
    const std::string text = "Early  match\there, then a long tail of words that goes on past the cut";
    // The snippet code gets the text's length and this reader of the half-open range from a to b,
    // not the text itself.
    const auto range = [&](std::uint64_t a, std::uint64_t b) { return text.substr(a, b - a); };
    const HitSnippet near_start = hit_snippet(text.size(), 7, 12, range);
    EXPECT_EQ(near_start.before, "Early");
    EXPECT_EQ(near_start.match, "match");
    // The 36 characters after the match start with the tab, which is trimmed away, so 35 remain
    // and the cut falls inside "that".
    EXPECT_EQ(near_start.after, "here, then a long tail of words tha");
    // Positions past the text are clamped.
    const HitSnippet at_end = hit_snippet(text.size(), text.size() - 3, text.size() + 5, range);
    EXPECT_EQ(at_end.match, "cut");
    EXPECT_EQ(at_end.after, "");
    // Here too 36 are taken, and the space before "cut" is trimmed.
    EXPECT_EQ(at_end.before, "tail of words that goes on past the");
}

TEST(PanelTexts, SignatureHeadersNameTheSignerOrSayTheyCannot) {
    // One summary is changed step by step below, so each expectation builds on the values set
    // before it.
    SignatureSummary field{"Approval", false, std::nullopt, false, 0, std::nullopt};
    EXPECT_EQ(signature_label(field), "Unsigned signature field: Approval");
    EXPECT_EQ(signature_status_icon(field).icon, "pen-line");
    field.is_signed = true;
    field.revision = 2;
    EXPECT_EQ(signature_label(field), "Rev. 2: Signed by an unknown signer");
    field.certifies = true;
    field.signer = "Ada";
    EXPECT_EQ(signature_label(field), "Rev. 2: Certified by Ada");
    struct Case {
        std::optional<std::uint8_t> status;
        std::string_view icon;
        std::uint32_t rgb;
    };
    // A status outside 0 to 2, like 7, gets the same grey pen as no status.
    for (const Case& c : {Case{0, "circle-check", 0x2D9D78}, Case{1, "triangle-alert", 0xE68619},
                          Case{2, "circle-x", 0xD7373F}, Case{7, "pen-line", 0x808080},
                          Case{std::nullopt, "pen-line", 0x808080}}) {
        field.status = c.status;
        EXPECT_EQ(signature_status_icon(field).icon, c.icon);
        EXPECT_EQ(signature_status_icon(field).rgb, c.rgb);
    }
}

TEST(MenuLists, OverflowListsOnlyPositionsInsideTheGroup) {
    const std::vector<PanelId> group = {PanelId::Tools, PanelId::Canvas, PanelId::Inspector};
    // The group has positions 0 to 2. 5 and 3 are dropped, 3 being the first one past the end, and
    // the rest keep the order given here: 2, then 0.
    const std::vector<std::size_t> positions = {2, 5, 0, 3};
    EXPECT_EQ(overflow_rows(group, positions),
              (std::vector<PanelId>{PanelId::Inspector, PanelId::Tools}));
}

TEST(FontLists, FilterMatchesDisplayOrFamilyNameCaseFolded) {
    const std::vector<InstalledFont> fonts = {
        {"/f/a.ttf", 0, "Noto Sans", "Noto Sans Regular"},
        {"/f/b.ttf", 0, "Noto Sans", "Kursiv Schmal"},
        {"/f/c.ttf", 1, "DejaVu Serif", "DejaVu Serif Bold"},
        {"/f/d.ttf", 0, "Ärger Grotesk", "ÄRGER"},
    };
    // The results are indices into the fonts, in their order, and an empty filter lists them all.
    EXPECT_EQ(listed_fonts(fonts, ""), (std::vector<std::size_t>{0, 1, 2, 3}));
    // Every face of the family, whatever its display name.
    EXPECT_EQ(listed_fonts(fonts, "noto"), (std::vector<std::size_t>{0, 1}));
    // Found through the display name alone, as the family is "DejaVu Serif".
    EXPECT_EQ(listed_fonts(fonts, "bold"), (std::vector<std::size_t>{2}));
    // Case folding has to reach beyond ASCII for "ä" to match "Ä".
    EXPECT_EQ(listed_fonts(fonts, "ärger"), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(listed_fonts(fonts, "mono").empty());
}

TEST(FontLists, EmbeddingRefusesUnreadableAndOversizedFilesWithoutTouchingTheSlot) {
    EmbedChoice slot;
    // Both flags start as true so that a refused font that reset them would show.
    slot.flag_a = slot.flag_b = true;
    EXPECT_FALSE(choose_embedded_font({"/nonexistent/font.ttf", 0, "X", "X"}, slot));
    EXPECT_FALSE(slot.chosen);
    EXPECT_TRUE(slot.flag_a && slot.flag_b);
    // The braces around the writer below close the file, so its 10 bytes are on disk before they
    // are read back.
    const auto path = std::filesystem::temp_directory_path() / "widgets-not-a-font.ttf";
    { std::ofstream(path) << "not a font"; }
    // 10 bytes are over a limit of 4, so nothing is returned; a limit of 64 lets the whole file
    // through.
    EXPECT_FALSE(read_font_file(path, 4));
    EXPECT_EQ(read_font_file(path, 64)->size(), 10u);
    // Not a font program: the licence check refuses it and nothing changes.
    EXPECT_FALSE(choose_embedded_font({path, 0, "X", "X"}, slot));
    EXPECT_TRUE(slot.flag_a && slot.flag_b);
    std::filesystem::remove(path);
}

TEST(SignatureGraphicChoices, ImageIsSharedAndFillSignLetsItGo) {
    using Kind = settings::SignGraphic::Kind;
    // The vectors are created in place, so this picture is their one owner and the use counts
    // below start from 1.
    const settings::Picture image{std::make_shared<const std::vector<std::uint8_t>>(3, 1),
                                  std::make_shared<const std::vector<std::uint8_t>>(12, 2), 1, 1};
    settings::SignGraphic current;
    choose_image(current, std::nullopt);  // nothing chosen yet: no change
    EXPECT_EQ(current.kind, Kind::Name);
    choose_image(current, image);
    EXPECT_EQ(current.kind, Kind::Image);
    // Comparing shared pointers compares addresses, so an equal copy of the bytes would fail here.
    EXPECT_EQ(current.picture.png, image.png);  // shared, not copied
    EXPECT_EQ(image.png.use_count(), 2);
    choose_fill_sign(current);
    EXPECT_EQ(current.kind, Kind::FillSign);
    // Back to 1: the choice must drop its picture and not just change the kind.
    EXPECT_EQ(image.png.use_count(), 1);
}

TEST(SignatureImageMessages, EachReasonHasItsText) {
    using Kind = signature_image::Error::Kind;
    EXPECT_EQ(signature_image::Error(Kind::Unsupported).to_string(), "Choose a PNG or JPEG image.");
    // An empty detail still leaves the colon and the space at the end.
    EXPECT_EQ(signature_image::Error(Kind::Read, "").to_string(),
              "Couldn't read the signature image: ");
    EXPECT_EQ(signature_image::Error(Kind::Decode, "bad header").to_string(),
              "Couldn't decode the signature image: bad header");
}

}  // namespace
}  // namespace folionix::ui::widgets

// The page marks, link, comment properties and custom stamp dialogs in headless frames: their
// buttons pressed through the widget registry, and what confirming does to the document.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "annot/edit/comment_style.hpp"
#include "annot/links/list_links.hpp"
#include "jobs/scripted_picker.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/temp_path.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui {
namespace {

// The fixture gives the tests a 1400 by 1000 window and helpers for opening a generated document
// and asking whether a button can be pressed. A test writes form state into app_.mark_dialogs,
// draws it with show(), looks widgets up in the returned tree by label and role, and confirms with
// click(). A tree describes the frame it was drawn in, so a test draws again after it changes the
// state.
class MarkDialogs : public folionix::testing::DialogFrames {
  protected:
    MarkDialogs() : DialogFrames(ImVec2(1400, 1000)) {}

    // Draws a fresh frame first, so the answer follows state set just before the call. A button
    // that isn't in the tree gives false, the same as a greyed one, so false alone doesn't prove
    // that the button is drawn.
    bool enabled(std::string_view button) {
        const WidgetTree tree = show();
        const auto id = find(tree, button);
        return id && !tree.nodes.at(*id).disabled;
    }

    // A failed open is recorded with EXPECT and returned as id 0: the ASSERT macros return from
    // the function without a value and can't be used in one that has a result.
    std::uint64_t open_pages(int count) {
        engine::testing::FixtureSpec spec;
        spec.pages = count;
        // One width per page. The parentheses matter: they ask for `count` entries of 612, while
        // braces would take the two numbers as the list itself.
        spec.page_widths = std::vector<int>(static_cast<std::size_t>(count), 612);
        auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }

    // The id must belong to an open document, since the result of find is dereferenced unchecked.
    // Tests call this again after an edit instead of keeping the reference across it.
    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }
};

// Takes one form through three states: all slots empty, a character the fonts can't draw, and
// usable text. OK is greyed in the first two; in the third it closes the dialog and edits the
// document.
TEST_F(MarkDialogs, HeaderFooterAppliesAndKeepsTheForm) {
    const std::uint64_t id = open_pages(2);
    app_.dialog.open(MarksKind::HeaderFooter);
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Add Header and Footer", "Label"));
    // The preview's notes are in the muted text colour.
    const auto applies = find(tree, "Applies to 2 pages", "Label");
    ASSERT_TRUE(applies);
    // Comparing whole sets is stricter than looking for the muted colour: one glyph in another
    // colour would add a second member and fail.
    EXPECT_EQ(glyph_colours(tree.nodes.at(*applies)),
              std::set<ImU32>{theme::packed(theme::palette().text_muted)});
    EXPECT_FALSE(enabled("OK")) << "all slots empty";
    // The grid "hf-boxes": 10 points between its columns, 4 between its rows.
    const auto box = [&](std::string_view label, std::string_view role = "TextInput") {
        // The lambda reads `tree` by reference, so it sees the frame assigned last. A slot's label
        // and its text box share one name, and the role tells them apart. A widget that is missing
        // and one without bounds both come back empty.
        const auto found = find(tree, label, role);
        return found ? tree.nodes.at(*found).bounds : std::nullopt;
    };
    const auto left = box("Left Header Text");
    const auto centre = box("Center Header Text");
    const auto footer_label = box("Left Footer Text", "Label");
    ASSERT_TRUE(left && centre && footer_label);
    EXPECT_NEAR(centre->x0 - left->x1, 10, 0.5);
    // The footer's label, not its text box, opens the row below, so the row gap runs from the
    // bottom of the header's box to the top of that label.
    EXPECT_NEAR(footer_label->y0 - left->y1, 4, 0.5);

    // The text goes straight into the form's state and is judged when the next frame is drawn.
    // "Report " can be drawn, so the message has to single out the one character that can't, by
    // itself and by its code point.
    app_.mark_dialogs.marks.header_footer.texts[1] = "Report 中";
    tree = show();
    EXPECT_TRUE(find(tree, "The PDF text fonts can't draw “中” (U+4E2D). Choose supported text.",
                     "Label"));
    EXPECT_FALSE(enabled("OK"));

    // Replacing the text in the same slot is enough to make OK available again: the refusal is
    // worked out from the current text and isn't remembered.
    app_.mark_dialogs.marks.header_footer.texts[1] = "Page <<1>>";
    ASSERT_TRUE(enabled("OK"));
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_TRUE(document(id).modified);
    // The form keeps the token as it was written, not a page number put in its place, so the text
    // can be used again on another document.
    EXPECT_EQ(app_.mark_dialogs.marks.header_footer.texts[1], "Page <<1>>") << "kept for next time";
}

// The pickers name each token without its angle brackets; inserting puts in the whole token.
TEST_F(MarkDialogs, TokenPickersNameTheTokensWithoutTheirMarks) {
    open_pages(1);
    app_.dialog.open(MarksKind::HeaderFooter);
    // The pickers store an index into their lists: 4 is the page number entry shown as "Page 1 of
    // n", and 5 the date entry shown as "mmmm d, yyyy".
    app_.mark_dialogs.marks.page_number_token = 4;
    app_.mark_dialogs.marks.date_token = 5;
    const WidgetTree tree = show();
    const auto page = find(tree, "Page number token", "ComboBox");
    const auto date = find(tree, "Date token", "ComboBox");
    ASSERT_TRUE(page && date);
    EXPECT_EQ(tree.nodes.at(*page).value, "Page 1 of n");
    EXPECT_EQ(tree.nodes.at(*date).value, "mmmm d, yyyy");
}

// Covers the two ways a source is turned down. One that can't be read is dropped silently, while
// one that is over the size limit also leaves a status text.
TEST_F(MarkDialogs, WatermarkFileSourceNeedsAFileAndReadsOnlyRegularFiles) {
    open_pages(1);
    app_.dialog.open(MarksKind::Watermark);
    app_.mark_dialogs.marks.from_file = true;
    // Text is filled in as well, so the greyed OK comes from the missing file and not from an
    // empty watermark text.
    app_.mark_dialogs.marks.watermark_text = "DRAFT";
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "No file chosen", "Label"));
    EXPECT_FALSE(enabled("OK"));
    // A path that cannot be read (a device that would never end, a folder, a file gone) clears
    // the source without a word: "No file chosen" says so.
    const auto dir = folionix::testing::unique_temp_path("folionix-marks-unreadable");
    // The folder serves twice: it is itself one of the unreadable paths, and it is the parent of
    // the file that doesn't exist.
    std::filesystem::create_directories(dir);
    for (const std::filesystem::path& path :
         {std::filesystem::path("/dev/zero"), dir, dir / "gone.pdf"}) {
        SCOPED_TRACE(path.string());
        // A source is planted before each path is tried, so finding it empty afterwards shows that
        // the load cleared it. The status is emptied for the same reason: a text found later must
        // come from this load.
        app_.mark_dialogs.marks.source_file = marks::SourceFile{"kept.png", nullptr};
        app_.status_text.reset();
        dialogs::load_marks_source(app_, path);
        EXPECT_FALSE(app_.mark_dialogs.marks.source_file);
        // The text after << is evaluated only if the expectation fails, which is when status_text
        // holds something, so the dereference is valid there.
        EXPECT_FALSE(app_.status_text) << *app_.status_text;
    }
    EXPECT_TRUE(find(show(), "No file chosen", "Label"));
    // A readable file too large to hold is refused with its reason.
    const std::filesystem::path large = dir / "large.png";
    std::ofstream(large, std::ios::binary) << "x";
    // Stretches the one-byte file to one byte over the limit without writing the content, so the
    // size is the reason it is refused.
    std::filesystem::resize_file(large, marks::max_source_bytes + 1);
    dialogs::load_marks_source(app_, large);
    EXPECT_FALSE(app_.mark_dialogs.marks.source_file);
    ASSERT_TRUE(app_.status_text);
    EXPECT_NE(app_.status_text->find("large.png"), std::string::npos) << *app_.status_text;
    std::filesystem::remove_all(dir);
}

// The chosen source belongs to the dialog it was browsed for: a dialog closed in the frame the
// answer comes in takes nothing. A name that is not UTF-8 is shown mended.
TEST_F(MarkDialogs, ABrowsedSourceGoesOnlyToTheDialogStillOpen) {
    open_pages(1);
    const auto dir = folionix::testing::unique_temp_path("folionix-marks-source");
    std::filesystem::create_directories(dir);
    // The byte FF occurs in no valid UTF-8 text. The dot after it also ends the hex escape; a hex
    // digit there would be read as part of the same escape.
    const std::filesystem::path source = dir / "m\xff.pdf";
    std::ofstream(source, std::ios::binary) << "%PDF-1.4\n";
    // One line for each of the two browses below. The temporary stream is closed at the end of the
    // statement, so the file is complete before the picker is made from it.
    std::ofstream(dir / "answers") << source.string() << "\n" << source.string() << "\n";
    app_.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
    // The answers are taken as the frame takes them, without the frame's other steps.
    const auto take_answer = [&] {
        // The limit keeps a picker that doesn't finish from hanging the test. The steady clock is
        // unaffected by changes to the system time. The loop drains at least once before it looks
        // at the busy flag.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            drain_picker_results(app_);
        } while (app_.dialogs.busy->load() && std::chrono::steady_clock::now() < deadline);
    };

    app_.dialog.open(MarksKind::Watermark);
    show();
    dialogs::browse_marks_source(app_);
    app_.dialog.close();  // in this frame, before the answers are taken
    // The late answer is drained while the dialog is closed, so it is dropped here and can't turn
    // up in the dialog opened next.
    take_answer();
    EXPECT_FALSE(app_.mark_dialogs.marks.source_file);

    app_.dialog.open(MarksKind::Watermark);
    show();
    dialogs::browse_marks_source(app_);
    take_answer();
    ASSERT_TRUE(app_.mark_dialogs.marks.source_file);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. It takes the place of the
    // single byte FF, and the rest of the name stays as it was.
    EXPECT_EQ(app_.mark_dialogs.marks.source_file->name, "m\xEF\xBF\xBD.pdf");
    std::filesystem::remove_all(dir);
}

// Creates a web link through the dialog, then opens the dialog on that link and turns it into a
// page link. The result is read from the document's own link list each time, not from the form.
TEST_F(MarkDialogs, LinkDialogRefusesScriptAddressesAndAddsAWebLink) {
    const std::uint64_t id = open_pages(1);
    // The rectangle is 100 by 30 on page 0, given as two corners. The false asks for a new link;
    // the later call passes true and a link's index to get the properties of an existing one.
    links::open_link_dialog(app_, 0, std::array{100.0, 100.0, 200.0, 130.0}, false, 0);
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Create Link", "Label"));
    EXPECT_TRUE(find(tree, "Type the web address.", "Label"));
    // The address box is the 360-point field alone: no caption of its own beside it.
    const auto address = find(tree, "Web address", "TextInput");
    ASSERT_TRUE(address && tree.nodes.at(*address).bounds);
    const WidgetRect box = *tree.nodes.at(*address).bounds;
    EXPECT_NEAR(box.x1 - box.x0, 360, 0.5);
    EXPECT_FALSE(enabled("OK"));
    app_.mark_dialogs.link->web_address = "javascript:alert(1)";
    EXPECT_FALSE(enabled("OK"));
    app_.mark_dialogs.link->web_address = "https://example.org/x";
    click("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.mark_dialogs.link) << "the record goes with the dialog";
    const auto links = annot::list_links(*document(id).document);
    ASSERT_EQ(links.size(), 1u);
    // std::get throws if the target is of another kind, so a link stored as a page target fails
    // here as well.
    EXPECT_EQ(std::get<annot::UriTarget>(links[0].target).address, "https://example.org/x");

    // Its properties: the address shown, a page target chosen instead.
    ASSERT_TRUE(links::open_link_dialog(app_, 0, std::nullopt, true, links[0].index));
    EXPECT_TRUE(find(show(), "Link Properties", "Label"));
    EXPECT_EQ(app_.mark_dialogs.link->web_address, "https://example.org/x");
    // With the web choice off, OK stores a page target although the address is still in the form.
    app_.mark_dialogs.link->web_choice = false;
    click("OK");
    // The list is fetched again because `links` was taken before this edit. A size of 1 shows that
    // the link was changed and no second one was added.
    const auto changed = annot::list_links(*document(id).document);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<annot::PageTarget>(changed[0].target));
}

// A link asked for that is gone (removed since the click) becomes a new link over the rectangle
// given, and opens nothing without one; without a tab nothing opens.
TEST_F(MarkDialogs, LinkDialogForALinkNoLongerThereOpensANewOneOrNothing) {
    // No document is open yet, so even a usable rectangle gets false and no dialog.
    EXPECT_FALSE(links::open_link_dialog(app_, 0, std::array{1.0, 2.0, 3.0, 4.0}, false, 0));
    EXPECT_FALSE(app_.dialog.is_open());
    open_pages(1);
    // The new page has no links, so index 7 names nothing, and without a rectangle there is no
    // place for a new link either.
    EXPECT_FALSE(links::open_link_dialog(app_, 0, std::nullopt, true, 7));
    EXPECT_FALSE(app_.dialog.is_open());
    // The corners are given in reverse, (200, 130) before (100, 100). The record must hold them in
    // order, as 100, 100, 200, 130. Although editing was asked for, it must also say that this is
    // a new link.
    ASSERT_TRUE(links::open_link_dialog(app_, 0, std::array{200.0, 130.0, 100.0, 100.0}, true, 7));
    ASSERT_TRUE(app_.mark_dialogs.link);
    EXPECT_FALSE(app_.mark_dialogs.link->editing);
    EXPECT_EQ(app_.mark_dialogs.link->web_address, "https://");
    EXPECT_EQ(app_.mark_dialogs.link->rect, (std::array{100.0, 100.0, 200.0, 130.0}));
    EXPECT_TRUE(find(show(), "Create Link", "Label"));
}

TEST_F(MarkDialogs, LinkAppearanceRowsFollowTheLinkType) {
    open_pages(1);
    links::open_link_dialog(app_, 0, std::array{100.0, 100.0, 200.0, 130.0}, false, 0);
    // A reference into the record of the open dialog. It stays valid because the dialog isn't
    // closed in this test, and through it the test sees what drawing writes back.
    links::LinkAppearance& look = app_.mark_dialogs.link->appearance;
    look.visible = false;
    EXPECT_FALSE(find(show(), "Line Style:"));
    look.visible = true;
    // The combo offers named widths, and 1.5 is the one shown as "Medium".
    look.width = 1.5;
    look.dashed = true;
    // Dashed and underlined together are more than one Line Style combo can show. Drawing the row
    // settles on dashed and clears the other flag in the state.
    look.underline = true;
    const WidgetTree tree = show();
    const auto combo_text = [&](std::string_view name) {
        const auto id = find(tree, name, "ComboBox");
        // "(none)" tells a combo that isn't drawn from one that is drawn with an empty value.
        return id ? tree.nodes.at(*id).value.value_or("") : std::string("(none)");
    };
    EXPECT_EQ(combo_text("Line Thickness:"), "Medium");
    EXPECT_EQ(combo_text("Line Style:"), "Dashed");
    EXPECT_TRUE(look.dashed);
    EXPECT_FALSE(look.underline) << "one line style after the row is drawn";

    // The rows' grid: 12 points between the 120-point label column and the boxes, 8 between rows.
    const auto bounds = [&](std::string_view name, std::string_view role) {
        const auto id = find(tree, name, role);
        return id ? tree.nodes.at(*id).bounds : std::nullopt;
    };
    const auto label = bounds("Line Thickness:", "Label");
    const auto thickness = bounds("Line Thickness:", "ComboBox");
    const auto style = bounds("Line Style:", "ComboBox");
    ASSERT_TRUE(label && thickness && style);
    // The label starts at the left edge of its column, so the box begins 120 + 12 = 132 points to
    // the right of it.
    EXPECT_NEAR(thickness->x0 - label->x0, 120 + 12, 0.5);
    EXPECT_NEAR(style->y0 - thickness->y1, 8, 0.5);
}

// Confirms the dialog twice on the same comment: first unchanged, which must leave the document
// unmodified, then with a new author, which must reach the document.
TEST_F(MarkDialogs, CommentPropertiesChangeTheAuthor) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = app_.finish_open(
        "comments.pdf", cos::make_buffer(testing::corpus_bytes("annots/highlight-square-popup.pdf")),
        false);
    ASSERT_TRUE(opened);
    const engine::OpenDocument& doc = document(*opened);
    const auto comments = annot::list_comments(*doc.document);
    // The iterator points into the local `comments`, which lives to the end of the test. Its page
    // and index name the comment in the later calls, also after the edit.
    const auto square = std::find_if(comments.begin(), comments.end(),
                                     [](const annot::Comment& c) { return c.subtype == "Square"; });
    ASSERT_NE(square, comments.end());
    // This comment_style, from the comments namespace, opens the dialog on the comment. The one in
    // annot, used at the end, reads the style stored in the document.
    ASSERT_TRUE(comments::comment_style(app_, square->page, square->index));
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Rectangle Properties", "Label") || find(tree, "Square Properties", "Label"));
    click("OK");
    EXPECT_FALSE(document(*opened).modified) << "no change, no edit";

    ASSERT_TRUE(comments::comment_style(app_, square->page, square->index));
    // The General tab's grid "comment-general": 12 points between its columns, 10 between rows.
    click("General");
    tree = show();
    EXPECT_EQ(app_.mark_dialogs.comment_props->tab, 1);
    const auto bounds = [&](std::string_view label, std::string_view role) {
        const auto id = find(tree, label, role);
        return id ? tree.nodes.at(*id).bounds : std::nullopt;
    };
    const auto author = bounds("Author", "TextInput");
    const auto subject = bounds("Subject", "TextInput");
    const auto author_label = bounds("Author", "Label");
    ASSERT_TRUE(author && subject && author_label);
    EXPECT_NEAR(subject->y0 - author->y1, 10, 0.5);
    EXPECT_NEAR(author->x0 - author_label->x0, 90 + 12, 0.5) << "a 90-point label column";
    // The grid's first column names the fields: they carry no caption of their own.
    EXPECT_NEAR(author->x1 - author->x0, 280, 0.5);
    EXPECT_NEAR(subject->x1 - subject->x0, 280, 0.5);
    // OK and Cancel follow the lock rows with no space of their own, centred in their row.
    const auto locked = bounds("Locked", "CheckBox");
    const auto ok = bounds("OK", "Button");
    ASSERT_TRUE(locked && ok);
    // The OK pill is centred in a row of interaction_height, so half of the height it leaves free
    // lies above it and adds to the normal item spacing.
    const float centred = (dialogs::PromptStyle::interaction_height - widgets::pill_height) / 2;
    EXPECT_NEAR(ok->y0 - locked->y1, ImGui::GetStyle().ItemSpacing.y + centred, 0.5);
    // The tab the dialog's state names is the one shown, whoever set it.
    app_.mark_dialogs.comment_props->tab = 2;
    // Two frames are drawn after the change, and the second must still say 2: drawing the tab row
    // must not put back the tab that was clicked before.
    show();
    tree = show();
    EXPECT_EQ(app_.mark_dialogs.comment_props->tab, 2);
    const auto history = find(tree, "Review History", "Button");
    ASSERT_TRUE(history);
    EXPECT_TRUE(tree.nodes.at(*history).selected.value_or(false));
    click("General");
    EXPECT_EQ(app_.mark_dialogs.comment_props->tab, 1);
    app_.mark_dialogs.comment_props->author = "Reviewer";
    click("OK");
    EXPECT_FALSE(app_.mark_dialogs.comment_props);
    // The form is gone once OK is pressed, so the author is read back from the document.
    const auto style = annot::comment_style(*document(*opened).document, square->page, square->index);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->author, "Reviewer");
}

TEST_F(MarkDialogs, CommentAppearanceRowsComeInTheirOrder) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = app_.finish_open(
        "comments.pdf", cos::make_buffer(testing::corpus_bytes("annots/highlight-square-popup.pdf")),
        false);
    ASSERT_TRUE(opened);
    const engine::OpenDocument& doc = document(*opened);
    const auto comments = annot::list_comments(*doc.document);
    const auto square = std::find_if(comments.begin(), comments.end(),
                                     [](const annot::Comment& c) { return c.subtype == "Square"; });
    ASSERT_NE(square, comments.end());
    ASSERT_TRUE(comments::comment_style(app_, square->page, square->index));
    // The form is filled by hand so that all six rows appear on one comment; a square has no note
    // icon or line endings of its own. The two entries in line_endings give one combo for each
    // end.
    app_.mark_dialogs.comment_props->appearance.width = 1;
    app_.mark_dialogs.comment_props->note_icon = 1;
    app_.mark_dialogs.comment_props->line_endings = std::vector<std::uint8_t>{0, 5};
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Line start", "ComboBox") && find(tree, "Line end", "ComboBox"))
        << "one combo per end of the line";
    std::vector<double> tops;
    for (std::string_view row :
         {"Icon", "Colour", "Fill colour", "Opacity", "Thickness", "Line ending"}) {
        const auto id = find(tree, row, "Label");
        ASSERT_TRUE(id && tree.nodes.at(*id).bounds) << row;
        tops.push_back(tree.nodes.at(*id).bounds->y0);
    }
    // is_sorted lets equal neighbours pass, and adjacent_find rules them out. Together they ask
    // for strictly growing tops: 10, 40, 40 would be sorted but still fail, because two rows would
    // share a line.
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()) &&
                std::adjacent_find(tops.begin(), tops.end()) == tops.end())
        << "Icon, Colour, Fill colour, Opacity, Thickness, Line ending from the top";
    // The grid keeps 12 points between its columns after the 110-point label column.
    const auto icon_label = find(tree, "Icon", "Label");
    // The Icon label was already asserted in the loop above, so only the combo is checked before
    // both are dereferenced.
    const auto icon = find(tree, "Icon", "ComboBox");
    ASSERT_TRUE(icon && tree.nodes.at(*icon).bounds);
    EXPECT_NEAR(tree.nodes.at(*icon).bounds->x0 - tree.nodes.at(*icon_label).bounds->x0, 110 + 12,
                0.5);
    click("Cancel");
}

// The Colour row is the colour picker: its swatches store the picked colour, and the shared
// recent colours stand under them. "Fill colour" is the fill row, whose "No fill" clears it.
TEST_F(MarkDialogs, CommentColourRowsAreThePickers) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = app_.finish_open(
        "comments.pdf", cos::make_buffer(testing::corpus_bytes("annots/highlight-square-popup.pdf")),
        false);
    ASSERT_TRUE(opened);
    const auto comments = annot::list_comments(*document(*opened).document);
    const auto square = std::find_if(comments.begin(), comments.end(),
                                     [](const annot::Comment& c) { return c.subtype == "Square"; });
    ASSERT_NE(square, comments.end());
    ASSERT_TRUE(comments::comment_style(app_, square->page, square->index));
    // A reference into the open dialog's record, so it must not be used once Cancel has closed the
    // dialog.
    auto& form = *app_.mark_dialogs.comment_props;
    form.fillable = true;
    // The fill is set to white first, so that "No fill" has something to clear and the click on
    // Red has something it could wrongly change.
    form.appearance.fill = std::array<double, 3>{1, 1, 1};
    app_.comment_bar.recent_colours = {{0.25, 0.5, 0.75}};
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Recent colours", ""));
    EXPECT_TRUE(find(tree, "No fill", ""));
    // Both rows offer Red; the upper one is the Colour row's.
    std::optional<std::uint64_t> red;
    // Starts below any real widget, so the first Red found is taken and a higher one replaces it.
    // The order of the nodes in the tree then doesn't matter.
    double top = 1e9;
    for (const auto& [id, node] : tree.nodes)
        if (node.label == "Red" && node.bounds && node.bounds->y0 < top) {
            top = node.bounds->y0;
            red = id;
        }
    ASSERT_TRUE(red);
    // The click goes by id because the label "Red" fits two swatches and couldn't say which one is
    // meant.
    frame({{WidgetAction::Click, *red}});
    ASSERT_TRUE(form.appearance.colour);
    EXPECT_NEAR((*form.appearance.colour)[0], 0.89, 1e-9);
    EXPECT_TRUE(form.appearance.fill) << "the fill is its own row";
    click("No fill", "");
    EXPECT_FALSE(form.appearance.fill);
    click("Cancel");
}

// "Create custom stamp…": the picked file is read whole, then offered to the Create Stamp dialog;
// a file it cannot read or one over 4 MiB leaves the dialog closed and says why.
TEST_F(MarkDialogs, APickedStampFileOpensTheDialogOrSaysWhyNot) {
    const auto dir = folionix::testing::unique_temp_path("folionix-stamp-file");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "seal.png", std::ios::binary) << "\x89PNG";
    // 5u << 20 is 5,242,880 bytes, over the limit of 4 MiB, which is 4,194,304.
    std::ofstream(dir / "big.png", std::ios::binary) << std::string((5u << 20), 'x');
    struct Case {
        std::string file;
        bool opens;
        std::string status;
    };
    // For a refused file, status is the beginning of the message. The text for gone.png stops
    // after the colon, because the reason that follows comes from the system and can differ.
    const Case cases[] = {
        {"seal.png", true, ""},
        {"big.png", false, "big.png is too large for a stamp (at most 4 MB)"},
        {"gone.png", false, "Couldn't read " + (dir / "gone.png").string() + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Dialog and status are cleared before each file. Otherwise the dialog opened for seal.png
        // would still be open when big.png is judged.
        app_.dialog.close();
        app_.status_text.reset();
        std::ofstream(dir / "answers") << (dir / c.file).string() << "\n";
        app_.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
        dialogs::pick_custom_stamp_file(app_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            drain_picker_results(app_);
        } while (app_.dialogs.busy->load() && std::chrono::steady_clock::now() < deadline);
        // An open dialog isn't enough: its id must be that of Create Stamp, so another dialog
        // can't pass for it.
        EXPECT_EQ(app_.dialog.is_open() && app_.dialog.id == static_cast<std::uint8_t>(Dialog::CreateStamp),
                  c.opens);
        if (c.opens) {
            // The name offered is the file name without its extension, and the category has a
            // default.
            EXPECT_EQ(app_.mark_dialogs.new_stamp.name, "seal");
            EXPECT_EQ(app_.mark_dialogs.new_stamp.category, "My stamps");
        } else {
            ASSERT_TRUE(app_.status_text);
            EXPECT_EQ(app_.status_text->substr(0, c.status.size()), c.status);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(MarkDialogs, CreateStampAppendsAndChoosesTheStamp) {
    app_.mark_dialogs.new_stamp = stamps::form_for_file(
        "seal.png", std::make_shared<const std::vector<std::uint8_t>>(3, 1), app_.settings.custom_stamps);
    // A name of blanks counts as empty, so OK is greyed although the field holds two characters.
    app_.mark_dialogs.new_stamp.name = "  ";
    app_.dialog.open(Dialog::CreateStamp);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "From seal.png", "Label"));
    EXPECT_FALSE(enabled("OK"));
    // The grid "stamp-create": 10 points between its columns, 8 between its rows.
    const auto bounds = [&](std::string_view label, std::string_view role) {
        const auto id = find(tree, label, role);
        return id ? tree.nodes.at(*id).bounds : std::nullopt;
    };
    const auto category = bounds("Category:", "TextInput");
    const auto name = bounds("Name:", "TextInput");
    const auto name_label = bounds("Name:", "Label");
    ASSERT_TRUE(category && name && name_label);
    EXPECT_NEAR(name->y0 - category->y1, 8, 0.5);
    EXPECT_NEAR(name->x0 - name_label->x0, 80 + 10, 0.5) << "an 80-point label column";
    app_.mark_dialogs.new_stamp.name = " Seal ";
    click("OK");
    ASSERT_EQ(app_.settings.custom_stamps.size(), 1u);
    EXPECT_EQ(app_.settings.custom_stamps[0].name, "Seal");
    EXPECT_EQ(app_.settings.custom_stamps[0].category, "My stamps");
    // Confirming also makes the new stamp the current quick tool. Its index is its place in
    // custom_stamps, here 0 because the list was empty before.
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::CustomStamp);
    EXPECT_EQ(app_.quick_tool.index, 0u);
}

// Category and name take text of any length: a long one is stored whole, trimmed.
TEST_F(MarkDialogs, CreateStampKeepsALongCategoryAndNameWhole) {
    app_.mark_dialogs.new_stamp = stamps::form_for_file(
        "seal.png", std::make_shared<const std::vector<std::uint8_t>>(3, 1), app_.settings.custom_stamps);
    // The two lengths differ, 300 and 250, so a mix-up of the fields would show. Only the name has
    // blanks around it, which must go while all 300 letters stay.
    const std::string name(300, 'n');
    const std::string category(250, 'c');
    app_.mark_dialogs.new_stamp.name = " " + name + " ";
    app_.mark_dialogs.new_stamp.category = category;
    app_.dialog.open(Dialog::CreateStamp);
    show();
    click("OK");
    ASSERT_EQ(app_.settings.custom_stamps.size(), 1u);
    EXPECT_EQ(app_.settings.custom_stamps[0].name, name);
    EXPECT_EQ(app_.settings.custom_stamps[0].category, category);
}

}  // namespace
}  // namespace folionix::ui

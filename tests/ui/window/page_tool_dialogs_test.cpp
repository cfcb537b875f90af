// Number pages, Replace Pages, Keyboard shortcuts, the comment summary options, Create PDF from
// images and Compare files in headless frames: what each confirmation does to the document and
// the application, pressed through the widget registry.
#include <gtest/gtest.h>
#include <imgui.h>

#include "codec/encode.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui {
namespace {

// Opens documents through the application, brings up a dialog, sets its choices straight in
// page_tools and presses its buttons by label. Results are read from the engine's document, the
// tabs, the status text and whether the dialog is still open. Most tests follow that path: open,
// show, choose, press, check. The requests and choices live in the application rather than in the
// dialog, so several tests check which of them outlast OK, Create or Cancel.
class PageToolFrames : public folionix::testing::DialogFrames {
  protected:
    // Returns the first node with this label and role, or null. It points into the tree, so
    // callers keep the tree in a variable while they use it.
    static const WidgetNode* node(const WidgetTree& tree, std::string_view label,
                                  std::string_view role = "Button") {
        for (const auto& [id, item] : tree.nodes) {
            if (item.label == label && item.role == role)
                return &item;
        }
        return nullptr;
    }

    // Draws the dialog afresh to get the button's current id, then clicks it in one further frame.
    // A missing or disabled button fails the test without a click.
    void press(std::string_view label) {
        const WidgetTree tree = show();
        const WidgetNode* button = node(tree, label);
        ASSERT_NE(button, nullptr) << "no button " << label;
        ASSERT_FALSE(button->disabled) << label;
        frame({{WidgetAction::Click, button->id}});
    }

    // Gives back the document's id, or 0 after a recorded failure, so the test goes on.
    std::uint64_t open_document(std::vector<int> widths, std::string name = "pages.pdf") {
        auto opened = app_.finish_open(name, pdf_bytes(std::move(widths)), false);
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }

    static cos::SharedBuffer pdf_bytes(std::vector<int> widths) {
        engine::testing::FixtureSpec spec;
        // The count is read before the widths are moved away on the next line.
        spec.pages = static_cast<int>(widths.size());
        spec.page_widths = std::move(widths);
        return engine::testing::build_fixture(spec);
    }

    // The id must belong to an open document, as the result of find is dereferenced unchecked.
    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }

    // Acts as if new.pdf had just been picked as the replacement, with one page for each width. A
    // usable file also opens the Replace Pages dialog.
    void offer(std::vector<int> widths) {
        const cos::SharedBuffer bytes = pdf_bytes(std::move(widths));
        dialogs::prepare_replace_pages(app_, "new.pdf", bytes->storage());
    }
};

TEST_F(PageToolFrames, NumberPagesOkLabelsTheRunAndKeepsLaterPages) {
    const std::uint64_t id = open_document({612, 612, 612, 612, 612});
    // The selection counts from 0 and the dialog from 1, so pages 1 to 3 here become 2 to 4 there.
    app_.current_tab()->selection = {1, 2, 3};
    app_.dialog.open(Dialog::NumberPages);
    WidgetTree tree = show();
    EXPECT_EQ(app_.page_tools.number_pages.first_page, 2u) << "opening covers the selection";
    EXPECT_EQ(app_.page_tools.number_pages.last_page, 4u);
    app_.page_tools.number_pages.style = 2;
    app_.page_tools.number_pages.prefix = "A-";
    // Drawn again so that the example text reflects the style and prefix just set.
    tree = show();
    EXPECT_TRUE(node(tree, "Labels: A-i, A-ii \u2026 A-iii. Later pages keep their labels.", "Label"));
    press("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    const auto& pages = document(id).pages;
    EXPECT_EQ(pages[1].label, "A-i");
    EXPECT_EQ(pages[3].label, "A-iii");
    EXPECT_EQ(pages[4].label, "5") << "pages after the run keep their numbers";
}

TEST_F(PageToolFrames, NumberPagesWithoutADocumentShowsOnlyItsTitle) {
    app_.dialog.open(Dialog::NumberPages);
    const WidgetTree tree = show();
    EXPECT_TRUE(node(tree, "Number pages", "Label"));
    EXPECT_FALSE(node(tree, "OK"));
    EXPECT_FALSE(node(tree, "Cancel"));
}

TEST_F(PageToolFrames, ReplacePagesOkSwapsTheSelectedPages) {
    const std::uint64_t id = open_document({612, 612, 612});
    // Nothing is selected, so the current page alone is replaced. One page is needed, so the
    // offered range ends at page 1 and the 400-point page goes unused.
    app_.current_tab()->current_page = 1;
    offer({300, 400});
    ASSERT_EQ(app_.dialog, OpenDialog{static_cast<std::uint8_t>(Dialog::ReplacePages)});
    const WidgetTree tree = show();
    EXPECT_TRUE(node(tree, "Replacement: pages of new.pdf", "Label"));
    EXPECT_TRUE(node(tree, "to 1", "Label"));
    press("OK");
    EXPECT_FALSE(app_.page_tools.replace_request) << "OK takes the request out";
    const auto& pages = document(id).pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FLOAT_EQ(pages[1].x1 - pages[1].x0, 300) << "the current page takes the first page";
    EXPECT_FLOAT_EQ(pages[0].x1 - pages[0].x0, 612);
    EXPECT_FLOAT_EQ(pages[2].x1 - pages[2].x0, 612);
}

TEST_F(PageToolFrames, ReplacePagesAfterAnEditChangesNothing) {
    const std::uint64_t id = open_document({612, 612});
    offer({300});
    // The rotation comes after the offer, so the request belongs to an earlier state of the
    // document.
    ASSERT_TRUE(editing::apply_edit(app_, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    // Taken after the rotation, so a difference later could come only from OK.
    const std::uint64_t revision = document(id).revision();
    press("OK");
    EXPECT_EQ(app_.status_text,
              "The document changed while you were choosing a file, so nothing was changed.");
    EXPECT_EQ(document(id).revision(), revision);
    EXPECT_FALSE(app_.page_tools.replace_request);
}

TEST_F(PageToolFrames, ReplacePagesWithTooFewPagesKeepsOkDisabledAndCancelKeepsTheFile) {
    open_document({612, 612, 612});
    // Three pages are selected but two are offered, so the replacement cannot fill the run.
    app_.current_tab()->selection = {0, 1, 2};
    offer({300, 300});
    const WidgetTree tree = show();
    const WidgetNode* ok = node(tree, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->disabled);
    EXPECT_TRUE(node(tree, "The replacement file doesn't have that many pages.", "Label"));
    press("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_TRUE(app_.page_tools.replace_request) << "only OK takes the request out";
}

TEST_F(PageToolFrames, ReplacementThatIsNotAPdfIsRefusedWithItsName) {
    open_document({612});
    dialogs::prepare_replace_pages(app_, "notes.pdf", cos::Bytes{'h', 'i'});
    EXPECT_FALSE(app_.dialog.is_open());
    // rfind with position 0 matches only at the start, so this tests for a prefix; a missing
    // status text fails it too.
    EXPECT_EQ(app_.status_text.value_or("").rfind("Couldn't use notes.pdf: ", 0), 0u)
        << app_.status_text.value_or("");
}

TEST_F(PageToolFrames, ShortcutsListTheRegistryAndClose) {
    app_.dialog.open(Dialog::Shortcuts);
    const WidgetTree tree = show();
    EXPECT_TRUE(node(tree, "Keyboard shortcuts", "Label"));
    EXPECT_TRUE(node(tree, "Ctrl+O", "Label"));
    EXPECT_TRUE(node(tree, "Select all pages (Organize)", "Label"));
    press("Close");
    EXPECT_FALSE(app_.dialog.is_open());
}

// The chosen order outlives a Cancel; the summary opens as a new tab named after the source.
TEST_F(PageToolFrames, SummaryKeepsItsOrderAndOpensAsANewTab) {
    open_document({612});
    app_.dialog.open(Dialog::SummarizeComments);
    // Set while the dialog is open, then checked after a Cancel and a second opening.
    app_.page_tools.summary_sort = dialogs::SummarySort::Author;
    press("Cancel");
    EXPECT_FALSE(app_.status_text) << "Cancel makes no summary";
    app_.dialog.open(Dialog::SummarizeComments);
    press("Create PDF Comment Summary");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(app_.status_text, "Created a comment summary");
    EXPECT_EQ(app_.page_tools.summary_sort, dialogs::SummarySort::Author);
    ASSERT_EQ(app_.tabs.size(), 2u) << "the source stays, the summary joins it";
    EXPECT_EQ(app_.engine.find(app_.tabs[1].document_id)->name, "Summary of comments on pages.pdf");
}

TEST_F(PageToolFrames, ImagesWaitOnlyWhileTheirDialogIsOpen) {
    // These few bytes are enough to be listed and counted, but Create cannot make a page from
    // them.
    const auto image = engine::share_bytes({0x89, 'P', 'N', 'G'});
    dialogs::open_create_images(app_, {{"a.png", image}, {"b.png", image}, {"c.png", image}});
    WidgetTree tree = show();
    EXPECT_TRUE(node(tree, "Selected image files: 3", "Label"));
    EXPECT_TRUE(node(tree, "Custom DPI", "Slider")->disabled);
    press("Cancel");
    EXPECT_FALSE(app_.page_tools.create_images.files) << "closing drops the list";

    dialogs::open_create_images(app_, {{"scan.jpeg", image}});
    press("Create");
    // The list is gone even though making the PDF failed.
    EXPECT_FALSE(app_.page_tools.create_images.files) << "Create consumes the list";
    EXPECT_EQ(app_.status_text.value_or("").rfind("Couldn't create a PDF: ", 0), 0u);
    dialogs::open_create_images(app_, {});
    EXPECT_FALSE(app_.dialog.is_open()) << "an empty list opens nothing";
}

engine::SharedBytes png_of(std::uint32_t width, std::uint32_t height) {
    // Four bytes for each pixel. The width is widened first so that the product is worked out in
    // size_t.
    const std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4, 200);
    return engine::share_bytes(codec::write_png(width, height, pixels).value());
}

TEST_F(PageToolFrames, CreateSizesEachPageFromItsPictureAndTheChosenDpi) {
    dialogs::open_create_images(app_, {{"scan.png", png_of(144, 72)}});
    show();
    app_.page_tools.create_images.options = {dialogs::ImageResolution::Custom, 144};
    press("Create");
    ASSERT_EQ(app_.tabs.size(), 1u) << app_.status_text.value_or("");
    const engine::OpenDocument* made = app_.current_document();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "scan.pdf");
    ASSERT_EQ(made->page_count(), 1u);
    // Points are pixels times 72 over the DPI: 144 pixels give 72 points and 72 pixels give 36.
    EXPECT_FLOAT_EQ(made->pages[0].x1 - made->pages[0].x0, 72) << "144 pixels at 144 DPI";
    EXPECT_FLOAT_EQ(made->pages[0].y1 - made->pages[0].y0, 36);

    dialogs::open_create_images(app_, {{"a.png", png_of(10, 20)}, {"b.png", png_of(30, 40)}});
    press("Create");
    // Fetched again, because the second Create made another document current.
    made = app_.current_document();
    ASSERT_NE(made, nullptr);
    // A single picture gives the PDF its name; several together become Images.pdf.
    EXPECT_EQ(made->name, "Images.pdf");
    ASSERT_EQ(made->page_count(), 2u);
    // The 144 DPI chosen earlier no longer applies: it would have made this page 15 points wide.
    EXPECT_FLOAT_EQ(made->pages[1].x1 - made->pages[1].x0, 30) << "one pixel, one point";
}

TEST_F(PageToolFrames, CompareOffersOnlyTheOtherOpenDocuments) {
    open_document({612}, "old.pdf");
    app_.dialog.open(Dialog::CompareFiles);
    WidgetTree tree = show();
    // One document: nothing to compare with.
    EXPECT_EQ(app_.page_tools.compare_selection, std::nullopt);
    EXPECT_TRUE(node(tree, "Compare")->disabled);
    press("Cancel");

    const std::uint64_t old_id = app_.tabs.front().document_id;
    open_document({612}, "new.pdf");
    app_.dialog.open(Dialog::CompareFiles);
    tree = show();
    // With new.pdf current, the other open document is chosen without a click.
    EXPECT_EQ(app_.page_tools.compare_selection, old_id);
    const auto* old_file = node(tree, "Old file", "ComboBox");
    ASSERT_TRUE(old_file && old_file->bounds);
    EXPECT_NEAR(old_file->bounds->x1 - old_file->bounds->x0, 320, 0.5) << "whatever the dialog's width";
    EXPECT_TRUE(node(tree, "new.pdf", "Label"));
    EXPECT_FALSE(node(tree, "Compare")->disabled);
    app_.dialog.close();
    // Both documents stay open, but no tab is active, and that is enough to close the dialog in a
    // single frame.
    app_.active_tab.reset();
    app_.dialog.open(Dialog::CompareFiles);
    frame();
    EXPECT_FALSE(app_.dialog.is_open()) << "without a document the dialog closes at once";
}

}  // namespace
}  // namespace folionix::ui

// The Print dialog's window side: Label mode's printed areas drawn from the document.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/corpus.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"

namespace folionix::ui {
namespace {

std::vector<std::uint8_t> minimal_pdf() {
    std::ifstream in(folionix::testing::kCorpus / "structure/minimal.pdf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrintDialogLabels, ThePrintedAreaIsTheInkOfThePageAsShown) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(minimal_pdf()), std::nullopt);
    ASSERT_TRUE(opened);
    const std::uint64_t id = app.install_document(std::move(*opened));
    const engine::OpenDocument& doc = *app.engine.find(id);
    const dialogs::PrintDocumentFacts facts = dialogs::print_facts(doc);
    const auto found = dialogs::find_label_areas(app.engine, doc, facts.sizes, {0, 5});
    // The one word "Potato" (pdftotext -bbox: x 72–141.4, y 715–737.2 from the bottom) with its
    // margin; page 6 does not exist.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 0u);
    const print::Rect area = found[0].second.rect;
    EXPECT_GT(area.x0, 68);
    EXPECT_LT(area.x0, 75);
    EXPECT_GT(area.x1, 138);
    EXPECT_LT(area.x1, 145);
    EXPECT_GT(area.y0, 711);
    EXPECT_LT(area.y1, 741);
    EXPECT_GT(area.y1 - area.y0, 10);
    EXPECT_FALSE(found[0].second.turn_clockwise);

    // Label mode finds them for the job's pages, once per page list.
    app.printing.dialog.mode = print_ui::PrintMode::Label;
    dialogs::refresh_label_areas(app, doc, facts);
    EXPECT_EQ(app.printing.dialog.label_pages, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(app.printing.dialog.label_areas, found);
}

}  // namespace
}  // namespace folionix::ui

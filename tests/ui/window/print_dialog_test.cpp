// The Print dialog's window side: Label mode's printed areas drawn from the document, and the
// save picker that Save as PDF asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "jobs/file_picker.hpp"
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
    dialogs::refresh_label_areas(app.printing.dialog, app.engine, doc, facts);
    EXPECT_EQ(app.printing.dialog.label_pages, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(app.printing.dialog.label_areas, found);
}

// Keeps the request it was shown and answers as if the user cancelled.
struct RecordingPicker final : jobs::FilePicker {
    jobs::DialogAnswer show(const jobs::DialogRequest& request, jobs::DialogControl&) override {
        std::lock_guard lock(mutex);
        file_name = request.file_name;
        return std::vector<std::filesystem::path>{};
    }
    std::mutex mutex;
    std::optional<std::string> file_name;
};

TEST(PrintDialogSave, SuggestsTheSheetsOwnNameAndStaysOpenWhileAnotherPickerIs) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(minimal_pdf()), std::nullopt);
    ASSERT_TRUE(opened);
    app.install_document(std::move(*opened));
    auto picker = std::make_shared<RecordingPicker>();
    app.dialogs.picker = picker;
    app.printing.printer.clear();  // Save as PDF

    app.dialogs.busy->store(true);
    EXPECT_FALSE(dialogs::start_print_job(app)) << "the Print dialog stays open";
    EXPECT_EQ(app.status_text, "Another file dialog is still open. Finish with it first.");

    app.dialogs.busy->store(false);
    EXPECT_TRUE(dialogs::start_print_job(app));
    for (int i = 0; i < 400 && app.dialogs.busy->load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(picker->mutex);
    EXPECT_EQ(picker->file_name, "minimal (print).pdf");
}

}  // namespace
}  // namespace folionix::ui

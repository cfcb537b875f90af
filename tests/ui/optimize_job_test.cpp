// The optimiser's job as the interface runs it: the form's settings, the worker's guard and
// the progress texts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cos/document.hpp"
#include "ui/commands/optimize_job.hpp"
#include "ui/commands/optimize_result.hpp"

namespace folionix::ui::optimize {
namespace {

// The document is taken by value and moved on, because a run consumes its input. The two empty
// members leave the run with nothing extra to do beyond the preset's options.
engine::OptimizeInput input_for(cos::Document document) {
    return engine::OptimizeInput{
        std::move(document), {}, {}, optimizer_options(quick_reduction_preset())};
}

// Comparing the whole Options value means that a change to any single setting of the preset fails
// here.
TEST(OptimizeJob, TheQuickReductionRunsTheFixedSettings) {
    const folionix::optimize::ImageSettings images{
        150, 225, folionix::optimize::ImageCompression::Jpeg, 60, true};
    const folionix::optimize::Options expected{images, images, true, true, true,
                                               false,  false,  true, true, true};
    EXPECT_EQ(optimizer_options(quick_reduction_preset()), expected);
    // The preset ticks no hidden information, so a quick reduction removes none of these
    // categories.
    EXPECT_TRUE(hidden_categories(quick_reduction_preset()).empty());
}

// The callback returns true to go on and false to cancel. Any other way of ending early must carry
// a different error kind, so that the interface does not show a failure as the user's own cancel.
TEST(OptimizeJob, OnlyTheCallbacksAnswerCancelsAFailureIsAFailure) {
    // A cancel asked for before the first report ends the run at its start.
    auto at_once = run_optimize_job(input_for(cos::Document::new_document()),
                                    [](const engine::OptimizeStage&) { return false; });
    ASSERT_FALSE(at_once);
    EXPECT_EQ(at_once.error().kind(), engine::Error::Kind::Cancelled);
    // Refuses only stage 2, so the run gets past the earlier stages first. A new document must
    // still report the image stage, or this run would succeed.
    auto cancelled =
        run_optimize_job(input_for(cos::Document::new_document()),
                         [](const engine::OptimizeStage& stage) { return stage.stage != 2; });
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().kind(), engine::Error::Kind::Cancelled);

    // An exception from the callback does not leave run_optimize_job; it comes back as an error
    // whose text is the exception's message.
    auto thrown = run_optimize_job(input_for(cos::Document::new_document()),
                                   [](const engine::OptimizeStage& stage) -> bool {
                                       if (stage.stage == 2)
                                           throw std::runtime_error("disk gone");
                                       return true;
                                   });
    ASSERT_FALSE(thrown);
    EXPECT_NE(thrown.error().kind(), engine::Error::Kind::Cancelled);
    EXPECT_EQ(thrown.error().to_string(), "disk gone");

    cos::Document rootless = cos::Document::new_document();
    // Without its Root entry the trailer leads to no catalog, and so to no pages. The callback
    // agrees to everything, so this error can only come from the job.
    rootless.trailer.remove("Root");
    auto failed = run_optimize_job(input_for(std::move(rootless)),
                                   [](const engine::OptimizeStage&) { return true; });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(), "the document has no page tree");
}

// For the image stage, the two numbers after the stage are the images done and the images in all.
// The text names the image being worked on, so 1 done of 3 reads as image 2 of 3.
TEST(OptimizeJob, StagesShowTheirTextAndHowFarTheRunIs) {
    const struct {
        engine::OptimizeStage stage;
        bool cancelling;
        const char* text;
        // Images take the bar from 0.05 to 0.8, so 1 done of 3 gives 0.05 + 0.75 / 3 = 0.3. A
        // total of zero counts as finished, at 0.8, and avoids a division by zero.
        float fraction;
    } cases[] = {
        {{0}, false, "Optimizing… removing user data", 0},
        {{1}, false, "Optimizing… merging image fragments", 0.03f},
        {{2, 0, 4}, false, "Optimizing… image 1 of 4", 0.05f},
        {{2, 1, 3}, false, "Optimizing… image 2 of 3", 0.3f},
        {{2, 2, 4}, false, "Optimizing… image 3 of 4", 0.05f + 0.75f * 0.5f},
        {{2, 0, 0}, false, "Optimizing… image 1 of 1", 0.8f},
        // More done than in all: the count and the bar stop at the end.
        {{2, 7, 3}, false, "Optimizing… image 3 of 3", 0.8f},
        {{3}, false, "Optimizing… cleaning up", 0.8f},
        {{4}, false, "Optimizing… merging identical objects", 0.85f},
        {{5}, false, "Optimizing… writing the copy", 0.9f},
        // A cancel changes the words, not how far the bar is.
        {{2, 1, 3}, true, "Cancelling…", 0.3f},
    };
    for (const auto& c : cases) {
        const StageView view = stage_view(c.stage, c.cancelling);
        EXPECT_EQ(view.text, c.text);
        EXPECT_FLOAT_EQ(view.fraction, c.fraction) << c.text;
    }
}

// The text begins with a semicolon because it continues a sentence, and it is empty when there is
// nothing to tell. One item takes the singular.
TEST(OptimizeJob, TheSummaryCountsTheImagesChanged) {
    folionix::optimize::Report report;
    EXPECT_EQ(optimize_summary(report, 0), "");
    EXPECT_EQ(optimize_summary(report, 1), "; 1 item discarded");
    report.images_downsampled = 1;
    EXPECT_EQ(optimize_summary(report, 0), "; 1 image optimized");
    // Downsampled and recompressed images are added up, so 1 and 2 read as 3 images.
    report.images_recompressed = 2;
    EXPECT_EQ(optimize_summary(report, 4), "; 3 images optimized, 4 items discarded");
}

// A strictly smaller copy is offered in both modes. Otherwise only an advanced run may offer it,
// and only if the report or the discarded count shows that something was taken out.
TEST(OptimizeJob, ACopyNoSmallerIsOfferedOnlyWhenItRemovedSomething) {
    folionix::optimize::Report rewritten;
    // Recompressing and encoding change how data is stored but remove nothing, so even high counts
    // do not justify a larger copy.
    rewritten.images_recompressed = 3;
    rewritten.streams_encoded = 12;
    folionix::optimize::Report pruned;
    pruned.thumbnails_removed = 1;
    const struct {
        std::uint64_t before, after;
        bool advanced;
        folionix::optimize::Report report;
        // Counted apart from the report; a count of 2 with an empty report is enough for an
        // advanced run.
        std::uint64_t discarded;
        bool offered;
    } cases[] = {
        {1000, 999, false, {}, 0, true},
        {1000, 1000, false, {}, 0, false},
        {1000, 999, true, {}, 0, true},
        // The rewrite that grew by some bytes and removed nothing keeps the original.
        {1000, 1086, true, rewritten, 0, false},
        {1000, 1000, true, {}, 0, false},
        {1000, 1086, true, pruned, 0, true},
        {1000, 1086, true, {}, 2, true},
        // The quick reduction never keeps a larger copy, whatever it removed.
        {1000, 1086, false, pruned, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copy_worth_saving(c.before, c.after, c.advanced, c.report, c.discarded),
                  c.offered)
            << c.before << " -> " << c.after << " advanced " << c.advanced;
}

// The result holds just the two ticked kinds, which also shows that a fresh form starts with
// nothing ticked.
TEST(OptimizeJob, TickedKindsBecomeTheRemovalsCodes) {
    OptimizerForm form;
    set_kind(form, HiddenInfoKind::Comments, true);
    set_kind(form, HiddenInfoKind::Metadata, true);
    // The codes are cast from the sanitizer's own enum, so the form's HiddenInfoKind must be
    // translated, and the order of the codes matters in this comparison.
    EXPECT_EQ(hidden_categories(form),
              (std::vector<std::uint8_t>{
                  static_cast<std::uint8_t>(redact::sanitize::HiddenCategory::Comments),
                  static_cast<std::uint8_t>(redact::sanitize::HiddenCategory::Metadata)}));
}

}  // namespace
}  // namespace folionix::ui::optimize

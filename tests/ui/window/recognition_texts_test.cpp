// The status texts of text recognition: progress within its bounds and the page job's summary.
#include <gtest/gtest.h>

#include "ui/window/files/recognition_runs.hpp"

namespace folionix::ui::ocr_ui {
namespace {

TEST(RecognitionTexts, ProgressNamesTheItemBeingWorkedOnWithinItsBounds) {
    EXPECT_EQ(progress_text(false, 0, 3), "Recognizing text… page 1 of 3");
    EXPECT_EQ(progress_text(false, 0, 0), "Recognizing text… page 1 of 1");
    // The worker's closing report (all of all) does not count past the last item.
    EXPECT_EQ(progress_text(true, 2, 2), "Recognizing text… file 2 of 2");
}

TEST(RecognitionTexts, SummaryCountsWordsAndPagesAndTellsSkippedFromFailed) {
    const struct {
        std::uint64_t words, recognised, had_text, failed;
        const char* want;
    } cases[] = {
        {1, 1, 0, 0, "Recognized 1 word on 1 page"},
        {120, 3, 2, 0, "Recognized 120 words on 3 pages; 2 pages already had text"},
        {0, 0, 1, 0, "Recognized 0 words on 0 pages; 1 page already had text"},
        {7, 2, 1, 1,
         "Recognized 7 words on 2 pages; 1 page already had text; 1 page couldn't be recognized"},
        {4, 1, 0, 3, "Recognized 4 words on 1 page; 3 pages couldn't be recognized"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_summary(c.words, c.recognised, c.had_text, c.failed), c.want) << c.want;
}

}  // namespace
}  // namespace folionix::ui::ocr_ui

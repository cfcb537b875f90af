#include "jobs/continuation.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "jobs/path_text.hpp"

namespace folionix::jobs {
namespace {

struct FakeApp {
    std::vector<std::string> ran;
};

struct Reported {
    std::vector<std::string> texts;
    std::vector<std::string> values;
    auto sink() {
        return [this](std::string_view text, std::string_view m) {
            texts.emplace_back(text);
            values.emplace_back(m);
        };
    }
};

TEST(DocumentKey, MatchesOnlyTheStateItWasRecordedIn) {
    const DocumentState counted{7, 3};
    const DocumentState uncounted{7, std::nullopt};
    const DocumentState none{};
    struct Case {
        DocumentState at_request;
        DocumentState at_drain;
        bool runs;
    };
    const Case cases[] = {
        {none, counted, true},                     // no document: always
        {counted, counted, true},
        {counted, {7, 4}, false},                  // edited, undone or redone meanwhile
        {counted, {8, 3}, false},                  // another tab in front
        {counted, uncounted, false},               // session no longer holds it
        {uncounted, uncounted, true},
        {uncounted, counted, false},               // session picked it up meanwhile
        {uncounted, {8, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        DocumentKey key = record_document_key(c.at_request);
        EXPECT_EQ(document_key_matches(key, c.at_drain), c.runs)
            << int(key.tag) << " " << c.at_drain.active_document.value_or(0);
    }
}

TEST(ApplyOutcome, ClearsBusyAndRunsOnlyWhenThereIsSomethingToRun) {
    BusyFlag busy = make_busy_flag();
    FakeApp app;
    Reported reported;
    auto outcome = [](PickedPaths paths, DocumentKey key) {
        return PickerOutcome<FakeApp>{key, std::move(paths),
                                      [](FakeApp& a, PickedPaths p) {
                                          a.ran.push_back(p.front().string());
                                      }};
    };

    ASSERT_TRUE(try_mark_busy(busy));
    apply_outcome(app, outcome({}, {}), busy, {}, reported.sink());  // cancelled
    EXPECT_FALSE(busy->load());
    EXPECT_TRUE(app.ran.empty());
    EXPECT_TRUE(reported.texts.empty());

    ASSERT_TRUE(try_mark_busy(busy));
    DocumentKey stale = record_document_key({1, 5});
    apply_outcome(app, outcome({"a.pdf"}, stale), busy, {1, 6}, reported.sink());
    EXPECT_FALSE(busy->load());
    EXPECT_TRUE(app.ran.empty());
    ASSERT_EQ(reported.texts.size(), 1u);
    EXPECT_EQ(reported.texts[0], kDocumentChangedMessage);

    apply_outcome(app, outcome({"b.pdf", "c.pdf"}, stale), busy, {1, 5}, reported.sink());
    EXPECT_EQ(app.ran, std::vector<std::string>{"b.pdf"});
}

TEST(ApplyOutcome, FailureInsideTheContinuationIsReportedWithItsText) {
    BusyFlag busy = make_busy_flag();
    FakeApp app;
    Reported reported;
    apply_outcome(app,
                  PickerOutcome<FakeApp>{{}, {"x"},
                                         [](FakeApp&, PickedPaths) {
                                             throw std::runtime_error("bad index");
                                         }},
                  busy, {}, reported.sink());
    apply_outcome(app,
                  PickerOutcome<FakeApp>{{}, {"x"}, [](FakeApp&, PickedPaths) { throw 42; }},
                  busy, {}, reported.sink());
    EXPECT_EQ(reported.texts,
              (std::vector<std::string>(2, std::string(kInternalErrorMessage))));
    EXPECT_EQ(reported.values, (std::vector<std::string>{"bad index", "unknown error"}));
}

TEST(ApplyOutcome, UnrunContinuationReleasesItsCapturedState) {
    BusyFlag busy = make_busy_flag();
    auto captured = std::make_shared<int>(1);
    FakeApp app;
    Reported reported;
    apply_outcome(app,
                  PickerOutcome<FakeApp>{{}, {}, [captured](FakeApp&, PickedPaths) {}},
                  busy, {}, reported.sink());
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(PathText, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string raw;
        std::string text;
    };
    const Case cases[] = {
        {"/tmp/r\xC3\xA9sum\xC3\xA9.pdf", "/tmp/r\xC3\xA9sum\xC3\xA9.pdf"},
        {"/tmp/a\xFF" "b", "/tmp/a\xEF\xBF\xBD" "b"},
        {"/x\xE2\x82", "/x\xEF\xBF\xBD"},                      // truncated sequence: one U+FFFD
        {"/x\xED\xA0\x80", "/x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
        {"/x\xC0\xAF", "/x\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_text(std::filesystem::path(c.raw)), c.text);
    }
    EXPECT_EQ(file_name_text("/tmp/dir/"), "");
    EXPECT_EQ(file_name_text("/tmp/dir/\xFFz.pdf"), "\xEF\xBF\xBDz.pdf");
}

}  // namespace
}  // namespace folionix::jobs

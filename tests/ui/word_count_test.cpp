/*
 * Checks the word-count job against a scripted page engine, so that no real PDF has to be parsed.
 * Each test builds an input over a three-page document, sets which pages fail or carry their own
 * text, and passes in the progress counter and cancel flag that the job shares with its caller.
 * The result is either the counts or an error text. The optional callback runs on the calling
 * thread here, which lets a test read the progress at each step or throw from inside the count.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "ui/dialogs/word_count.hpp"

namespace folionix::ui {
namespace {

// The page count has to agree with the one input_for gives, so that pages 0 to 2 are valid and 3
// is the first one outside.
struct PagesDocument : render::ParsedDocument {
    std::size_t page_count() const override { return 3; }
};

// Every page reads as one word ("word"), except the pages given a failure text or a text of
// their own (one character each; empty for a page without text).
class ScriptedText : public render::PageEngine {
public:
    // Both maps are keyed by the zero-based page index.
    std::map<std::size_t, std::string> failures;
    std::map<std::size_t, std::vector<std::string>> texts;

    std::shared_ptr<render::ParsedDocument> parse(const cos::SharedBuffer&,
                                                  const std::string&) override {
        return std::make_shared<PagesDocument>();
    }
    render::PageOutput run_page_job(render::ParsedDocument&, const render::InterpreterSettings&,
                                    bool, const std::optional<render::ReadingColors>&,
                                    const render::PageJob&) override {
        // Counting needs only the text, so a request to draw is answered with a failure.
        return render::PageOutput::failure("no drawing here");
    }
    std::expected<render::PageText, std::string> extract_text(render::ParsedDocument&,
                                                              std::size_t page,
                                                              const render::InterpreterSettings&,
                                                              render::TextExclusions) override {
        // The failure is looked up first: a page listed in both maps fails.
        if (const auto failed = failures.find(page); failed != failures.end())
            return std::unexpected(failed->second);
        render::PageText text;
        // A page listed with an empty vector yields no text, while a page not listed yields
        // "word"; the lookup tells these two apart.
        const auto own = texts.find(page);
        for (const std::string& c :
             own != texts.end() ? own->second : std::vector<std::string>{"word"}) {
            // The three vectors run in parallel, one entry for each piece of text. "word" is a
            // single entry of four letters, so it counts as one word and four characters.
            text.chars.push_back({.text = c, .rect = {}});
            text.lines.push_back(0);
            text.space_before.push_back(0);
        }
        return text;
    }
};

WordCountInput input_for(std::shared_ptr<ScriptedText> engine, std::vector<std::uint64_t> pages) {
    WordCountInput input;
    // The bytes may be empty because the scripted engine's parse ignores them.
    input.bytes = cos::make_buffer(cos::Bytes{});
    input.engine = std::move(engine);
    input.pages = std::move(pages);
    input.page_count = 3;
    return input;
}

TEST(WordCountJob, APageBeyondTheSnapshotCountsNothing) {
    auto engine = std::make_shared<ScriptedText>();
    // Starts at 5 rather than 0 so that a store of zero would be noticed.
    std::atomic<std::uint64_t> progress{5};
    const std::atomic<bool> cancel{false};
    // Page 0 is valid and comes first, yet it is not read either: the whole range is checked
    // before any work starts.
    const WordCountMessage result = count_words(input_for(engine, {0, 3}), progress, cancel);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "the word-count page range is out of bounds");
    EXPECT_EQ(progress.load(), 5u) << "nothing read";
}

TEST(WordCountJob, APageThatCantBeReadEndsTheCountNamingItsNumber) {
    auto engine = std::make_shared<ScriptedText>();
    engine->failures[1] = "the content stream is damaged";
    std::atomic<std::uint64_t> progress{0};
    const std::atomic<bool> cancel{false};
    const WordCountMessage result = count_words(input_for(engine, {0, 1, 2}), progress, cancel);
    ASSERT_FALSE(result.has_value());
    // The message counts pages from one, so index 1 is named "page 2". Progress stays at 1, for
    // page 0, which was finished before the failure.
    EXPECT_EQ(result.error(), "page 2: the content stream is damaged");
    EXPECT_EQ(progress.load(), 1u);
}

TEST(WordCountJob, EveryStoredCountWakesTheWindow) {
    auto engine = std::make_shared<ScriptedText>();
    // A leftover value from an earlier count; the first 0 in the list below shows that the job
    // resets it before its first wake.
    std::atomic<std::uint64_t> progress{7};
    const std::atomic<bool> cancel{false};
    std::vector<std::uint64_t> seen;
    const WordCountMessage result = count_words(input_for(engine, {0, 1, 2}), progress, cancel,
                                                [&] { seen.push_back(progress.load()); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->words, 3u);
    // At the start, before each page, and once all are counted.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 0, 1, 2, 3}));
}

// A failure inside the count ends it with the failure's own text, or "unknown error" when it
// carries none, so the dialog is told more than that the worker went away.
TEST(WordCountJob, AFailureInsideTheCountIsItsResult) {
    auto engine = std::make_shared<ScriptedText>();
    std::atomic<std::uint64_t> progress{0};
    const std::atomic<bool> cancel{false};
    // Throws from the callback once page 0 is counted, so the failure comes from the middle of the
    // job. The parameter is generic so that the same code can throw a standard exception or a
    // plain int. The second call finds progress still at 1, but the job sets it to 0 before its
    // first callback, so that call also gets as far as page 0.
    const auto failing = [&](auto thrown) {
        return count_words(input_for(engine, {0, 1}), progress, cancel, [&] {
            if (progress.load() == 1) throw thrown;
        });
    };
    const WordCountMessage with_text = failing(std::runtime_error("out of memory for page text"));
    ASSERT_FALSE(with_text.has_value());
    EXPECT_EQ(with_text.error(), "out of memory for page text");
    // An int is no std::exception and has no what() to report.
    const WordCountMessage without = failing(42);
    ASSERT_FALSE(without.has_value());
    EXPECT_EQ(without.error(), "unknown error");
}

TEST(WordCountJob, OnlyAPageWithoutAnyTextCountsAsHavingNoCountableText) {
    auto engine = std::make_shared<ScriptedText>();
    engine->texts[1] = {"\u2014", "\u2014"};  // a rule of dashes: text, but no word
    engine->texts[2] = {};                    // a scanned page: no text at all
    std::atomic<std::uint64_t> progress{0};
    const std::atomic<bool> cancel{false};
    const WordCountMessage result = count_words(input_for(engine, {0, 1, 2}), progress, cancel);
    ASSERT_TRUE(result.has_value());
    // Page 0 gives one word and four characters, page 1 two dashes and no word, page 2 nothing: 1
    // word and 4 + 2 + 0 = 6 characters. Page 1 has no words but does have text, so only page 2 is
    // counted as being without text.
    EXPECT_EQ(result->words, 1u);
    EXPECT_EQ(result->characters, 6u);
    EXPECT_EQ(result->pages_without_text, 1u);
    // Each page keeps its own counts.
    EXPECT_EQ(result->pages, (std::vector<PageCount>{{0, 1, 4, 4}, {1, 0, 2, 2}, {2, 0, 0, 0}}));
}

}  // namespace
}  // namespace folionix::ui

// Optimising an open document: a copy is taken with the settings and the date, the pass runs
// with progress, and only an answer of false from the callback is a cancel.
#include <gtest/gtest.h>

#include "engine/output/optimize_document.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;

// Both structures are filled by position, and many values are plain booleans, so reordering
// members of the same type would change these settings without a compile error. The two image
// slots share one set of values.
optimize::Options reduce_settings() {
    const optimize::ImageSettings images{150, 225, optimize::ImageCompression::Jpeg, 60, true};
    return optimize::Options{images, images, true, true, true, false, false, true, true, true};
}

class OptimizeDocument : public ::testing::Test {
  protected:
    // A failed open is recorded with EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns one. The id is then 0, which a document outside a session
    // has.
    std::uint64_t open(const testing::FixtureSpec& spec) {
        auto opened = engine.open_bytes("fixture.pdf", std::nullopt, testing::build_fixture(spec));
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }

    Engine engine = fixed_clock_engine();
};

TEST_F(OptimizeDocument, TheCopyIsWrittenAnewWithTheStagesInOrder) {
    const std::uint64_t id = open({.pages = 2, .content = "BT ET"});
    // The last argument lists the kinds of hidden information to remove. It is empty here, and the
    // stages reported below then run 0, 2, 3, 4, 5, with no stage 1.
    auto input = optimize_input(engine, id, reduce_settings(), {});
    ASSERT_TRUE(input);
    std::vector<std::uint64_t> stages;
    auto result = optimize(std::move(*input), [&](const OptimizeStage& stage) {
        stages.push_back(stage.stage);
        return true;
    });
    ASSERT_TRUE(result) << result.error().to_string();
    EXPECT_EQ(stages, (std::vector<std::uint64_t>{0, 2, 3, 4, 5}));
    EXPECT_TRUE(result->removed.empty());
    auto reread = cos::Document::open(result->bytes, cos::Credentials{});
    ASSERT_TRUE(reread);
    // The date is the one taken with the copy.
    const std::string info = [&] {
        cos::Bytes out;
        // The Info dictionary is written out as text so that its keys can be searched for by name.
        reread->resolve(*reread->trailer.get("Info"))->write_to(out);
        return std::string(out.begin(), out.end());
    }();
    EXPECT_NE(info.find("ModDate"), std::string::npos);
    // The pass worked on a copy, so the open document does not count as changed.
    EXPECT_FALSE(engine.find(id)->modified);
}

TEST_F(OptimizeDocument, OnlyAFalseAnswerCancels) {
    const std::uint64_t id = open({.pages = 1});
    for (const std::uint64_t refused_at : {0u, 2u, 4u, 5u}) {
        // Each round needs a fresh input, because optimize takes it by move.
        auto input = optimize_input(engine, id, reduce_settings(), {});
        ASSERT_TRUE(input);
        auto result = optimize(std::move(*input), [&](const OptimizeStage& stage) {
            // The answer is false at exactly one stage per round. Refusing at 5, the last stage
            // reported, still gives "cancelled" and no result.
            return stage.stage != refused_at;
        });
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(), "cancelled") << refused_at;
    }
    auto broken = optimize_input(engine, id, reduce_settings(), {});
    ASSERT_TRUE(broken);
    // Only the copy loses its Root. The callback agrees to everything here, so the failure must
    // carry its own message and not be taken for a cancel.
    broken->document.trailer.remove("Root");
    auto failed = optimize(std::move(*broken), [](const OptimizeStage&) { return true; });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(), "the document has no page tree");
}

TEST_F(OptimizeDocument, HiddenInformationGoesBeforeThePass) {
    const std::uint64_t id =
        open({.pages = 1, .annotation_subtypes = {"Text", "Square"}, .title = "Secret"});
    // Kinds are passed as plain numbers, not as the enum, which is why a value that names no kind
    // can reach optimize_input at all.
    const std::uint8_t comments =
        static_cast<std::uint8_t>(redact::sanitize::HiddenCategory::Comments);
    auto input = optimize_input(engine, id, reduce_settings(), {comments});
    ASSERT_TRUE(input);
    auto result = optimize(std::move(*input), [](const OptimizeStage&) { return true; });
    ASSERT_TRUE(result) << result.error().to_string();
    ASSERT_EQ(result->removed.size(), 1u);
    // One kind was asked for, so there is one entry, and its count covers both annotations, the
    // Text and the Square.
    EXPECT_EQ(result->removed[0].count, 2u);
    auto reread = cos::Document::open(result->bytes, cos::Credentials{});
    ASSERT_TRUE(reread);
    const std::string written(result->bytes->bytes().begin(), result->bytes->bytes().end());
    EXPECT_EQ(written.find("/Square"), std::string::npos);

    // Nothing of the kind in the document: it is optimised all the same.
    const std::uint64_t plain = open({.pages = 1});
    auto plain_input = optimize_input(engine, plain, reduce_settings(), {comments});
    ASSERT_TRUE(plain_input);
    auto plain_result =
        optimize(std::move(*plain_input), [](const OptimizeStage&) { return true; });
    ASSERT_TRUE(plain_result);
    // A kind that removes nothing gets no entry, rather than one with a count of zero.
    EXPECT_TRUE(plain_result->removed.empty());
}

// All three refusals come from optimize_input, before any pass starts. A signature covers exact
// byte ranges of the file, so writing the document anew would break it, even with nothing to
// remove. The other two are a kind number and a document id that do not exist.
TEST_F(OptimizeDocument, SignedDocumentsAndUnknownRemovalsAreRefusedUpFront) {
    const std::uint64_t signed_id = open({.pages = 1, .signed_field = true});
    auto refused = optimize_input(engine, signed_id, reduce_settings(), {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Error::signed_rewrite());

    const std::uint64_t id = open({.pages = 1});
    auto unknown = optimize_input(engine, id, reduce_settings(), {200});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().to_string(), "unknown kind of hidden information");
    EXPECT_EQ(optimize_input(engine, 9999, reduce_settings(), {}).error(),
              Error::no_such_document());
}

}  // namespace
}  // namespace folionix::engine

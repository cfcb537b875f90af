/*
 * Checks that a document built in memory is turned into complete PDF bytes that can be opened
 * again. The bytes are read back first, and then an optional check, which stands for the renderer,
 * is asked to confirm them with the expected page count. A failure from that check becomes the
 * error of the whole call.
 */
#include "engine/session/other_pdf.hpp"

#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "engine/session/document_save_options.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

TEST(OtherPdf, BuiltDocumentIsWrittenReadBackAndConfirmed) {
    const Engine engine = testing::fixed_clock_engine();
    const cos::SaveOptions options = document_save_options(engine.clock, 0);
    std::uint64_t asked_pages = 0;
    // This check accepts everything and only records the page count it was given.
    const ReadableCheck counting = [&](const cos::SharedBuffer&, std::optional<std::string_view>,
                                       std::uint64_t pages) -> std::expected<void, ReadableFailure> {
        asked_pages = pages;
        return {};
    };
    auto built = cos::Document::open(testing::build_fixture({.pages = 3}), cos::Credentials{});
    ASSERT_TRUE(built);

    auto bytes = open_other_pdf(*built, options, counting);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    EXPECT_EQ(asked_pages, 3u) << "the renderer is asked for the pages the document was built with";
    auto reread = cos::Document::open(*bytes, cos::Credentials{});
    ASSERT_TRUE(reread);
    EXPECT_EQ(pages::catalog_pages(*reread).size(), 3u);
    EXPECT_EQ(reread->revisions->size(), 1u) << "a complete file, not an update";

    const ReadableCheck damaged = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                     std::uint64_t) -> std::expected<void, ReadableFailure> {
        return std::unexpected(
            ReadableFailure{ReadableFailure::Kind::Unreadable, "page 2 is damaged"});
    };
    // The message is built in layers: the failed reopening, then the wording for an unreadable
    // file, then the check's own reason, "page 2 is damaged".
    EXPECT_EQ(open_other_pdf(*built, options, damaged).error().to_string(),
              "the edited document could not be reopened: the file is not a readable PDF: page 2 "
              "is damaged");
    // Without the session's renderer the read-back alone vouches for the bytes.
    EXPECT_TRUE(open_other_pdf(*built, options));
}

}  // namespace
}  // namespace folionix::engine

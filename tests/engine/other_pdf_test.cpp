#include "engine/session/other_pdf.hpp"

#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

TEST(OtherPdf, BuiltDocumentIsWrittenReadBackAndConfirmed) {
    Engine engine = testing::fixed_clock_engine();
    std::uint64_t asked_pages = 0;
    engine.readable_check = [&](const cos::SharedBuffer&, std::optional<std::string_view>,
                                std::uint64_t pages) -> std::expected<void, ReadableFailure> {
        asked_pages = pages;
        return {};
    };
    auto built = cos::Document::open(testing::build_fixture({.pages = 3}), cos::Credentials{});
    ASSERT_TRUE(built);

    auto bytes = open_other_pdf(engine, *built);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    EXPECT_EQ(asked_pages, 3u) << "the renderer is asked for the pages the document was built with";
    auto reread = cos::Document::open(*bytes, cos::Credentials{});
    ASSERT_TRUE(reread);
    EXPECT_EQ(pages::catalog_pages(*reread).size(), 3u);
    EXPECT_EQ(reread->revisions->size(), 1u) << "a complete file, not an update";

    engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                               std::uint64_t) -> std::expected<void, ReadableFailure> {
        return std::unexpected(
            ReadableFailure{ReadableFailure::Kind::Unreadable, "page 2 is damaged"});
    };
    EXPECT_EQ(open_other_pdf(engine, *built).error().to_string(),
              "the edited document could not be reopened: the file is not a readable PDF: page 2 "
              "is damaged");
    engine.readable_check = {};
    EXPECT_FALSE(open_other_pdf(engine, *built))
        << "bytes no renderer confirmed are not handed out";
    EXPECT_FALSE(open_other_pdf(engine, cos::Document::new_document())) << "no page tree";
}

}  // namespace
}  // namespace folionix::engine

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "a11y/checker/check_document.hpp"
#include "a11y/content_bytes.hpp"
#include "cos/stream_data.hpp"
#include "fixture.hpp"

namespace folionix::a11y {
namespace {

using testing::Fixture;

std::string text_of(const cos::Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(PageContentBytes, JoinsArrayStreamsWithLineFeeds) {
    struct Case {
        std::string_view contents;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"4 0 R", "0 0 m"},
        {"[4 0 R]", "0 0 m\n"},
        {"[4 0 R 5 0 R]", "0 0 m\n1 1 l S\n"},
        {"[4 0 R 99 0 R 6 0 R (x) 5 0 R]", "0 0 m\n\n1 1 l S\n"},
        {"7 0 R", "0 0 m\n"},
        {"6 0 R", ""},
    };
    for (const Case& c : cases) {
        Fixture f("0 0 m");
        f.put_stream(5, "<< >>", "1 1 l S");
        f.put_stream(6, "<< /Filter /FlateDecode >>", "not deflate data");
        f.put(7, "[4 0 R]");
        const cos::Dictionary page = *testing::pdf(std::string("<< /Contents ") +
                                                   std::string(c.contents) + " >>").as_dict();
        EXPECT_EQ(text_of(page_content_bytes(f.doc, page)), c.bytes) << c.contents;
    }
}

// A thousand references to one bomb share one budget: the first over-long stream spends it and
// the rest are not decoded at all.
TEST(PageContentBytes, OneBudgetCoversTheWholeContentsArray) {
    Fixture f("");
    const cos::Bytes zeros(4 << 20, ' ');
    f.doc.replace_object(5, 0, cos::Stream::new_flate(cos::Dictionary{}, zeros));
    std::string refs = "<< /Contents [";
    for (int i = 0; i < 1000; ++i) refs += "5 0 R ";
    refs += "] >>";
    const cos::Dictionary page = *testing::pdf(refs).as_dict();

    const auto start = std::chrono::steady_clock::now();
    const PageContent content = page_content(f.doc, page, 10 << 20);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(content.exhausted);
    // Two whole copies fit, the third does not; each item keeps its line feed.
    EXPECT_EQ(content.bytes.size(), 2 * zeros.size() + 1000);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
}  // namespace folionix::a11y

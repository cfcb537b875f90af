/*
 * Checks building PDF documents from nothing: adding pages to an empty document, setting title and
 * producer, and making a run of blank pages. Object numbers and dictionaries are inspected
 * directly in memory, then the document is written out and handed to outside tools that must
 * accept it. The helpers turn missing objects and failed saves into empty values, so a test can go
 * on to its own expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "cos/object.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "create/blank_document.hpp"
#include "create/new_pages.hpp"
#include "../support/command_output.hpp"
#include "../support/qpdf_check.hpp"
#include "../support/temp_path.hpp"

namespace folionix::create {
namespace {

// A missing object or one that is no dictionary gives a shared empty dictionary, so lookups simply
// find nothing. Otherwise the reference points into an object that the document must go on
// holding, because the local handle ends with this call.
const cos::Dictionary& dict_of(const cos::Document& document, std::uint32_t number) {
    static cos::Dictionary none;
    const cos::SharedObject object = document.get_object(number);
    if (object && object->as_dict()) return *object->as_dict();
    return none;
}

std::vector<std::uint8_t> saved(const cos::Document& document) {
    auto bytes = document.write_full({});
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and can't be used
    // in a function that returns one.
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end())
                 : std::vector<std::uint8_t>{};
}

TEST(NewPages, NumbersFollowTheEmptyDocumentAndTheTreeCountsItsKids) {
    cos::Document plain = cos::Document::new_document();
    const auto first = add_page(plain, 612, 792, {}, std::nullopt);
    ASSERT_TRUE(first.has_value());
    // The empty document already uses numbers 1 and 2, so a page without content gets 3. With
    // content the stream takes 3 first and the page gets 4.
    EXPECT_EQ(first->number, 3u);
    EXPECT_FALSE(dict_of(plain, 3).contains_key("Contents"));
    EXPECT_EQ(dict_of(plain, 3).get_reference("Parent"), (cos::ObjectId{1, 0}));

    cos::Document with_content = cos::Document::new_document();
    const auto page = add_page(with_content, 100, 200, {}, std::vector<std::uint8_t>{'q', ' ', 'Q'});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->number, 4u);
    EXPECT_EQ(dict_of(with_content, 4).get_reference("Contents"), (cos::ObjectId{3, 0}));
    ASSERT_TRUE(add_page(with_content, 100, 200, {}, std::nullopt));
    ASSERT_TRUE(add_page(with_content, 100, 200, {}, std::nullopt));
    const cos::Dictionary& tree = dict_of(with_content, 1);
    std::vector<std::string> keys;
    for (const auto& entry : tree) keys.push_back(entry.key);
    // Comparing the whole key list shows that adding pages updates Kids and Count in place: no key
    // is repeated or moved after three pages.
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Kids", "Count"}));
    EXPECT_EQ(tree.get_integer("Count"), 3);
    ASSERT_TRUE(tree.get("Kids")->as_array());
    EXPECT_EQ((*tree.get("Kids")->as_array())[0].as_reference(), (cos::ObjectId{4, 0}));

    set_title_and_producer(with_content, "R\xC3\xA9sum\xC3\xA9");
    const auto info = with_content.trailer.get_reference("Info");
    ASSERT_TRUE(info.has_value());
    const cos::Dictionary& info_dict = dict_of(with_content, info->number);
    // The title has letters outside ASCII and is stored as UTF-16BE, which starts with the mark FE
    // FF.
    EXPECT_EQ(info_dict.get("Title")->as_string()->bytes.substr(0, 2), "\xFE\xFF");
    EXPECT_EQ(info_dict.get("Producer")->as_string()->bytes, "Quib Pro");
    const auto bytes = saved(with_content);
    EXPECT_TRUE(testing::qpdf_accepts_bytes(bytes));
}

TEST(NewPages, ADocumentWithoutPageTreeIsRefusedUnchanged) {
    cos::Document document = cos::Document::new_document();
    document.trailer.remove("Root");
    const auto page = add_page(document, 612, 792, {}, std::vector<std::uint8_t>{'q'});
    ASSERT_FALSE(page.has_value());
    EXPECT_EQ(page.error().display(), "the new document has no page tree");
    // Content was passed in, and its stream would have taken number 3. That 3 is still free shows
    // the page tree is looked up before anything is stored.
    EXPECT_EQ(document.next_free_number(), 3u);
}

TEST(NewPages, TitlesAreTheNameUpToItsLastDot) {
    EXPECT_EQ(title_from_name("scan.2024.png"), "scan.2024");
    EXPECT_EQ(title_from_name("README"), "README");
    // A leading dot counts as the last dot too, so nothing is left for the title.
    EXPECT_EQ(title_from_name(".png"), "");
}

TEST(BlankDocument, SizesAndCountsAtTheirLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double width, height;
        std::uint32_t count;
        bool accepted;
    };
    // Both ends of each range are accepted: sides from 3 to 14400, counts from 1 to 10000. NaN
    // needs its own case because every ordered comparison with it is false, so a test for "too
    // small or too large" alone would let it through.
    const Case cases[] = {{3, 3, 1, true},          {14400, 14400, 1, true},
                          {612, 792, 10000, true},  {2.99, 792, 1, false},
                          {612, 14400.01, 1, false}, {nan, 792, 1, false},
                          {612, inf, 1, false},     {612, 792, 0, false},
                          {612, 792, 10001, false}};
    for (const Case& c : cases) {
        const auto document = blank_document(c.width, c.height, c.count);
        EXPECT_EQ(document.has_value(), c.accepted) << c.width << "x" << c.height << " " << c.count;
        if (!document) {
            EXPECT_EQ(document.error().display(), "invalid page size or count");
        }
    }
}

TEST(BlankDocument, FivePagesWithoutContentReadBack) {
    const auto document = blank_document(612, 792, 5);
    ASSERT_TRUE(document.has_value());
    EXPECT_FALSE(document->trailer.contains_key("Info"));
    const auto path = testing::unique_temp_path("blank-five.pdf");
    {
        const auto bytes = saved(*document);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before pdfinfo opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(testing::qpdf_accepts_bytes(bytes));
    }
    const std::string info = testing::command_output("pdfinfo '" + path.string() + "'");
    EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    // Only non-fatal expectations follow the write, so a failed one still reaches this removal.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::create

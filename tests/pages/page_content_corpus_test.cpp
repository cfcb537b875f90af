// The content of every page of the corpus, joined per page, parsed and written back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/numeric.hpp"

#include "content/joined_content.hpp"
#include "content/parse.hpp"
#include "corpus_documents.hpp"
#include "pages/page.hpp"
#include "support/corpus.hpp"

namespace folionix::pages {
namespace {

using testing::corpus_files;
using testing::CorpusFile;
using testing::kCorpus;
using testing::open_corpus_file;

// The decoded content streams of a page, in order.
std::vector<cos::Bytes> page_contents(const cos::Document& document, const Page& page) {
    std::vector<cos::Bytes> streams;
    const cos::Object* contents = page.dict.get("Contents");
    if (!contents) {
        return streams;
    }
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::SharedObject> items;
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& item : *array) {
            items.push_back(document.resolve(item));
        }
    } else {
        items.push_back(resolved);
    }
    for (const cos::SharedObject& item : items) {
        if (const cos::Stream* stream = item->as_stream()) {
            if (auto data = stream->decode(cos::kFullDecodeLimit)) {
                streams.push_back(std::move(*data));
            }
        }
    }
    return streams;
}

// Content that is damaged on purpose: bytes that cannot be read, and a stream whose recovered
// data runs on into the following objects.
const std::set<std::string> kDamagedContent = {
    "damaged/content-stream-errors.pdf",
    "damaged/bad39-length-recovery-overlap.pdf",
};

// The writer may choose the hexadecimal form for a string that was literal (or back), and writes
// a whole Real as an integer, so the round trip compares strings by their bytes and whole
// numbers by their value.
cos::Object comparable(cos::Object object) {
    if (const auto real = object.as_real();
        real && base::is_whole(*real) && std::abs(*real) < 1e15) {
        return cos::Object(static_cast<std::int64_t>(*real));
    }
    if (cos::String* string = object.as_string()) {
        string->hex = false;
    } else if (cos::Array* array = object.as_array()) {
        for (cos::Object& item : *array) {
            item = comparable(std::move(item));
        }
    } else if (cos::Dictionary* dict = object.as_dict()) {
        for (auto& entry : dict->entries()) {
            entry.value = comparable(std::move(entry.value));
        }
    }
    return object;
}

std::vector<cos::Object> comparable(const std::vector<cos::Object>& operands) {
    std::vector<cos::Object> out;
    for (const cos::Object& operand : operands) {
        out.push_back(comparable(operand));
    }
    return out;
}

void expect_same_operations(const content::ParsedContent& a, const content::ParsedContent& b) {
    ASSERT_EQ(a.operations.size(), b.operations.size());
    for (std::size_t i = 0; i < a.operations.size(); ++i) {
        const content::Operation& x = a.operations[i];
        const content::Operation& y = b.operations[i];
        ASSERT_EQ(x.op, y.op) << i;
        ASSERT_EQ(comparable(x.operands), comparable(y.operands)) << i << " " << x.op;
        ASSERT_EQ(x.inline_image, y.inline_image) << i;
    }
}

TEST(CorpusContent, EveryPageParsesAndReadsTheSameWhenWrittenBack) {
    if (!std::filesystem::exists(kCorpus / "MANIFEST.tsv")) {
        GTEST_SKIP() << "shared corpus not found";
    }
    std::size_t pages_read = 0;
    std::size_t inline_images = 0;
    for (const CorpusFile& row : corpus_files()) {
        const auto document = open_corpus_file(row);
        if (!document) {
            continue;
        }
        SCOPED_TRACE(row.file);
        std::size_t page_number = 0;
        for (const Page& page : catalog_pages(*document)) {
            SCOPED_TRACE(++page_number);
            const std::vector<cos::Bytes> streams = page_contents(*document, page);
            const content::JoinedContent joined = content::JoinedContent::make(streams);
            const content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
            if (!kDamagedContent.contains(row.file)) {
                EXPECT_EQ(parsed.skipped, 0u);
            }
            const content::ParsedContent again =
                content::parse(content::write_operations(parsed.operations));
            EXPECT_EQ(again.skipped, 0u);
            expect_same_operations(parsed, again);
            for (const auto& operation : parsed.operations) {
                inline_images += operation.inline_image ? 1 : 0;
            }
            ++pages_read;
        }
    }
    EXPECT_GT(pages_read, 1000u);
    EXPECT_GT(inline_images, 10u);
}

TEST(CorpusContent, DamagedContent) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto errors = open_corpus_file("damaged/content-stream-errors.pdf");
    ASSERT_TRUE(errors);
    std::uint64_t skipped = 0;
    for (const Page& page : catalog_pages(*errors)) {
        const auto joined = content::JoinedContent::make(page_contents(*errors, page));
        skipped += content::parse(joined.bytes, joined.ends).skipped;
    }
    EXPECT_GT(skipped, 0u);

    // An inline image cut off by the end of the content takes the rest as its data.
    const auto eof = open_corpus_file("damaged/eof-in-inline-image.pdf");
    ASSERT_TRUE(eof);
    const std::vector<Page> pages = catalog_pages(*eof);
    ASSERT_EQ(pages.size(), 1u);
    const auto joined = content::JoinedContent::make(page_contents(*eof, pages[0]));
    const content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
    EXPECT_EQ(parsed.skipped, 0u);
    ASSERT_FALSE(parsed.operations.empty());
    const content::Operation& image = parsed.operations.back();
    ASSERT_TRUE(image.inline_image);
    EXPECT_EQ(image.span.end, joined.bytes.size());
    EXPECT_EQ(image.inline_image->data.front(), 'x');
    EXPECT_TRUE(image.inline_image->dict.get("DP"));
}

std::string text_of(const cos::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// An edit found in the joined content of a page split over three streams goes back into the
// stream it came from; the other streams keep their bytes.
TEST(CorpusContent, SpliceIntoAPageOfSeveralStreams) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto document = open_corpus_file("filters/nested-form-xobjects.pdf");
    ASSERT_TRUE(document);
    const std::vector<Page> pages = catalog_pages(*document);
    ASSERT_FALSE(pages.empty());
    const std::vector<cos::Bytes> streams = page_contents(*document, pages[0]);
    ASSERT_EQ(streams.size(), 3u);
    const content::JoinedContent joined = content::JoinedContent::make(streams);
    const content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
    ASSERT_EQ(parsed.skipped, 0u);

    // The last "cm" lies in the third stream, the first "BT" starts the second.
    const content::Operation* last_cm = nullptr;
    const content::Operation* first_bt = nullptr;
    for (const auto& operation : parsed.operations) {
        if (operation.op == "cm") {
            last_cm = &operation;
        }
        if (operation.op == "BT" && !first_bt) {
            first_bt = &operation;
        }
    }
    ASSERT_TRUE(last_cm && first_bt);
    ASSERT_EQ(content::stream_index_of(joined, last_cm->span.start), 2u);
    ASSERT_EQ(content::stream_index_of(joined, first_bt->span.start), 1u);

    cos::Bytes new_cm;
    content::Operation::make("cm", {2, 0, 0, 2, 72, 200}).write_to(new_cm);
    const std::vector<content::Replacement> edits{
        {joined.ends[0] - 1, joined.ends[0] - 1, {' ', 'w'}},  // at the first separator
        {first_bt->span.start, first_bt->span.start, {'q', ' '}},
        {last_cm->span.start, last_cm->span.end, new_cm},
    };
    const std::vector<cos::Bytes> spliced = content::splice_streams(joined, edits);
    ASSERT_EQ(spliced.size(), 3u);
    EXPECT_EQ(text_of(spliced[0]), text_of(streams[0]) + " w");
    EXPECT_EQ(text_of(spliced[1]), "q " + text_of(streams[1]));
    const std::string third = text_of(spliced[2]);
    EXPECT_NE(third.find("2 0 0 2 72 200 cm\n"), std::string::npos);
    EXPECT_EQ(third.find("1.00000"), std::string::npos);
    EXPECT_EQ(third.size(),
              streams[2].size() - (last_cm->span.end - last_cm->span.start) + new_cm.size());
}

}  // namespace
}  // namespace folionix::pages

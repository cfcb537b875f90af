// An edited document reaches MuPDF as the file and its update, read where they lie. Whatever the
// cut, MuPDF must see the bytes it would see joined: the trailer it seeks first, objects it seeks
// back to, and streams that cross from one piece into the next.
#include <gtest/gtest.h>

#include "corpus.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/mupdf/piece_stream.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace testing;

PageOutput draw_page_of_pieces(ParsedDocument& document, std::size_t page) {
    return mupdf::mupdf_engine()->run_page_job(document, interpreter_settings(nullptr, false),
                                               false, std::nullopt, page_image_job(page, 0.5f));
}

// The file cut at the given offsets into nested pieces, as edit after edit would hold it.
cos::SharedBuffer cut_into_pieces(const cos::SharedBuffer& whole, std::vector<std::size_t> cuts) {
    const cos::ByteView all = whole->bytes();
    cuts.push_back(all.size());
    cos::SharedBuffer held = cos::make_buffer(cos::Bytes(all.begin(), all.begin() + cuts[0]));
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        held = cos::make_pieced_buffer(
            held, cos::Bytes(all.begin() + cuts[i - 1], all.begin() + cuts[i]));
    }
    return held;
}

// Reads `length` bytes at `offset` through a stream over the pieces, after seeking there from
// wherever the previous read left it. Plain C state only: MuPDF unwinds with longjmp.
void read_at(fz_context* ctx, fz_stream* stream, std::int64_t offset, int whence,
             unsigned char* out, std::size_t length, std::size_t* got, std::int64_t* told) {
    fz_try(ctx) {
        fz_seek(ctx, stream, offset, whence);
        *told = fz_tell(ctx, stream);
        *got = fz_read(ctx, stream, out, length);
    }
    fz_catch(ctx) {
        *got = 0;
    }
}

TEST(PiecedBytes, StreamSeeksAndReadsAcrossPieces) {
    const std::string whole = "0123456789abcdefghijklmnopqrstuvwxyz";
    const cos::SharedBuffer pieced = cos::make_pieced_buffer(
        cos::make_pieced_buffer(cos::make_buffer(cos::Bytes(whole.begin(), whole.begin() + 10)),
                                cos::Bytes(whole.begin() + 10, whole.begin() + 11)),
        cos::Bytes(whole.begin() + 11, whole.end()));
    const std::vector<cos::ByteView> pieces = pieced->pieces();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_stream* stream = mupdf::open_pieces(ctx, pieces);
    struct Read {
        std::int64_t offset;
        int whence;
        std::size_t length;
        std::int64_t at;  // where the read starts
    };
    // Backwards and forwards, from the end and from where the last read stopped, across both
    // cuts, and past the end.
    const Read reads[] = {{-6, SEEK_END, 4, 30}, {8, SEEK_SET, 5, 8},  {-3, SEEK_CUR, 4, 10},
                          {0, SEEK_SET, 36, 0},  {20, SEEK_SET, 40, 20}, {99, SEEK_SET, 4, 36}};
    for (const Read& r : reads) {
        std::string got(r.length, '\0');
        std::size_t count = 0;
        std::int64_t told = -1;
        read_at(ctx, stream, r.offset, r.whence, reinterpret_cast<unsigned char*>(got.data()),
                r.length, &count, &told);
        got.resize(count);
        EXPECT_EQ(told, r.at) << r.offset;
        EXPECT_EQ(got, whole.substr(static_cast<std::size_t>(r.at), r.length)) << r.offset;
    }
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}

TEST(PiecedBytes, MuPdfReadsPiecesAsTheJoinedFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::SharedBuffer whole = read_bytes(corpus_dir + "big/geotopo-117-pages.pdf");
    ASSERT_GT(whole->size(), 1000u);
    const std::size_t n = whole->size();
    auto engine = mupdf::mupdf_engine();
    auto joined = engine->parse(whole, "");
    ASSERT_TRUE(joined);
    const PageOutput expected = draw_page_of_pieces(*joined, 4);
    ASSERT_FALSE(expected.error);

    // A cut inside "%%EOF" and the startxref line, one in the middle of the body, one a byte in.
    const std::vector<std::vector<std::size_t>> cut_sets = {
        {n - 3}, {n / 2, n - 20}, {1, n / 3, 2 * n / 3}};
    for (const auto& cuts : cut_sets) {
        SCOPED_TRACE(::testing::Message() << cuts.size() << " cuts");
        const cos::SharedBuffer pieced = cut_into_pieces(whole, cuts);
        ASSERT_EQ(pieced->pieces().size(), cuts.size() + 1);
        auto document = engine->parse(pieced, "");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->page_count(), joined->page_count());
        const PageOutput drawn = draw_page_of_pieces(*document, 4);
        ASSERT_FALSE(drawn.error);
        EXPECT_EQ(drawn.width, expected.width);
        EXPECT_TRUE(drawn.pixels == expected.pixels);
    }
}

}  // namespace
}  // namespace folionix::render

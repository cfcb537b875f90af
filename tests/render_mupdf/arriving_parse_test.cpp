// The interpreter's parse of a file the session is still reading: it reads the file until the
// session's bytes are handed over, then those bytes. Whenever the hand-over comes, MuPDF must
// see one file, and the document must be the one a parse of the session's bytes gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "corpus.hpp"
#include "render/arriving_file.hpp"
#include "render/mupdf/arriving_stream.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::render {
namespace {

using namespace testing;

std::optional<platform::FileIdentity> identity_now(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    auto identity = platform::file_identity(fd);
    ::close(fd);
    return identity;
}

// Reads `length` bytes at `offset` after seeking there. Plain C state only: MuPDF unwinds with
// longjmp.
void read_at(fz_context* ctx, fz_stream* stream, std::int64_t offset, int whence,
             unsigned char* out, std::size_t length, std::size_t* got, bool* failed) {
    fz_try(ctx) {
        fz_seek(ctx, stream, offset, whence);
        *got = fz_read(ctx, stream, out, length);
    }
    fz_catch(ctx) {
        *failed = true;
    }
}

TEST(ArrivingParse, StreamReadsTheFileThenTheHandedBytes) {
    const std::string on_disk = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Other bytes of the same size stand for the session's, to show where reads come from.
    const std::string session = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto path = folionix::testing::unique_temp_path("arriving-stream.bin");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << on_disk;
    auto file = ArrivingFile::open(path);
    ASSERT_TRUE(file);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_stream* stream = mupdf::open_arriving(ctx, file);
    const auto read = [&](std::int64_t offset, int whence, std::size_t length) {
        std::string got(length, '\0');
        std::size_t count = 0;
        bool failed = false;
        read_at(ctx, stream, offset, whence, reinterpret_cast<unsigned char*>(got.data()), length,
                &count, &failed);
        got.resize(count);
        return failed ? std::string("(failed)") : got;
    };
    EXPECT_EQ(read(-6, SEEK_END, 4), "uvwx");
    EXPECT_EQ(read(8, SEEK_SET, 5), "89abc");
    ASSERT_TRUE(file->hand_over(cos::make_buffer(cos::Bytes(session.begin(), session.end())),
                                identity_now(path)));
    EXPECT_EQ(read(-3, SEEK_CUR, 4), "ABCD");
    EXPECT_EQ(read(-6, SEEK_END, 10), "UVWXYZ");
    EXPECT_EQ(read(0, SEEK_SET, 40), session);
    EXPECT_EQ(read(99, SEEK_SET, 4), "");
    fz_drop_stream(ctx, stream);

    // A reading abandoned fails its next read, which MuPDF takes for the end of the file.
    auto abandoned = ArrivingFile::open(path);
    ASSERT_TRUE(abandoned);
    stream = mupdf::open_arriving(ctx, abandoned);
    EXPECT_EQ(read(0, SEEK_SET, 4), "0123");
    abandoned->abandon();
    EXPECT_EQ(read(20, SEEK_SET, 4), "");
    EXPECT_TRUE(stream->error);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    std::filesystem::remove(path);
}

TEST(ArrivingParse, MuPdfParsesAFileStillArrivingAsTheBytesThatArrive) {
    FOLIONIX_REQUIRE_CORPUS();
    auto engine = mupdf::mupdf_engine();
    const auto draw = [&](ParsedDocument& document, std::size_t page) {
        return engine->run_page_job(document, interpreter_settings(nullptr, false), false,
                                    std::nullopt, page_image_job(page, 0.5f));
    };
    struct Case {
        const char* file;
        std::size_t page;  // drawn on both sides
    };
    // A plain file, one MuPDF repairs (reading it all over), one that needs a password and one
    // that is no PDF: both sides fail alike on the last two.
    const Case cases[] = {{"big/geotopo-117-pages.pdf", 4},
                          {"damaged/bad2-no-startxref.pdf", 0},
                          {"encrypted/R2-user-view-owner-master.pdf", 0},
                          {"damaged/bad1-not-a-pdf.pdf", 0}};
    for (const Case& c : cases) {
        const std::filesystem::path path = corpus_dir + c.file;
        const cos::SharedBuffer bytes = read_bytes(path.string());
        const auto from_memory = engine->parse(bytes, "");
        for (const bool handed_first : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << c.file
                         << (handed_first ? ", handed over first" : ", handed over meanwhile"));
            auto file = ArrivingFile::open(path);
            ASSERT_TRUE(file);
            std::shared_ptr<ParsedDocument> arrived;
            if (handed_first) {
                ASSERT_TRUE(file->hand_over(bytes, identity_now(path)));
                arrived = engine->parse_arriving(file);
            } else {
                std::thread parse([&] { arrived = engine->parse_arriving(file); });
                EXPECT_TRUE(file->hand_over(bytes, identity_now(path)));
                parse.join();
            }
            ASSERT_EQ(arrived != nullptr, from_memory != nullptr);
            if (!arrived)
                continue;
            EXPECT_EQ(arrived->page_count(), from_memory->page_count());
            const PageOutput expected = draw(*from_memory, c.page);
            const PageOutput drawn = draw(*arrived, c.page);
            ASSERT_FALSE(drawn.error);
            EXPECT_EQ(drawn.width, expected.width);
            EXPECT_TRUE(drawn.pixels == expected.pixels);
        }
    }

    // A hand-over refused leaves no document, however far the parse had come.
    const std::filesystem::path plain = corpus_dir + "big/geotopo-117-pages.pdf";
    auto file = ArrivingFile::open(plain);
    ASSERT_TRUE(file);
    std::shared_ptr<ParsedDocument> arrived;
    std::thread parse([&] { arrived = engine->parse_arriving(file); });
    EXPECT_FALSE(file->hand_over(read_bytes(plain.string()), std::nullopt));
    parse.join();
    EXPECT_FALSE(arrived);
}

}  // namespace
}  // namespace folionix::render

// What bounds a page job: its memory, and the pages the interpreter can find.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <map>

#include "corpus.hpp"
#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace std::string_literals;
using testing::bytes_of;
using testing::corpus_dir;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;
using testing::read_bytes;

// A page drawing one 2000 × 2000 grey image (4 MB once decoded), stored run-length encoded.
std::string large_image_pdf() {
    std::string data;
    for (int run = 0; run < 2000 * 2000 / 128; ++run)
        data += "\x81\x00"s;
    data += "\x80";
    FixtureExtras extras;
    extras.objects = {fmt::format(
        "<< /Type /XObject /Subtype /Image /Width 2000 /Height 2000 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /RunLengthDecode /Length {} >>\nstream\n{}\nendstream",
        data.size(), data)};
    extras.resources = fmt::format("/XObject << /Im {} 0 R >>", first_extra_object(1));
    testing::FixturePage page("q 2000 0 0 2000 0 0 cm /Im Do Q");
    page.media = "[0 0 2000 2000]";
    return make_pdf({page}, extras);
}

TEST(PageBounds, AJobPastItsMemoryLimitIsGivenUpWithTheReason) {
    auto engine = mupdf::mupdf_engine();
    auto document = engine->parse(bytes_of(large_image_pdf()), "");
    ASSERT_TRUE(document);
    InterpreterSettings settings = interpreter_settings(nullptr, false);
    settings.memory_limit = 1 << 20;
    const PageOutput over =
        engine->run_page_job(*document, settings, false, std::nullopt, page_image_job(0, 1.0f));
    ASSERT_TRUE(over.error);
    EXPECT_EQ(*over.error,
              "page 1 needs more than 1 MiB of memory and was given up; the page may be damaged "
              "or extremely complex");
    EXPECT_FALSE(over.crashed);

    // Within the usual limit the same page draws, on the same document.
    settings.memory_limit = page_memory_limit;
    const PageOutput drawn =
        engine->run_page_job(*document, settings, false, std::nullopt, page_image_job(0, 1.0f));
    EXPECT_FALSE(drawn.error) << *drawn.error;
    EXPECT_EQ(drawn.width, 2000u);
}

// A limit that runs out while a glyph of an embedded Type 1 font is being loaded ends the job
// with the memory text, not the program: the font engine's own allocations are never refused.
TEST(PageBounds, AGlyphLoadAtTheMemoryLimitEndsTheJobNotTheProgram) {
    auto engine = mupdf::mupdf_engine();
    const auto bytes = read_bytes(corpus_dir + "fonts/type1-embedded-latex.pdf");
    InterpreterSettings settings = interpreter_settings(nullptr, false);
    // Limits a few allocations apart, around the one that once ran out inside a glyph load; each
    // job gets a fresh document, so its fonts and glyphs are loaded anew.
    int drawn = 0;
    for (std::uint64_t limit = 150'000; limit < 260'000; limit += 64) {
        auto document = engine->parse(bytes, "");
        ASSERT_TRUE(document);
        settings.memory_limit = limit;
        const PageOutput out =
            engine->run_page_job(*document, settings, false, std::nullopt, page_image_job(0, 0.5f));
        if (!out.error) {
            ++drawn;
            continue;
        }
        EXPECT_NE(out.error->find("needs more than"), std::string::npos) << limit << ": " << *out.error;
        EXPECT_FALSE(out.crashed) << limit;
    }
    EXPECT_GT(drawn, 0);
}

// A JPEG 2000 codestream of a few dozen bytes declaring one tile of side × side pixels in three
// 8-bit components; its packets are empty, so the decoder yields a black picture.
std::string jpx_codestream(std::uint32_t side) {
    const auto u16 = [](std::uint32_t v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
    const auto u32 = [&](std::uint32_t v) { return u16(v >> 16) + u16(v & 0xFFFF); };
    std::string c = "\xFF\x4F"s;                                                    // SOC
    c += "\xFF\x51"s + u16(47) + u16(0) + u32(side) + u32(side) + u32(0) + u32(0) +  // SIZ
         u32(side) + u32(side) + u32(0) + u32(0) + u16(3);
    for (int i = 0; i < 3; ++i) c += "\x07\x01\x01"s;
    c += "\xFF\x52"s + u16(12) + "\x00\x00"s + u16(1) + "\x00\x00\x04\x04\x00\x01"s;  // COD
    c += "\xFF\x5C"s + u16(4) + "\x40\x40"s;                                          // QCD
    const std::string packets = "\x00\x00\x00"s;
    c += "\xFF\x90"s + u16(10) + u16(0) + u32(12 + 2 + packets.size()) + "\x00\x01"s;  // SOT
    c += "\xFF\x93"s + packets + "\xFF\xD9"s;                                         // SOD, EOC
    return c;
}

std::string jpx_page_pdf(std::uint32_t side) {
    const std::string data = jpx_codestream(side);
    FixtureExtras extras;
    extras.objects = {fmt::format(
        "<< /Type /XObject /Subtype /Image /Width {0} /Height {0} /Filter /JPXDecode /Length {1} "
        ">>\nstream\n{2}\nendstream",
        side, data.size(), data)};
    extras.resources = fmt::format("/XObject << /Im {} 0 R >>", first_extra_object(1));
    testing::FixturePage page("q 100 0 0 100 0 0 cm /Im Do Q");
    page.media = "[0 0 100 100]";
    return make_pdf({page}, extras);
}

long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A JPEG 2000 picture is weighed by the size its header declares before the decoder allocates
// a sample: 20,000 × 20,000 × 3 (4.8 GB of decoder samples) is refused within the page's budget
// and the process stays small; a small one of the same make draws.
TEST(PageBounds, AJpeg2000PictureIsWeighedByItsDeclaredSizeBeforeDecoding) {
    auto engine = mupdf::mupdf_engine();
    const InterpreterSettings settings = interpreter_settings(nullptr, false);

    auto small = engine->parse(bytes_of(jpx_page_pdf(64)), "");
    ASSERT_TRUE(small);
    const PageOutput drawn =
        engine->run_page_job(*small, settings, false, std::nullopt, page_image_job(0, 1.0f));
    EXPECT_FALSE(drawn.error) << *drawn.error;
    // The picture is drawn: mid-grey where the page would be white.
    ASSERT_FALSE(drawn.pixels.empty());
    EXPECT_EQ(drawn.pixels[drawn.pixels.size() / 2] & 0xFFFFFFu, 0x808080u);

    // 2,000 × 2,000 × 3 declares 48 MB of samples: refused within 16 MiB, drawn within the usual
    // budget.
    auto medium = engine->parse(bytes_of(jpx_page_pdf(2000)), "");
    ASSERT_TRUE(medium);
    InterpreterSettings tight = settings;
    tight.memory_limit = 16 << 20;
    const PageOutput over =
        engine->run_page_job(*medium, tight, false, std::nullopt, page_image_job(0, 1.0f));
    ASSERT_TRUE(over.error);
    EXPECT_NE(over.error->find("needs more than 16 MiB of memory"), std::string::npos) << *over.error;
    const PageOutput within =
        engine->run_page_job(*medium, settings, false, std::nullopt, page_image_job(0, 1.0f));
    EXPECT_FALSE(within.error) << *within.error;

    auto huge = engine->parse(bytes_of(jpx_page_pdf(20000)), "");
    ASSERT_TRUE(huge);
    const PageOutput refused =
        engine->run_page_job(*huge, settings, false, std::nullopt, page_image_job(0, 1.0f));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(*refused.error,
              fmt::format("page 1 needs more than {} MiB of memory and was given up; the page may "
                          "be damaged or extremely complex",
                          settings.memory_limit >> 20));
    EXPECT_LT(peak_resident_kib(), 1024 * 1024) << "KiB at the peak";
}

// Trees whose /Count entries are missing or wrong hold pages that the interpreter would not
// count: each page the page list shows can be drawn, and a page past them has the page view's
// words.
TEST(PageBounds, PagesOfTreesWithoutUsableCountsAreFound) {
    FOLIONIX_REQUIRE_CORPUS();
    auto engine = mupdf::mupdf_engine();
    // The files with the pages our page list shows in them.
    const std::pair<const char*, std::size_t> files[] = {{"damaged/no-page-count.pdf", 1},
                                                         {"damaged/pages-is-page.pdf", 1},
                                                         {"pages/page-tree-empty-node.pdf", 2},
                                                         {"filters/runlength-images.pdf", 1}};
    const InterpreterSettings settings = interpreter_settings(nullptr, false);
    for (const auto& [file, pages] : files) {
        SCOPED_TRACE(file);
        auto document = engine->parse(read_bytes(corpus_dir + file), "");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->page_count(), pages);
        for (std::size_t page = 0; page < pages; ++page) {
            const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt,
                                                        page_image_job(page, 0.25f));
            // One of them holds an image too wide to draw: a failure of its own, not a miss.
            if (out.error) {
                EXPECT_NE(*out.error, "the page could not be read");
            }
        }
        const PageOutput past = engine->run_page_job(*document, settings, false, std::nullopt,
                                                     page_image_job(pages, 0.25f));
        ASSERT_TRUE(past.error);
        EXPECT_EQ(*past.error, "the page could not be read");
    }
}

// MuPDF's own refusal of a damaged page is an ordinary failure in MuPDF's words: nothing
// crashed, so the page is not marked skipped and the shared reading is kept.
TEST(PageBounds, APageMupdfRefusesFailsWithItsWordsAndNoCrash) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::size_t page;
        bool text;
        const char* message;
    };
    const Case cases[] = {{"damaged/circular-page-tree.pdf", 1, false, "cycle in page tree"},
                          {"damaged/circular-page-tree.pdf", 1, true, "cycle in page tree"},
                          {"filters/runlength-images.pdf", 0, false, "image is too wide"}};
    auto engine = mupdf::mupdf_engine();
    const InterpreterSettings settings = interpreter_settings(nullptr, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text ? " text" : " image"));
        auto document = engine->parse(read_bytes(corpus_dir + c.file), "");
        ASSERT_TRUE(document);
        const PageJob job = c.text ? page_text_job(c.page) : page_image_job(c.page, 0.25f);
        const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt, job);
        ASSERT_TRUE(out.error);
        EXPECT_EQ(*out.error, c.message);
        EXPECT_FALSE(out.crashed);
    }

    // Through the renderer: asked again, the page fails the same way instead of being reported
    // skipped after a crash, and the document's good page still draws.
    Renderer renderer(engine, read_bytes(corpus_dir + "damaged/circular-page-tree.pdf"), 2, {},
                      false);
    for (int round = 0; round < 2; ++round) {
        renderer.sync_requests({page_image_job(1, 0.25f, round), page_image_job(0, 0.25f, round)});
        std::map<std::size_t, std::optional<std::string>> got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (got.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            if (std::optional<RenderResult> r = renderer.wait_result(std::chrono::milliseconds(50)))
                got[r->job.page] = r->error;
        }
        ASSERT_EQ(got.size(), 2u) << "round " << round;
        EXPECT_EQ(got[1], "cycle in page tree") << "round " << round;
        EXPECT_EQ(got[0], std::nullopt) << "round " << round;
    }
}

}  // namespace
}  // namespace folionix::render

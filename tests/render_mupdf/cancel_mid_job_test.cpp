// A job's cancel flag stops the interpreter while it works on a page, not only before it starts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;
using testing::bytes_of;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;

// A page that takes far longer than the test waits: a form of 20,000 state operators drawn
// 20,000 times.
std::string endless_pdf() {
    std::string form;
    for (int i = 0; i < 20000; ++i)
        form += "1 w ";
    std::string page;
    for (int i = 0; i < 20000; ++i)
        page += "/X Do ";
    FixtureExtras extras;
    extras.objects = {fmt::format(
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length {} >>\nstream\n{}\nendstream",
        form.size(), form)};
    extras.resources = fmt::format("/XObject << /X {} 0 R >>", first_extra_object(1));
    return make_pdf({{page}}, extras);
}

// A zlib stream inflating to `spaces` spaces, written as one fixed-Huffman block of
// longest back references (13 bits per 258 bytes), then deflated once more: a content stream
// of a few kilobytes that MuPDF's reader pulls through for seconds without an operator, and so
// without a check of the job's cookie.
std::string space_bomb(std::uint64_t spaces) {
    std::string bits;
    std::uint32_t acc = 0;
    int used = 0;
    const auto put = [&](std::uint32_t value, int count, bool huffman) {
        for (int i = 0; i < count; ++i) {
            const int bit = huffman ? (value >> (count - 1 - i)) & 1 : (value >> i) & 1;
            acc |= static_cast<std::uint32_t>(bit) << used;
            if (++used == 8) {
                bits += static_cast<char>(acc);
                acc = 0;
                used = 0;
            }
        }
    };
    put(1, 1, false);              // the final block
    put(1, 2, false);              // fixed Huffman codes
    put(0x30 + ' ', 8, true);      // one literal space
    for (std::uint64_t n = 1; n + 258 <= spaces; n += 258) {
        put(0xC5, 8, true);        // length 258
        put(0, 5, true);           // distance 1
    }
    put(0, 7, true);               // end of block
    if (used > 0) bits += static_cast<char>(acc);
    const std::string inner = "\x78\x01" + bits;  // no checksum: the reader never gets there
    uLongf size = compressBound(inner.size());
    std::string outer(size, '\0');
    compress2(reinterpret_cast<Bytef*>(outer.data()), &size,
              reinterpret_cast<const Bytef*>(inner.data()), inner.size(), 9);
    outer.resize(size);
    return outer;
}

std::string bomb_pdf() {
    const std::string data = space_bomb(std::uint64_t{8} << 30);
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        fmt::format("<< /Length {} /Filter [/FlateDecode /FlateDecode] >>\nstream\n{}\nendstream",
                    data.size(), data)};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (std::size_t off : offsets) out += fmt::format("{:010} 00000 n \n", off);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return out;
}

// Cancelling reaches inside a long decode: the page whose content inflates to 8 GiB of spaces
// stops as soon as its job is cancelled, not once the data is read.
TEST(CancelMidJob, ADecodeStopsWhenItsJobIsCancelled) {
    auto engine = mupdf::mupdf_engine();
    auto document = engine->parse(bytes_of(bomb_pdf()), "");
    ASSERT_TRUE(document);
    for (const PageJob& job : {page_image_job(0, 1.0f), page_text_job(0)}) {
        InterpreterSettings settings = interpreter_settings(nullptr, false);
        settings.cancel = make_cancel_flag();
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller([flag = settings.cancel] {
            std::this_thread::sleep_for(100ms);
            flag->store(true);
        });
        const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt, job);
        canceller.join();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(out.error.has_value()) << (job.text ? "text" : "raster");
        EXPECT_EQ(*out.error, "the job was cancelled");
        EXPECT_LT(elapsed, 3s) << (job.text ? "text" : "raster");
    }
}

TEST(CancelMidJob, RasterAndTextJobsStopWhenCancelled) {
    auto engine = mupdf::mupdf_engine();
    auto document = engine->parse(bytes_of(endless_pdf()), "");
    ASSERT_TRUE(document);
    for (const PageJob& job : {page_image_job(0, 1.0f), page_text_job(0)}) {
        InterpreterSettings settings = interpreter_settings(nullptr, false);
        settings.cancel = make_cancel_flag();
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller([flag = settings.cancel] {
            std::this_thread::sleep_for(100ms);
            flag->store(true);
        });
        const PageOutput out = engine->run_page_job(*document, settings, false, std::nullopt, job);
        canceller.join();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(out.error.has_value()) << (job.text ? "text" : "raster");
        EXPECT_EQ(*out.error, "the job was cancelled");
        EXPECT_FALSE(out.crashed);
        EXPECT_LT(elapsed, 3s) << (job.text ? "text" : "raster");
    }
}

}  // namespace
}  // namespace folionix::render

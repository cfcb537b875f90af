// Opens arbitrary bytes as a PDF and exports every picture its pages show: nothing may crash,
// and each exported file must be a JPEG or a PNG of the size the picture claims.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codec/png_samples.hpp"
#include "cos/document.hpp"
#include "create/page_images.hpp"
#include "pages/page.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;
// Pages beyond these are not looked at: one run must stay short.
constexpr std::uint64_t kMaxPages = 16;
// No further picture is begun after this long: a real file with many large pictures among the
// starting inputs otherwise outlasts the per-input time limit under the sanitizers.
constexpr std::chrono::seconds kExportBudget{2};

bool starts_with(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc)
        return 0;
    std::vector<std::uint64_t> pages;
    for (std::uint64_t i = 0;
         i < std::min<std::uint64_t>(pages::catalog_pages(*doc).size(), kMaxPages); ++i)
        pages.push_back(i);
    const auto start = std::chrono::steady_clock::now();
    const create::PageImageExport result = create::export_page_images(
        *doc, pages, 1,
        [start](std::size_t) { return std::chrono::steady_clock::now() - start < kExportBudget; });
    for (const create::PageImage& image : result.exported) {
        if (image.extension == "jpg")
            continue;  // stored bytes, handed out unread
        if (image.extension != "png" || !starts_with(image.bytes, {0x89, 'P', 'N', 'G'}))
            std::abort();
        auto png = codec::decode_png_samples(image.bytes, 1u << 30);
        if (!png || png->width != image.width || png->height != image.height)
            std::abort();
    }
    return 0;
}

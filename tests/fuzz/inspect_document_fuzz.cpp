// Opens arbitrary bytes as a PDF and inspects it as every open does: the walks over the Info
// dictionary, page labels, the outline, annotations and their actions, transitions, form
// fields, layers, fonts and forms, and name trees may meet any shape of object graph (cycles,
// deep nesting, wrong kinds) and must neither crash nor hang. Every attachment found is then
// taken out again, and a comment date is read as its display text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cos/document.hpp"
#include "pages/page.hpp"
#include "render/attachment_extraction.hpp"
#include "render/inspect_document.hpp"
#include "render/pdf_date.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)render::parse_pdf_date(std::string(reinterpret_cast<const char*>(data), size));
    // A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
    constexpr std::uint64_t kDecodeLimit = 1 << 20;
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc)
        return 0;
    // Numbered pages, as the session hands them over, so that the labels have pages to name.
    std::vector<render::inspect::PageEntry> pages(pages::catalog_pages(*doc).size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i].label = std::to_string(i + 1);
    const auto report = render::inspect::inspect_document(*doc, std::move(pages), size);
    for (const auto& attachment : report.attachments)
        (void)render::inspect::extract_attachment(*doc, attachment);
    return 0;
}

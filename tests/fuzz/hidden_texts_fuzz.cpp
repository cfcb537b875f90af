// Opens arbitrary bytes as a PDF and reads the texts it keeps outside its pages (Info, XMP,
// bookmarks, comments, attachments), searching each for a term as the leftover check after
// redaction does: nothing may crash or hang, whatever the trees and streams hold.
#include <cstddef>
#include <cstdint>

#include "cos/document.hpp"
#include "redact/sanitize/hidden_texts.hpp"
#include "render/page_text.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                        cos::PasswordCredentials{}, 1 << 20);
    if (!document)
        return 0;
    for (const redact::sanitize::HiddenTextEntry& entry :
         redact::sanitize::texts_outside_pages(*document)) {
        (void)render::text_contains(entry.text, "Spi-der", false, true);
        (void)render::text_contains(entry.text, "\xC3\x9F", true, false);
    }
    return 0;
}

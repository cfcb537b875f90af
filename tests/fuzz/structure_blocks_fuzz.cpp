// Reads which paragraph element each marked-content id of a page belongs to, from the structure
// tree of arbitrary bytes opened as a file, and where the page's placed forms draw text: nothing
// may crash or hang, however the parent tree, the elements' parents or the forms loop.
#include <cstddef>
#include <cstdint>

#include "cos/document.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/structure_blocks.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;
constexpr std::size_t kPagesRead = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc)
        return 0;
    for (std::size_t index = 0; index < kPagesRead; ++index) {
        const auto page = edit::page_at(*doc, index);
        if (!page)
            break;
        (void)edit::structure_blocks(*doc, page->dict);
        (void)edit::form_text_boxes(*doc, index);
    }
    return 0;
}

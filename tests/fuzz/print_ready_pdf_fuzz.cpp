// Reads arbitrary bytes as a print-ready PDF: nothing may crash, hang or grow without bound, and
// a file that reads must give pages with a proper box and a quarter turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tolvo/print/ready_pdf.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pdf = tolvo_print::read_ready_pdf(std::span<const std::uint8_t>(data, size));
    if (!pdf)
        return 0;
    if (pdf->pages.empty() || pdf->pages.size() > tolvo_print::kMaxPages)
        std::abort();
    for (const tolvo_print::ReadyPage& page : pdf->pages) {
        if (!(page.page_box.x0 < page.page_box.x1 && page.page_box.y0 < page.page_box.y1))
            std::abort();
        if (page.rotate % 90 != 0 || page.rotate >= 360)
            std::abort();
    }
    return 0;
}

#include "engine/output/text_pdf.hpp"

#include "cos/save_options.hpp"
#include "create/text_pdf.hpp"

namespace folionix::engine {

std::vector<std::uint8_t> text_pages_pdf(std::string_view text, std::string_view title) {
    // A document made from nothing always has its page tree, so neither step can fail.
    const auto made = create::text_to_pdf(title, text, create::kLetterWidth,
                                          create::kLetterHeight, create::kTextSize);
    if (!made) return {};
    auto bytes = made->write_full({});
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

}  // namespace folionix::engine

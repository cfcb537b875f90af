#include <span>

#include "cos/stream_data.hpp"
#include "create/image_dictionary.hpp"
#include "filters/decode.hpp"

namespace folionix::create {

std::expected<cos::Bytes, std::string> jpeg_file(const cos::Stream& image) {
    const cos::ByteView raw = image.raw_data();
    const std::vector<filters::Filter> chain = image.filter_chain();
    if (chain.size() <= 1) return cos::Bytes(raw.begin(), raw.end());
    // Every filter but the JPEG one, strictly: a JPEG cut short by a damaged wrapper is no file.
    auto unwrapped = filters::decode(std::span(chain).first(chain.size() - 1), raw, kMaxImageData, true);
    if (!unwrapped) return std::unexpected(unwrapped.error().to_string());
    return std::move(*unwrapped);
}

}  // namespace folionix::create

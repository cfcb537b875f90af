#include "forms/value_preview.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include "cos/text_string.hpp"
#include "forms/field_list.hpp"

namespace folionix::forms {

namespace {

bool is_utf16(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
}

// The first bytes of a stored text, at most `bound`, ending where a character begins: a whole
// UTF-16 unit and never the first half of a surrogate pair, or before UTF-8 continuation bytes
// (PDFDocEncoding text loses at most three characters to the latter).
std::string_view text_start(std::string_view bytes, std::size_t bound) {
    std::size_t n = std::min(bound, bytes.size());
    if (is_utf16(bytes)) {
        n &= ~std::size_t{1};
        const auto unit = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        if (n >= 4 && unit(n - 2) >= 0xD8 && unit(n - 2) <= 0xDB) n -= 2;
        return bytes.substr(0, n);
    }
    for (int back = 0; back < 3 && n > 0 && n < bytes.size() &&
                       (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80;
         ++back) {
        --n;
    }
    return bytes.substr(0, n);
}

}  // namespace

std::vector<std::string> value_preview_texts(const cos::Document& document,
                                             const cos::Object* value,
                                             std::size_t bound, std::optional<CutValue>& cut) {
    cut.reset();
    if (!value) return {};
    cos::SharedObject holder;
    const cos::String* stored = resolved_in_place(document, *value, holder).as_string();
    if (stored == nullptr || stored->bytes.size() <= bound) return value_texts(document, value);
    const std::string_view bytes = stored->bytes;
    cut = CutValue{bytes.size(), std::hash<std::string_view>{}(bytes)};
    return {cos::decode_text_string(text_start(bytes, bound))};
}

}  // namespace folionix::forms

#include "cos/text_string.hpp"

#include <algorithm>
#include <cstdint>

#include "cos/pdf_doc_encoding.hpp"
#include "cos/utf8.hpp"

namespace folionix::cos {
namespace {

bool is_plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        const auto b = static_cast<std::uint8_t>(ch);
        return (b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n' || b == '\r';
    });
}

void push_unit(std::string& out, std::uint16_t unit) {
    out.push_back(static_cast<char>(unit >> 8));
    out.push_back(static_cast<char>(unit & 0xFF));
}

// UTF-16 in either byte order (the mark already removed).
std::string decode_utf16(std::string_view bytes, bool big_endian) {
    std::string out;
    const std::size_t count = bytes.size() / 2;  // an odd final byte is ignored
    const auto unit = [&](std::size_t i) {
        const auto high = static_cast<std::uint8_t>(bytes[2 * i + (big_endian ? 0 : 1)]);
        const auto low = static_cast<std::uint8_t>(bytes[2 * i + (big_endian ? 1 : 0)]);
        return static_cast<std::uint16_t>((high << 8) | low);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < count) {
                const std::uint16_t low = unit(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    utf8::append(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // The unit that broke the pair is read again on its own.
            utf8::append(out, utf8::kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            utf8::append(out, utf8::kReplacement);
        } else {
            utf8::append(out, u);
        }
    }
    return out;
}

// Printable ASCII is itself in PDFDocEncoding: runs of it are copied whole, so a text of
// megabytes (a field value a script set) decodes at the speed of a copy.
bool printable_ascii(char ch) { return ch >= 0x20 && ch <= 0x7E; }

std::string decode_pdf_doc(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = i;
        while (run < bytes.size() && printable_ascii(bytes[run])) ++run;
        out.append(bytes.substr(i, run - i));
        if (run == bytes.size()) break;
        utf8::append(out, pdf_doc_to_unicode(static_cast<std::uint8_t>(bytes[run])));
        i = run + 1;
    }
    return out;
}

bool has_high_byte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char ch) { return static_cast<std::uint8_t>(ch) >= 0x80; });
}

std::string decode_any(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF")) {
        return decode_utf16(bytes.substr(2), true);
    }
    // Not allowed by the format, but written by some producers: the little-endian mark is
    // unambiguous, as no PDFDocEncoding text starts with y-diaeresis and thorn.
    if (bytes.starts_with("\xFF\xFE")) {
        return decode_utf16(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return utf8::decode_lossy(bytes.substr(3));
    }
    // Producers often write UTF-8 without a mark; valid UTF-8 with non-ASCII bytes is far more
    // likely to be that than PDFDocEncoding that happens to form valid sequences.
    if (has_high_byte(bytes) && utf8::is_valid(bytes)) {
        return std::string(bytes);
    }
    return decode_pdf_doc(bytes);
}

}  // namespace

String text_string(std::string_view text) {
    if (is_plain(text)) {
        return String{std::string(text), false};
    }
    std::string out = "\xFE\xFF";
    out.reserve(2 + text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Step step = utf8::next(text, pos);
        pos += step.length;
        const char32_t cp = step.code_point;
        if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            push_unit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            push_unit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            push_unit(out, static_cast<std::uint16_t>(cp));
        }
    }
    return String{std::move(out), false};
}

std::string decode_text_string(std::string_view bytes) {
    std::string text = decode_any(bytes);
    // A byte-order mark left at the start (a doubled mark, or one inside the UTF-16 data) is
    // never part of the text.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    std::size_t skip = 0;
    while (std::string_view(text).substr(skip).starts_with(kMark)) {
        skip += kMark.size();
    }
    text.erase(0, skip);
    return text;
}

}  // namespace folionix::cos

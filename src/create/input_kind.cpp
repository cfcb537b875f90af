/*
 * Sorts a file into PDF, picture or text, and turns text bytes into UTF-8. Detection puts content
 * before the name: the PDF header search runs first, then the picture signatures, and the name's
 * ending decides only when both miss. Decoding is a separate step that goes from firm evidence to
 * a guess: byte-order marks, then UTF-8 validity, then one of two single-byte code pages. Nothing
 * is kept between calls.
 */
#include "create/input_kind.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"

namespace folionix::create {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool kind_starts_with(Bytes bytes, std::initializer_list<std::uint8_t> prefix) {
    // The size test has to come first: std::equal reads as many bytes as the prefix holds, so a
    // shorter file would be read past its end.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool kind_pdf_header(Bytes bytes) {
    // A header at offset 1019 still fits the full window (1019 + 5 = 1024); one at 1020 is cut off
    // and not found.
    const std::size_t window = std::min(bytes.size(), kPdfHeaderWindow);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), window);
    return text.find("%PDF-") != std::string_view::npos;
}

// A BMP is told by its DIB header's size: the other bytes of its file header say too little.
bool is_bmp(Bytes b) {
    // Eighteen bytes cover the 14-byte file header and the little-endian size field after it.
    // Bytes 28 00 00 00 there give 40.
    if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t dib = std::uint32_t{b[14]} | std::uint32_t{b[15]} << 8 |
                              std::uint32_t{b[16]} << 16 | std::uint32_t{b[17]} << 24;
    return dib == 12 || dib == 40 || dib == 52 || dib == 56 || dib == 108 || dib == 124;
}

bool is_image(Bytes b) {
    // II and MM are TIFF's two byte orders, with 42 for classic TIFF and 43 for BigTIFF. JPEG 2000
    // is matched both as a boxed file and as a bare codestream.
    return kind_starts_with(b, {0xFF, 0xD8}) ||
           kind_starts_with(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||
           kind_starts_with(b, {'I', 'I', 42, 0}) || kind_starts_with(b, {'M', 'M', 0, 42}) ||
           kind_starts_with(b, {'I', 'I', 43, 0}) || kind_starts_with(b, {'M', 'M', 0, 43}) ||
           kind_starts_with(b, {'G', 'I', 'F', '8', '7', 'a'}) ||
           kind_starts_with(b, {'G', 'I', 'F', '8', '9', 'a'}) ||
           kind_starts_with(b, {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}) ||
           kind_starts_with(b, {0xFF, 0x4F, 0xFF, 0x51}) || is_bmp(b);
}

// Folds only the text, so the suffix must be passed in lower case.
bool ends_with_ascii_folded(std::string_view text, std::string_view lower_suffix) {
    if (text.size() < lower_suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - lower_suffix.size());
    return std::equal(tail.begin(), tail.end(), lower_suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

std::string decode_utf16(Bytes bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const auto unit = [&](std::size_t at) -> char32_t {
        return little_endian ? char32_t{bytes[at]} | char32_t{bytes[at + 1]} << 8
                             : char32_t{bytes[at]} << 8 | char32_t{bytes[at + 1]};
    };
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        // A pair needs four bytes from i on. 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. When the second unit is no low surrogate it is not consumed, and the next round
        // decodes it by itself.
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                base::append_utf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate is replaced by append_utf8 itself.
        base::append_utf8(out, first);
    }
    // An odd byte count leaves one byte that forms no unit; it becomes a single replacement
    // character.
    if (i < bytes.size()) base::append_utf8(out, base::kReplacementCharacter);
    return out;
}

// The characters of bytes 0x80-0x9F in windows-1252; the bytes the code page leaves unused keep
// their C1 control, as the web's decoder does.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t windows_1252(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char32_t{byte};
}

// windows-1254 is windows-1252 with six Turkish letters in place of Icelandic ones and two of
// its upper controls unused.
char32_t windows_1254(std::uint8_t byte) {
    switch (byte) {
        case 0x8E: return 0x008E;
        case 0x9E: return 0x009E;
        case 0xD0: return 0x011E;
        case 0xDD: return 0x0130;
        case 0xDE: return 0x015E;
        case 0xF0: return 0x011F;
        case 0xFD: return 0x0131;
        case 0xFE: return 0x015F;
        default: return windows_1252(byte);
    }
}

bool any_of_bytes(Bytes bytes, std::initializer_list<std::uint8_t> set) {
    return std::any_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) {
        return std::find(set.begin(), set.end(), b) != set.end();
    });
}

}  // namespace

std::optional<InputKind> detect_input_kind(std::string_view name, Bytes bytes) {
    // Tested before the pictures, so a file with a picture signature and "%PDF-" inside the window
    // counts as a PDF.
    if (kind_pdf_header(bytes)) return InputKind::Pdf;
    if (is_image(bytes)) return InputKind::Image;
    if (ends_with_ascii_folded(name, ".txt") || ends_with_ascii_folded(name, ".text")) {
        return InputKind::Text;
    }
    return std::nullopt;
}

std::string decode_text_file(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (kind_starts_with(bytes, {0xEF, 0xBB, 0xBF})) return base::to_valid_utf8(text.substr(3));
    if (kind_starts_with(bytes, {0xFF, 0xFE})) return decode_utf16(bytes.subspan(2), true);
    if (kind_starts_with(bytes, {0xFE, 0xFF})) return decode_utf16(bytes.subspan(2), false);
    // One malformed sequence is enough to send the whole file to the code pages below.
    if (base::is_valid_utf8(text)) return std::string(text);
    // The first set is the six letters where the two code pages differ. Icelandic uses those bytes
    // too, but along with acute vowels: 0xFD alone reads as U+0131, while 0xFD in a file that also
    // holds 0xE1 reads as U+00FD.
    const bool turkish = any_of_bytes(bytes, {0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE}) &&
                         !any_of_bytes(bytes, {0xC1, 0xCD, 0xD3, 0xDA, 0xE1, 0xED, 0xF3, 0xFA});
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const std::uint8_t byte : bytes) {
        base::append_utf8(out, turkish ? windows_1254(byte) : windows_1252(byte));
    }
    return out;
}

}  // namespace folionix::create

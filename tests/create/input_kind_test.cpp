/*
 * Table-driven checks of two functions: one picks a file's kind from its leading bytes and name,
 * the other turns a text file's bytes into UTF-8. Both take a byte span, so the cases are kept as
 * strings and viewed through a small helper. Recognised content wins over the extension, and the
 * name matters only when no signature matches.
 */
#include "create/input_kind.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace folionix::create {
namespace {

// The span borrows the string's storage, so the string must outlive it. The explicit size keeps
// embedded zero bytes.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The length must be at least 15, because byte 14 is written. The default 18 just covers the
// four-byte header size at offsets 14 to 17, so the 17-byte case cuts that field short.
std::string bmp_header(std::uint8_t dib_size, std::size_t length = 18) {
    std::string bytes(length, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes[14] = static_cast<char>(dib_size);
    return bytes;
}

TEST(InputKind, BytesDecideBeforeTheName) {
    struct Case {
        std::string bytes;
        std::string name;
        std::optional<InputKind> kind;
    };
    // The marker must end within the first 1024 bytes: 1019 + 5 = 1024 is found, 1020 + 5 = 1025
    // is not. Both strings are 2000 bytes long, so only the offset differs.
    const std::string pdf_at_1019 = std::string(1019, 'j') + "%PDF-" + std::string(976, 'x');
    const std::string pdf_at_1020 = std::string(1020, 'j') + "%PDF-" + std::string(975, 'x');
    const Case cases[] = {
        {"", "README.TXT", InputKind::Text},
        {"", "notes.text", InputKind::Text},
        {"", "notes.txt.bak", std::nullopt},
        {"", "notes.tx", std::nullopt},
        {"", "txt", std::nullopt},
        {pdf_at_1019, "a.bin", InputKind::Pdf},
        {pdf_at_1020, "a.pdf", std::nullopt},
        {"%PDF", "a.pdf", std::nullopt},
        {std::string(1000, 'j') + "%PDF-1.7", "a.png", InputKind::Pdf},
        {"\xFF\xD8\xFF\xE0", "a.pdf", InputKind::Image},
        {std::string("II*\0", 4), "a", InputKind::Image},
        {"BM....", "a.txt", InputKind::Text},
        {"\xFF\xD8", "a.txt", InputKind::Image},
        {"\x89PNG\r\n\x1A\n", "a.txt", InputKind::Image},
        {std::string("MM\0+", 4), "a", InputKind::Image},
        {"GIF89a", "a", InputKind::Image},
        {"GIF87b", "a", std::nullopt},
        {std::string("\0\0\0\x0CjP  \r\n\x87\n", 12), "a", InputKind::Image},
        {"\xFF\x4F\xFF\x51", "a", InputKind::Image},
        {bmp_header(40), "a", InputKind::Image},
        {bmp_header(124), "a", InputKind::Image},
        {bmp_header(64), "a", std::nullopt},
        {bmp_header(64), "a.txt", InputKind::Text},
        {bmp_header(40, 17), "a.txt", InputKind::Text},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_input_kind(c.name, bytes_of(c.bytes)), c.kind)
            << c.name << " of " << c.bytes.size() << " bytes";
    }
}

TEST(InputKind, TextFilesDecodeByMarkThenValidityThenCodePage) {
    // FD becomes ı beside C7 but ý beside E1, so the code page depends on the other bytes.
    // Literals are split where a following letter would extend the hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF", ""},
        {"\xFF\xFE", ""},
        {std::string("\xFF\xFE" "A\0", 4), "A"},
        {std::string("\xFE\xFF\0A", 4), "A"},
        {"\xFF\xFE" "A", "\xEF\xBF\xBD"},
        // A lead surrogate with no trail surrogate after it.
        {std::string("\xFF\xFE\x3D\xD8" "B\0", 6), "\xEF\xBF\xBD" "B"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"A\x80", "A\xE2\x82\xAC"},
        {"\xC7\xFD", "\xC3\x87\xC4\xB1"},
        {"\xFD\xE1", "\xC3\xBD\xC3\xA1"},
        {"\x81\xFE", "\xC2\x81\xC5\x9F"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(decode_text_file(bytes_of(input)), expected) << input;
    }
}

}  // namespace
}  // namespace folionix::create

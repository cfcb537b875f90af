/*
 * Sorts a file into PDF, image, text or unknown, by content first and by name last. The PDF search
 * covers a window at the start, while image signatures must match from byte 0. Only when both fail
 * does the name count, so an image called "scan.txt" is still an image, and an empty file can only
 * be text or unknown.
 */
#include "jobs/input_kind.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace folionix::jobs {

namespace {

bool starts_with(cos::ByteView bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Only `text` is folded, and only its ASCII letters, so `suffix` must be given in lower case:
// "NOTES.TXT" matches ".txt", but nothing with a letter in it matches ".TXT".
bool ends_with_ignore_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const auto tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 4> kTiffLittle{'I', 'I', 42, 0};
constexpr std::array<std::uint8_t, 4> kTiffBig{'M', 'M', 0, 42};
constexpr std::array<std::uint8_t, 4> kBigTiffLittle{'I', 'I', 43, 0};
constexpr std::array<std::uint8_t, 4> kBigTiffBig{'M', 'M', 0, 43};
constexpr std::array<std::uint8_t, 6> kGif87{'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89{'G', 'I', 'F', '8', '9', 'a'};
constexpr std::array<std::uint8_t, 12> kJp2Box{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::array<std::uint8_t, 4> kJ2kCodestream{0xFF, 0x4F, 0xFF, 0x51};
constexpr std::array<std::uint8_t, 2> kBmp{'B', 'M'};

bool has_pdf_header(cos::ByteView bytes) {
    // The whole five-byte marker must lie inside the window: one starting at offset 1019 is found,
    // one at 1020 is not. Shorter files are searched to their end.
    const auto window = bytes.first(std::min(bytes.size(), kPdfHeaderWindow));
    const std::string_view text = cos::as_text(window);
    return text.find("%PDF-") != std::string_view::npos;
}

bool is_image(cos::ByteView b) {
    return starts_with(b, kJpeg) || starts_with(b, kPng) || starts_with(b, kTiffLittle) ||
           starts_with(b, kTiffBig) || starts_with(b, kBigTiffLittle) ||
           starts_with(b, kBigTiffBig) || starts_with(b, kGif87) || starts_with(b, kGif89) ||
           starts_with(b, kJp2Box) || starts_with(b, kJ2kCodestream) || starts_with(b, kBmp);
}

}  // namespace

InputKind detect_input_kind(cos::ByteView bytes, std::string_view name) {
    // This test goes first so that a PDF with image bytes in front of its header is still taken as
    // a PDF.
    if (has_pdf_header(bytes)) return InputKind::Pdf;
    if (is_image(bytes)) return InputKind::Image;
    if (ends_with_ignore_case(name, ".txt") || ends_with_ignore_case(name, ".text")) {
        return InputKind::Text;
    }
    return InputKind::Unknown;
}

}  // namespace folionix::jobs

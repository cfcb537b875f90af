#pragma once

// Decode bombs for the renderer's tests and benchmarks: small files whose pages decode to
// gigabytes of spaces, made by code.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace folionix::render::testing {

// A zlib stream inflating to `spaces` spaces, written as one fixed-Huffman block of
// longest back references (13 bits per 258 bytes), then deflated once more: a content stream
// of a few kilobytes that MuPDF's reader pulls through for seconds without an operator, and so
// without a check of the job's cookie.
inline std::string space_bomb(std::uint64_t spaces) {
    std::string bits;
    std::uint32_t acc = 0;
    int used = 0;
    const auto put = [&](std::uint32_t value, int count, bool huffman) {
        for (int i = 0; i < count; ++i) {
            const int bit = huffman ? (value >> (count - 1 - i)) & 1 : (value >> i) & 1;
            acc |= static_cast<std::uint32_t>(bit) << used;
            if (++used == 8) {
                bits += static_cast<char>(acc);
                acc = 0;
                used = 0;
            }
        }
    };
    put(1, 1, false);              // the final block
    put(1, 2, false);              // fixed Huffman codes
    put(0x30 + ' ', 8, true);      // one literal space
    for (std::uint64_t n = 1; n + 258 <= spaces; n += 258) {
        put(0xC5, 8, true);        // length 258
        put(0, 5, true);           // distance 1
    }
    put(0, 7, true);               // end of block
    if (used > 0) bits += static_cast<char>(acc);
    const std::string inner = "\x78\x01" + bits;  // no checksum: the reader never gets there
    uLongf size = compressBound(inner.size());
    std::string outer(size, '\0');
    compress2(reinterpret_cast<Bytef*>(outer.data()), &size,
              reinterpret_cast<const Bytef*>(inner.data()), inner.size(), 9);
    outer.resize(size);
    return outer;
}

// LZW codes (9 bits, most significant bit first) decoding to at least `spaces` spaces: each code
// names the string one longer than the code before, and a clear code comes before the table
// needs a tenth bit. About a hundred spaces per byte.
inline std::string lzw_space_bomb(std::uint64_t spaces) {
    std::string out;
    std::uint32_t acc = 0;
    int used = 0;
    const auto put = [&](std::uint32_t code) {
        acc = (acc << 9) | code;
        used += 9;
        while (used >= 8) {
            out += static_cast<char>((acc >> (used - 8)) & 0xFF);
            used -= 8;
        }
    };
    constexpr std::uint32_t kClear = 256, kEnd = 257, kFirst = 258, kCodes = 240;
    for (std::uint64_t made = 0; made < spaces;) {
        put(kClear);
        put(' ');
        made += 1;
        for (std::uint32_t i = 0; i < kCodes; ++i) {
            put(kFirst + i);  // i + 2 spaces
            made += i + 2;
        }
    }
    put(kEnd);
    if (used > 0) out += static_cast<char>((acc << (8 - used)) & 0xFF);
    return out;
}

// A PDF of `bomb_pages` pages whose content is `bomb` under `filters` (space_bomb's two flate
// layers unless told), followed by `plain_pages` pages that say "plain" in Helvetica. Every
// bomb page shares one stream.
inline std::string bomb_pages_pdf(const std::string& bomb, std::size_t bomb_pages,
                                  std::size_t plain_pages = 0,
                                  const std::string& filters = "[/FlateDecode /FlateDecode]") {
    const std::size_t pages = bomb_pages + plain_pages;
    const std::size_t bomb_object = 3 + pages;
    const std::size_t plain_object = bomb_object + 1;
    const std::size_t font_object = plain_object + 1;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p) kids += fmt::format("{} 0 R ", 3 + p);
    objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    for (std::size_t p = 0; p < pages; ++p) {
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents {} 0 R "
            "/Resources << /Font << /F1 {} 0 R >> >> >>",
            p < bomb_pages ? bomb_object : plain_object, font_object));
    }
    objects.push_back(
        fmt::format("<< /Length {} /Filter {} >>\nstream\n{}\nendstream", bomb.size(),
                    filters, bomb));
    const std::string plain = "BT /F1 24 Tf 20 100 Td (plain) Tj ET";
    objects.push_back(
        fmt::format("<< /Length {} >>\nstream\n{}\nendstream", plain.size(), plain));
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (std::size_t off : offsets) out += fmt::format("{:010} 00000 n \n", off);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return out;
}

}  // namespace folionix::render::testing

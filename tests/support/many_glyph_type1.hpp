// A Type 1 font of as many glyphs as asked (each a box), embedded in a one-page PDF whose line of
// text is set in it: the hostile case of a page font far larger than the few glyphs a page shows.
// Header only, so benchmarks use it as tests do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace folionix::testing {

namespace type1_detail {

// Type 1 encryption (eexec with key 55665, charstrings with 4330), four leading bytes.
inline std::string encrypt(std::string_view plain, std::uint16_t key) {
    std::string out;
    out.reserve(plain.size() + 4);
    std::uint16_t r = key;
    const auto put = [&](unsigned char p) {
        const auto c = static_cast<unsigned char>(p ^ (r >> 8));
        r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
        out.push_back(static_cast<char>(c));
    };
    for (int i = 0; i < 4; ++i) put(0);
    for (const char p : plain) put(static_cast<unsigned char>(p));
    return out;
}

inline void number(std::string& out, int v) {
    if (v >= -107 && v <= 107) {
        out.push_back(static_cast<char>(v + 139));
    } else if (v >= 108 && v <= 1131) {
        v -= 108;
        out.push_back(static_cast<char>((v >> 8) + 247));
        out.push_back(static_cast<char>(v & 0xFF));
    } else {
        out.push_back(static_cast<char>(255));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
    }
}

// A box of the glyph's own width, so each glyph draws ink: hsbw, a closed outline, endchar.
inline std::string box_charstring(int width, int height) {
    std::string s;
    number(s, 0), number(s, width), s.push_back(13);
    number(s, 50), number(s, 0), s.push_back(21);
    number(s, width - 100), number(s, 0), s.push_back(5);
    number(s, 0), number(s, height), s.push_back(5);
    // The top edge as a row of small waves, so each glyph has an outline of some weight.
    const int waves = 16, step = (width - 100) / waves;
    for (int i = 0; i < waves; ++i) {
        number(s, -step / 3), number(s, 20), number(s, -step / 3), number(s, -40);
        number(s, step / 3 + step / 3 - step), number(s, 20), s.push_back(8);  // rrcurveto
    }
    number(s, 100 - width + waves * step), number(s, 0), s.push_back(5);
    s.push_back(9);
    s.push_back(14);
    return s;
}

inline std::string blank_charstring(int width) {
    std::string s;
    number(s, 0), number(s, width), s.push_back(13);
    s.push_back(14);
    return s;
}

}  // namespace type1_detail

struct Type1Program {
    std::string bytes;
    std::size_t clear_length = 0;  // /Length1: the clear text before eexec
    std::size_t binary_length = 0; // /Length2
};

// The letters and digits under their standard names (so the standard encoding reaches them),
// then glyphs g1, g2, ... up to `glyphs` in all.
inline Type1Program many_glyph_type1(std::size_t glyphs) {
    using namespace type1_detail;
    std::vector<std::string> names{".notdef"};
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
    names.emplace_back("space");
    for (std::size_t i = 1; names.size() < glyphs; ++i) names.push_back(fmt::format("g{}", i));
    std::string clear =
        "%!PS-AdobeFont-1.0: ManyGlyphs 001\n"
        "11 dict begin\n/FontName /ManyGlyphs def\n/FontType 1 def\n/PaintType 0 def\n"
        "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n/FontBBox {0 0 600 700} readonly def\n"
        "/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n";
    std::string priv =
        "dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
        "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
        "/MinFeature {16 16} def\n/password 5839 def\n/BlueValues [] def\n/Subrs 0 array\n";
    priv += fmt::format("2 index /CharStrings {} dict dup begin\n", names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int width = names[i] == "space" ? 250 : 400 + static_cast<int>(i % 7) * 30;
        const std::string cs =
            encrypt(names[i] == "space" || i == 0 ? blank_charstring(width) : box_charstring(width, 700),
                    4330);
        priv += fmt::format("/{} {} RD ", names[i], cs.size());
        priv += cs;
        priv += " ND\n";
    }
    priv += "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
            "mark currentfile closefile\n";
    Type1Program out;
    const std::string binary = encrypt(priv, 55665);
    out.clear_length = clear.size();
    out.binary_length = binary.size();
    out.bytes = clear + binary;
    return out;
}

// A one-page PDF whose text line `text` is set in a Type 1 font of `glyphs` glyphs.
inline std::vector<std::uint8_t> many_glyph_type1_pdf(std::size_t glyphs, std::string_view text) {
    const Type1Program font = many_glyph_type1(glyphs);
    std::string widths;
    for (int c = 32; c <= 126; ++c) widths += c == 32 ? "250 " : "500 ";
    const std::string content = fmt::format("BT /F1 24 Tf 72 700 Td ({}) Tj ET\n", text);
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content),
        fmt::format("<< /Type /Font /Subtype /Type1 /BaseFont /ManyGlyphs /FirstChar 32 "
                    "/LastChar 126 /Widths [{}] /FontDescriptor 6 0 R >>",
                    widths),
        "<< /Type /FontDescriptor /FontName /ManyGlyphs /Flags 32 /FontBBox [0 0 600 700] "
        "/ItalicAngle 0 /Ascent 700 /Descent 0 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
        fmt::format("<< /Length {} /Length1 {} /Length2 {} /Length3 0 >>\nstream\n{}\nendstream",
                    font.bytes.size(), font.clear_length, font.binary_length, font.bytes),
    };
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = pdf.size();
    pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t at : offsets) pdf += fmt::format("{:010} 00000 n \n", at);
    pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return {pdf.begin(), pdf.end()};
}

}  // namespace folionix::testing

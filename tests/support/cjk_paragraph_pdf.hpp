#pragma once

// A one-page document holding one long paragraph of CJK text in an embedded composite font
// (Type0, Identity-H, the first face of the installed Noto Sans CJK collection), set in rows of
// equal length and spacing so that the page reads them as one paragraph.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/collection_face.hpp"
#include "fonts/font_embedding.hpp"
#include "support/corpus.hpp"

namespace folionix::testing {

inline constexpr const char* kCjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The characters the paragraph cycles through: common ideographs and a full stop now and then.
inline constexpr char32_t kCjkCycle[] = {U'漢', U'字', U'文', U'章', U'编', U'辑', U'测', U'试',
                                         U'段', U'落', U'中', U'国', U'日', U'本', U'语', U'。'};

// The paragraph's text as the page holds it: `characters` characters in rows of `per_row`.
inline std::string cjk_paragraph_text(std::size_t characters, std::size_t per_row) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        if (i > 0 && i % per_row == 0) text += '\n';
        base::append_utf8(text, kCjkCycle[i % std::size(kCjkCycle)]);
    }
    return text;
}

// None when the CJK collection is not installed or its face can't be embedded.
inline std::optional<std::vector<std::uint8_t>> cjk_paragraph_pdf(std::size_t characters,
                                                                  std::size_t per_row = 100) {
    const std::vector<std::uint8_t> file = read_file_bytes(kCjkCollection);
    if (file.empty()) return std::nullopt;
    const auto face_program = fonts::collection_face(file, 0);
    if (!face_program) return std::nullopt;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    FT_Face face = nullptr;
    std::vector<unsigned> glyphs;
    if (FT_New_Memory_Face(library, face_program->data(), static_cast<FT_Long>(face_program->size()), 0,
                           &face) == 0) {
        for (const char32_t c : kCjkCycle) glyphs.push_back(FT_Get_Char_Index(face, c));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (glyphs.size() != std::size(kCjkCycle)) return std::nullopt;

    cos::Document doc = cos::Document::new_document();
    cos::Dictionary fonts;
    const auto name = fonts::embed_font_for_text(doc, fonts, *face_program, "NotoSansCJKsc-Regular");
    if (!name) return std::nullopt;
    constexpr double size = 9, leading = 11;
    const std::size_t rows = (characters + per_row - 1) / per_row;
    const double width = 72 + per_row * size, height = 72 + rows * leading;
    std::string content = fmt::format("BT /{} {} Tf {} TL 36 {} Td\n", *name, size, leading, height - 36 - size);
    for (std::size_t i = 0; i < characters; ++i) {
        if (i % per_row == 0) content += i == 0 ? "<" : "> Tj T*\n<";
        content += fmt::format("{:04X}", glyphs[i % glyphs.size()]);
    }
    content += "> Tj\nET\n";
    const cos::ObjectId contents =
        doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end())));
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")},
        {"Parent", tree},
        {"MediaBox", cos::Array{0, 0, width, height}},
        {"Resources", cos::Dictionary{{"Font", std::move(fonts)}}},
        {"Contents", contents}});
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                             {"Kids", cos::Array{page}},
                                             {"Count", 1}});
    doc.replace_object(2, 0, cos::Dictionary{{"Type", cos::Object::name("Catalog")}, {"Pages", tree}});
    auto bytes = doc.write_full(cos::SaveOptions{});
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace folionix::testing

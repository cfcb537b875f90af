#pragma once

// A one-page document holding one long ragged paragraph of Latin words in Helvetica (a standard
// font, nothing embedded), set in rows of about equal length and even spacing so that the page
// reads them as one paragraph.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::testing {

// The rows of the paragraph, `characters` characters in all (spaces included, line breaks not),
// each ending at the word that takes it to `per_row` characters or more.
inline std::vector<std::string> latin_paragraph_rows(std::size_t characters, std::size_t per_row) {
    static constexpr std::string_view words[] = {"the",  "harbour", "records", "were",  "bound",
                                                 "in",   "leather", "and",     "kept",  "in",
                                                 "the",  "office",  "until",   "it",    "closed"};
    std::vector<std::string> rows(1);
    std::size_t total = 0;
    for (std::size_t w = 0; total < characters; ++w) {
        std::string& row = rows.back();
        if (!row.empty()) {
            row += ' ';
            ++total;
        }
        const std::string_view word = words[w % std::size(words)];
        const std::size_t take = std::min(word.size(), characters - total);
        row.append(word.substr(0, take));
        total += take;
        if (row.size() >= per_row && total < characters) rows.emplace_back();
    }
    return rows;
}

inline std::vector<std::uint8_t> latin_paragraph_pdf(std::size_t characters, std::size_t per_row = 90) {
    const std::vector<std::string> rows = latin_paragraph_rows(characters, per_row);
    constexpr double size = 9, leading = 11;
    const double width = 72 + per_row * size * 0.5, height = 72 + static_cast<double>(rows.size()) * leading;
    std::string content = fmt::format("BT /F1 {} Tf {} TL 36 {} Td\n", size, leading, height - 36 - size);
    for (std::size_t i = 0; i < rows.size(); ++i)
        content += fmt::format("{}({}) Tj\n", i == 0 ? "" : "T* ", rows[i]);
    content += "ET\n";
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId font = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type1")},
        {"BaseFont", cos::Object::name("Helvetica")},
        {"Encoding", cos::Object::name("WinAnsiEncoding")}});
    const cos::ObjectId contents =
        doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end())));
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")},
        {"Parent", tree},
        {"MediaBox", cos::Array{0, 0, width, height}},
        {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}}},
        {"Contents", contents}});
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                             {"Kids", cos::Array{page}},
                                             {"Count", 1}});
    doc.replace_object(2, 0, cos::Dictionary{{"Type", cos::Object::name("Catalog")}, {"Pages", tree}});
    auto bytes = doc.write_full(cos::SaveOptions{});
    if (!bytes) return {};
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace folionix::testing

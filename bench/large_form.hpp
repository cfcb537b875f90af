// A form of many text fields whose file asks viewers to make the appearances (NeedAppearances),
// made for the benchmarks that open it: every widget is without an appearance, so the open must
// draw each field from its value.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/writer.hpp"

namespace folionix::bench {

// Builds a complete PDF in memory and returns its bytes, computing every object number from the
// two counts before anything is written, so an object can refer to one that comes later. The put
// lambda appends each object and notes the byte offset where it starts; once all are out, those
// offsets become the cross-reference table and trailer. The same counts give the same layout, so a
// caller can work out a widget's object number by itself. per_page must be at least 1, since it is
// a divisor.
inline cos::Bytes need_appearances_form(std::uint32_t fields, std::uint32_t per_page) {
    // Rounds up, so a part-filled last page is counted: 45 fields at 20 per page give 64 / 20 = 3
    // pages.
    const std::uint32_t pages = (fields + per_page - 1) / per_page;
    cos::Bytes out;
    const std::string header = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    out.insert(out.end(), header.begin(), header.end());
    std::vector<std::size_t> offsets;
    auto put = [&](std::uint32_t number, const cos::Object& object) {
        // Numbers start at 1, so object n sits in slot n - 1. Objects may be put in any order, but
        // every number up to the highest must be put, or its slot stays 0 and the table points at
        // the header.
        if (offsets.size() < number) offsets.resize(number);
        offsets[number - 1] = out.size();
        cos::write_indirect_object(number, 0, object, out);
    };
    // 1 catalog, 2 pages, 3 font, 4 form; then per page its page and contents; then the fields.
    const std::uint32_t first_page = 5;
    // With 3 pages, the pages are objects 5, 7 and 9, their contents 6, 8 and 10, and the fields
    // start at 11.
    const std::uint32_t first_field = first_page + 2 * pages;
    cos::Array kids;
    for (std::uint32_t p = 0; p < pages; ++p) kids.push_back(cos::ObjectId{first_page + 2 * p, 0});
    cos::Array all_fields;
    for (std::uint32_t f = 0; f < fields; ++f) all_fields.push_back(cos::ObjectId{first_field + f, 0});
    put(1, cos::Dictionary{{"Type", cos::Object::name("Catalog")},
                           {"Pages", cos::ObjectId{2, 0}},
                           {"AcroForm", cos::ObjectId{4, 0}}});
    put(2, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                           {"Count", static_cast<std::int64_t>(pages)},
                           {"Kids", std::move(kids)}});
    put(3, cos::Dictionary{{"Type", cos::Object::name("Font")},
                           {"Subtype", cos::Object::name("Type1")},
                           {"BaseFont", cos::Object::name("Helvetica")},
                           {"Encoding", cos::Object::name("WinAnsiEncoding")}});
    put(4, cos::Dictionary{{"Fields", std::move(all_fields)},
                           {"NeedAppearances", true},
                           {"DA", cos::String{"/Helv 10 Tf 0 g"}},
                           {"DR", cos::Dictionary{{"Font", cos::Dictionary{{"Helv", cos::ObjectId{3, 0}}}}}}});
    for (std::uint32_t p = 0; p < pages; ++p) {
        cos::Array annots;
        // The second test ends the last page early: with 45 fields at 20 per page, page index 2
        // takes only i = 0 to 4.
        for (std::uint32_t i = 0; i < per_page && p * per_page + i < fields; ++i)
            annots.emplace_back(cos::ObjectId{first_field + p * per_page + i, 0});
        const std::string content = fmt::format("BT /F1 18 Tf 72 750 Td (Form page {}) Tj ET\n", p + 1);
        put(first_page + 2 * p + 1, cos::Stream::new_flate(cos::Dictionary{}, cos::as_bytes(content)));
        cos::Array box{std::int64_t{0}, std::int64_t{0}, std::int64_t{612}, std::int64_t{792}};
        put(first_page + 2 * p,
            cos::Dictionary{{"Type", cos::Object::name("Page")},
                            {"Parent", cos::ObjectId{2, 0}},
                            {"MediaBox", std::move(box)},
                            {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", cos::ObjectId{3, 0}}}}}},
                            {"Contents", cos::ObjectId{first_page + 2 * p + 1, 0}},
                            {"Annots", std::move(annots)}});
    }
    for (std::uint32_t f = 0; f < fields; ++f) {
        const std::uint32_t page = f / per_page;
        // Rows are 30 points apart and 20 high: row 0 spans 700 to 720, row 19 spans 130 to 150.
        // Row 24 would reach below the page's bottom edge, so per_page should not exceed 24.
        const double top = 720.0 - 30.0 * static_cast<double>(f % per_page);
        cos::Array rect{72.0, top - 20.0, 300.0, top};
        put(first_field + f,
            cos::Dictionary{{"Type", cos::Object::name("Annot")},
                            {"Subtype", cos::Object::name("Widget")},
                            {"FT", cos::Object::name("Tx")},
                            {"T", cos::String{fmt::format("field{}", f)}},
                            {"V", cos::String{fmt::format("value of field {}", f)}},
                            {"DA", cos::String{"/Helv 10 Tf 0 g"}},
                            {"Rect", std::move(rect)},
                            {"P", cos::ObjectId{first_page + 2 * page, 0}}});
    }
    // Taken before the table is appended, because startxref must give the offset of the word xref
    // itself.
    const std::size_t xref = out.size();
    std::string tail = fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    // Each entry has to be exactly 20 bytes, the space before the newline included, since readers
    // find entry n by multiplication.
    for (std::size_t o : offsets) tail += fmt::format("{:010} 00000 n \n", o);
    tail += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                        offsets.size() + 1, xref);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace folionix::bench

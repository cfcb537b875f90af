#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "render/render_settings.hpp"

namespace folionix::render::testing {

// One page of a hand-made PDF: its content stream and extra page dictionary entries.
struct FixturePage {
    FixturePage(std::string c, std::string e = {}) : content(std::move(c)), extra(std::move(e)) {}

    std::string content;
    std::string extra;  // e.g. "/Rotate 90"
    std::string media = "[0 0 612 792]";
};

// What a fixture adds to the catalog, to every page's resources, and as objects of its own;
// the added objects are numbered from `first_extra_object(pages)` on.
struct FixtureExtras {
    std::string catalog;
    std::string resources;
    std::vector<std::string> objects;
};

inline std::size_t first_extra_object(std::size_t pages) {
    return 6 + 2 * pages;
}

// A small PDF whose pages use Helvetica as /F1 and, as /F2, Helvetica whose codes a..e map to
// the Hebrew letters alef..he through a ToUnicode map.
inline std::string make_pdf(const std::vector<FixturePage>& pages,
                            const FixtureExtras& extras = {}) {
    std::vector<std::string> objects;
    objects.push_back(fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", extras.catalog));
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) kids += fmt::format("{} 0 R ", 6 + 2 * i);
    objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R >>");
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CMapName /Heb def 1 begincodespacerange <00> <FF> endcodespacerange\n"
        "5 beginbfchar <61> <05D0> <62> <05D1> <63> <05D2> <64> <05D3> <65> <05D4> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    objects.push_back(fmt::format("<< /Length {} >>\nstream\n{}\nendstream", cmap.size(), cmap));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox {} /Resources << /Font << /F1 3 0 R /F2 4 0 "
            "R >> {} >> /Contents {} 0 R {} >>",
            pages[i].media, extras.resources, 7 + 2 * i, pages[i].extra));
        objects.push_back(fmt::format("<< /Length {} >>\nstream\n{}\nendstream",
                                      pages[i].content.size(), pages[i].content));
    }
    for (const std::string& o : extras.objects) objects.push_back(o);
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

inline cos::SharedBuffer bytes_of(const std::string& s) {
    return cos::make_buffer(cos::Bytes(s.begin(), s.end()));
}

}  // namespace folionix::render::testing

#pragma once

#include <fmt/format.h>

#include <map>
#include <string>

#include "cos/document.hpp"
#include "pages/page.hpp"
#include "render/inspect_document.hpp"

namespace folionix::render::inspect::fixture {

// A file written from numbered object bodies, with a cross-reference table that finds them.
// Object 1 is the catalog.
inline cos::Bytes pdf_file(const std::map<int, std::string>& objects) {
    std::string out = "%PDF-1.7\n";
    std::map<int, std::size_t> offsets;
    for (const auto& [number, body] : objects) {
        offsets[number] = out.size();
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    }
    const int size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", size);
    for (int number = 1; number < size; ++number) {
        const auto found = offsets.find(number);
        out += found == offsets.end() ? "0000000000 65535 f \n"
                                      : fmt::format("{:010} 00000 n \n", found->second);
    }
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", size, xref);
    return cos::Bytes(out.begin(), out.end());
}

inline cos::Document open_objects(const std::map<int, std::string>& objects) {
    auto document =
        cos::Document::open(cos::make_buffer(pdf_file(objects)), cos::PasswordCredentials{});
    if (!document)
        throw std::runtime_error(document.error().to_string());
    return std::move(*document);
}

// The report of a document whose page list numbers its pages, as the session hands it over.
inline StructureReport inspect_objects(const std::map<int, std::string>& objects) {
    const cos::Document document = open_objects(objects);
    std::vector<PageEntry> entries(pages::catalog_pages(document).size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].label = std::to_string(i + 1);
    return inspect_document(document, std::move(entries), 0);
}

// Objects of a document of `count` pages: catalog 1 with `catalog_entries`, page tree 2, pages
// 3 to count + 2 with `page_entries` (each page's own, by page index).
inline std::map<int, std::string> pages_document(
    int count, const std::string& catalog_entries,
    const std::map<int, std::string>& page_entries = {}) {
    std::map<int, std::string> objects;
    objects[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_entries);
    std::string kids;
    for (int i = 0; i < count; ++i) {
        kids += fmt::format("{} 0 R ", i + 3);
        const auto own = page_entries.find(i);
        objects[i + 3] = fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>",
                                     own == page_entries.end() ? std::string() : own->second);
    }
    objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count);
    return objects;
}

}  // namespace folionix::render::inspect::fixture

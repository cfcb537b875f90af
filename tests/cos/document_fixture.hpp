/*
 * Builds small PDF files in memory, where the object bytes and the index entries are added
 * separately so that a test can make them disagree.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::cos::testing {

// A file made of indirect objects and an index of them, for loading tests.
struct FileBuilder {
    std::string bytes = "%PDF-1.7\n";
    std::vector<XrefMapItem> items;

    // Returns the offset of the object's header but does not list it; without in_use() the index
    // knows nothing of the object.
    std::uint64_t add(std::uint32_t number, const std::string& body, std::uint16_t gen = 0) {
        const std::uint64_t offset = bytes.size();
        bytes += std::to_string(number) + " " + std::to_string(gen) + " obj\n" + body +
                 "\nendobj\n";
        return offset;
    }
    void in_use(std::uint32_t number, std::uint64_t offset, std::uint16_t gen = 0) {
        items.push_back({number, XrefEntry::in_use(offset, gen)});
    }
    void entry(std::uint32_t number, XrefEntry e) { items.push_back({number, e}); }

    Document document() {
        // Tests add entries in whatever order suits them, while from_sorted() takes them ordered
        // by number.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a.number < b.number; });
        Document doc;
        doc.file_bytes = make_buffer(Bytes(bytes.begin(), bytes.end()));
        doc.xref = std::make_shared<const XrefIndex>(
            XrefIndex::from_map(XrefMap::from_sorted(items)));
        return doc;
    }
};

}  // namespace folionix::cos::testing

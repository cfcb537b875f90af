#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/xref_entry.hpp"
#include "cos/xref_map.hpp"
#include "cos/xref_section.hpp"

namespace folionix::cos {

// One link of the chain of sections: the section found where the chain pointed, and the
// cross-reference stream that its trailer names under /XRefStm in files carrying both kinds.
struct XrefLink {
    XrefSection main;
    std::optional<XrefSection> hybrid;
};

// Where each object of a document lives in its file. Either the chain's sections kept as they are
// (read entry by entry on demand, newest link first) or an ordered map of all entries (untidy
// chains, repaired files, documents made in memory). Built once when a document is opened and
// shared, read-only, by the document and all its copies; readers never learn which form it has.
class XrefIndex {
  public:
    struct Links {
        std::vector<XrefLink> links;   // newest first
        std::uint32_t max_number = 0;  // largest max_number of all main and hybrid sections
        bool has_entries = false;      // some main or hybrid section has usable entries

        // Long chains answer lookups from one table of resolved entries, built on first use,
        // instead of asking every link in turn.
        struct Flat {
            std::once_flag once;
            std::vector<XrefMapItem> items;
        };
        std::shared_ptr<Flat> flat;
    };

    // Chains with more links than this get the resolved table.
    static constexpr std::size_t kFlatLookupLinks = 16;

    // An empty map: a document made in memory.
    XrefIndex();
    // The list of links, newest first; max_number and has_entries are taken from the sections.
    static XrefIndex from_links(std::vector<XrefLink> links);
    static XrefIndex from_map(XrefMap map);
    static XrefIndex from_map(std::shared_ptr<const XrefMap> map);

    const Links* links() const { return std::get_if<Links>(&form_); }
    // Null when the index has the Links form.
    const XrefMap* map() const;

    // The entry valid for the document as the file stands; none when no section lists the number.
    // A Free entry in a newer revision hides whatever older revisions say. `file` must always be
    // the bytes of the document that the index was read from.
    std::optional<XrefEntry> lookup(std::uint32_t number, ByteView file) const;
    // Ascending, each once: the numbers whose entry is InUse or Compressed.
    std::vector<std::uint32_t> in_use_numbers(ByteView file) const;

  private:
    // Links form with a resolved table: every listed number with its entry, ascending.
    std::span<const XrefMapItem> flat_items(ByteView file) const;

    std::variant<Links, std::shared_ptr<const XrefMap>> form_;
};

using SharedXrefIndex = std::shared_ptr<const XrefIndex>;

}  // namespace folionix::cos

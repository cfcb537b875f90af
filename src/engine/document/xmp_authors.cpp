/*
 * Parses the catalog's XMP packet and scans its nodes in order for a Dublin Core creator element
 * whose RDF array holds a non-blank item. Elements are matched by namespace URI and local name, so
 * the prefix a writer chose does not matter. A missing packet and a failed parse both give an
 * empty list, just as no authors do.
 */
#include "engine/document/xmp_authors.hpp"

#include <string>
#include <string_view>

#include "base/white_space.hpp"
#include "organize/xmp_property.hpp"
#include "xml/tree.hpp"

namespace folionix::engine {
namespace {

// These are compared as whole strings, so the closing slash or # is part of the name.
constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// The items of the one array (rdf:Seq, or the rdf:Bag some writers use) that a property holds.
std::vector<std::string> array_items(const xml::Document& tree, std::size_t property) {
    std::vector<std::string> items;
    for (const std::size_t array : tree.child_elements(property)) {
        const xml::Node& node = tree.node(array);
        if (node.uri != kRdf || (node.name != "Seq" && node.name != "Bag")) continue;
        for (const std::size_t item : tree.child_elements(array)) {
            const xml::Node& li = tree.node(item);
            if (li.uri != kRdf || li.name != "li") continue;
            // The item's text is made here: the trimmed view must not outlive it.
            const std::string own = tree.direct_text(item);
            const std::string_view text = base::trim_white_space(own);
            if (!text.empty()) items.emplace_back(text);
        }
        // The first Seq or Bag ends the search, even when it gave no items.
        break;
    }
    return items;
}

}  // namespace

std::vector<std::string> xmp_authors(const cos::Document& document) {
    const std::optional<std::string> packet = organize::xmp::catalog_packet(document);
    if (!packet) return {};
    const auto tree = xml::parse(*packet);
    if (!tree) return {};
    for (std::size_t i = 0; i < tree->nodes().size(); ++i) {
        const xml::Node& node = tree->node(i);
        if (node.kind != xml::NodeKind::Element || node.uri != kDublinCore ||
            node.name != "creator")
            continue;
        std::vector<std::string> authors = array_items(*tree, i);
        // A creator with only blank items does not end the scan; a later one can still supply the
        // authors.
        if (!authors.empty()) return authors;
    }
    return {};
}

}  // namespace folionix::engine

/*
 * Builds XML for form data from two kinds of tree. DataNode::from_element copies parsed elements
 * into records that own their text and keep namespaces as URIs, and write_element turns such
 * records back into XML with prefixes chosen anew. For single values, new_data_xml grows one
 * shared tree from the paths of a batch with build_data_tree, then writes it with write_data_tree.
 * Both ways pass names through xml_name and text through escape_xml_text.
 */
#include "xfa/data_changes.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/xml_text.hpp"

namespace folionix::xfa {
namespace {

constexpr std::size_t kMaxPathSteps = 64;
constexpr std::uint64_t kMaxNewIndex = 10'000;
constexpr unsigned kMaxWriteDepth = 64;
constexpr std::size_t kMaxAttributes = 256;
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Belongs to a single element: write_element_with starts a new one on each call, so numbering
// begins at n0 again and each element declares the prefixes it uses.
struct PrefixTable {
    std::vector<std::pair<std::string, std::string>> pairs;  // prefix, URI
};

// The xml prefix needs no declaration, and xfa_prefix must already be declared around the output.
// Other URIs get a prefix on first use and reuse it: two different ones become n0 and n1.
std::string qualified_data_name(std::string_view xfa_prefix, PrefixTable& table,
                                const std::optional<std::string>& ns, std::string_view local) {
    const std::string safe = xml_name(local);
    if (!ns) return safe;
    if (*ns == kXmlNamespace) return "xml:" + safe;
    if (*ns == kXfaDataNamespace) return fmt::format("{}:{}", xfa_prefix, safe);
    for (const auto& [prefix, uri] : table.pairs)
        if (uri == *ns) return fmt::format("{}:{}", prefix, safe);
    table.pairs.emplace_back(fmt::format("n{}", table.pairs.size()), *ns);
    return fmt::format("{}:{}", table.pairs.back().first, safe);
}

}  // namespace

std::vector<DataAttribute> owned_attributes(const xml::Node& element) {
    std::vector<DataAttribute> out;
    for (const xml::Attribute& a : element.attributes) {
        if (a.name == "xmlns" || a.uri == kXmlnsNamespace) continue;
        out.push_back({a.name, a.uri.empty() ? std::nullopt : std::optional(a.uri), a.value});
    }
    return out;
}

DataNode DataNode::from_element(const xml::Document& doc, std::size_t element) {
    const xml::Node& node = doc.node(element);
    DataNode out;
    out.name = node.name;
    if (!node.uri.empty()) out.ns = node.uri;
    out.attributes = owned_attributes(node);
    // Text on both sides of a child is joined: x, an element, then y gives the text "xy" and one
    // child.
    for (const std::size_t c : node.children) {
        const xml::Node& child = doc.node(c);
        if (child.kind == xml::NodeKind::Element)
            out.children.push_back(from_element(doc, c));
        else if (child.kind == xml::NodeKind::Text)
            out.text += child.text;
    }
    // Drops the indentation between children. An element without children keeps its text even if
    // it is only white space.
    if (!out.children.empty() && base::trim_white_space(out.text).empty()) out.text.clear();
    return out;
}

std::size_t count_data_nodes(const std::vector<DataNode>& nodes) {
    std::size_t count = 0;
    for (const DataNode& node : nodes) count += 1 + count_data_nodes(node.children);
    return count;
}

// The returned pointer is good only until the next call with the same root, because adding
// children can move existing nodes.
DataTreeNode* build_data_tree(DataTreeNode& root, const std::vector<SomSegment>& path,
                             std::size_t& budget) {
    if (path.size() > kMaxPathSteps) return nullptr;
    DataTreeNode* current = &root;
    for (const SomSegment& step : path) {
        if (step.index > kMaxNewIndex) return nullptr;
        // Occurrences are counted under the XML-safe name, so names that become equal share one
        // list.
        const std::string name = xml_name(step.name);
        std::vector<std::size_t>& positions = current->occurrences[name];
        if (step.index >= positions.size()) {
            // Indexes start at 0: for index 2 with one occurrence present, 2 - 1 + 1 = 2 nodes are
            // added.
            const std::size_t missing = step.index - positions.size() + 1;
            // Tested before this step creates anything, so the budget can't drop below zero and
            // wrap.
            if (missing > budget) return nullptr;
            budget -= missing;
            for (std::size_t i = 0; i < missing; ++i) {
                positions.push_back(current->children.size());
                current->children.push_back({name, {}, {}, {}});
            }
        }
        current = &current->children[positions[step.index]];
    }
    return current;
}

void write_data_tree(const DataTreeNode& node, std::string& out) {
    for (const DataTreeNode& child : node.children) {
        out += fmt::format("<{}>", child.name);
        // Only a node without children writes its value.
        if (child.children.empty())
            out += escape_xml_text(child.value).text;
        else
            write_data_tree(child, out);
        out += fmt::format("</{}>", child.name);
    }
}

std::string new_data_xml(const std::vector<ValueChange>& batch, std::vector<std::string>& notes) {
    DataTreeNode root;
    // One budget covers the whole batch, so a change that needs many nodes leaves fewer for those
    // after it. When two changes have the same path, the later value stands.
    std::size_t budget = kNewNodeBudget;
    for (const ValueChange& change : batch) {
        if (DataTreeNode* node = build_data_tree(root, change.path, budget))
            node->value = change.value;
        else
            add_field_note(notes,
                           "XFA data not written for fields whose data path is too deep or "
                           "repeats too often",
                           change.som);
        if (escape_xml_text(change.value).dropped)
            add_field_note(notes, "Characters XML can't hold were left out of the XFA data of",
                           change.som);
    }
    std::string out;
    write_data_tree(root, out);
    return out;
}

namespace {

void write_element_with(const DataNode& node, std::string_view xfa_prefix, std::string& out,
                        unsigned depth) {
    if (depth > kMaxWriteDepth) return;
    PrefixTable table;
    const std::string name = qualified_data_name(xfa_prefix, table, node.ns, node.name);
    // Attributes are collected first because naming them can add prefixes to the table, and the
    // declarations written before them must include those.
    std::string attributes;
    const std::size_t count = std::min(node.attributes.size(), kMaxAttributes);
    for (std::size_t i = 0; i < count; ++i) {
        const DataAttribute& a = node.attributes[i];
        attributes += fmt::format(" {}=\"{}\"", qualified_data_name(xfa_prefix, table, a.ns, a.name),
                                  escape_xml_text(a.value).text);
    }
    out += '<';
    out += name;
    for (const auto& [prefix, uri] : table.pairs)
        out += fmt::format(" xmlns:{}=\"{}\"", prefix, escape_xml_text(uri).text);
    out += attributes;
    if (node.text.empty() && node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += escape_xml_text(node.text).text;
    for (const DataNode& child : node.children) write_element_with(child, xfa_prefix, out, depth + 1);
    out += fmt::format("</{}>", name);
}

}  // namespace

// The depth is the level that node itself sits at. Starting from 0, levels 0 to 64 are written and
// deeper elements are left out with everything below them.
void write_element(const DataNode& node, std::string_view xfa_prefix, std::string& out,
                   unsigned depth) {
    write_element_with(node, xfa_prefix, out, depth);
}

}  // namespace folionix::xfa

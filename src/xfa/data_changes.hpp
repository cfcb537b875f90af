#pragma once

// The records every change to an XFA form's data travels in: imported data nodes, pending
// changes of scripts and commands, and the updates the datasets writer applies.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "xfa/som.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {

struct DataAttribute {
    std::string name;  // local name
    std::optional<std::string> ns;
    std::string value;
    bool operator==(const DataAttribute&) const = default;
};

// The real attributes of a parsed element in document order: namespace declarations are not
// attributes of the data.
std::vector<DataAttribute> owned_attributes(const xml::Node& element);

// One element of imported form data, owned as a tree.
struct DataNode {
    std::string name;  // local name
    std::optional<std::string> ns;
    std::vector<DataAttribute> attributes;
    std::string text;  // empty when it has children and only white space between them
    std::vector<DataNode> children;

    // Converts a parsed element and everything below it, namespace declarations left out.
    static DataNode from_element(const xml::Document& doc, std::size_t element);
    bool operator==(const DataNode&) const = default;
};

// Each record counts one plus everything below it.
std::size_t count_data_nodes(const std::vector<DataNode>& nodes);

// One entry of a value batch.
struct ValueChange {
    enum class Kind : std::uint8_t { Set, Ensure };  // set the value; make sure the node exists
    std::string som;  // names the field in notes
    std::vector<SomSegment> path;
    std::string value;
    Kind kind = Kind::Set;
};

struct ValueBatch {
    std::vector<ValueChange> changes;
};
struct RemoveNode {
    std::vector<SomSegment> path;
};
struct ReplaceData {
    std::vector<DataNode> nodes;
};
struct PictureValue {
    std::vector<SomSegment> path;
    std::string content_type;
    std::string base64;
};

// What the datasets writer applies, in the order value batch, removal, replacement, picture.
using DataUpdate = std::variant<ValueBatch, RemoveNode, ReplaceData, PictureValue>;

// A pending change of a script or command, kept by the session until it is flushed.
struct SetValue {
    std::vector<SomSegment> path;
    std::string value;
};
struct EnsureInstances {
    std::vector<SomSegment> parent;
    std::string name;
    std::uint32_t count = 0;
};
struct RemoveData {
    std::vector<SomSegment> path;
};
using DataChange = std::variant<SetValue, EnsureInstances, RemoveData>;

// New data elements one value batch may create, all its changes together.
inline constexpr std::size_t kNewNodeBudget = 20'000;

// A tree of new data elements grown from data paths, written as XML where the datasets lack
// them. The root has no name and is never written.
struct DataTreeNode {
    std::string name;  // XML-safe
    std::string value;
    std::vector<DataTreeNode> children;
    // For each child name, the positions in `children` of its occurrences, in order.
    std::map<std::string, std::vector<std::size_t>> occurrences;
};

// The node at the end of `path` below `root`, created with its missing ancestors and earlier
// occurrences; none for more than 64 steps, an index above 10,000, or more new nodes than
// `budget` allows. Nodes made for earlier steps stay.
DataTreeNode* build_data_tree(DataTreeNode& root, const std::vector<SomSegment>& path,
                             std::size_t& budget);
// Appends the children of `node` as XML, values escaped, without declarations or spacing.
void write_data_tree(const DataTreeNode& node, std::string& out);

// The XML of new data elements for every change of the batch, with notes for the changes that
// do not fit or lose characters.
std::string new_data_xml(const std::vector<ValueChange>& batch, std::vector<std::string>& notes);

// Appends a record as XML; elements in the XFA data namespace take `xfa_prefix`, other
// namespaces get declared prefixes n0, n1, ... Deeper than 64 levels nothing is written.
void write_element(const DataNode& node, std::string_view xfa_prefix, std::string& out,
                   unsigned depth);

}  // namespace folionix::xfa

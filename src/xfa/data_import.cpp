/*
 * Reads an XML data file and puts its records in place of the form's data. read_data_file applies
 * its limits, finds the data element by the shape of the root and converts the children, and
 * import_data passes the result to write_datasets as one ReplaceData. The document is not touched
 * until the whole file has been read, so a rejected file leaves it unchanged.
 */
#include <fmt/format.h>

#include "base/white_space.hpp"
#include "xfa/data_exchange.hpp"
#include "xfa/xml_text.hpp"
#include "xml/depth.hpp"

namespace folionix::xfa {
namespace {

// 16 * 1024 * 1024 bytes. The error text in read_data_file spells out the 16 by itself and has to
// change along with this.
constexpr std::size_t kMaxDataFile = 16'777'216;
constexpr std::size_t kMaxDataFileDepth = 64;
// A data file holds values only, so it stays well below what a whole form may hold.
constexpr std::size_t kMaxDataFileNodes = 1'000'000;

// Elements without a namespace are accepted as well as those in the XFA data namespace; one in
// another namespace is not taken for datasets or data.
bool data_namespace(const xml::Node& node) {
    return node.uri.empty() || node.uri == kXfaDataNamespace;
}

// Looks at direct children only and returns the first match.
std::optional<std::size_t> data_child(const xml::Document& doc, std::size_t element,
                                      std::string_view name) {
    for (const std::size_t c : doc.child_elements(element))
        if (doc.node(c).name == name && data_namespace(doc.node(c))) return c;
    return std::nullopt;
}

}  // namespace

Result<std::vector<DataNode>> read_data_file(std::string_view text,
                                             const std::optional<std::string>& expected_root) {
    if (text.size() > kMaxDataFile)
        return std::unexpected(XfaError::message(fmt::format("the data file is larger than {} MB", 16)));
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The size and depth limits are applied to the raw text, so a file that breaks them is turned
    // away before a node tree is built.
    if (xml_max_depth(text) > kMaxDataFileDepth)
        return std::unexpected(XfaError::message(
            fmt::format("the data file nests more than {} levels deep", kMaxDataFileDepth)));
    const auto doc = xml::parse(text, kMaxDataFileNodes);
    if (!doc)
        return std::unexpected(XfaError::template_unreadable(
            fmt::format("the data file is not XML: {}", doc.error().message())));
    const std::size_t root = doc->root();
    const xml::Node& node = doc->node(root);
    std::optional<std::size_t> data;
    if (node.name == "xdp") {
        const auto datasets = data_child(*doc, root, "datasets");
        if (!datasets) return std::unexpected(XfaError::template_unreadable("the XDP holds no datasets"));
        data = data_child(*doc, *datasets, "data");
        if (!data)
            return std::unexpected(XfaError::template_unreadable("the datasets hold no data element"));
    } else if (node.name == "datasets" && data_namespace(node)) {
        data = data_child(*doc, root, "data");
        if (!data)
            return std::unexpected(XfaError::template_unreadable("the datasets hold no data element"));
    } else if (node.name == "data" && data_namespace(node)) {
        data = root;
    } else if (!node.uri.empty()) {
        // Also reached by a datasets or data root in a foreign namespace, which the branches above
        // let through. A bare root is accepted only without a namespace.
        return std::unexpected(
            XfaError::template_unreadable(fmt::format("<{}> is not XFA form data", node.name)));
    } else if (expected_root && *expected_root != node.name) {
        // Names are compared only when the caller knows the form's data root; otherwise a bare
        // root of whatever name goes on to the next branch.
        return std::unexpected(XfaError::template_unreadable(
            fmt::format("the data file's root is <{}>; this form's data root is <{}>", node.name,
                        *expected_root)));
    } else {
        // Here the root itself is the one record, while the wrapped forms drop their data element
        // and give its children.
        return std::vector<DataNode>{DataNode::from_element(*doc, root)};
    }
    // A data element without child elements gives an empty list, not an error.
    std::vector<DataNode> records;
    for (const std::size_t child : doc->child_elements(*data))
        records.push_back(DataNode::from_element(*doc, child));
    return records;
}

Result<ImportReport> import_data(cos::Document& document, std::string_view text,
                                 const std::optional<std::string>& expected_root,
                                 std::optional<cos::ObjectId> earlier) {
    auto records = read_data_file(text, expected_root);
    if (!records) return std::unexpected(records.error());
    // Counted now because the records are moved into the update below.
    const std::size_t nodes = count_data_nodes(*records);
    std::vector<DataUpdate> updates;
    updates.push_back(ReplaceData{std::move(*records)});
    auto report = write_datasets(document, updates, earlier);
    if (!report) return std::unexpected(XfaError::pdf(report.error()));
    // A write that went through but changed nothing is a failure for the caller, explained by the
    // first note when there is one.
    if (!report->changed)
        return std::unexpected(XfaError::template_unreadable(
            report->notes.empty() ? std::string("the data could not be written") : report->notes.front()));
    return ImportReport{std::move(*report), nodes};
}

}  // namespace folionix::xfa

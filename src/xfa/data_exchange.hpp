#pragma once

// XFA data in and out of a form: data files imported as the form's data, the form's data
// exported as XDP or plain XML, and the pending changes of scripts and commands flushed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/datasets_writer.hpp"
#include "xfa/error.hpp"

namespace folionix::xfa {

// The records of an XFA data file: the data element's children of an XDP, a datasets packet
// or a data element, or a bare root (which must be `expected_root` when that is given).
Result<std::vector<DataNode>> read_data_file(std::string_view text,
                                             const std::optional<std::string>& expected_root);

struct ImportReport {
    DatasetsReport datasets;
    std::size_t nodes = 0;  // data nodes imported
};

// Replaces the form's data with the file's; fails with the writer's first note when nothing
// could be written.
Result<ImportReport> import_data(cos::Document& document, std::string_view text,
                                 const std::optional<std::string>& expected_root,
                                 std::optional<cos::ObjectId> earlier);

// The form's data as an XDP document (`xdp`, with a pdf element pointing at `href`) or as
// plain XML; the document is not changed.
Result<std::string> export_data(const cos::Document& document, bool xdp, std::string_view href);

// Applies a change to the session's in-memory data tree.
void apply_change(DataElement& root, const DataChange& change);

// Writes the queued changes into the datasets: value batches (the last change per node kept)
// split around removals.
std::expected<DatasetsReport, cos::Error> flush_data_changes(cos::Document& document,
                                                             const std::vector<DataChange>& changes,
                                                             std::optional<cos::ObjectId> earlier);

}  // namespace folionix::xfa

#pragma once

// An XFA form's data as the session holds it between writes: the data tree that scripts and
// commands change at once, and the queue of those changes not yet written into the datasets.

#include <expected>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/datasets_writer.hpp"

namespace folionix::engine {

class XfaDataQueue {
  public:
    // The data tree: the document's data as read on first use, with the queued changes applied.
    // A form without data starts from an empty tree.
    const xfa::DataElement& data(const cos::Document& document);

    // Applies the change to the tree at once and queues it for the next flush.
    void record(const cos::Document& document, xfa::DataChange change);

    const std::vector<xfa::DataChange>& pending() const { return pending_; }

    // Writes the queued changes into the document's datasets (replacing the stream `earlier`
    // names) and empties the queue; the tree is read again on next use, from what was written.
    std::expected<xfa::DatasetsReport, cos::Error> flush(cos::Document& document,
                                                         std::optional<cos::ObjectId> earlier);

    // The document changed under the tree (undo, redo, another command): with nothing queued,
    // the tree is read again on next use.
    void document_changed();

  private:
    std::optional<xfa::DataElement> tree_;
    std::vector<xfa::DataChange> pending_;
};

}  // namespace folionix::engine

/*
 * Keeps a form's data tree, read on first use, in step with a queue of changes until a flush
 * writes them into the document and drops both.
 */
#include "engine/session/xfa_data_queue.hpp"

#include <utility>

#include "xfa/data_exchange.hpp"

namespace folionix::engine {

const xfa::DataElement& XfaDataQueue::data(const cos::Document& document) {
    if (!tree_) tree_ = xfa::read_template_xml(document).value_or(xfa::DataElement{});
    return *tree_;
}

void XfaDataQueue::record(const cos::Document& document, xfa::DataChange change) {
    // Called for its side effect: tree_ must hold a value before it is dereferenced.
    data(document);
    xfa::apply_change(*tree_, change);
    pending_.push_back(std::move(change));
}

std::expected<xfa::DatasetsReport, cos::Error> XfaDataQueue::flush(
    cos::Document& document, std::optional<cos::ObjectId> earlier) {
    if (pending_.empty()) return xfa::DatasetsReport{};
    auto report = xfa::flush_data_changes(document, pending_, earlier);
    // A failed write returns before anything is cleared, so the changes stay queued.
    if (!report) return report;
    pending_.clear();
    tree_.reset();
    return report;
}

void XfaDataQueue::document_changed() {
    if (pending_.empty()) tree_.reset();
}

}  // namespace folionix::engine

#include "ui/window/document_links.hpp"

#include <memory>

#include "annot/links/list_links.hpp"

namespace folionix::ui {
namespace {

// The session's page list is read by the same walk as the annotation layer's, so its ids index
// the same pages.
std::vector<cos::ObjectId> page_ids_of(const engine::OpenDocument& doc) {
    std::vector<cos::ObjectId> ids;
    ids.reserve(doc.pages.size());
    for (const engine::PageInfo& page : doc.pages) ids.push_back(page.id);
    return ids;
}

}  // namespace

std::vector<annot::LinkInfo> links_on_page(const engine::OpenDocument& doc, std::uint64_t page) {
    if (!doc.document) return {};
    return annot::list_page_links(*doc.document, page_ids_of(doc), page);
}

canvas::PageLinks page_links_of(const engine::OpenDocument& doc) {
    if (!doc.document) return {};
    auto document = std::make_shared<const cos::Document>(doc.document->clone());
    auto ids = std::make_shared<const std::vector<cos::ObjectId>>(page_ids_of(doc));
    return canvas::PageLinks([document, ids](std::uint64_t page) {
        return annot::list_page_links(*document, *ids, page);
    });
}

}  // namespace folionix::ui

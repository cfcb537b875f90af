#include "ui/window/page_view/document_annotations.hpp"

#include <string>

#include "annot/comment_list.hpp"
#include "annot/links/list_links.hpp"

namespace folionix::ui {
namespace {

// The session's page list is read by the same walk as the annotation layer's, so its ids index
// the same pages.
using PageIds = std::shared_ptr<const std::vector<cos::ObjectId>>;

PageIds page_ids_of(const engine::OpenDocument& doc) {
    std::vector<cos::ObjectId> ids;
    ids.reserve(doc.pages.size());
    for (const engine::PageInfo& page : doc.pages)
        ids.push_back(page.id);
    return std::make_shared<const std::vector<cos::ObjectId>>(std::move(ids));
}

// A copy of the revision for the stores to read later: the session's document moves on with
// each edit. Copies share the file and its caches, so this costs the changes only.
using RevisionCopy = std::shared_ptr<const cos::Document>;

RevisionCopy revision_copy(const engine::OpenDocument& doc) {
    return std::make_shared<const cos::Document>(doc.document->clone());
}

canvas::PageLinks links_store(RevisionCopy document, PageIds ids) {
    return canvas::PageLinks([document, ids](std::uint64_t page) {
        return annot::list_page_links(*document, *ids, page);
    });
}

}  // namespace

std::vector<annot::LinkInfo> links_on_page(const engine::OpenDocument& doc, std::uint64_t page) {
    if (!doc.document)
        return {};
    return annot::list_page_links(*doc.document, *page_ids_of(doc), page);
}

std::shared_ptr<const canvas::PageAnnotations> page_annotations_of(
    const engine::OpenDocument& doc) {
    auto fresh = std::make_shared<canvas::PageAnnotations>();
    fresh->revision = doc.revision();
    fresh->page_labels.reserve(doc.pages.size());
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        fresh->page_labels.push_back(doc.pages[i].label.empty() ? std::to_string(i + 1)
                                                                : doc.pages[i].label);
    }
    if (!doc.document)
        return fresh;
    const RevisionCopy document = revision_copy(doc);
    const PageIds ids = page_ids_of(doc);
    fresh->links = links_store(document, ids);
    fresh->comments = canvas::PageComments([document, ids](std::uint64_t page) {
        return annot::list_page_comments(*document, *ids, page);
    });
    // The session's watch reads again only the pages an edit changed since it was last asked.
    const std::shared_ptr<engine::ContentWatch> watch = doc.content_watch();
    fresh->every_comment = std::make_shared<canvas::RevisionComments>(
        [document, ids, watch] { return watch->comments(*document, *ids); },
        [document, ids, watch] {
            return watch->quick_to_answer(*document, *ids, engine::kPagesReadInAFrame);
        });
    return fresh;
}

std::shared_ptr<const std::vector<annot::Comment>> comments_now(const canvas::TabView* view,
                                                                const engine::OpenDocument& doc) {
    if (view != nullptr && view->annotations && view->annotations->revision == doc.revision()) {
        // Shares the record's ownership, so a later revision's record leaves the list valid.
        return {view->annotations, &view->annotations->all_comments()};
    }
    return std::make_shared<const std::vector<annot::Comment>>(
        doc.document ? doc.content_watch()->comments(*doc.document, doc.page_ids())
                     : std::vector<annot::Comment>{});
}

std::shared_ptr<const std::vector<annot::Comment>> comments_soon(canvas::TabView& view,
                                                                 const engine::OpenDocument& doc,
                                                                 const std::function<void()>& done) {
    refresh_annotations(view, doc);
    return view.annotations->all_comments_soon(done);
}

void refresh_annotations(canvas::TabView& view, const engine::OpenDocument& doc) {
    if (view.annotations && view.annotations->revision == doc.revision())
        return;
    view.annotations = page_annotations_of(doc);
}

}  // namespace folionix::ui

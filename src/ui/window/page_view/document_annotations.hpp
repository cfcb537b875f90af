#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "annot/links/link_info.hpp"
#include "engine/session/open_document.hpp"
#include "ui/canvas/page_store.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {

// The links of one page of the document as it stands; none without a parsed document.
std::vector<annot::LinkInfo> links_on_page(const engine::OpenDocument& doc, std::uint64_t page);

// What the page view's tools read of the document at its current revision: comments and links
// of a page when it is first drawn, from a copy of that revision, and the page labels. Making it
// reads no annotation, so a new revision of a large document costs no more than its page count.
std::shared_ptr<const canvas::PageAnnotations> page_annotations_of(const engine::OpenDocument& doc);

// Every comment of the document as it stands. The page view's record of the current revision
// keeps its list, so what is drawn every frame or asked on each click reads the document once
// per revision; without such a record the session's watch answers, reading again only the pages
// changed since it was last asked.
std::shared_ptr<const std::vector<annot::Comment>> comments_now(const canvas::TabView* view,
                                                                const engine::OpenDocument& doc);

// The same without waiting for a large document, for what is drawn within a frame: null while
// the list is read on a thread of its own, after which `done` runs on that thread. The view's
// record of the current revision is made first when the page view has not made it yet.
std::shared_ptr<const std::vector<annot::Comment>> comments_soon(canvas::TabView& view,
                                                                 const engine::OpenDocument& doc,
                                                                 const std::function<void()>& done);

// Makes the view's record of what its tools read again once the document has changed.
void refresh_annotations(canvas::TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui

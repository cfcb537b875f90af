/*
 * Makes links of the web addresses in the current document's text, or removes the links it has.
 * Both commands first gather what they need from the open document, stop with a message when there
 * is nothing to do, and otherwise apply one edit for the whole document. The success text is set
 * only when apply_edit returns true.
 */
#include "ui/window/commands/link_commands.hpp"

#include <algorithm>

#include "annot/links/list_links.hpp"
#include "i18n/lookup.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/commands/web_links.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::links {

namespace {

// The rectangles of the document's links, by page: an address under one is already linked.
using LinkRects = std::vector<std::vector<std::array<double, 4>>>;

LinkRects link_rects_by_page(const cos::Document& document, std::size_t page_count) {
    LinkRects rects(page_count);
    for (const annot::LinkInfo& link : annot::list_links(document)) {
        // A link whose page is at or past page_count has no slot, and indexing with it would run
        // past the vector.
        if (link.page < page_count) rects[link.page].push_back(link.rect);
    }
    return rects;
}

}  // namespace

void create_from_text(AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !doc->document) return;
    auto context = doc->render_context(render::mupdf::mupdf_engine());
    if (!context) {
        app.set_status_with("{label} failed: {e}",
                            {{"label", std::string(i18n::tr("Create links"))},
                             {"e", context.error().to_string()}});
        return;
    }
    // The page number indexes both doc->pages and linked, so the smaller count bounds the loop:
    // with counts of 10 and 8, pages 0 to 7 are searched.
    const std::uint64_t pages = std::min<std::uint64_t>(doc->page_count(), doc->pages.size());
    const LinkRects linked = link_rects_by_page(*doc->document, pages);
    engine::EditOp::CreateWebLinks edit;
    std::uint64_t addresses = 0;
    for (std::uint64_t page = 0; page < pages; ++page) {
        auto text = context->extract_text(page, {});
        if (!text || text->chars.empty()) continue;
        for (engine::FoundAddress& found :
             unlinked_addresses(*text, doc->pages[page], page, linked[page])) {
            edit.found.push_back(std::move(found));
            ++addresses;
        }
    }
    if (addresses == 0) {
        app.set_status_tr("No unlinked web addresses were found in the text");
        return;
    }
    // The edit is moved away here, which is why the message relies on the separate count.
    if (editing::apply_edit(app, engine::EditOp{std::move(edit)}))
        app.set_status(created_links_text(addresses));
}

void remove_all(AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    // Counted before the edit, as the links are gone afterwards; a missing or unread document
    // counts as 0.
    const std::size_t count =
        doc != nullptr && doc->document ? annot::count_links(*doc->document) : 0;
    if (count == 0) {
        app.set_status_tr("No links to remove");
        return;
    }
    if (editing::apply_edit(app, engine::EditOp{engine::EditOp::RemoveAllLinks{}}))
        app.set_status(removed_links_text(count));
}

}  // namespace folionix::ui::links

#include "ui/window/commands/link_commands.hpp"

#include "annot/links/list_links.hpp"
#include "i18n/lookup.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/commands/web_links.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_annotations.hpp"

namespace folionix::ui::links {

namespace {

std::vector<std::array<double, 4>> link_rects_on(const canvas::PageLinks& links,
                                                 std::uint64_t page) {
    std::vector<std::array<double, 4>> rects;
    for (const annot::LinkInfo& link : *links.on_page(page)) rects.push_back(link.rect);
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
    const canvas::PageLinks links = page_links_of(*doc);
    engine::EditOp::CreateWebLinks edit;
    std::uint64_t addresses = 0;
    for (std::uint64_t page = 0; page < doc->page_count() && page < doc->pages.size(); ++page) {
        auto text = context->extract_text(page, {});
        if (!text || text->chars.empty()) continue;
        const auto linked = link_rects_on(links, page);
        for (engine::FoundAddress& found :
             unlinked_addresses(*text, doc->pages[page], page, linked)) {
            edit.found.push_back(std::move(found));
            ++addresses;
        }
    }
    if (addresses == 0) {
        app.set_status_tr("No unlinked web addresses were found in the text");
        return;
    }
    if (editing::apply_edit(app, engine::EditOp{std::move(edit)}))
        app.set_status(created_links_text(addresses));
}

void remove_all(AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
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

#include "ui/canvas/document_tab.hpp"

#include <algorithm>

#include "ui/widgets/pages_panel_rules.hpp"

namespace folionix::ui {

namespace {

std::vector<float> heights_of(std::span<const engine::PageInfo> pages) {
    std::vector<float> heights;
    heights.reserve(pages.size());
    for (const engine::PageInfo& page : pages)
        heights.push_back(page.height);
    return heights;
}

}  // namespace

DocumentTab::DocumentTab(std::uint64_t id, std::span<const engine::PageInfo> pages,
                         const DefaultView& defaults)
    : document_id(id),
      page_count(pages.size()),
      page_heights(heights_of(pages)),
      zoom(defaults.zoom),
      fit_mode(defaults.fit_mode),
      two_page(defaults.two_page),
      continuous(defaults.continuous),
      highlight_fields(defaults.highlight_fields) {}

void DocumentTab::rebuild_after_reload(std::span<const engine::PageInfo> pages) {
    DocumentTab fresh(document_id, pages, DefaultView{});
    fresh.zoom = zoom;
    fresh.fit_mode = fit_mode;
    fresh.view_rotation = view_rotation;
    fresh.current_page = current_page;
    fresh.grid_zoom = grid_zoom;
    fresh.two_page = two_page;
    fresh.continuous = continuous;
    fresh.organize_view = organize_view;
    fresh.highlight_fields = highlight_fields;
    fresh.notes_dismissed = notes_dismissed;
    fresh.close_requested = close_requested;
    fresh.cover_page = cover_page;
    // The first frame after a reload is not the tab's first: keep the reading position.
    fresh.has_laid_out = has_laid_out;
    fresh.select_page_input = true;
    fresh.snapshot = snapshot;
    fresh.view_rect = view_rect;
    fresh.view_size = view_size;
    fresh.back_history = std::move(back_history);
    fresh.forward_history = std::move(forward_history);
    fresh.find = std::move(find);
    // The old images stay on screen, marked stale, until their replacements arrive. What else
    // the tab held of the old pages (print previews, the tools' modes and gestures, the scroll
    // tracking) starts over with the new file.
    fresh.page_renders = std::move(page_renders);
    fresh.renderer_revision = renderer_revision;
    fresh.thumbnail_renders = std::move(thumbnail_renders);

    fresh.sync_pages(pages);
    if (fresh.current_page < pages.size()) {
        fresh.page_field_text = fresh.page_label_or_number(pages[fresh.current_page].label);
    }
    *this = std::move(fresh);
}

void DocumentTab::sync_pages(std::span<const engine::PageInfo> pages) {
    invalidate_renders();
    document_changed = true;
    page_count = pages.size();
    page_heights = heights_of(pages);
    const std::uint64_t last = last_page();
    current_page = std::min(current_page, last);
    std::erase_if(page_selection, [&](std::uint64_t page) { return page > last; });
    if (text_box && (page_count == 0 || text_box->page > last))
        text_box.reset();
    if (selection_anchor && *selection_anchor > last)
        selection_anchor.reset();
    pending_scroll.reset();
    pending_destination.reset();
    zoom_anchor.reset();
    reset_wheel_accel();
}

void DocumentTab::set_two_page(bool two, bool cont) {
    if (two != two_page) {
        two_page = two;
        pending_scroll = PendingScroll{current_page, 0};
        reset_wheel_accel();
    }
    if (cont != continuous) {
        continuous = cont;
        pending_scroll = PendingScroll{current_page, 0};
        reset_wheel_accel();
    }
}

void DocumentTab::invalidate_renders() {
    for (auto& [page, render] : page_renders)
        render.key = canvas::stale_render_key;
    for (const auto& [page, render] : thumbnail_renders)
        stale_thumbnails.insert(page);
    for (auto& [page, render] : print_renders)
        render.key = canvas::stale_render_key;
    grid_renders.clear();
    tile_renders.clear();
    stale_tiles.keys.clear();
    page_texts.clear();
    text_errors.clear();
    render_errors.clear();
    slow_pages.clear();
    render_waits.clear();
    live_painted_widgets.clear();
    // The images asked for from now on include every markup made so far.
    for (canvas::RecentMarkups::Entry& markup : recent_markups.entries)
        markup.settled = true;
    recent_shapes.settle(std::nullopt);
    // The next frame hands the renderer a full list again.
    sent_requests.clear();
    text_selection.reset();
    if (find) {
        find->hits.clear();
        find->current.reset();
    }
}

void DocumentTab::select_page_click(std::uint64_t page, bool shift, bool ctrl,
                                    bool keep_current) {
    // A page the document no longer has (a click on a card the last edit removed) selects nothing.
    if (page >= page_count) return;
    if (shift) {
        const std::uint64_t other = selection_anchor.value_or(current_page);
        page_selection.clear();
        for (std::uint64_t p = std::min(other, page); p <= std::max(other, page); ++p)
            page_selection.insert(p);
        return;
    }
    if (ctrl) {
        if (keep_current && page_selection.empty() && page != current_page)
            page_selection.insert(current_page);
        if (!page_selection.erase(page)) page_selection.insert(page);
    } else {
        page_selection = {page};
    }
    selection_anchor = page;
}

bool DocumentTab::queue_delete_pages(std::uint64_t pages_in_document) {
    auto deletion = widgets::delete_selected_pages(page_selection, current_page, pages_in_document);
    if (!deletion) return false;
    current_page = deletion->current;
    page_selection.clear();
    selection_anchor.reset();
    pending_operation = engine::EditOp{engine::EditOp::DeletePages{std::move(deletion->pages)}};
    return true;
}

void DocumentTab::select_pages(const std::vector<std::uint64_t>& pages) {
    page_selection.clear();
    for (const std::uint64_t page : pages) {
        if (page < page_count) page_selection.insert(page);
    }
    // The first chosen page becomes the one being read, without a history entry or a scroll:
    // choosing pages is not a jump, and Shift-clicks keep extending from where they did.
    if (!page_selection.empty()) current_page = *page_selection.begin();
}

bool DocumentTab::select_all() {
    if (organize_view) {
        page_selection.clear();
        for (std::uint64_t page = 0; page < page_count; ++page) page_selection.insert(page);
        selection_anchor = page_count > 0 ? std::optional(current_page) : std::nullopt;
        return !page_selection.empty();
    }
    const auto text = page_texts.find(current_page);
    if (text == page_texts.end() || !text->second || text->second->chars.empty()) return false;
    const std::uint64_t last = text->second->chars.size() - 1;
    text_selection = TextSelection{TextSelection::Kind::Range, 0, last, {}, current_page};
    return true;
}

bool DocumentTab::remove_last_vertex() { return canvas::remove_last_vertex(tools.comments); }

}  // namespace folionix::ui

#include "ui/canvas/tab_view.hpp"

#include <algorithm>
#include <cmath>

#include "ui/automation/test_probes.hpp"
#include "ui/canvas/page_images.hpp"

namespace folionix::ui::canvas {

render::PageJob job_for(const RenderRequest& request, std::span<const engine::PageInfo> pages,
                        std::uint32_t max_texture_side) {
    render::PageJob job;
    job.page = request.page;
    job.tag = request.key;
    job.scale = request.scale;
    job.text = request.text;
    job.extra.b = request.option;
    if (request.text) {
        job.scale = 1;
        return job;
    }
    if (request.tile && request.page < pages.size()) {
        const engine::PageInfo& page = pages[request.page];
        const TileOrigin origin =
            tile_origin(*request.tile, std::max(page.width, 1.0f), std::max(page.height, 1.0f),
                        request.scale, max_texture_side);
        job.area = render::Tile{origin.x, origin.y, request.tile->width, request.tile->height};
    }
    return job;
}

RendererAdapter::RendererAdapter(std::unique_ptr<render::Renderer> renderer,
                                 std::chrono::milliseconds least_wait)
    : renderer_(std::move(renderer)), least_wait_(least_wait) {}

void RendererAdapter::set_pages(std::span<const engine::PageInfo> pages,
                                std::uint32_t max_texture_side) {
    pages_ = pages;
    max_texture_side_ = max_texture_side;
}

void RendererAdapter::sync_requests(std::vector<RenderRequest> wanted) {
    const auto now = std::chrono::steady_clock::now();
    std::vector<render::PageJob> jobs;
    jobs.reserve(wanted.size());
    // Requests no longer wanted are cancelled; a result of one still arriving finds no request
    // and is dropped, as the view no longer asks for it. While a search is open the list holds a
    // text request per page, so the old map is replaced rather than searched per entry. A
    // request still wanted keeps the time it was first asked for.
    std::unordered_map<render::PageJob, SentRequest, render::PageJobHash> sent;
    sent.reserve(wanted.size());
    for (RenderRequest& request : wanted) {
        render::PageJob job = job_for(request, pages_, max_texture_side_);
        const auto before = sent_.find(job);
        const auto asked = before != sent_.end() ? before->second.asked : now;
        sent.insert_or_assign(job, SentRequest{std::move(request), asked});
        jobs.push_back(std::move(job));
    }
    sent_ = std::move(sent);
    if (renderer_) renderer_->sync_requests(std::move(jobs));
}

RenderResult RendererAdapter::answer(render::RenderResult result) {
    const auto found = sent_.find(result.job);
    RenderResult out;
    out.request = std::move(found->second.request);
    sent_.erase(found);
    out.pixels = std::move(result.pixels);
    out.error = std::move(result.error);
    out.page_text = std::move(result.text);
    out.width = result.width;
    out.height = result.height;
    out.render_ms = result.elapsed_ms;
    return out;
}

std::optional<RenderResult> RendererAdapter::take_due_result(
    std::chrono::steady_clock::time_point now) {
    std::erase_if(held_, [&](const HeldResult& h) { return !sent_.contains(h.result.job); });
    const auto due = std::ranges::find_if(held_, [&](const HeldResult& h) { return h.due <= now; });
    if (due == held_.end()) return std::nullopt;
    render::RenderResult result = std::move(due->result);
    held_.erase(due);
    return answer(std::move(result));
}

std::optional<RenderResult> RendererAdapter::next_result() {
    const auto now = std::chrono::steady_clock::now();
    if (auto held = take_due_result(now)) return held;
    while (renderer_) {
        std::optional<render::RenderResult> result = renderer_->request();
        if (!result) return std::nullopt;
        const auto found = sent_.find(result->job);
        if (found == sent_.end()) continue;
        const auto due = found->second.asked + least_wait_;
        if (due > now) {
            held_.push_back({std::move(*result), due});
            continue;
        }
        return answer(std::move(*result));
    }
    return std::nullopt;
}

bool RendererAdapter::is_inline() const {
    return renderer_ && renderer_->is_inline();
}

void pull_stored_view(settings::DocumentTab& stored, TabView& view) {
    DocumentTab& tab = view.tab;
    if (stored.pending_scroll) {
        tab.go_to_page(std::min(*stored.pending_scroll, tab.last_page()));
        stored.pending_scroll.reset();
    } else if (stored.current_page != view.stored.current_page) {
        tab.go_to_page(std::min(stored.current_page, tab.last_page()));
    }
    if (stored.zoom != view.stored.zoom && std::isfinite(stored.zoom)) {
        tab.zoom_about_centre(stored.zoom);
    }
    if (stored.two_page != view.stored.two_page || stored.continuous != view.stored.continuous) {
        tab.set_two_page(stored.two_page, stored.continuous);
    }
    if (stored.cover_page != view.stored.cover_page) {
        tab.cover_page = stored.cover_page;
        tab.pending_scroll = PendingScroll{tab.current_page, 0};
    }
    if (stored.organize != view.stored.organize) {
        tab.organize_view = stored.organize;
        if (tab.organize_view) {
            tab.organize_scroll_to = tab.current_page;
            // Entering the grid dropped a selection without the page being read: Shift-clicks
            // now extend from that page, not from the anchor of the selection that went.
            if (!view.stored.selection.empty() && stored.selection.empty()) {
                tab.selection_anchor = tab.current_page < tab.page_count
                                           ? std::optional(tab.current_page)
                                           : std::nullopt;
            }
        }
    }
    if (stored.selection != view.stored.selection) {
        tab.page_selection.clear();
        for (const std::uint64_t page : stored.selection) {
            if (page < tab.page_count) tab.page_selection.insert(page);
        }
    }
    // A search asked for by an option.
    if (stored.find && stored.find->open && (!tab.find || tab.find->query != stored.find->query)) {
        if (!tab.find) tab.find.emplace();
        tab.find->query = stored.find->query;
        tab.restart_find();
    }
    if (stored.rotation != view.stored.rotation) {
        tab.view_rotation = stored.rotation;
        tab.invalidate_renders();
    }
    if (stored.highlight_fields != view.stored.highlight_fields) {
        tab.highlight_fields = stored.highlight_fields;
    }
    if (stored.fields_notice_hidden != view.stored.fields_notice_hidden) {
        tab.notes_dismissed = stored.fields_notice_hidden;
    }
    if (stored.grid_zoom != view.stored.grid_zoom && std::isfinite(stored.grid_zoom)) {
        tab.grid_zoom = stored.grid_zoom;
    }
}

void push_stored_view(TabView& view, settings::DocumentTab& stored) {
    const DocumentTab& tab = view.tab;
    stored.current_page = tab.current_page;
    stored.page_count = tab.page_count;
    stored.zoom = tab.zoom;
    stored.two_page = tab.two_page;
    stored.continuous = tab.continuous;
    stored.cover_page = tab.cover_page;
    stored.rotation = tab.view_rotation;
    if (tab.find) {
        stored.find = settings::FindState{true, tab.find->query, tab.find->searched};
    } else {
        stored.find.reset();
    }
    stored.organize = tab.organize_view;
    stored.selection = tab.page_selection;
    stored.highlight_fields = tab.highlight_fields;
    stored.fields_notice_hidden = tab.notes_dismissed;
    stored.grid_zoom = tab.grid_zoom;
    view.stored = {tab.current_page,  tab.zoom,          tab.two_page,       tab.continuous,
                   tab.cover_page,    tab.view_rotation, tab.organize_view,  tab.page_selection,
                   tab.highlight_fields, tab.notes_dismissed, tab.grid_zoom};
}

namespace {

// How soon a view looks again for its document's drawn bytes while they are being made.
constexpr double drawn_bytes_poll_seconds = 0.05;

}  // namespace

bool refresh_renderer(TabView& view, const engine::OpenDocument& document,
                      const RendererFactory& make) {
    const bool same_state = view.renderer && view.rendered_revision == document.revision();
    if (same_state && view.rendered_final) return true;
    auto bytes = document.render_bytes_now();
    if (!bytes) return same_state;
    if (!bytes->final) {
        view.repaint_after = std::min(view.repaint_after.value_or(drawn_bytes_poll_seconds),
                                      drawn_bytes_poll_seconds);
    }
    if (same_state) {
        if (!bytes->final) return true;
        view.rendered_final = true;
        // Most documents have no comment without an appearance: the bytes shown are final.
        if (view.rendered_bytes.lock() == bytes->bytes) return true;
    }
    std::unique_ptr<render::Renderer> renderer = make(document, bytes->bytes);
    if (!renderer) return false;
    const bool replaced = view.renderer != nullptr;
    // A new state the edit path marked page by page needs no other page drawn again.
    const bool marked_by_edit = view.rendered_revision != document.revision() &&
                                view.refreshed_revision == document.revision();
    // A parse of other bytes than these (a state already edited) is simply dropped.
    if (!replaced && view.early_parse) renderer->take_early_parse(std::move(view.early_parse));
    view.early_parse.reset();
    view.renderer =
        std::make_unique<RendererAdapter>(std::move(renderer), control::test_page_wait());
    view.rendered_revision = document.revision();
    view.tab.renderer_revision = document.revision();
    view.rendered_bytes = bytes->bytes;
    view.rendered_final = bytes->final;
    // Images of the old state stay on screen until the new ones arrive.
    if (replaced && !marked_by_edit) view.tab.sync_pages(document.pages);
    if (replaced && marked_by_edit) {
        // Images the old renderer drew of these pages after the edit show the old state; and
        // the new renderer holds none of the old one's requests: the next frame hands it all.
        for (const std::uint64_t page : view.refreshed_pages) view.tab.invalidate_page(page);
        view.tab.sent_requests.clear();
    }
    view.refreshed_pages.clear();
    return true;
}

}  // namespace folionix::ui::canvas

#include "ui/window/document_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "render/mupdf/mupdf_engine.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui::canvas {

namespace {

TextureHooks texture_hooks;

std::vector<std::pair<float, float>> page_sizes(const engine::OpenDocument& doc) {
    std::vector<std::pair<float, float>> sizes;
    sizes.reserve(doc.pages.size());
    for (const engine::PageInfo& p : doc.pages) {
        const bool usable = p.width > 0 && p.height > 0 && std::isfinite(p.width) &&
                            std::isfinite(p.height);
        sizes.emplace_back(usable ? p.width : 595.2756f, usable ? p.height : 841.8898f);
    }
    return sizes;
}

// Render scales are rounded so that small width changes reuse the textures made before.
float render_scale(float zoom) {
    return std::max(0.05f, std::round(zoom * 20.0f) / 20.0f);
}

}  // namespace

PageView::~PageView() {
    for (const auto& [page, texture] : textures) release_texture(texture.id);
}

PageState PageView::state(std::uint64_t page) const {
    if (textures.contains(page)) return PageState::Ready;
    if (errors.contains(page)) return PageState::Failed;
    return PageState::Pending;
}

void set_texture_hooks(TextureHooks hooks) {
    texture_hooks = hooks;
}

void release_texture(std::uintptr_t id) {
    if (id != 0 && texture_hooks.release != nullptr) texture_hooks.release(id);
}

ColumnLayout column_layout(const std::vector<std::pair<float, float>>& sizes, float zoom) {
    ColumnLayout layout;
    layout.tops.reserve(sizes.size());
    float y = page_margin;
    for (const auto& [w, h] : sizes) {
        layout.tops.push_back(y);
        y += h * zoom + page_gap;
    }
    layout.total_height = sizes.empty() ? 0 : y - page_gap + page_margin;
    return layout;
}

std::vector<std::uint64_t> visible_pages(const ColumnLayout& layout,
                                         const std::vector<std::pair<float, float>>& sizes,
                                         float zoom, float top, float bottom) {
    std::vector<std::uint64_t> pages;
    // The tops ascend: start at the last page that begins above the view.
    auto it = std::upper_bound(layout.tops.begin(), layout.tops.end(), top);
    std::size_t i = it == layout.tops.begin() ? 0 : static_cast<std::size_t>(it - layout.tops.begin()) - 1;
    for (; i < sizes.size() && layout.tops[i] < bottom; ++i) {
        if (layout.tops[i] + sizes[i].second * zoom > top) pages.push_back(i);
    }
    return pages;
}

PageView& page_view_for(App& app, std::uint64_t document_id) {
    auto& slot = app.page_views[document_id];
    if (!slot) {
        slot = std::make_unique<PageView>();
        if (const engine::OpenDocument* doc = app.engine.find(document_id);
            doc != nullptr && doc->file_bytes) {
            auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
                doc->file_bytes->bytes().begin(), doc->file_bytes->bytes().end());
            render::RenderSettings settings;
            if (doc->password) {
                settings.password = std::make_shared<const std::string>(std::string(doc->password->view()));
            }
            slot->renderer = std::make_unique<render::Renderer>(
                render::mupdf::mupdf_engine(), std::move(bytes), 1, std::move(settings), false);
        }
    }
    return *slot;
}

void document_view(App& app, std::size_t tab, float width, float height) {
    if (tab >= app.tabs.size()) return;
    const std::uint64_t id = app.tabs[tab].document_id;
    const engine::OpenDocument* doc = app.engine.find(id);
    if (doc == nullptr) return;
    PageView& view = page_view_for(app, id);
    view.drawn = true;
    view.frame_wanted.clear();

    const auto sizes = page_sizes(*doc);
    float widest = 1;
    for (const auto& s : sizes) widest = std::max(widest, s.first);
    // Fit width: the widest page fills the view less its margins.
    view.zoom = std::max(0.05f, (width - 2 * page_margin - ImGui::GetStyle().ScrollbarSize) / widest);
    const ColumnLayout layout = column_layout(sizes, view.zoom);

    ImGui::BeginChild("##document_view", ImVec2(width, height), false,
                      ImGuiWindowFlags_AlwaysVerticalScrollbar);
    ImGui::Dummy(ImVec2(1, layout.total_height));
    if (view.scroll_to) {
        ImGui::SetScrollY(*view.scroll_to);
        view.scroll = *view.scroll_to;
        view.scroll_to.reset();
    } else {
        view.scroll = ImGui::GetScrollY();
    }
    const ImVec2 origin = ImGui::GetWindowPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float scale = render_scale(view.zoom);
    const std::vector<std::uint64_t> shown =
        visible_pages(layout, sizes, view.zoom, view.scroll, view.scroll + height);
    // Page images are large: only the pages in view and their near neighbours keep theirs.
    if (!shown.empty()) {
        const std::uint64_t keep_from = shown.front() > kept_neighbours ? shown.front() - kept_neighbours : 0;
        const std::uint64_t keep_to = shown.back() + kept_neighbours;
        std::erase_if(view.textures, [&](const auto& entry) {
            const bool far = entry.first < keep_from || entry.first > keep_to;
            if (far) release_texture(entry.second.id);
            return far;
        });
    }
    for (std::uint64_t page : shown) {
        const float w = sizes[page].first * view.zoom;
        const float h = sizes[page].second * view.zoom;
        const float x = origin.x + std::max(page_margin, (width - w) / 2);
        const float y = origin.y + layout.tops[page] - view.scroll;
        const ImVec2 a(x, y), b(x + w, y + h);
        draw->AddRectFilled(a, b, IM_COL32(255, 255, 255, 255));
        auto texture = view.textures.find(page);
        if (texture != view.textures.end()) {
            draw->AddImage(reinterpret_cast<ImTextureID>(texture->second.id), a, b);
        }
        if (texture == view.textures.end() || texture->second.scale != scale) {
            if (!view.errors.contains(page)) {
                view.frame_wanted.push_back(render::page_image_job(page, scale));
            }
        }
        if (auto e = view.errors.find(page); e != view.errors.end()) {
            draw->AddText(ImVec2(x + 8, y + 8), IM_COL32(160, 30, 30, 255), e->second.c_str());
        }
        draw->AddRect(a, b, IM_COL32(200, 200, 205, 255));
    }
    ImGui::EndChild();
}

bool schedule_renders(App& app) {
    bool outstanding = false;
    for (auto& [id, view] : app.page_views) {
        if (!view->renderer) continue;
        if (view->drawn && view->frame_wanted != view->wanted) {
            view->wanted = view->frame_wanted;
            view->renderer->sync_requests(view->wanted);
        }
        view->drawn = false;
        for (int i = 0; i < results_per_frame; ++i) {
            std::optional<render::RenderResult> result = view->renderer->request();
            if (!result) break;
            // What arrived after this frame's drawing shows on the next one.
            outstanding = true;
            const std::uint64_t page = result->job.page;
            if (result->error) {
                view->errors[page] = *result->error;
                continue;
            }
            if (result->pixels.empty() || texture_hooks.upload == nullptr) continue;
            PageTexture texture{texture_hooks.upload(result->pixels.data(), result->width,
                                                     result->height),
                                result->width, result->height, result->job.scale};
            auto [it, inserted] = view->textures.try_emplace(page, texture);
            if (!inserted) {
                release_texture(it->second.id);
                it->second = texture;
            }
        }
        // Still waiting for a page we asked for.
        for (const render::PageJob& job : view->wanted) {
            auto t = view->textures.find(job.page);
            if ((t == view->textures.end() || t->second.scale != job.scale) &&
                !view->errors.contains(job.page)) {
                outstanding = true;
                break;
            }
        }
    }
    return outstanding;
}

}  // namespace folionix::ui::canvas

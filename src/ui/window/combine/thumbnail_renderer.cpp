/*
 * Adapts a render::Renderer to the ThumbnailRenderer interface: the factory builds one over a
 * request's bytes and password, send() asks it for a page picture, and take() passes back what has
 * come out, until detach() gives up the workers.
 */
#include "ui/window/combine/thumbnail_renderer.hpp"

#include <utility>

#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"

namespace folionix::ui::combine {

namespace {

class PageRenderer final : public ThumbnailRenderer {
  public:
    explicit PageRenderer(render::Renderer renderer) : renderer_(std::move(renderer)) {}

    void send(std::uint64_t page, std::uint64_t generation, float scale) override {
        // The generation rides in the job's tag, so a result says which request it answers.
        renderer_->sync_requests({render::page_image_job(page, scale, generation)});
    }

    // Empty when the renderer has no result to give. Page and scale are not copied over, so the
    // generation alone ties a picture to its send().
    std::optional<ThumbnailResult> take() override {
        std::optional<render::RenderResult> result = renderer_->request();
        if (!result) return std::nullopt;
        ThumbnailResult taken;
        taken.generation = result->job.tag;
        taken.pixels = std::move(result->pixels);
        taken.width = result->width;
        taken.height = result->height;
        taken.error = std::move(result->error);
        return taken;
    }

    bool is_inline() const override { return renderer_->is_inline(); }
    std::size_t running_workers() const override { return renderer_->live_workers(); }

    // Has to be the last call: the other methods dereference renderer_, which is empty from here
    // on.
    std::vector<render::WorkerHandle> detach() override {
        std::vector<render::WorkerHandle> workers = render::Renderer::retire(std::move(*renderer_));
        renderer_.reset();
        return workers;
    }

  private:
    // Optional so that detach() can end the renderer before this object goes; set from
    // construction until then.
    std::optional<render::Renderer> renderer_;
};

}  // namespace

std::unique_ptr<ThumbnailRenderer> make_thumbnail_renderer(const ThumbnailRequest& request) {
    render::RenderSettings settings;
    settings.password = request.password;
    return std::make_unique<PageRenderer>(
        render::Renderer(render::mupdf::mupdf_engine(), request.bytes, 1, std::move(settings), false));
}

}  // namespace folionix::ui::combine

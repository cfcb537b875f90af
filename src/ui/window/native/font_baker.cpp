#include "ui/window/native/font_baker.hpp"

#include <system_error>
#include <utility>

#include "ui/theme/interface_fonts.hpp"

namespace folionix::ui::native {

void drop_atlas(std::unique_ptr<ImFontAtlas> atlas) {
    if (atlas == nullptr) return;
    theme::forget_font_set(*atlas);
    atlas.reset();
}

FontBaker::FontBaker(std::function<void()> wake) : wake_(std::move(wake)) {}

FontBaker::~FontBaker() {
    pending_.reset();
    join_and_drop();
}

void FontBaker::join_and_drop() {
    if (thread_.joinable()) thread_.join();
    running_ = false;
    done_ = false;
    drop_atlas(std::move(baking_.atlas));
}

void FontBaker::start(Request request) {
    baking_ = Baked{std::make_unique<ImFontAtlas>(), request.pixels_per_point, false};
    done_ = false;
    running_ = true;
    set_ = std::move(request.set);
    const auto work = [this] {
        baking_.built =
            theme::install_font_set(*baking_.atlas, std::move(set_), baking_.pixels_per_point);
        // The texture's pixels are made here too: their conversion to colour takes a while
        // for a large atlas. The window only applies the theme's opacity and uploads them.
        unsigned char* pixels_out = nullptr;
        int w = 0, h = 0;
        baking_.atlas->GetTexDataAsRGBA32(&pixels_out, &w, &h);
        done_ = true;
        if (wake_) wake_();
    };
    try {
        thread_ = std::thread(work);
    } catch (const std::system_error&) {
        work();  // no thread to be had: baked here, as before there was a thread
    }
}

void FontBaker::request(fonts::FontSet set, float pixels_per_point) {
    Request next{std::move(set), pixels_per_point};
    if (running_) {
        pending_ = std::move(next);
        return;
    }
    start(std::move(next));
}

std::optional<FontBaker::Baked> FontBaker::take() {
    if (!running_ || !done_) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    running_ = false;
    done_ = false;
    if (pending_) {
        // Superseded while it baked.
        drop_atlas(std::move(baking_.atlas));
        Request next = std::move(*pending_);
        pending_.reset();
        start(std::move(next));
        return std::nullopt;
    }
    return std::exchange(baking_, Baked{});
}

}  // namespace folionix::ui::native

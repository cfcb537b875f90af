#pragma once

#include <imgui.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ui_services/interface_font_set.hpp"

namespace folionix::ui::native {

// The interface fonts baked into a new atlas on a thread of its own, so that the window keeps
// answering with the atlas it has meanwhile: with an installed Chinese face the glyphs of nine
// sizes take over a second to rasterise. The window swaps the finished atlas in between frames.
//
// The toolkit counts every allocation in the current context, from any thread; that counter is
// the only state of the context the baking touches (it reads nothing else of it), and only the
// toolkit's metrics window shows it. So the context must outlive the baking: the window ends
// the baker before it destroys the context.
class FontBaker {
public:
    struct Baked {
        std::unique_ptr<ImFontAtlas> atlas;
        float pixels_per_point = 1;
        bool built = false;  // false: the atlas holds the toolkit's font alone
    };

    // `wake` is called from the thread when a bake has ended.
    explicit FontBaker(std::function<void()> wake);
    // Waits for a bake under way and drops its atlas.
    ~FontBaker();
    FontBaker(const FontBaker&) = delete;
    FontBaker& operator=(const FontBaker&) = delete;

    // Bakes the set at the size. A bake already under way can't be stopped: its atlas is dropped
    // when it ends and this one starts then; a request still waiting is replaced.
    void request(fonts::FontSet set, float pixels_per_point);
    // The atlas of the newest request once it is baked, handed over once.
    std::optional<Baked> take();
    // A request is baking or waiting.
    bool busy() const { return running_ || pending_.has_value(); }

private:
    struct Request {
        fonts::FontSet set;
        float pixels_per_point;
    };
    void start(Request request);
    void join_and_drop();

    std::function<void()> wake_;
    std::optional<Request> pending_;
    bool running_ = false;
    std::atomic<bool> done_{false};
    Baked baking_;
    fonts::FontSet set_;  // the set the thread bakes, handed to it
    std::thread thread_;
};

// Drops an atlas built by theme::install_font_set with the fonts remembered for it.
void drop_atlas(std::unique_ptr<ImFontAtlas> atlas);

}  // namespace folionix::ui::native

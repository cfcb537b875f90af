#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <thread>

namespace folionix::ui::native {

// The built-in interface fonts baked on a thread of their own while the window system and its OpenGL
// context start: baking thousands of glyphs at nine sizes and starting a software OpenGL driver
// both take a while before the first frame, and neither needs the other.
//
// No toolkit context may exist while the thread bakes: every allocation the toolkit makes, on
// any thread, counts itself in the current context, so a context made meanwhile would be written
// from two threads. The context is therefore made here, by create_context(), after the baking
// has ended; until then the window system, OpenGL and the application start without one.
class EarlyFonts {
public:
    // Starts baking the fonts of the script variant at one pixel per point.
    explicit EarlyFonts(std::uint8_t variant);
    ~EarlyFonts();
    EarlyFonts(const EarlyFonts&) = delete;
    EarlyFonts& operator=(const EarlyFonts&) = delete;

    // Waits for the baking to end, then makes the toolkit's context, current, with this atlas
    // (which must outlive it).
    ImGuiContext* create_context();
    // After create_context(): whether the atlas holds the fonts of `variant` at
    // `pixels_per_point`, so that it needs no baking of its own.
    bool baked(std::uint8_t variant, float pixels_per_point) const;

private:
    void wait();

    std::unique_ptr<ImFontAtlas> atlas_ = std::make_unique<ImFontAtlas>();
    std::uint8_t variant_;
    bool built_ = false;
    std::thread thread_;
};

}  // namespace folionix::ui::native

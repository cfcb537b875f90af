#pragma once

#include <imgui.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "ui_services/interface_font_set.hpp"

namespace folionix::ui::native {

// The installed fallback faces of the interface (other scripts, symbols, Chinese names), read
// only once a drawn text needs one. Looking them up and reading them, a Chinese collection above
// all, and baking their glyphs cost more than the rest of the start, and most sessions draw no
// character the built-in faces lack; so the window starts with the built-in faces and reads the
// fallbacks on a thread of its own the first time a frame draws the missing-glyph sign.
class LateFallbacks {
public:
    enum class Stage : std::uint8_t { NotNeeded, Reading, Read, Installed };

    LateFallbacks() = default;
    ~LateFallbacks();
    LateFallbacks(const LateFallbacks&) = delete;
    LateFallbacks& operator=(const LateFallbacks&) = delete;

    // Starts reading the fallbacks of the script variant; only the first call does anything.
    // `wake` is called from the thread once they are read.
    void start(std::uint8_t variant, std::function<void()> wake);
    // The fallbacks once read, handed over once; the stage is then Installed.
    std::optional<fonts::Fallbacks> take();
    Stage stage() const;
    // The variant whose fallbacks are read, once started.
    std::uint8_t variant() const { return variant_; }

private:
    std::uint8_t variant_ = 0;
    std::atomic<Stage> stage_{Stage::NotNeeded};
    fonts::Fallbacks read_;
    std::thread thread_;
};

// Whether the frame draws the missing-glyph sign of one of the atlas's fonts, which the toolkit
// puts where a font has no glyph for a character. Only the atlas's own texture is looked
// at, so page pictures cost nothing.
bool draws_missing_glyph(const ImDrawData& data, const ImFontAtlas& atlas);

}  // namespace folionix::ui::native

/*
 * Adds up the ink of many small boxes as one float of coverage per pixel, then turns the sums into
 * a texture that is drawn as a single image. A canvas starts in over, which can refuse; boxes then
 * go in through add, and finish hands back a place on screen and a stamp rather than the texture
 * itself. The stamp is the key into a static list of textures that finish and draw_tiny_glyphs
 * share and both prune. A picture can therefore outlive its texture, which draw_tiny_glyphs
 * reports with false. The pixel buffers are static too and are reused between pictures.
 */
#include "ui/window/overlays/tiny_glyphs.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/window/native/texture_sink.hpp"

namespace folionix::ui::canvas {

namespace {

// The pictures' textures, the frame that drew each last: only the window's thread draws.
struct ShownPicture {
    std::uint64_t stamp = 0;
    // Zero when no upload hook is set; the entry is still listed, but release is not called for
    // it.
    std::uintptr_t texture = 0;
    int frame = 0;
};

std::vector<ShownPicture>& shown_pictures() {
    static std::vector<ShownPicture> shown;
    return shown;
}

// Releases the textures no draw of this frame used but `keep`'s: those frames are rendered.
void release_undrawn(std::uint64_t keep) {
    const int frame = ImGui::GetFrameCount();
    const TextureHooks& hooks = texture_hooks();
    std::erase_if(shown_pictures(), [&](const ShownPicture& shown) {
        // A texture used in this frame must stay, because the frame's draw list still refers to it
        // until it is rendered.
        if (shown.stamp == keep || shown.frame == frame) return false;
        if (hooks.release != nullptr && shown.texture != 0) hooks.release(shown.texture);
        return true;
    });
}

// Scratch kept from one picture to the next: a keystroke makes a new one, and fresh memory is
// dear to touch.
std::vector<std::uint32_t>& picture_pixels() {
    static std::vector<std::uint32_t> pixels;
    return pixels;
}

// A share from 0 to 1 as a byte (more than 1 is full).
std::uint32_t channel(float value) {
    // Adding a half before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp matters because overlapping boxes can sum to more than 1.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The alpha byte is ignored: how strong a box is comes from the ink given to add.
std::array<float, 3> rgb_of(std::uint32_t colour) {
    return {static_cast<float>((colour >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((colour >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((colour >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f};
}
}  // namespace

std::optional<TinyGlyphCanvas> TinyGlyphCanvas::over(ImVec2 min, ImVec2 max, const PixelGrid& grid) {
    min = ImVec2(std::max(min.x, grid.clip_min.x), std::max(min.y, grid.clip_min.y));
    max = ImVec2(std::min(max.x, grid.clip_max.x), std::min(max.y, grid.clip_max.y));
    // Written as a negation so that a NaN coordinate is refused along with an empty box, before
    // the casts to int below.
    if (!(min.x < max.x && min.y < max.y)) return std::nullopt;
    // Rounded outwards to whole pixels so that the edges keep their partial coverage. With origin
    // 0 and scale 2, a box from 10.3 to 20.1 covers 20.6 to 40.2 and gets pixels 20 to 41, a width
    // of 21.
    const int x0 = static_cast<int>(std::floor((min.x - grid.origin.x) * grid.scale.x));
    const int y0 = static_cast<int>(std::floor((min.y - grid.origin.y) * grid.scale.y));
    const int x1 = static_cast<int>(std::ceil((max.x - grid.origin.x) * grid.scale.x));
    const int y1 = static_cast<int>(std::ceil((max.y - grid.origin.y) * grid.scale.y));
    const auto side = static_cast<int>(max_texture_side());
    if (x1 - x0 > side || y1 - y0 > side) return std::nullopt;
    return TinyGlyphCanvas(grid, x0, y0, x1 - x0, y1 - y0);
}

TinyGlyphCanvas::TinyGlyphCanvas(const PixelGrid& grid, int x0, int y0, int width, int height)
    : grid_(grid), x0_(x0), y0_(y0), width_(width), height_(height) {
    // Taking the spare leaves it empty, so a second canvas alive at the same time allocates its
    // own buffer. The assign below clears what the last canvas left.
    alpha_ = std::move(spare());
    alpha_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
}

TinyGlyphCanvas::TinyGlyphCanvas(TinyGlyphCanvas&&) noexcept = default;
TinyGlyphCanvas& TinyGlyphCanvas::operator=(TinyGlyphCanvas&&) noexcept = default;

TinyGlyphCanvas::~TinyGlyphCanvas() {
    // The larger buffer is the one kept, so the spare grows to the largest canvas seen. A canvas
    // that was moved from has no buffer left and changes nothing here.
    if (alpha_.capacity() > spare().capacity()) spare() = std::move(alpha_);
}

std::vector<float>& TinyGlyphCanvas::spare() {
    static std::vector<float> alpha;
    return alpha;
}

// Called when a second colour first arrives. All ink so far had the first colour, so its share per
// pixel is exactly alpha times that colour; from then on add keeps both sums.
void TinyGlyphCanvas::keep_colours() {
    const Rgb first = rgb_of(*colour_);
    colours_.resize(alpha_.size());
    for (std::size_t i = 0; i < alpha_.size(); ++i)
        colours_[i] = {alpha_[i] * first[0], alpha_[i] * first[1], alpha_[i] * first[2]};
}

void TinyGlyphCanvas::add(ImVec2 min, ImVec2 max, float ink, std::uint32_t colour) {
    // The box in the canvas's pixels, cut to it.
    const float x0 = std::max((min.x - grid_.origin.x) * grid_.scale.x - static_cast<float>(x0_), 0.0f);
    const float y0 = std::max((min.y - grid_.origin.y) * grid_.scale.y - static_cast<float>(y0_), 0.0f);
    const float x1 = std::min((max.x - grid_.origin.x) * grid_.scale.x - static_cast<float>(x0_),
                              static_cast<float>(width_));
    const float y1 = std::min((max.y - grid_.origin.y) * grid_.scale.y - static_cast<float>(y0_),
                              static_cast<float>(height_));
    // Returning before the colour is set means that a canvas which took no ink still has none, and
    // finish then gives no picture.
    if (!(x0 < x1 && y0 < y1) || ink <= 0) return;
    if (!colour_) colour_ = colour;
    // This has to run before the new box touches alpha_, or its ink would be counted in the first
    // colour.
    if (colours_.empty() && colour != *colour_) keep_colours();
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    // The last test keeps the four writes below inside the buffer, since they touch the next
    // column and row even when their share is 0. A box in the last column or row takes the loop
    // instead.
    if (colours_.empty() && x1 <= static_cast<float>(ix + 2) && y1 <= static_cast<float>(iy + 2) &&
        ix + 1 < width_ && iy + 1 < height_) {
        // Nearly every glyph: one colour, a box within two pixels each way.
        const float left = std::min(x1, static_cast<float>(ix + 1)) - x0;
        // From 3.25 to 4.5 the left pixel gets 4 - 3.25 = 0.75 and the right one 4.5 - 4 = 0.5.
        const float right = std::max(x1 - static_cast<float>(ix + 1), 0.0f);
        const float upper = std::min(y1, static_cast<float>(iy + 1)) - y0;
        const float lower = std::max(y1 - static_cast<float>(iy + 1), 0.0f);
        float* at = alpha_.data() + static_cast<std::ptrdiff_t>(iy) * width_ + ix;
        at[0] += ink * left * upper;
        at[1] += ink * right * upper;
        at[width_] += ink * left * lower;
        at[width_ + 1] += ink * right * lower;
        return;
    }
    const Rgb rgb = rgb_of(colour);
    for (int py = static_cast<int>(y0); static_cast<float>(py) < y1; ++py) {
        const float covered_y =
            std::min(y1, static_cast<float>(py + 1)) - std::max(y0, static_cast<float>(py));
        const std::size_t row = static_cast<std::size_t>(py) * static_cast<std::size_t>(width_);
        for (int px = static_cast<int>(x0); static_cast<float>(px) < x1; ++px) {
            const float covered_x =
                std::min(x1, static_cast<float>(px + 1)) - std::max(x0, static_cast<float>(px));
            // The ink is spread by the area of the pixel that the box covers, so a box's total
            // does not depend on how it falls on the grid.
            const float a = ink * covered_x * covered_y;
            const std::size_t at = row + static_cast<std::size_t>(px);
            alpha_[at] += a;
            if (colours_.empty()) continue;
            colours_[at][0] += a * rgb[0];
            colours_[at][1] += a * rgb[1];
            colours_[at][2] += a * rgb[2];
        }
    }
}

std::optional<TinyGlyphPicture> TinyGlyphCanvas::finish() {
    if (!colour_) return std::nullopt;
    std::vector<std::uint32_t>& pixels = picture_pixels();
    // Old values may remain after the resize; both branches below write every pixel.
    pixels.resize(alpha_.size());
    if (colours_.empty()) {
        const std::uint32_t rgb = *colour_ & ~IM_COL32_A_MASK;
        for (std::size_t i = 0; i < alpha_.size(); ++i)
            pixels[i] = rgb | (channel(alpha_[i]) << IM_COL32_A_SHIFT);
    } else {
        for (std::size_t i = 0; i < alpha_.size(); ++i) {
            const float a = alpha_[i];
            // Glyphs that overlap add up to a full pixel; the colour is their ink's mean.
            const float share = a > 0 ? 1.0f / a : 0.0f;
            // Dividing by the unclamped sum undoes the weighting by alpha. Red at 0.5 with blue at
            // 0.25 holds (0.5, 0, 0.25) over 0.75, which gives the bytes 170, 0, 85 and an alpha
            // of 191.
            pixels[i] = (channel(colours_[i][0] * share) << IM_COL32_R_SHIFT) |
                        (channel(colours_[i][1] * share) << IM_COL32_G_SHIFT) |
                        (channel(colours_[i][2] * share) << IM_COL32_B_SHIFT) |
                        (channel(a) << IM_COL32_A_SHIFT);
        }
    }
    static std::uint64_t stamps = 0;
    const TinyGlyphPicture picture{
        ImVec2(grid_.origin.x + static_cast<float>(x0_) / grid_.scale.x,
               grid_.origin.y + static_cast<float>(y0_) / grid_.scale.y),
        ImVec2(grid_.origin.x + static_cast<float>(x0_ + width_) / grid_.scale.x,
               grid_.origin.y + static_cast<float>(y0_ + height_) / grid_.scale.y),
        ++stamps};
    // The new stamp is not listed yet, so this lets go of every texture that has not been used in
    // this frame before another is uploaded.
    release_undrawn(picture.stamp);
    const TextureHooks& hooks = texture_hooks();
    const std::uintptr_t texture =
        hooks.upload != nullptr ? hooks.upload(pixels.data(), static_cast<std::uint32_t>(width_),
                                               static_cast<std::uint32_t>(height_))
                                : 0;
    // Made to be drawn in this frame: kept until a later one goes without it.
    shown_pictures().push_back({picture.stamp, texture, ImGui::GetFrameCount()});
    return picture;
}

bool draw_tiny_glyphs(ImDrawList& list, const TinyGlyphPicture& picture) {
    release_undrawn(picture.stamp);
    auto& shown = shown_pictures();
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const ShownPicture& s) {
        return s.stamp == picture.stamp;
    });
    // The texture has been released, and the stamp cannot bring it back: the picture has to be
    // made again through a new canvas.
    if (found == shown.end()) return false;
    // Marking the frame keeps the texture when another picture is drawn or finished later in the
    // same frame.
    found->frame = ImGui::GetFrameCount();
    list.AddImage(reinterpret_cast<ImTextureID>(found->texture), picture.min, picture.max);
    return true;
}

}  // namespace folionix::ui::canvas

/*
 * Derives the preset from the optimizer's settings instead of storing it, so editing a number or
 * flag by hand shows as Custom without extra bookkeeping. apply_preset writes the same constants
 * that preset_of compares against, which makes the two agree. The remaining functions keep single
 * fields consistent as the user changes them.
 */
#include "ui/dialogs/optimize_form.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::optimize {

namespace {

// Exact comparison suffices because a preset's numbers are copied in unchanged; compression and
// downsampling are left to preset_shaped.
bool numbers_match(const ImageSettings& images, const ImageSettings& preset) {
    return images.target_ppi == preset.target_ppi && images.threshold_ppi == preset.threshold_ppi &&
           images.quality == preset.quality;
}

bool preset_shaped(const ImageSettings& images) {
    return images.downsample && images.compression == ImageCompression::Jpeg;
}

}  // namespace

Preset preset_of(const OptimizerForm& form) {
    if (!preset_shaped(form.color_images) || !preset_shaped(form.gray_images))
        return Preset::Custom;
    if (form.flags != Flags{})
        return Preset::Custom;
    // Both classes must match the same preset: colour at 150 ppi with gray at 96 ends as Custom.
    if (numbers_match(form.color_images, kStandardImages) &&
        numbers_match(form.gray_images, kStandardImages))
        return Preset::Standard;
    if (numbers_match(form.color_images, kMobileImages) &&
        numbers_match(form.gray_images, kMobileImages))
        return Preset::Mobile;
    return Preset::Custom;
}

void apply_preset(OptimizerForm& form, Preset preset) {
    if (preset == Preset::Custom)
        return;
    const ImageSettings& images = preset == Preset::Mobile ? kMobileImages : kStandardImages;
    form.color_images = images;
    form.gray_images = images;
    form.flags = Flags{};
}

void choose_compression(ImageSettings& images, ImageCompression compression) {
    // Picking JPEG again leaves a chosen quality of 80 alone; only a real change to JPEG resets it
    // to 60.
    if (compression == images.compression)
        return;
    if (compression == ImageCompression::Jpeg)
        images.quality = 60;
    images.compression = compression;
}

std::size_t nearest_quality_entry(std::uint8_t quality) {
    std::size_t best = 0;
    // Larger than any distance between two bytes, so the first entry is always taken as the
    // starting best.
    int best_distance = 1000;
    for (std::size_t i = 0; i < kQualityEntries.size(); ++i) {
        const int distance = std::abs(static_cast<int>(kQualityEntries[i].quality) - quality);
        // Strictly nearer only, so a tie keeps the lower entry found first.
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

void settle_resolutions(ImageSettings& images) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    const auto held = [](double value) {
        return std::isnan(value) ? kMinPpi : std::clamp(value, kMinPpi, kMaxPpi);
    };
    images.target_ppi = held(images.target_ppi);
    // Uses the target already settled above: target 300 with threshold 225 raises the threshold to
    // 300.
    images.threshold_ppi = std::max(held(images.threshold_ppi), images.target_ppi);
}

bool has_kind(const OptimizerForm& form, HiddenInfoKind kind) {
    return std::ranges::find(form.remove_kinds, kind) != form.remove_kinds.end();
}

void set_kind(OptimizerForm& form, HiddenInfoKind kind, bool on) {
    if (on) {
        form.remove_kinds.push_back(kind);
    } else {
        std::erase(form.remove_kinds, kind);
    }
}

}  // namespace folionix::ui::optimize

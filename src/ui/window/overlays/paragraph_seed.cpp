/*
 * Places the rows of a layout on workers in two steps, with a frame's measuring between them, so
 * that a later layout can start from the result. start_seed lists the characters, follow_seed
 * measures them and starts the placing, and take_seed gives the result out once. Which future of
 * SeedWork is valid tells the step reached.
 */
#include "ui/window/overlays/paragraph_seed.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <unordered_map>
#include <utility>

#include "jobs/background_result.hpp"
#include "ui/window/overlays/paragraph_frozen_metrics.hpp"
#include "ui/window/overlays/paragraph_overlay_parts.hpp"

namespace folionix::ui::canvas {

std::shared_ptr<LaidSeed> place_seed(const SeedPlacement& p, FrozenMetrics& frozen,
                                     std::weak_ptr<const LaidParagraph> of) {
    const edit_text::GlyphMetrics metrics = frozen.metrics();
    auto seed = std::make_shared<LaidSeed>();
    seed->of = std::move(of);
    const edit_text::PlacedPreview placed = edit_text::place_preview_after(
        p.job, metrics, p.anchors, p.block_box, p.line_spacing, p.scale, p.size_ratio, p.box_width, nullptr, nullptr);
    // Missing widths show only once the placing has asked for them, so this test follows it.
    if (frozen.missed() || !placed.memo.reusable) return nullptr;
    // Both are written into by the keystrokes to come, one after the other: each with room to grow.
    seed->placed = edit_text::spare_placement(placed);
    seed->room = edit_text::spare_placement(placed);
    for (std::string* room : {&seed->text_room, &seed->initial_room}) {
        // An eighth more and 64 bytes: a text of 16,384 bytes gets room for at least 18,496.
        // Reserved first, so that the copy is written into the larger storage.
        room->reserve(p.job.text.size() + p.job.text.size() / 8 + 64);
        room->assign(p.job.text);
    }
    return seed;
}

namespace {

template <typename T>
bool ready(const std::shared_future<T>& future) {
    // A future without a state may not be waited on, so valid comes first; the zero wait only
    // polls.
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

struct SeedWork {
    // Weak, so that work under way does not keep a replaced layout alive.
    std::weak_ptr<const LaidParagraph> of;
    std::shared_ptr<const SeedPlacement> placement;
    std::shared_future<std::vector<FormatChars>> listing;
    std::shared_future<std::shared_ptr<LaidSeed>> placing;
};

void start_seed(EditState& editing, const std::shared_ptr<const LaidParagraph>& laid,
                SeedPlacement placement) {
    auto work = std::make_shared<SeedWork>();
    work->of = laid;
    work->placement = std::make_shared<const SeedPlacement>(std::move(placement));
    work->listing = jobs::background_result(
        "folionix-rows-seed", [placement = work->placement] { return chars_by_format(placement->job); },
        jobs::Share::beside_window);
    editing.seeding = std::move(work);
}

void follow_seed(EditState& editing, const EditorFonts& fonts) {
    SeedWork* work = editing.seeding.get();
    if (work == nullptr || work->placing.valid() || !ready(work->listing)) return;
    const std::shared_ptr<const LaidParagraph> laid = work->of.lock();
    // Another layout has taken the place of this one: its rows would be of no use, so the work
    // ends before anything is measured.
    if (!laid || laid != editing.laid || !laid->widths) {
        editing.seeding = nullptr;
        return;
    }
    FrozenMetrics frozen = freeze_metrics(work->listing.get(), *laid->widths, fonts);
    // The list lives in the future's state, so it is let go only after the measuring has read it.
    work->listing = {};
    work->placing = jobs::background_result(
        "folionix-rows-seed", [placement = work->placement, frozen = std::move(frozen), of = work->of]() mutable {
            return place_seed(*placement, frozen, of);
        },
        jobs::Share::beside_window);
}

// The seed must not be null. Its future is ready at once and no listing is set, so follow_seed
// passes over it.
void hand_seed(EditState& editing, std::shared_ptr<LaidSeed> seed) {
    auto work = std::make_shared<SeedWork>();
    work->of = seed->of;
    std::promise<std::shared_ptr<LaidSeed>> placed;
    placed.set_value(std::move(seed));
    work->placing = placed.get_future().share();
    editing.seeding = std::move(work);
}

std::shared_ptr<LaidSeed> take_seed(EditState& editing) {
    if (!editing.seeding || !ready(editing.seeding->placing)) return nullptr;
    std::shared_ptr<LaidSeed> seed = editing.seeding->placing.get();
    // Cleared before the check, so a failed or outdated seed is dropped as well.
    editing.seeding = nullptr;
    if (!seed || seed->of.lock() != editing.laid) return nullptr;
    return seed;
}

}  // namespace folionix::ui::canvas

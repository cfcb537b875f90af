#include "ui/window/overlays/paragraph_arrival.hpp"

#include <chrono>
#include <future>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "jobs/background_result.hpp"
#include "jobs/let_go.hpp"
#include "ui/window/overlays/paragraph_frozen_metrics.hpp"
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include "ui/window/overlays/paragraph_seed.hpp"

namespace folionix::ui::canvas {

// What the rows are placed from: the job as shown (on the plan's rows, or on the lines the
// page or the commit sets) and, for the next keystroke, the rows as typing places them (the job
// before the plan was set on it, which the first worker copies).
struct ArrivalPlacement {
    edit_text::PreviewJob job;
    std::shared_ptr<const edit::RetypePlan> plan;
    double left = 0;
    // The lines the rows are laid on, held where the paragraph keeps them (they hold every
    // character's place): the page's lines or the commit's.
    const std::vector<edit::LaidLine>* lines = nullptr;
    std::shared_ptr<const void> lines_owner;
    SeedPlacement seed;
};

struct ArrivedRows {
    edit_text::PreviewJob job;  // the placement's, handed back
    edit_text::PlacedPreview placed;
    std::shared_ptr<LaidSeed> seed;
};

namespace {

// The job set on the plan beside the plain one; then both jobs' characters by format, each
// format once: the placement finds a format's widths in the first entry of it.
std::vector<FormatChars> follow_plan_and_list(ArrivalPlacement& p) {
    p.seed.job = p.job;
    // The page's untouched lines never wrap; the typed text wraps to the box.
    p.seed.job.wrap_width = p.seed.box_width;
    follow_plan(p.job, p.plan.get(), p.left, p.seed.scale);
    std::vector<FormatChars> all = chars_by_format(p.job);
    for (FormatChars& more : chars_by_format(p.seed.job)) {
        const auto same = std::ranges::find(all, more.format, &FormatChars::format);
        if (same == all.end()) {
            all.push_back(std::move(more));
            continue;
        }
        std::unordered_set<char32_t> known(same->chars.begin(), same->chars.end());
        for (const char32_t c : more.chars)
            if (known.insert(c).second) same->chars.push_back(c);
    }
    return all;
}

std::shared_ptr<ArrivedRows> place_arrival(ArrivalPlacement& p, FrozenMetrics& frozen) {
    const edit_text::GlyphMetrics metrics = frozen.metrics();
    auto arrived = std::make_shared<ArrivedRows>();
    bool on_lines = false;
    if (p.lines) {
        if (auto placed = edit_text::place_laid_preview(p.job, metrics, *p.lines, p.seed.block_box,
                                                        p.seed.scale)) {
            arrived->placed.layout = std::move(*placed);
            on_lines = true;
        }
    }
    if (!on_lines)
        arrived->placed = edit_text::place_preview_after(
            p.job, metrics, p.seed.anchors, p.seed.block_box, p.seed.line_spacing, p.seed.scale,
            p.seed.size_ratio, p.seed.box_width, nullptr, nullptr);
    if (frozen.missed()) return nullptr;
    // Rows laid on given lines or on the plan keep no memo the next keystroke can start from.
    if (on_lines || !arrived->placed.memo.reusable) arrived->seed = place_seed(p.seed, frozen, {});
    // The frame no longer reads the placement: a copy of the job there grows with the paragraph.
    arrived->job = std::move(p.job);
    return arrived;
}

template <typename T>
bool ready(const std::shared_future<T>& future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

struct ArrivalWork {
    LaidFrom from;      // the paragraph's state the rows are placed for
    LaidParagraph out;  // its widths and run formats; the job is the placement's
    std::shared_ptr<ArrivalPlacement> placement;
    std::shared_future<std::vector<FormatChars>> listing;
    std::shared_future<std::shared_ptr<ArrivedRows>> placing;
    bool failed = false;  // a width the frame did not know: the frame places the rows itself
};

bool place_arrival_beside(EditState& editing, float scale, float box_width) {
    const std::shared_ptr<const LaidParagraph>& shown = editing.laid;
    if (!shown || !shown->widths || editing.text.size() < seeded_paragraph_bytes ||
        shown->widths->faces() != editor_fonts().faces_shown() ||
        !laid_from_holds(shown->from, editing, scale, box_width, false))
        return false;
    if (editing.arriving) {
        if (laid_from_holds(editing.arriving->from, editing, scale, box_width, true))
            return !editing.arriving->failed;
        // Placed for a state gone: its workers run out unwatched.
        jobs::let_go_beside(std::exchange(editing.arriving, nullptr));
    }
    auto work = std::make_shared<ArrivalWork>();
    fill_laid_from(work->from, editing, scale, box_width);
    PreparedLayout prepared = prepare_layout(editing, scale, box_width, true);
    auto placement = std::make_shared<ArrivalPlacement>();
    placement->job = std::move(prepared.out.job);
    if (const std::vector<edit::LaidLine>* lines = laid_lines_of(editing)) {
        placement->lines = lines;
        if (editing.committed && lines == &editing.committed->lines)
            placement->lines_owner = editing.committed;
        else
            placement->lines_owner = editing.source;
    }
    placement->plan = std::move(prepared.plan);
    placement->left = prepared.left;
    placement->seed = SeedPlacement{{}, {prepared.anchors.begin(), prepared.anchors.end()},
                                    editing.rect, prepared.spacing, scale, prepared.ratio, box_width};
    work->out = std::move(prepared.out);
    work->placement = placement;
    // The frame reads the placement again only once this worker is done with it.
    work->listing = jobs::background_result(
        "folionix-rows-seed", [placement] { return follow_plan_and_list(*placement); },
        jobs::Share::beside_window);
    editing.arriving = std::move(work);
    return true;
}

void follow_arrival(EditState& editing, const EditorFonts& fonts) {
    ArrivalWork* work = editing.arriving.get();
    if (work == nullptr || work->failed || work->placing.valid() || !ready(work->listing)) return;
    FrozenMetrics frozen = freeze_metrics(work->listing.get(), *work->out.widths, fonts);
    work->listing = {};
    work->placing = jobs::background_result(
        "folionix-rows-seed",
        [placement = work->placement, frozen = std::move(frozen)]() mutable {
            return place_arrival(*placement, frozen);
        },
        jobs::Share::beside_window);
}

std::shared_ptr<const LaidParagraph> take_arrival(EditState& editing, float scale,
                                                  float box_width) {
    ArrivalWork* work = editing.arriving.get();
    if (!work || work->failed || !ready(work->placing)) return nullptr;
    if (!laid_from_holds(work->from, editing, scale, box_width, true)) {
        jobs::let_go_beside(std::exchange(editing.arriving, nullptr));
        return nullptr;
    }
    const std::shared_ptr<ArrivedRows> arrived = work->placing.get();
    if (!arrived) {
        work->failed = true;
        return nullptr;
    }
    auto laid = std::make_shared<LaidParagraph>(std::move(work->out));
    laid->from = std::move(work->from);
    laid->job = std::move(arrived->job);
    laid->layout = std::move(arrived->placed.layout);
    laid->memo = std::move(arrived->placed.memo);
    jobs::let_go_beside(std::exchange(editing.arriving, nullptr));
    // What the rows shown before and the seed not used were placed in goes beside the frame.
    jobs::let_go_beside(std::exchange(editing.retired, std::exchange(editing.laid, laid)));
    jobs::let_go_beside(std::exchange(editing.seeding, nullptr));
    if (arrived->seed) {
        arrived->seed->of = laid;
        hand_seed(editing, std::move(arrived->seed));
    }
    return laid;
}

}  // namespace folionix::ui::canvas

#include "ui/window/overlays/paragraph_seed.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "jobs/background_result.hpp"
#include "ui/window/overlays/paragraph_overlay_parts.hpp"

namespace folionix::ui::canvas {

// The characters a format of the seed's job draws.
struct SeedFormatChars {
    edit_text::PreviewFormat format;
    std::vector<char32_t> chars;
};

namespace {

using FormatChars = SeedFormatChars;

// The first format is the one a character outside every section is drawn in.

std::vector<FormatChars> chars_by_format(const edit_text::PreviewJob& job) {
    std::vector<FormatChars> out{{edit_text::PreviewFormat{}, {}}};
    std::vector<std::size_t> of_section;
    for (const edit_text::PreviewSection& section : job.sections) {
        const auto same = std::ranges::find(out, section.format, &FormatChars::format);
        of_section.push_back(static_cast<std::size_t>(same - out.begin()));
        if (same == out.end()) out.push_back({section.format, {}});
    }
    std::vector<std::unordered_set<char32_t>> seen(out.size());
    for (const edit_text::PreviewCluster& c : edit_text::preview_clusters(job)) {
        const std::size_t f = c.section < of_section.size() ? of_section[c.section] : 0;
        if (seen[f].insert(c.code).second) out[f].chars.push_back(c.code);
    }
    // A line's end inside a row is measured as a word space, which the text may lack.
    for (FormatChars& f : out) {
        if (!seen[&f - out.data()].contains(U' ')) f.chars.push_back(U' ');
    }
    return out;
}

// The widths and ascents of the job's formats as the frame measured them, read on the worker.
class FrozenMetrics {
public:
    void add(const edit_text::PreviewFormat& format, std::unordered_map<char32_t, float> widths,
             float ascent) {
        formats_.push_back({format, std::move(widths), ascent});
    }
    bool missed() const { return missed_; }

    float advance(char32_t c, const edit_text::PreviewFormat& format) {
        const Known* known = find(format);
        if (known == nullptr) return miss();
        const auto at = known->widths.find(c);
        return at == known->widths.end() ? miss() : at->second;
    }
    float ascent(const edit_text::PreviewFormat& format) {
        const Known* known = find(format);
        return known == nullptr ? miss() : known->ascent;
    }

private:
    struct Known {
        edit_text::PreviewFormat format;
        std::unordered_map<char32_t, float> widths;
        float ascent = 0;
    };
    // The placement asks in one section's format character after character.
    const Known* find(const edit_text::PreviewFormat& format) {
        if (last_ != nullptr && (last_asked_ == &format || last_->format == format)) {
            last_asked_ = &format;
            return last_;
        }
        const auto known = std::ranges::find(formats_, format, &Known::format);
        if (known == formats_.end()) return nullptr;
        last_ = &*known;
        last_asked_ = &format;
        return last_;
    }
    float miss() {
        missed_ = true;
        return 0;
    }

    std::vector<Known> formats_;
    const Known* last_ = nullptr;
    const edit_text::PreviewFormat* last_asked_ = nullptr;
    bool missed_ = false;
};

std::shared_ptr<LaidSeed> place_seed(const SeedPlacement& p, FrozenMetrics& frozen,
                                     std::weak_ptr<const LaidParagraph> of) {
    const edit_text::GlyphMetrics metrics{
        [&](char32_t c, const edit_text::PreviewFormat& f) { return frozen.advance(c, f); },
        [&](const edit_text::PreviewFormat& f) { return frozen.ascent(f); }};
    auto seed = std::make_shared<LaidSeed>();
    seed->of = std::move(of);
    const edit_text::PlacedPreview placed = edit_text::place_preview_after(
        p.job, metrics, p.anchors, p.block_box, p.line_spacing, p.scale, p.size_ratio, p.box_width, nullptr, nullptr);
    if (frozen.missed() || !placed.memo.reusable) return nullptr;
    // Both are written into by the keystrokes to come, one after the other: each with room to grow.
    seed->placed = edit_text::spare_placement(placed);
    seed->room = edit_text::spare_placement(placed);
    for (std::string* room : {&seed->text_room, &seed->initial_room}) {
        room->reserve(p.job.text.size() + p.job.text.size() / 8 + 64);
        room->assign(p.job.text);
    }
    return seed;
}

template <typename T>
bool ready(const std::shared_future<T>& future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

struct SeedWork {
    std::weak_ptr<const LaidParagraph> of;
    std::shared_ptr<const SeedPlacement> placement;
    std::shared_future<std::vector<SeedFormatChars>> listing;
    std::shared_future<std::shared_ptr<LaidSeed>> placing;
};

void start_seed(ParagraphEditing& editing, const std::shared_ptr<const LaidParagraph>& laid,
                SeedPlacement placement) {
    auto work = std::make_shared<SeedWork>();
    work->of = laid;
    work->placement = std::make_shared<const SeedPlacement>(std::move(placement));
    work->listing = jobs::background_result(
        "folionix-rows-seed", [placement = work->placement] { return chars_by_format(placement->job); },
        jobs::Share::beside_window);
    editing.seeding = std::move(work);
}

void follow_seed(ParagraphEditing& editing, const EditorFonts& fonts) {
    SeedWork* work = editing.seeding.get();
    if (work == nullptr || work->placing.valid() || !ready(work->listing)) return;
    const std::shared_ptr<const LaidParagraph> laid = work->of.lock();
    if (!laid || laid != editing.laid || !laid->widths) {
        editing.seeding = nullptr;
        return;
    }
    FrozenMetrics frozen;
    for (const SeedFormatChars& f : work->listing.get()) {
        std::unordered_map<char32_t, float> widths;
        widths.reserve(f.chars.size());
        for (const char32_t c : f.chars) widths.emplace(c, laid->widths->advance(fonts, c, f.format));
        frozen.add(f.format, std::move(widths), fonts.ascent(f.format));
    }
    work->listing = {};
    work->placing = jobs::background_result(
        "folionix-rows-seed", [placement = work->placement, frozen = std::move(frozen), of = work->of]() mutable {
            return place_seed(*placement, frozen, of);
        },
        jobs::Share::beside_window);
}

std::shared_ptr<LaidSeed> take_seed(ParagraphEditing& editing) {
    if (!editing.seeding || !ready(editing.seeding->placing)) return nullptr;
    std::shared_ptr<LaidSeed> seed = editing.seeding->placing.get();
    editing.seeding = nullptr;
    if (!seed || seed->of.lock() != editing.laid) return nullptr;
    return seed;
}

}  // namespace folionix::ui::canvas

// A long paragraph's rows are placed on workers, but the faces that measure its characters may be
// asked on the window's thread only: a worker lists the characters each format draws, the frame
// measures those (a few, however long the paragraph), and the placing worker reads the widths
// then known.
#pragma once

#include <unordered_map>
#include <vector>

#include "ui/text/preview_placement.hpp"

namespace folionix::ui::canvas {

class EditorFonts;
class KnownWidths;

// The characters a format of a job draws.
struct FormatChars {
    edit_text::PreviewFormat format;
    std::vector<char32_t> chars;
};

// Every format of the job with its characters; the first is the one a character outside every
// section is drawn in.
std::vector<FormatChars> chars_by_format(const edit_text::PreviewJob& job);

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
    // The placement's metrics, reading these.
    edit_text::GlyphMetrics metrics() {
        return {[this](char32_t c, const edit_text::PreviewFormat& f) { return advance(c, f); },
                [this](const edit_text::PreviewFormat& f) { return ascent(f); }};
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

// On the window's thread: the listed characters measured in `widths`, the paragraph's kept
// widths of the faces shown.
FrozenMetrics freeze_metrics(const std::vector<FormatChars>& listed, KnownWidths& widths,
                             const EditorFonts& fonts);

}  // namespace folionix::ui::canvas

/*
 * Serves panels and jobs with independent helpers that keep no state of their own. For previews,
 * shorten_preview cuts the text at the character starts that char_starts finds and asks the
 * caller's predicate about each candidate; fits_preview_height is a measurement such a predicate
 * can wrap. The optimiser's callback works on the caller's OptimizeShared, under its mutex.
 */
#include "ui/menus/panel_routines.hpp"

#include <algorithm>
#include <vector>

#include <imgui.h>

#include "base/utf8.hpp"
#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"

namespace folionix::ui::panels {

namespace {

// Byte offsets of the starts of the text's first `count` characters, plus its end.
std::vector<std::size_t> char_starts(std::string_view text, std::size_t count) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size() && starts.size() < count) {
        starts.push_back(at);
        const base::Utf8Step step = base::next_utf8(text, at);
        // A step of length 0 still moves one byte on, or the loop would not advance.
        at += step.length > 0 ? step.length : 1;
    }
    starts.push_back(at);
    return starts;
}

}  // namespace

SearchFieldInfo search_field_info(bool enabled, std::string_view text, std::string_view before) {
    SearchFieldInfo info;
    info.enabled = enabled;
    info.label = std::string(i18n::tr("Search"));
    info.text = std::string(text);
    if (text != before) info.previous = std::string(before);
    return info;
}

bool fits_preview_height(const PreviewFit& fit, std::string_view text) {
    // Without the toolkit or any font nothing can be shown, so nothing fits; before the interface
    // fonts are baked the atlas's first font measures.
    if (ImGui::GetCurrentContext() == nullptr) return false;
    ImFont* font = theme::font(fit.family, fit.points);
    if (font == nullptr) return false;
    // The huge maximum width leaves line breaking to the wrap width alone.
    const ImVec2 size = font->CalcTextSizeA(fit.points, 1e9f, fit.wrap_width, text.data(),
                                            text.data() + text.size());
    return size.y <= preview_max_height;
}

std::string shorten_preview(std::string_view text,
                            const std::function<bool(std::string_view)>& fits) {
    // Asking for one character past the limit tells a full text from a longer one: 64 characters
    // give 65 entries with the end, 65 or more give 66.
    const std::vector<std::size_t> starts = char_starts(text, preview_chars + 1);
    const bool longer = starts.size() > preview_chars + 1;
    const std::size_t kept_chars = std::min(starts.size() - 1, preview_chars);
    const std::string_view head = text.substr(0, starts[kept_chars]);
    if (!longer && fits(head)) return std::string(head);
    // The decrement runs before the body, so the first candidate already lacks one kept character:
    // a text of 65 characters starts with 63 plus the ellipsis. At n == 0 the ellipsis is returned
    // without asking fits; the return after the loop serves an empty text that was refused.
    for (std::size_t n = kept_chars; n-- > 0;) {
        std::string candidate = std::string(text.substr(0, starts[n])) + "…";
        if (n == 0 || fits(candidate)) return candidate;
    }
    return "…";
}

bool optimize_progress(OptimizeShared& shared, const std::array<std::uint64_t, 3>& report) {
    std::lock_guard lock(shared.mutex);
    if (shared.broken) return false;
    // A cancelled job's report is still stored before the answer false; only the broken flag
    // prevents the write.
    shared.latest = report;
    return !shared.cancel_requested;
}

}  // namespace folionix::ui::panels

/*
 * Holds the editing state of a signature or initials and decides when it can be saved. open()
 * starts from a saved mark or a suggested name, the stroke and tab methods change the state, and
 * to_saved() gives the result for the tab that shows. Content of the other tabs stays in the
 * editor when the tab changes, so switching back loses nothing. can_apply() is the gate:
 * to_saved() relies on it before reading the picture.
 */
#include "ui/fill_sign/signature_editor.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "fonts/signature_outlines.hpp"
#include "settings/text_parse.hpp"

namespace folionix::ui::fill_sign {

namespace {

// Points closer than this (in pad widths, summed over both axes) to the last kept one are
// dropped, so a resting pointer does not pile up points.
constexpr float min_point_step = 0.002f;

// The first character of every word, words split at Unicode white space.
std::string word_initials(std::string_view name) {
    // "Ann Lee" gives "AL". Invalid bytes count as part of a word, and the step is at least one
    // byte so that the loop always advances.
    std::string out;
    bool at_word_start = true;
    for (std::size_t i = 0; i < name.size();) {
        const base::Utf8Step step = base::next_utf8(name, i);
        const std::size_t length = std::max<std::size_t>(step.length, 1);
        const bool space = step.valid && base::is_white_space(step.code_point);
        if (!space && at_word_start)
            out.append(name.substr(i, length));
        at_word_start = space;
        i += length;
    }
    return out;
}

}  // namespace

// A typed mark sets no tab flag, since tab() falls back to Type when all three are false.
SignatureEditor SignatureEditor::from_saved(const settings::SavedSignature& saved, bool initials) {
    SignatureEditor editor;
    editor.for_initials = initials;
    editor.changing = true;
    if (const auto* drawn = std::get_if<settings::Drawn>(&saved)) {
        editor.strokes = drawn->strokes;
        editor.draw = true;
    } else if (const auto* typed = std::get_if<settings::Typed>(&saved)) {
        editor.typed_text = typed->text;
    } else if (const auto* image = std::get_if<settings::Image>(&saved)) {
        editor.picture = image->picture;  // shares the picture's buffers
        editor.image = true;
    }
    return editor;
}

SignatureEditor SignatureEditor::for_name(std::string_view name, bool initials) {
    SignatureEditor editor;
    editor.for_initials = initials;
    const std::string_view trimmed = base::trim_white_space(name);
    editor.typed_text = initials ? word_initials(trimmed) : std::string(trimmed);
    return editor;
}

SignatureEditor SignatureEditor::open(const std::optional<settings::SavedSignature>& saved,
                                      bool initials, std::string_view user_name) {
    return saved ? from_saved(*saved, initials) : for_name(user_name, initials);
}

SignatureEditor::Tab SignatureEditor::tab() const {
    if (photo)
        return Tab::Scan;
    if (image)
        return Tab::Image;
    if (draw)
        return Tab::Draw;
    return Tab::Type;
}

// `draw` is left alone for Image and Scan, because those outrank it in tab(). The earlier tab has
// to be read before the flags change, or entering Scan could not be told from staying there.
bool SignatureEditor::choose_tab(Tab chosen) {
    const bool was_scan = tab() == Tab::Scan;
    switch (chosen) {
        case Tab::Type:
            draw = image = photo = false;
            break;
        case Tab::Draw:
            draw = true;
            image = photo = false;
            break;
        case Tab::Image:
            image = true;
            photo = false;
            break;
        case Tab::Scan:
            photo = true;
            image = false;
            break;
    }
    return chosen == Tab::Scan && !was_scan && scan != nullptr;
}

// Strokes of fewer than two points don't count as ink in can_apply(), so removing just one of them
// would look like nothing happened. With strokes of 5, 4 and 1 points, one undo removes the last
// two.
void SignatureEditor::undo_stroke() {
    while (!strokes.empty()) {
        const bool whole = strokes.back().size() >= 2;
        strokes.pop_back();
        if (whole)
            break;
    }
}

// The tab flags stay as they are, so the same tab shows afterwards. `typed_lookup` can stay too,
// as it is checked against the text before use.
void SignatureEditor::clear() {
    strokes.clear();
    typed_text.clear();
    picture.reset();
    if (tab() == Tab::Scan) {
        scan.reset();
        scanned.reset();
        scanned_taken.reset();
        crop_drag.reset();
    }
}

void SignatureEditor::begin_stroke() {
    strokes.emplace_back();
}

// Needs begin_stroke() first: without any stroke the point is ignored, and otherwise it joins the
// last one.
void SignatureEditor::extend_stroke(settings::Point point) {
    if (strokes.empty())
        return;
    settings::Stroke& stroke = strokes.back();
    if (!stroke.empty()) {
        const settings::Point last = stroke.back();
        // Measured from the last kept point, so slow movement adds up until it passes the step.
        // From (0.5, 0.25) to (0.501, 0.2505) is 0.0015, which is dropped.
        if (std::abs(point[0] - last[0]) + std::abs(point[1] - last[1]) <= min_point_step)
            return;
    }
    stroke.push_back(point);
}

// Comparing `scanned` with `scanned_taken` rules out a picture still made from an earlier cut-out.
bool SignatureEditor::scan_settled() const {
    return scan != nullptr && !scan->running() && !crop_drag && scan->final_result() &&
           !scan->pending() && picture.has_value() && scanned != nullptr &&
           scanned == scanned_taken;
}

// The cache is keyed by the text itself, so code may assign `typed_text` directly without
// resetting anything. It is written even though the method is const, so concurrent calls on one
// editor need a lock.
std::optional<char32_t> SignatureEditor::undrawable_typed_char() const {
    if (!typed_lookup || typed_lookup->first != typed_text)
        typed_lookup.emplace(typed_text, fonts::first_unsigned_char(typed_text));
    return typed_lookup->second;
}

bool SignatureEditor::can_apply() const {
    switch (tab()) {
        case Tab::Scan:
            return scan_settled();
        case Tab::Image:
            return picture.has_value();
        case Tab::Draw:
            return std::any_of(strokes.begin(), strokes.end(),
                               [](const settings::Stroke& s) { return s.size() >= 2; });
        // The length is counted before trimming: 250 letters followed by 10 spaces make 260 and
        // are refused. The typeface lookup comes last, so blank or overlong text never reaches it.
        case Tab::Type:
            return !base::trim_white_space(typed_text).empty() &&
                   settings::text::char_count(typed_text) <= max_typed_chars &&
                   !undrawable_typed_char();
    }
    return false;
}

std::optional<settings::SavedSignature> SignatureEditor::to_saved() const {
    if (!can_apply())
        return std::nullopt;
    switch (tab()) {
        case Tab::Scan:
        case Tab::Image:
            // can_apply() has already made sure that the picture is there, for both tabs.
            return settings::Image{*picture};  // shares the picture's buffers
        case Tab::Draw:
            return settings::Drawn{strokes};
        case Tab::Type:
            return settings::Typed{std::string(base::trim_white_space(typed_text))};
    }
    return std::nullopt;
}

// Both axes are divided by the width, so shapes keep their proportions. On a 400 by 100 pad at the
// origin, (200, 25) becomes (0.5, 0.1875), and y goes no higher than 0.25. The width must be above
// zero.
settings::Point pad_point(float px, float py, float left, float top, float width, float height) {
    const float x = std::clamp(px, left, left + width);
    const float y = std::clamp(py, top, top + height);
    const float bottom = top + height;
    return {(x - left) / width, (bottom - y) / width};
}

}  // namespace folionix::ui::fill_sign

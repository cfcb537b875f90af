#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/signature_forms.hpp"
#include "signature_image/picture.hpp"
#include "ui/canvas/signature_scan.hpp"
#include "ui/fill_sign/photo_crop.hpp"

// The Fill & Sign signature or initials being made or changed in the Signature dialog: what was
// typed, drawn, picked or scanned, which tab shows, and what Apply keeps of it.
namespace folionix::ui::fill_sign {

// A typed mark longer than this (in characters) cannot be entered and is never kept.
inline constexpr std::size_t max_typed_chars = 256;

struct SignatureEditor {
    enum class Tab : std::uint8_t { Type, Draw, Image, Scan };

    settings::Strokes strokes;  // pad units: x from the pad's left, y up from its bottom, / width
    std::string typed_text;     // as entered, untrimmed
    std::optional<signature_image::Picture> picture;  // picked, or cut out of the photo
    bool draw = false;
    bool image = false;
    bool photo = false;
    bool for_initials = false;
    bool changing = false;  // an existing saved mark is changed

    // The photo being turned into a picture, and the scan's latest cut-out.
    std::shared_ptr<canvas::SignatureScan> scan;
    canvas::ScanPictureSlot scanned;
    canvas::ScanPictureSlot scanned_taken;  // the cut-out `picture` was last made from
    std::optional<CropGesture> crop_drag;   // a drag on the photo is under way
    bool photo_cursor = false;              // the photo's pointer shape is the window's cursor
    // The last typed text looked up in the typeface, and its answer: asked on every frame.
    mutable std::optional<std::pair<std::string, std::optional<char32_t>>> typed_lookup;

    // The saved mark, to be changed.
    static SignatureEditor from_saved(const settings::SavedSignature& saved, bool initials);
    // A typed mark suggested for the user's name; initials take the first character of each word.
    static SignatureEditor for_name(std::string_view name, bool initials);
    // The saved mark when there is one, otherwise the suggestion for the name.
    static SignatureEditor open(const std::optional<settings::SavedSignature>& saved, bool initials,
                                std::string_view user_name);

    // Scan over Image over Draw over Type.
    Tab tab() const;
    // Sets the flags as choosing the tab does; true when a scan of the loaded photo is due
    // (the Scan tab chosen from another one).
    bool choose_tab(Tab tab);

    // Removes strokes from the end up to and including the last one of two or more points.
    void undo_stroke();
    // Empties strokes and text, drops the picture and, on the Scan tab, the photo.
    void clear();
    // A drag on the pad starts a stroke; its points are kept once they move far enough.
    void begin_stroke();
    void extend_stroke(settings::Point point);

    // The scan's photo is idle with the final cut-out of its frame and sensitivity in hand.
    bool scan_settled() const;
    // The first character of the typed text the signature typeface can't draw: a mark made of
    // it would silently lack that letter, so the Type tab names it and Apply waits.
    std::optional<char32_t> undrawable_typed_char() const;
    bool can_apply() const;
    // The mark the current tab shows; none when it is unusable.
    std::optional<settings::SavedSignature> to_saved() const;
};

// A point on the pad from a pointer position clamped into the pad rectangle (screen y down).
settings::Point pad_point(float px, float py, float left, float top, float width, float height);

}  // namespace folionix::ui::fill_sign

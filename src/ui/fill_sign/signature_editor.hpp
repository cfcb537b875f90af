#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/signature_forms.hpp"
#include "signature_image/picture.hpp"
#include "ui/canvas/signature_scan.hpp"

// The Fill & Sign signature or initials being changed in the Signature dialog.
namespace folionix::ui::fill_sign {

struct SignatureEditor {
    enum class Kind : std::uint8_t { Signature, Initials };
    Kind kind = Kind::Signature;
    settings::SavedSignature mark;  // what the dialog shows and changes
    bool saved = false;             // `mark` is the saved one, not a suggestion
    // Taking the mark from a picture file or a photo of a signature on paper.
    bool from_photo = false;  // the source is a photo rather than a picture file
    std::optional<signature_image::Picture> picture;  // the picture that becomes the mark
    std::shared_ptr<canvas::SignatureScan> scan;       // the photo being turned into one
    canvas::ScanPictureSlot scanned;                   // what the scan made of it so far

    // The saved mark, to be changed.
    static SignatureEditor from_saved(const settings::SavedSignature& saved, Kind kind);
    // A typed mark suggested for the user's name; initials take the first letter of each word.
    static SignatureEditor for_name(std::string_view name, Kind kind);
    // The saved mark when there is one, otherwise the suggestion for the name.
    static SignatureEditor open(const std::optional<settings::SavedSignature>& saved, Kind kind,
                                std::string_view user_name);
};

}  // namespace folionix::ui::fill_sign

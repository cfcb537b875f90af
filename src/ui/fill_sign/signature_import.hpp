#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signature_image/error.hpp"
#include "signature_image/picture.hpp"
#include "ui/canvas/signature_scan.hpp"

// Taking a signature or initials from a picture file or from a photo of a signature on paper:
// the picture's paper made transparent, the frame a photo is scanned in, and which picked file
// still belongs to the editor that asked for it.
namespace folionix::ui::fill_sign {

// --- Pictures ---

// Paper is what is nearly white: a pixel whose darkest channel is at `white` or above becomes
// transparent, one at `white - ramp` or below keeps its opacity, and those between fade
// linearly.
inline constexpr std::uint8_t paper_white = 245;
inline constexpr std::uint8_t paper_ramp = 35;
void clear_paper_background(signature_image::Rgba& image, std::uint8_t white = paper_white,
                            std::uint8_t ramp = paper_ramp);

// The bytes of a picked picture file made into the editor's picture: decoded within the
// signature picture limits, its paper cleared and encoded again.
std::expected<signature_image::Picture, signature_image::Error> signature_picture_from_file(
    std::span<const std::uint8_t> bytes);

// --- Photos ---

// Where the ink was found in a photo, in its pixels.
struct InkRegion {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const InkRegion&) const = default;
};

// The frame proposed around the handwriting of a photo (the engine's frame rules); none when
// no ink clear of the photo's edges stands out from the paper.
std::optional<InkRegion> find_ink_region(const canvas::ScanPhoto& photo);

// The frame scanned when no ink was found: the middle band where people usually sign.
canvas::ScanFrame fallback_photo_frame(std::uint32_t width, std::uint32_t height);

// The frame a photo is scanned in: the box of its ink, else the middle of the photo.
struct PhotoFraming {
    std::shared_ptr<const canvas::ScanPhoto> photo;
    canvas::ScanFrame frame;
};
PhotoFraming frame_signature_photo(std::shared_ptr<const canvas::ScanPhoto> photo,
                                   std::optional<InkRegion> ink);

// --- Which picked file is still wanted ---

// What the file picker of the signature editor was asked with: the answer is used only while
// the same opening of the dialog (its generation) shows the same mark and source.
struct SignaturePickRequest {
    std::uint64_t generation = 0;
    bool initials = false;
    bool from_photo = false;
    bool operator==(const SignaturePickRequest&) const = default;
};

// --- Messages ---

inline constexpr std::string_view picker_busy_text =
    "Another file dialog is still open. Finish with it first.";
inline constexpr std::string_view picker_failed_text =
    "Couldn't show the file picker. Please try again.";
// "Couldn't import the signature image: {e}", translated.
std::string image_import_failed(std::string_view error);
// "Couldn't use the photo: {e}", translated.
std::string photo_failed(std::string_view error);

}  // namespace folionix::ui::fill_sign

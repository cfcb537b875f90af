#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The PDF Optimizer's settings: how images are brought down, what is discarded and which
// clean-ups run. They stay in the application state for the run, so the dialog opens with the
// settings of its last use.
namespace folionix::ui::optimize {

enum class ImageCompression : std::uint8_t { Jpeg = 0, Zip = 1, RetainExisting = 2 };

struct ImageSettings {
    double target_ppi = 150;
    double threshold_ppi = 225;
    ImageCompression compression = ImageCompression::Jpeg;
    std::uint8_t quality = 60;
    bool downsample = true;

    bool operator==(const ImageSettings&) const = default;
};

enum class Preset : std::uint8_t { Standard = 0, Mobile = 1, Custom = 2 };

inline constexpr ImageSettings kStandardImages{150, 225, ImageCompression::Jpeg, 60, true};
inline constexpr ImageSettings kMobileImages{96, 144, ImageCompression::Jpeg, 80, true};

// Kinds of hidden information an optimisation may discard.
enum class HiddenInfoKind : std::uint8_t {
    Metadata, FileAttachments, Bookmarks, FormFields, Comments, LinksActionsScripts,
    HiddenText, HiddenLayers, PrivateData, OverlappingObjects,
};

enum class Panel : std::uint8_t { Images = 0, DiscardObjects = 1, DiscardUserData = 2, CleanUp = 3 };

// The resolution fields' range, in pixels per inch.
inline constexpr double kMinPpi = 9;
inline constexpr double kMaxPpi = 2400;

struct Flags {
    bool merge_image_fragments = true;
    bool discard_thumbnails = true;
    bool discard_alternate_images = true;
    bool discard_tags = false;
    bool discard_print_settings = false;
    bool flate_encode = true;
    bool remove_invalid_links = true;
    bool remove_unreferenced_destinations = true;

    bool operator==(const Flags&) const = default;
};

struct OptimizerForm {
    std::vector<HiddenInfoKind> remove_kinds;
    ImageSettings color_images = kStandardImages;
    ImageSettings gray_images = kStandardImages;
    Flags flags;
    bool audit_requested = false;
    Panel panel = Panel::Images;
};

// Which preset the images and flags match; the kinds play no part.
Preset preset_of(const OptimizerForm& form);

// Both image classes take the preset's column and the flags their defaults; the kinds stay.
void apply_preset(OptimizerForm& form, Preset preset);

// The Quality entries: "Minimum" 25, "Low" 45, "Medium" 60, "High" 80, "Maximum" 95.
struct QualityEntry {
    std::string_view label;
    std::uint8_t quality;
};
inline constexpr std::array<QualityEntry, 5> kQualityEntries{{
    {"Minimum", 25}, {"Low", 45}, {"Medium", 60}, {"High", 80}, {"Maximum", 95}}};

// A new compression for one image class; JPEG chosen from another compression starts at the
// "Medium" quality, since the quality kept meant nothing while the class was not JPEG.
void choose_compression(ImageSettings& images, ImageCompression compression);

// The entry nearest to the quality; a tie goes to the lower entry.
std::size_t nearest_quality_entry(std::uint8_t quality);

// After the downsample row: the numbers held to the field range, the threshold at least the
// target.
void settle_resolutions(ImageSettings& images);

// A kind box: ticking appends the kind, unticking removes every occurrence.
bool has_kind(const OptimizerForm& form, HiddenInfoKind kind);
void set_kind(OptimizerForm& form, HiddenInfoKind kind, bool on);

}  // namespace folionix::ui::optimize

#pragma once

#include <cstdint>
#include <functional>

// The settings, report and progress values of one optimiser run.
namespace folionix::optimize {

enum class ImageCompression : std::uint8_t { Jpeg = 0, Zip = 1, RetainExisting = 2 };

// How the images of one colour class are brought down.
struct ImageSettings {
    double target_ppi = 0;     // what downsampling aims at
    double threshold_ppi = 0;  // only images shown above this are downsampled
    ImageCompression compression = ImageCompression::Jpeg;
    std::uint8_t quality = 0;  // JPEG quality
    bool downsample = false;

    bool operator==(const ImageSettings&) const = default;
};

// The callers fill every field; the record has no defaults of its own worth relying on.
struct Options {
    ImageSettings colour_images;  // three colour components
    ImageSettings grey_images;    // one colour component
    bool merge_image_fragments = false;
    bool discard_thumbnails = false;
    bool discard_alternates = false;
    bool discard_tags = false;
    bool discard_print_settings = false;
    bool flate_encode_streams = false;
    bool remove_invalid_links = false;
    bool remove_unreferenced_destinations = false;

    bool operator==(const Options&) const = default;
};

// What the steps did.
struct Report {
    std::uint64_t merged_images = 0;
    std::uint64_t fragments_merged = 0;
    std::uint64_t images_examined = 0;
    std::uint64_t images_downsampled = 0;
    std::uint64_t images_recompressed = 0;
    std::uint64_t image_bytes_before = 0;
    std::uint64_t image_bytes_after = 0;
    std::uint64_t thumbnails_removed = 0;
    std::uint64_t alternates_removed = 0;
    std::uint64_t print_settings_removed = 0;
    std::uint64_t streams_encoded = 0;
    std::uint64_t links_removed = 0;
    std::uint64_t bookmarks_cleared = 0;
    std::uint64_t destinations_removed = 0;
    std::uint64_t unused_xobjects_removed = 0;
    bool structure_removed = false;

    bool operator==(const Report&) const = default;
};

// A progress value: before each image (done counts the images handled) and once after the
// last; before a group of fragments is merged; while cleaning up.
struct Progress {
    enum class Kind : std::uint8_t { Images, MergingFragments, CleaningUp };
    Kind kind = Kind::Images;
    std::uint64_t done = 0;   // Images only
    std::uint64_t total = 0;  // Images only

    bool operator==(const Progress&) const = default;
};

// Answers false to cancel the run.
using ProgressFn = std::function<bool(const Progress&)>;

}  // namespace folionix::optimize

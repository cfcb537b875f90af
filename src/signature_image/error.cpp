/*
 * Turns an Error into the sentence shown to the user; only Read and Decode add the stored detail,
 * while the other kinds have fixed texts.
 */
#include "signature_image/error.hpp"

namespace folionix::signature_image {

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::Unsupported:
            return "Choose a PNG or JPEG image.";
        case Kind::TooLarge:
            return "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels per "
                   "side).";
        case Kind::NotPreviewable:
            return "This signature image is larger than 4 megapixels (or 4096 pixels per side), so "
                   "it can't be previewed.";
        case Kind::Read:
            return fmt::format("Couldn't read the signature image: {}", detail_);
        case Kind::Decode:
            return fmt::format("Couldn't decode the signature image: {}", detail_);
    }
    // Each Kind returns above, so this is reached only with a value outside the enum.
    return {};
}

}  // namespace folionix::signature_image

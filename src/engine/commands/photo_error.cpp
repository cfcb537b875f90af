/*
 * Turns a photo error's kind into the sentence shown to the user; only read and decode failures
 * append the stored detail, so a detail given with another kind isn't shown.
 */
#include "engine/commands/photo_error.hpp"

namespace folionix::engine {

std::string PhotoError::to_string() const {
    switch (kind_) {
        case Kind::Unsupported:
            return "Choose a PNG or JPEG photo.";
        case Kind::TooLarge:
            return "Choose a photo smaller than 4 MiB and 32 megapixels (at most 8192 pixels per "
                   "side).";
        case Kind::NoSignature:
            return "No signature was found in the frame. Move the frame over the signature or "
                   "raise the ink sensitivity.";
        case Kind::Read:
            return "Couldn't read the photo: " + detail_;
        case Kind::Decode:
            return "Couldn't decode the photo: " + detail_;
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace folionix::engine

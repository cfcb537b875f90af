/*
 * Turns a recognition error into the sentence shown to the user, adding the stored file and detail
 * for the kinds that carry them.
 */
#include "ocr/error.hpp"

namespace folionix::ocr {

std::string Error::to_string() const {
    switch (kind_) {
    case Kind::ModelsMissing:
        return "the text recognition models are not installed (install tesseract-ocr-eng, or set "
               "FOLIONIX_MODELS to the folder that holds eng.traineddata)";
    case Kind::Load: return fmt::format("loading {}: {}", what_, detail_);
    case Kind::Recognition: return fmt::format("text recognition failed: {}", detail_);
    case Kind::EmptyImage: return "the image is empty";
    }
    // Reached only by a kind outside the enumeration.
    return {};
}

}  // namespace folionix::ocr

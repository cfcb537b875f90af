/*
 * Turns the reasons for refusing a file link into English text. FileLinkError's text for a path
 * that isn't local wraps the shorter phrase for its NotLocalReason, so the two functions together
 * form one sentence.
 */
#include "engine/links/file_link_error.hpp"

namespace folionix::engine {

std::string_view to_string(NotLocalReason reason) {
    switch (reason) {
        case NotLocalReason::OtherComputer:
            return "the path is on another computer";
        case NotLocalReason::Device:
            return "the path names a device, not a file";
        case NotLocalReason::NotAFilePath:
            return "the link is not a file path";
        case NotLocalReason::Invalid:
            return "the path is not valid";
    }
    // Reached only by a value outside the enumerators; the result is then an empty view.
    return {};
}

std::string FileLinkError::to_string() const {
    switch (kind_) {
        case Kind::Empty:
            return "the file specification is empty";
        case Kind::TooLong:
            return "the file specification is too long";
        case Kind::HiddenCharacters:
            return "the file specification contains hidden or control characters";
        case Kind::NotLocal:
            // The namespace prefix is needed: inside the class, a plain to_string finds the member
            // and hides the free function that takes a reason.
            return fmt::format("only local document paths are supported: {}",
                               engine::to_string(reason_));
        case Kind::NeedsSourcePath:
            return "a relative link needs a source document path";
        case Kind::NotPdf:
            return "the linked file is not a .pdf file";
        case Kind::NotRegularFile:
            return "the linked path is not a regular file";
        case Kind::TooLarge:
            return "the linked file is too large to open";
        case Kind::Unreadable:
            return fmt::format("the linked file couldn't be read: {}", detail_);
    }
    return {};
}

}  // namespace folionix::engine

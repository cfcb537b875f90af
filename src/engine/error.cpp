/*
 * Turns an engine error into the sentence shown to the user. Some kinds have a fixed sentence,
 * some build one around the stored text or count, and the rest hand back the stored text
 * unchanged.
 */
#include "engine/error.hpp"

#include "sign/pdf/sign_document.hpp"

namespace folionix::engine {

// Sign is the last kind, with value 25, so 25 + 1 matches the 26 of kErrorKinds. A kind inserted
// before it stops the build until that count is raised; Sign has to stay last for this to hold.
static_assert(static_cast<std::size_t>(Error::Kind::Sign) + 1 == kErrorKinds);

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::NoSuchDocument:
            return "no such document";
        case Kind::NotEditable:
            return "this document can't be edited: " + text_;
        case Kind::NotPermitted:
            // The action must read on from "allow": "splitting the document" gives "don't allow
            // splitting the document; open it with...".
            return fmt::format(
                "the document's security settings don't allow {}; open it with the owner "
                "password to make this change",
                text_);
        case Kind::WriteFailed:
            return "the edited document could not be written: " + text_;
        case Kind::ReopenFailed:
            return "the edited document could not be reopened: " + text_;
        case Kind::Cancelled:
            return "cancelled";
        case Kind::SignedRewrite:
            return std::string(sign::pdf::kSignedRewriteRefusal);
        case Kind::CouldNotUse:
            return "couldn't use " + text_;
        case Kind::NothingToUndo:
            return "nothing to undo";
        case Kind::NothingToRedo:
            return "nothing to redo";
        case Kind::SavedFileUnreadable:
            return "the saved file can't be opened";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::VerticalTextInGroup:
            return "vertical text cannot be moved in a group";
        case Kind::ClipTextInGroup:
            return "text used as a clipping path cannot be moved in a group";
        case Kind::UnsupportedFileType:
            return text_ + ": this file type can't be converted; use a PDF, an image or a .txt file";
        case Kind::RevisionCount:
            return fmt::format("the document has {} revision(s)", count_);
        // The text of these kinds is already a whole message, so nothing is put around it.
        case Kind::Message:
        case Kind::Organize:
        case Kind::Outline:
        case Kind::Comment:
        case Kind::Measurement:
        case Kind::Form:
        case Kind::Redaction:
        case Kind::FormData:
        case Kind::Editing:
        case Kind::Sign:
            return text_;
    }
    // Reached only if kind_ holds a value outside the enumerators, since the switch lists them all
    // and has no default.
    return text_;
}

}  // namespace folionix::engine

#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

namespace folionix::engine {

// The session's error. Errors of other modules that the session passes on keep their own display
// text; the session stores that text with the kind it came from, so this module links none of
// them.
class Error {
public:
    enum class Kind : std::uint8_t {
        NoSuchDocument,
        NotEditable,          // text: the reason recorded at opening
        NotPermitted,         // text: the refused action, e.g. "splitting the document"
        WriteFailed,          // text: why the edited document could not be written
        ReopenFailed,         // text: why the written document could not be read back
        Cancelled,
        SignedRewrite,
        CouldNotUse,          // text: the file name, ": " and the reason
        NothingToUndo,
        NothingToRedo,
        SavedFileUnreadable,
        WrongPassword,
        VerticalTextInGroup,
        ClipTextInGroup,
        UnsupportedFileType,  // text: the file name
        Message,              // text: shown as it is
        RevisionCount,        // count: the number of revisions
        Organize,
        Outline,
        Comment,
        Measurement,
        Form,
        Redaction,
        FormData,
        Editing,
        Sign,
    };

    static Error no_such_document() { return Error(Kind::NoSuchDocument); }
    static Error not_editable(std::string reason) { return Error(Kind::NotEditable, std::move(reason)); }
    static Error not_permitted(std::string action) { return Error(Kind::NotPermitted, std::move(action)); }
    static Error write_failed(std::string why) { return Error(Kind::WriteFailed, std::move(why)); }
    static Error reopen_failed(std::string why) { return Error(Kind::ReopenFailed, std::move(why)); }
    static Error cancelled() { return Error(Kind::Cancelled); }
    // A change asked for while a save of the document runs.
    static Error being_saved() {
        return not_editable("it is being saved; it can be changed once the save ends");
    }
    // A change asked for while another change of the document is made on a worker.
    static Error being_changed() {
        return not_editable("a change of it is being made; it can be changed again once that ends");
    }
    static Error signed_rewrite() { return Error(Kind::SignedRewrite); }
    static Error could_not_use(std::string what) { return Error(Kind::CouldNotUse, std::move(what)); }
    static Error nothing_to_undo() { return Error(Kind::NothingToUndo); }
    static Error nothing_to_redo() { return Error(Kind::NothingToRedo); }
    static Error saved_file_unreadable() { return Error(Kind::SavedFileUnreadable); }
    static Error wrong_password() { return Error(Kind::WrongPassword); }
    static Error vertical_text_in_group() { return Error(Kind::VerticalTextInGroup); }
    static Error clip_text_in_group() { return Error(Kind::ClipTextInGroup); }
    static Error unsupported_file_type(std::string name) {
        return Error(Kind::UnsupportedFileType, std::move(name));
    }
    static Error message(std::string text) { return Error(Kind::Message, std::move(text)); }
    static Error revision_count(std::uint64_t count) {
        Error e(Kind::RevisionCount);
        e.count_ = count;
        return e;
    }
    // An error of another module (Organize to Sign), kept as its display text.
    static Error wrapped(Kind kind, std::string display) { return Error(kind, std::move(display)); }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    std::uint64_t count() const { return count_; }

    // The text shown to the user, e.g. "nothing to undo".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    explicit Error(Kind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
    std::uint64_t count_ = 0;
};

inline constexpr std::size_t kErrorKinds = 26;

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::engine

template <>
struct fmt::formatter<folionix::engine::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::engine::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};

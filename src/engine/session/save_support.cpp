// The bytes to store for an open document, the read-back check before storing, and adopting
// the stored bytes as the document's new state.
#include <filesystem>

#include "base/try.hpp"
#include "cos/incremental_save.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {
namespace {

std::string crash_text(std::exception_ptr crash) {
    try {
        std::rethrow_exception(crash);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

// Opens bytes with a password under the full decode limit, keeping the file layer's text.
std::expected<cos::Document, std::string> open_with(const cos::SharedBuffer& bytes,
                                                    std::optional<std::string_view> password) {
    cos::PasswordCredentials credentials;
    if (password)
        credentials.password = std::string(*password);
    try {
        auto opened = cos::Document::open(bytes, credentials, cos::kFullDecodeLimit);
        if (!opened)
            return std::unexpected(opened.error().to_string());
        return std::move(*opened);
    } catch (...) {
        return std::unexpected(crash_text(std::current_exception()));
    }
}

// Opens bytes written from the document with the passwords of its next save, as anyone who
// opens the stored file must.
std::expected<cos::Document, std::string> open_written(const OpenDocument& doc,
                                                       const cos::SharedBuffer& bytes) {
    return open_with(bytes, doc.save_passwords.strongest());
}

// Saves the document; when it was read from older bytes than the current file (after undoing
// past a save), a fresh reading of the current file is brought to the edited state first, so
// the update extends the file as stored.
Result<cos::SavedPieces> save_bytes(const OpenDocument& doc, const cos::Document& edited,
                                    const cos::SaveOptions& options) {
    const bool on_current_file = edited.file_bytes == doc.file_bytes;
    if (edited.rewrite_required || edited.encryption_changed || on_current_file ||
        edited.revisions->empty()) {
        auto saved = cos::save_in_pieces(edited, options);
        if (!saved)
            return std::unexpected(Error::write_failed(saved.error().to_string()));
        return std::move(*saved);
    }
    auto current = open_with(doc.file_bytes, doc.current_passwords.strongest());
    if (!current)
        return std::unexpected(Error::write_failed(std::move(current).error()));
    if (auto rebased = current->rebase_changes(edited); !rebased) {
        return std::unexpected(Error::write_failed(rebased.error().to_string()));
    }
    auto saved = cos::save_in_pieces(*current, options);
    if (!saved)
        return std::unexpected(Error::write_failed(saved.error().to_string()));
    return std::move(*saved);
}

std::string file_name_text(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_filename() ? p.filename().string() : path;
}

}  // namespace

namespace {

// The pieces as one buffer, copying only when there are two.
cos::SharedBuffer joined_buffer(cos::SavedPieces pieces) {
    if (!pieces.base)
        return cos::make_buffer(std::move(pieces.appended));
    if (pieces.appended.empty())
        return pieces.base;
    return cos::make_buffer(pieces.joined());
}

}  // namespace

Result<cos::SharedBuffer> Engine::write_document(std::uint64_t id) const {
    return joined_buffer(FOLIONIX_TRY(write_document_pieces(id)));
}

Result<cos::SavedPieces> Engine::write_document_pieces(std::uint64_t id) const {
    const OpenDocument* doc = find(id);
    if (!doc)
        return std::unexpected(Error::no_such_document());
    if (!doc->document)
        return cos::SavedPieces{doc->file_bytes, {}};  // stored as it was read
    // Appearances the opening left for later are made here, on the saving thread.
    const std::optional<cos::Document> completed = doc->with_owed_appearances();
    const cos::Document& edited = completed ? *completed : *doc->document;
    // Nothing to write. A repaired file (no intact index) or a new document is written out all
    // the same, unless it is signed: rewriting would break the signatures.
    if (edited.changes.empty() && edited.file_bytes == doc->file_bytes &&
        !edited.encryption_changed &&
        (!edited.revisions->empty() || doc->has_signed_signatures())) {
        return cos::SavedPieces{doc->file_bytes, {}};
    }
    cos::SaveOptions options = document_save_options(clock, id);
    options.progress = write_progress;
    try {
        return save_bytes(*doc, edited, options);
    } catch (...) {
        return std::unexpected(Error::write_failed(crash_text(std::current_exception())));
    }
}

Result<void> Engine::reopen_saved(std::uint64_t id, const cos::SharedBuffer& bytes) const {
    auto reading = read_saved(id, bytes);
    if (!reading)
        return std::unexpected(std::move(reading).error());
    return {};
}

Result<std::optional<cos::Document>> Engine::read_saved(std::uint64_t id,
                                                        const cos::SharedBuffer& bytes) const {
    const OpenDocument* doc = find(id);
    if (!doc)
        return std::unexpected(Error::no_such_document());
    if (!doc->document)
        return std::optional<cos::Document>();
    auto opened = open_written(*doc, bytes);
    if (!opened)
        return std::unexpected(Error::reopen_failed(std::move(opened).error()));
    FOLIONIX_TRY_VOID(confirm_readable(readable_check, bytes, view_of(doc->renderer_password),
                                       doc->page_count()));
    return std::optional<cos::Document>(std::move(*opened));
}

Result<void> Engine::adopt_saved(std::uint64_t id, cos::SharedBuffer bytes,
                                 std::optional<std::string> path,
                                 std::optional<cos::Document> reading) {
    OpenDocument* doc = find(id);
    if (!doc)
        return std::unexpected(Error::no_such_document());
    if (doc->document) {
        auto opened = reading ? std::expected<cos::Document, std::string>(std::move(*reading))
                              : open_written(*doc, bytes);
        if (!opened)
            return std::unexpected(Error::reopen_failed(std::move(opened).error()));
        // The state is the same one, now held by the stored file: the history keeps its serials.
        doc->document = std::move(*opened);
        doc->file_bytes = std::move(bytes);
        // The save made whatever appearances the opening had left for later.
        doc->appearances_owed = false;
        doc->appearance_completion.reset();
        doc->owed_pages_made.clear();
        doc->page_completion.reset();
        doc->current_passwords = doc->save_passwords;
        doc->pending_change = false;
        doc->saved_state = doc->state;
        doc->unmodified_state = doc->state;
    }
    if (path) {
        doc->name = file_name_text(*path);
        doc->path = std::move(path);
    }
    doc->modified = false;
    ++doc->change_counter;
    doc->share_renderer_password();
    try {
        doc->refresh_derived();
    } catch (...) {
        return std::unexpected(Error::message(crash_text(std::current_exception())));
    }
    return {};
}

Result<void> Engine::adopt_saved_without_history(std::uint64_t id, cos::SharedBuffer bytes,
                                                 std::optional<std::string> path) {
    FOLIONIX_TRY_VOID(adopt_saved(id, std::move(bytes), std::move(path)));
    OpenDocument* doc = find(id);
    if (!doc)
        return std::unexpected(Error::no_such_document());
    if (doc->document) {
        doc->undo.clear();
        doc->redo.clear();
    }
    return {};
}

void OpenDocument::share_renderer_password() {
    if (!document)
        return;
    renderer_password = save_passwords.open;
    shared_renderer_password =
        renderer_password ? std::make_shared<const SecretText>(*renderer_password) : nullptr;
}

}  // namespace folionix::engine

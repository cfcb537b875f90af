#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/incremental_save.hpp"
#include "edit/text/edit_progress.hpp"
#include "engine/commands/comment_summary_order.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/error.hpp"
#include "engine/session/clock.hpp"
#include "engine/session/open_document.hpp"
#include "engine/session/open_error.hpp"
#include "engine/session/open_options.hpp"
#include "engine/session/readable_check.hpp"
#include "platform/error.hpp"

namespace folionix::sign {
struct DigitalId;
struct SignRequest;
}  // namespace folionix::sign

namespace folionix::engine {

namespace exchange {
enum class DataFormat : std::uint8_t;
}

// The undo name and change class of a committed step, known once the change was made.
struct StepRecord {
    ActionName name;
    ChangeClass change_class = ChangeClass::Other;
};
using NamedChange = std::function<Result<StepRecord>(cos::Document&)>;

// The document session: the open documents and the settings every document shares. Changed only
// on the interface thread; opening (OpenDocument::open) may run anywhere.
class Engine {
public:
    std::vector<OpenDocument> documents;  // searched in order, first match wins
    Clock clock;
    std::optional<std::string> date_format;    // none: "m/d/yyyy"
    std::optional<std::string> date_language;  // none: no choice made
    TrustedCertificates trusted_certificates = no_certificates();
    bool javascript_off = false;
    // How bytes about to be stored are read back as the page renderer would read them; the
    // program installs the renderer's check. Without one, saved bytes can't be confirmed.
    ReadableCheck readable_check;
    // The gate every document's bytes pass when they are opened or reloaded (the program
    // installs the page parser's inspection); without one a document opens by the session's own
    // parse alone.
    StructureInspection structure_inspection;
    // Told how far the writing of a document's bytes for a save has come; a save on a worker
    // moves its progress card with it.
    cos::WriteProgress write_progress;
    // Told how far a change's long work (retyping a paragraph) has come, 0 to 1; a change made
    // on a worker moves its progress card with it.
    edit::EditProgress edit_progress;

    // Ids start at 1 and are never given twice in a run, even after a document was closed.
    std::uint64_t next_document_id() { return ++last_document_id_; }

    OpenDocument* find(std::uint64_t id);
    const OpenDocument* find(std::uint64_t id) const;

    // Gathers the font list of the open document `id` when its report was read without one,
    // inspecting its structure again on this thread; once per report, other documents untouched.
    void refresh_font_list(std::uint64_t id);

    // The options of every opening: the session's clock, certificates and script setting.
    OpenOptions open_options() const;

    // Opening without joining the session, on any thread.
    static std::expected<OpenDocument, OpenError> open(const OpenOptions& options,
                                                       std::string name,
                                                       std::optional<std::string> path,
                                                       cos::SharedBuffer bytes,
                                                       std::optional<std::string_view> password) {
        return OpenDocument::open(options, std::move(name), std::move(path), std::move(bytes),
                                  password);
    }
    // Adds an opened record under a fresh id, after its form's opening scripts, and gives the id.
    std::uint64_t add(OpenDocument document);
    // Runs an opened XFA form's initialize scripts and calculations while its scripts may run;
    // what they change is in the document's current bytes, not an undoable step, as the data's
    // values it takes on open. What they said goes to its script report.
    void run_open_scripts(OpenDocument& document);
    // Opens the bytes and adds the document.
    std::expected<std::uint64_t, OpenError> open_bytes(std::string name,
                                                       std::optional<std::string_view> password,
                                                       cos::SharedBuffer bytes);
    // Drops the document and everything it kept (its password is wiped); false when not open.
    bool close(std::uint64_t id);

    // Reads the document again from new bytes with its name, path and password, keeping its id.
    std::expected<void, OpenError> reload(std::uint64_t id, cos::SharedBuffer bytes);
    // Goes back to the bytes last opened or saved.
    Result<void> revert_to_saved(std::uint64_t id);
    // Gives owner rights when the password is the owner password, to every state in the history.
    Result<void> unlock(std::uint64_t id, std::string_view password);
    // Opens saved revision n (from 1) of the document as a new document; gives its id.
    Result<std::uint64_t> open_revision(std::uint64_t id, std::uint64_t n);
    // Replaces the trusted list of the session and of every open document, and validates the
    // signed ones again.
    void set_trusted_certificates(std::vector<TrustedCertificate> certificates);

    // Applies a change to a working copy of the document and commits it as one undoable revision
    // under the step it names. On failure nothing changes: not the document, its counters, flags
    // or either history. Commands come here through apply_change, past the permission check.
    Result<void> commit_named(std::uint64_t id, const NamedChange& change);
    // Applies one edit operation as one undoable revision named after it. Security changes need
    // owner rights. On failure nothing changes.
    Result<void> apply_change(std::uint64_t id, const EditOp& op);
    // Whether the document's scripts may run: JavaScript is on, and none of its scripts was
    // stopped by the clock since it was opened.
    bool scripts_may_run(const OpenDocument& document) const;
    // What the document's scripts showed and asked for since the last call; empty for an unknown
    // document.
    js::ScriptReport take_script_report(std::uint64_t id);
    // The page (0-based) the window shows of the document, which its scripts read as the
    // current page, and the other pages in its view (any order; the shown page may be among
    // them); an unknown document is ignored. Only kept here: a large form's fields of those
    // pages are made first by the next settle_appearances.
    void note_shown_page(std::uint64_t id, std::uint64_t page,
                         std::span<const std::uint64_t> in_view = {});
    // Steps back or forward one revision; gives the undo name of the revision stepped over.
    Result<std::string> undo(std::uint64_t id);
    Result<std::string> redo(std::uint64_t id);

    // The document written anew as a complete file, dated now; refused for signed documents.
    Result<cos::SharedBuffer> save_rewritten(std::uint64_t id) const;
    // The bytes to store for the document: the file as it is when nothing changed, else an
    // update appended to the current file wherever the file layer can, dated now.
    Result<cos::SharedBuffer> write_document(std::uint64_t id) const;
    // The same bytes as the file they continue and what follows it, not joined: a writer can
    // store an update to a large file without a second copy of the file in memory.
    Result<cos::SavedPieces> write_document_pieces(std::uint64_t id) const;
    // Checks bytes about to be stored: they open with the next save's passwords and the page
    // renderer reads as many pages as the session lists.
    Result<void> reopen_saved(std::uint64_t id, const cos::SharedBuffer& bytes) const;
    // reopen_saved, keeping the reading of the bytes (none for a document without one), so that
    // a save on a worker hands adopt_saved a document it need not read again.
    Result<std::optional<cos::Document>> read_saved(std::uint64_t id,
                                                    const cos::SharedBuffer& bytes) const;
    // The bytes were stored (at `path`): they become the document's state; the history stays.
    // `reading` is read_saved's reading of the same bytes, when there is one.
    Result<void> adopt_saved(std::uint64_t id, cos::SharedBuffer bytes,
                             std::optional<std::string> path,
                             std::optional<cos::Document> reading = std::nullopt);
    // adopt_saved, then both histories are emptied (after storing a signed file).
    Result<void> adopt_saved_without_history(std::uint64_t id, cos::SharedBuffer bytes,
                                             std::optional<std::string> path);
    // Signs or certifies the document as the request says, an empty signing time taken from the
    // clock; the document is not changed. The complete signed file, for the caller to store and
    // adopt_signed_file.
    Result<cos::SharedBuffer> sign_document(std::uint64_t id, const sign::DigitalId& signer,
                                            const sign::SignRequest& request) const;
    // Takes signed bytes as the document's new file at `path`; both histories are emptied.
    Result<void> adopt_signed_file(std::uint64_t id, cos::SharedBuffer bytes, std::string path);

    // The document's form data in a format, written from a copy (the open document never
    // changes); `comments` and `fields` choose the parts of XFDF and FDF.
    Result<cos::Bytes> export_form_data(std::uint64_t id, exchange::DataFormat format,
                                        bool comments, bool fields) const;

    // A new PDF (US Letter, 11-point text) listing the document's comments in the chosen order.
    Result<cos::SharedBuffer> summarize_comments(std::uint64_t id,
                                                 CommentSummaryOrder order) const;

    // On the interface thread, once a frame: the field appearances completed on threads become
    // the states they were made for, and states that still owe some get a completion (see
    // OpenDocument::appearances_owed). The ids of the documents whose state changed.
    std::vector<std::uint64_t> settle_appearances();
    // Whether such a completion runs for some document.
    bool completing_appearances() const;

    // Every document with unsaved changes that changed since its last snapshot, in session order;
    // each is recorded as snapshotted at its current counter.
    std::vector<AutosaveItem> autosave_candidates();
    // The autosave pass could not store a document's snapshot: offer it again at the next pass.
    void autosave_failed(std::uint64_t id);

    // Display settings of one document. Each gives true and raises the document's change counter
    // when the document is open and the setting changed, so that its renderer is started anew;
    // false otherwise.
    bool set_reading_colors(std::uint64_t id, std::optional<render::ReadingColors> colors);
    bool set_comments_hidden(std::uint64_t id, bool hidden);
    // The layer at `index` of the document's layer list.
    bool set_layer_visible(std::uint64_t id, std::size_t index, bool visible);
    bool set_layer_states(std::uint64_t id, std::span<const LayerStateChange> changes,
                          bool preserve_radio);

    std::int64_t now_seconds() const { return clock.now_seconds(); }
    std::string signing_time() const { return clock.signing_time(); }

private:
    std::uint64_t last_document_id_ = 0;
};

// Opens bytes as a document for reading pages from them (1 GiB decode limit); the error text
// begins with the file name.
Result<cos::Document> open_pdf_bytes_named(std::string_view name, cos::SharedBuffer bytes,
                                           std::optional<std::string_view> password);
// The page count of the bytes, or none when they cannot be opened.
std::optional<std::uint64_t> count_pages(cos::SharedBuffer bytes,
                                         std::optional<std::string_view> password);
// Opens bytes that are to join a combination: they open with the password and permit changing
// or assembling pages (or the owner password was given).
std::expected<cos::Document, CombineCheckError> open_for_combine(
    cos::SharedBuffer bytes, std::optional<std::string_view> password);
// Whether the bytes may join a combination: they open with the password and permit changing or
// assembling pages (or the owner password was given).
std::expected<void, CombineCheckError> check_combinable(cos::SharedBuffer bytes,
                                                        std::optional<std::string_view> password);
// The name a saved revision opens under: "report (revision 2).pdf".
std::string revision_name(std::string_view name, std::uint64_t n);

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/action_name.hpp"
#include "engine/commands/change_class.hpp"
#include "engine/commands/script_report.hpp"
#include "engine/session/appearance_completion.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/document/layers.hpp"
#include "engine/document/page_info.hpp"
#include "engine/document/signature_fields.hpp"
#include "engine/error.hpp"
#include "engine/session/content_watch.hpp"
#include "engine/session/document_passwords.hpp"
#include "engine/session/form_session.hpp"
#include "engine/session/open_error.hpp"
#include "engine/session/open_options.hpp"
#include "engine/session/page_list_watch.hpp"
#include "engine/session/render_drawing.hpp"
#include "engine/session/report_reading.hpp"
#include "engine/session/secret_text.hpp"
#include "engine/session/text_block_cache.hpp"
#include "engine/session/xfa_data_queue.hpp"
#include "render/pdf_context.hpp"
#include "render/render_settings.hpp"
#include "render/structure_report.hpp"
#include "sign/signature_report.hpp"

namespace folionix::sign::pdf {
class ValidationCache;
}

namespace folionix::engine {

// The most revisions a document's undo history keeps; the oldest goes first.
inline constexpr std::size_t kMaxUndo = 100;

// One step of a document's history: its undo name and the document as it stood on the other
// side of the step. A state is a cos::Document, which shares the file bytes it was read from and
// keeps only its changed objects, so a hundred steps cost a hundred change maps, not a hundred
// files.
struct UndoEntry {
    std::string label;
    cos::Document document;
    std::uint64_t state = 0;  // the serial of that state
    ActionName action;        // the label with its template and value apart, for translation
    ChangeClass change_class = ChangeClass::Other;
    PasswordPair save_passwords;  // what a save of that state is protected with
    std::shared_ptr<const FormSession> form_session;  // the laid-out XFA form's, in that state
    bool appearances_owed = false;  // see OpenDocument::appearances_owed
    std::vector<cos::ObjectId> owed_pages_made;  // and OpenDocument::owed_pages_made
};

// What a worker thread needs to read a document while the session goes on changing it.
struct DocumentSnapshot {
    cos::SharedBuffer bytes;  // the current state, serialised
    OptionalSecret password;
    std::optional<cos::Document> document;  // a clone: its caches are shared and locked
    cos::SharedHandler security;
    std::optional<crypt::Permissions> permissions;
    std::vector<cos::ObjectId> page_ids;
    std::vector<std::pair<float, float>> page_sizes;  // displayed width and height
    std::uint64_t page_count = 0;
    // How the document is drawn when taken (password, layers, reading colours), for a renderer
    // opened on `bytes`; its shared parts are shared, not copied.
    render::RenderSettings render_settings;
};

// One changed document for the autosave pass.
struct AutosaveItem {
    std::string name;
    std::optional<std::string> path;
    cos::SharedBuffer bytes;  // the current state as it would be saved
    std::uint64_t id = 0;
    bool encrypted = false;  // opened with a password or encrypted in its current state
    std::uint64_t change_counter = 0;
};

// One open document of the session.
struct OpenDocument {
    std::uint64_t id = 0;
    std::string name;                 // display name, normally the file name
    std::optional<std::string> path;  // none for a document never saved to a file
    // The parsed document being edited; none when the file could be kept but not parsed for
    // editing, and then the reason says why.
    std::optional<cos::Document> document;
    std::optional<std::string> not_editable_reason;
    // The bytes last opened, saved or adopted: what revert goes back to.
    cos::SharedBuffer file_bytes;
    OptionalSecret password;  // the password it was opened or unlocked with
    TrustedCertificates trusted = no_certificates();
    bool scripts_off = false;
    // One of its scripts ran past the time limit: its scripts stay off until it is opened again.
    bool scripts_timed_out = false;
    // The page the window shows, 0-based: form scripts read it as the current page.
    std::uint64_t shown_page = 0;
    // The pages in the window's view, the shown one first and the others by their distance
    // from it (Engine::note_shown_page); empty before the window told.
    std::vector<std::uint64_t> pages_in_view;
    // The opening action was handed to the window; it runs once per opening.
    bool open_action_taken = false;
    // Its form nests fields deeper than the field tree is read: those fields cannot be filled.
    bool form_too_deep = false;
    // Fields whose values no installed face draws whole, left to other readers at opening (the
    // form's NeedAppearances stays for them): the screen draws them from a copy.
    std::vector<std::string> fields_left_to_readers;
    // The field list of state `fields_read_state`, read off the window's thread (by the opening,
    // or by a completion of appearances taken in); the window takes it rather than read a large
    // form's every field again on its frame. Another state reads its own.
    std::shared_ptr<const forms::FieldList> fields_read;
    std::uint64_t fields_read_state = 0;
    // The state may lack field appearances its opening left for later: a large form that asks
    // viewers to make them (NeedAppearances) got those of the page shown first only. A completion
    // on a thread makes the rest for the state shown (settle_appearances takes it in), and a save
    // makes them for what it writes. States that follow inherit it; the history keeps it per step.
    bool appearances_owed = false;
    std::shared_ptr<AppearanceCompletion> appearance_completion;
    // While it owes them, the pages whose fields the state has appearances for all the same
    // (the page opening showed, pages taken in since), by page object so that moving pages
    // keeps them; and the pages being made now: pages in the window's view that have none get
    // their own fields made at once, on a thread, rather than waiting for the whole completion.
    std::vector<cos::ObjectId> owed_pages_made;
    std::shared_ptr<AppearanceCompletion> page_completion;
    std::vector<cos::ObjectId> page_completion_of;
    // What the form's opening scripts changed; none when nothing. The notice bar words it.
    std::optional<ScriptChanges> opening_script_changes;
    // What the document's scripts showed and asked for, until the interface takes it.
    js::ScriptReport script_report;
    // The passwords the bytes last opened or saved are protected with, and those the next save
    // writes with (set by the security edits, restored by undo).
    PasswordPair current_passwords;
    PasswordPair save_passwords;
    // The open password of the current security settings, for renderers started from now on.
    OptionalSecret renderer_password;
    SharedSecret shared_renderer_password;
    bool pending_change = false;  // a change to save besides the changed objects
    // A save of the current state runs on a worker from a copy of this record (see
    // Engine::begin_save): the session refuses changes to it until the save ends.
    bool being_saved = false;
    // A change of it is being made on a worker from a copy of this record (begin_change): the
    // session refuses other changes to it until that change ends.
    bool being_changed = false;
    // Why the session refuses to change the document now (a save or a change of it runs on a
    // worker); none while it may be changed.
    std::optional<Error> held() const;
    // The XFA datasets stream the data writer last stored, so its next write replaces it.
    std::optional<cos::ObjectId> xfa_datasets_id;
    // The XFA data as scripts and commands changed it, and the changes not yet written.
    XfaDataQueue xfa_data;
    // What changes could not do or did on the side (an XFA form made static, say), until the
    // interface takes them.
    std::vector<std::string> conversion_notes;
    // None: no XFA form; false: a static one; true: a dynamic one, laid out from its template.
    std::optional<bool> xfa_dynamic;
    // The dynamic form's pages and fields were made from its template when it was read.
    bool xfa_laid_out = false;
    // The XFA form's session while it is a form this program laid out, of the current state.
    std::shared_ptr<const FormSession> form_session;

    std::vector<PageInfo> pages;
    std::vector<std::string> warnings;  // what opening noticed, repairs included
    // The cross-reference index was rebuilt from the object headers: the file was damaged.
    bool repaired = false;
    std::optional<std::string> title;   // the information dictionary's title, trimmed
    std::vector<SignatureRecord> signatures;
    // The validation of the signatures of the bytes last opened, saved or adopted (later changes
    // in memory are not judged until the next validation), and what it keeps between runs. The
    // cache belongs to `validated_bytes`: its keys stand for those bytes by samples, so other
    // bytes, even of the same length, get a cache of their own.
    std::vector<sign::SignatureReport> signature_reports;
    std::shared_ptr<sign::pdf::ValidationCache> validation_cache;
    cos::SharedBuffer validated_bytes;

    // How the document is shown: its layers with the visibility chosen, the reading-mode colours
    // and whether comments are left out. A renderer started after a change of these draws with
    // render_settings(); each change raises the change counter.
    LayerSet layer_set;
    std::optional<render::ReadingColors> reading_colors;
    bool comments_hidden = false;

    std::deque<UndoEntry> undo;
    std::deque<UndoEntry> redo;
    bool modified = false;
    // Raised on every committed change, undo, redo, save, reload, revert and adoption of bytes:
    // equal counters mean an unchanged document.
    std::uint64_t change_counter = 0;
    // The counter at the last autosave snapshot; none yet, so a document marked changed before
    // any counted change is still snapshotted.
    std::optional<std::uint64_t> snapshotted_counter;
    std::uint64_t state = 0;  // serial of the current state
    // Serial of the state whose bytes are the file's: the state last opened or saved, 0 when
    // opening changed what it read (a form laid out, fields given the data's values).
    std::uint64_t saved_state = 0;
    // Serial of the state that counts as unchanged: the one opened, reverted to or saved. What
    // opening itself did is no edit of the user's, and opening the file again does it again.
    std::uint64_t unmodified_state = 0;

    // Made, copied, moved and destroyed in open_document.cpp: inline, every file that handles a
    // document compiled the teardown of its histories, signatures and caches again.
    OpenDocument();
    OpenDocument(const OpenDocument& other);
    OpenDocument(OpenDocument&& other);
    OpenDocument& operator=(const OpenDocument& other);
    OpenDocument& operator=(OpenDocument&& other) noexcept;
    ~OpenDocument();

    // Parses the bytes (repairing damaged files) into a record that is not yet part of a
    // session; its id is 0 until the session gives it one. Safe on any thread.
    static std::expected<OpenDocument, OpenError> open(const OpenOptions& options,
                                                       std::string name,
                                                       std::optional<std::string> path,
                                                       cos::SharedBuffer bytes,
                                                       std::optional<std::string_view> password);

    bool loaded() const { return document.has_value(); }
    std::uint64_t page_count() const { return pages.size(); }
    std::uint64_t revision() const { return change_counter; }
    // What opening noticed when it had to repair the file; empty when it read the file as it
    // stands, whatever it passed over on the way (those are the load warnings).
    const std::vector<std::string>& repair_notes() const;
    const std::vector<std::string>& load_warnings() const { return warnings; }

    // Hands the open password of the next save's security to renderers started from now on;
    // called after every change and save.
    void share_renderer_password();

    // The handler the document was read with, when it is encrypted.
    const crypt::SecurityHandler* security_handler() const;
    // Opened with a password, or encrypted as it now stands.
    bool password_protected() const;
    // Loaded, encrypted, opened without the owner password and some permission denied.
    bool has_restrictions() const;
    // A signed signature field, or a document time stamp outside the fields that validation
    // found: either way a rewrite would break what the file's bytes vouch for.
    bool has_signed_signatures() const;
    // Whether validation has anything to judge: a signed field, or bytes that may hold a document
    // time stamp (which no field need refer to).
    bool has_signatures_to_validate() const;
    // Whether any signature of the bytes as opened is signed, judged by a validation of its own
    // that shares nothing with the document's cache: the opening asks it before it changes any
    // object, whatever the kept reports say.
    bool signed_as_opened() const;
    // Validates the signatures of the document against the trusted certificates, again.
    void validate_signatures();
    // The report of the signature field of that full name, when it was validated.
    const sign::SignatureReport* signature_report(std::string_view field_name) const;

    // The current state as file bytes: the bytes last opened or saved while nothing changed since,
    // else those bytes followed by an update holding the changes. Made on demand and kept until
    // the state changes.
    Result<cos::SharedBuffer> current_bytes() const;
    // The bytes `other` made of the state this document now holds (a change made on a copy and
    // taken back), so that they are not written again here.
    void take_bytes_of(const OpenDocument& other);
    // The current state as page renderers draw it: current_bytes, except that comments stored
    // without an appearance get one drawn, in a copy, so every renderer shows them the same way.
    // The document being edited never changes for it. Kept until the state changes.
    Result<cos::SharedBuffer> render_bytes() const;
    // The same without waiting for a large document: when finding those comments would read
    // many pages not read yet, it starts the drawing on a thread of its own and gives
    // current_bytes, not final, meanwhile; asking again later gives the drawn bytes.
    struct RenderBytesNow {
        cos::SharedBuffer bytes;
        bool final = true;
    };
    Result<RenderBytesNow> render_bytes_now() const;

    // What the current state holds (fonts, attachments, scripts, Info texts...), read when
    // first asked for and kept until the state changes; readers copy the pointer and keep the
    // report they got. Waits for a reading under way.
    std::shared_ptr<const render::inspect::StructureReport> report() const;
    // The same without waiting for a large document: null while it is being read on a thread of
    // its own, which this ask starts; a document of few pages is read at once.
    std::shared_ptr<const render::inspect::StructureReport> report_now() const;
    // Whether the current state's report is being read on a thread.
    bool report_under_way() const;
    // Starts reading the current state's report on its thread when it is not read or being
    // read: after a change that made the document large (long field values), so that the
    // next report_now does not read it in the frame.
    void read_report_aside() const;
    // Whether the current state's report is read and its font list is not gathered yet (the
    // walk that lists the fonts failed).
    bool font_list_not_gathered() const;
    // For such a report, inspects the state's bytes again with `inspection` (the open password
    // given when there is one) and, when that succeeds, takes its font list into the report.
    // The mark is cleared either way, so a report is tried once. Blocks while inspecting.
    void refresh_font_list(const StructureInspection& inspection);

    DocumentSnapshot snapshot() const;

    // What a page renderer of the document draws with: the open password of the current
    // security, the layer visibility, the reading colours and the comments setting.
    render::RenderSettings render_settings() const;
    // A context for rendering the document's pages on the calling thread: the current state,
    // drawn with the display settings, by the given page engine.
    Result<render::PdfContext> render_context(std::shared_ptr<render::PageEngine> engine) const;

    // Whether the state still lacks appearances its opening left for later.
    bool owes_appearances() const;
    // On the session's thread, once a frame: a finished completion of this very state becomes
    // the state, as if opening had made it (no step of the history); a state that owes
    // appearances and has no completion running gets one, after the page shown when that page
    // lacks them. True when the state changed.
    bool settle_appearances();
    // The state as a save writes it: when it owes appearances, a copy with them made (waiting
    // for a completion of this state under way rather than making them twice); none when it
    // owes nothing or they could not be made, the form then still asking other readers.
    std::optional<cos::Document> with_owed_appearances() const;

    // Fills what is read from the document (pages, warnings, title, signatures).
    void refresh_derived();

    // The ids of the pages, in order.
    std::vector<cos::ObjectId> page_ids() const;
    // What the pages and the form hold, kept across states: after an edit only what the edit
    // changed is read again. Shared with copies of this record and with readers of a revision.
    const std::shared_ptr<ContentWatch>& content_watch() const { return content_watch_; }
    // The paragraphs of the page the canvas asked for last (page_text_blocks).
    TextBlockCache& text_block_cache() const { return *text_block_cache_; }

private:
    // refresh_derived; the signature fields are kept as they are read when the change touched
    // none (a large form's walk over every field, on the window's frame).
    void refresh_read(bool signatures_too);
    void forget_validation();
    // Whether the file's bytes may hold a document time stamp. The search reads the whole file,
    // so its answer is kept for the bytes it was made for instead of sought on every edit.
    bool may_hold_document_timestamp() const;
    void list_pages_beside_stamp_search();

    PageListWatch page_watch_;
    std::shared_ptr<ContentWatch> content_watch_ = std::make_shared<ContentWatch>();
    std::shared_ptr<TextBlockCache> text_block_cache_ = std::make_shared<TextBlockCache>();
    mutable cos::SharedBuffer bytes_cache_;
    mutable std::uint64_t bytes_cache_state_ = 0;
    std::shared_ptr<RenderDrawing> render_drawing_ = std::make_shared<RenderDrawing>();
    std::shared_ptr<ReportReading> report_reading_ = std::make_shared<ReportReading>();
    mutable std::weak_ptr<const cos::ByteBuffer> stamp_searched_;
    mutable bool stamp_possible_ = false;
    ReportInput report_input() const;
    DrawingInput drawing_input(const cos::SharedBuffer& current) const;
    // A completion's state becomes the current one, as part of the opening.
    void take_made_appearances(const AppearanceCompletion::Made& made);
    // The page completion's part of settle_appearances.
    bool settle_shown_page();
};

// A new serial for a document state, unique in the process.
std::uint64_t next_state_serial();

// The first string of the trailer's /ID, empty when there is none.
cos::Bytes first_file_id(const cos::Document& document);

// Opens bytes with a password under the full decode limit; failures become open errors. A
// failure thrown inside is caught and reported as an unreadable file.
std::expected<cos::Document, OpenError> parse_document(cos::SharedBuffer bytes,
                                                       std::optional<std::string_view> password);

}  // namespace folionix::engine

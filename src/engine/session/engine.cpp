/*
 * Keeps the session's list of open documents: finds them by id, opens, reloads and closes them,
 * takes them back to their stored bytes, raises them to owner rights, and opens earlier revisions
 * beside them. New bytes go through OpenDocument::open with the options built here, and a record
 * joins the list through add, which runs its opening scripts and gives it its id. The operations
 * that can fail build their result apart from the open record and move it in only once it is
 * complete, so an error return leaves the document as it was.
 */
#include "base/try.hpp"
#include "engine/session/engine.hpp"

#include <algorithm>

#include "cos/bulk_reading.hpp"
#include "crypt/error.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "engine/session/xfa_layout_on_open.hpp"

namespace folionix::engine {

// The pointer leads into the documents vector, so a later add or close can leave it dangling; look
// the document up again by id after either.
OpenDocument* Engine::find(std::uint64_t id) {
    for (OpenDocument& doc : documents) {
        if (doc.id == id) return &doc;
    }
    return nullptr;
}

const OpenDocument* Engine::find(std::uint64_t id) const {
    // Casting const away is sound here because the other overload only reads the list; the result
    // becomes const again on return.
    return const_cast<Engine*>(this)->find(id);
}

OpenOptions Engine::open_options() const {
    OpenOptions options;
    const std::int64_t now = clock.now_utc();
    // A clock reading before 1970 is passed on as 0 with now_valid false: -5 gives 0 and false,
    // while a reading of exactly 0 stays valid.
    options.now_seconds = std::max<std::int64_t>(now, 0);
    options.now_valid = now >= 0;
    options.trusted = trusted_certificates;
    options.scripts_off = javascript_off;
    options.inspect_structure = structure_inspection;
    return options;
}

void Engine::refresh_font_list(std::uint64_t id) {
    if (OpenDocument* doc = find(id)) doc->refresh_font_list(structure_inspection);
}

std::uint64_t Engine::add(OpenDocument document) {
    // Runs on the local record, before it has an id or a place in the list, so a lookup by id
    // can't find the document at this point.
    run_open_scripts(document);
    document.id = next_document_id();
    documents.push_back(std::move(document));
    return documents.back().id;
}

std::expected<std::uint64_t, OpenError> Engine::open_bytes(std::string name,
                                                           std::optional<std::string_view> password,
                                                           cos::SharedBuffer bytes) {
    auto opened = OpenDocument::open(open_options(), std::move(name), std::nullopt,
                                     std::move(bytes), password);
    if (!opened) return std::unexpected(std::move(opened).error());
    return add(std::move(*opened));
}

bool Engine::close(std::uint64_t id) {
    auto it = std::find_if(documents.begin(), documents.end(),
                           [&](const OpenDocument& doc) { return doc.id == id; });
    if (it == documents.end()) return false;
    documents.erase(it);
    return true;
}

std::expected<void, OpenError> Engine::reload(std::uint64_t id, cos::SharedBuffer bytes) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(OpenError::engine(Error::no_such_document()));
    if (auto held = doc->held()) return std::unexpected(OpenError::engine(*held));
    // The name and path are copied rather than moved out, since the record must stay whole if the
    // new bytes don't open.
    auto opened =
        OpenDocument::open(open_options(), doc->name, doc->path, std::move(bytes), view_of(doc->password));
    if (!opened) return std::unexpected(std::move(opened).error());
    // The assignment below replaces the whole record, so what must outlast it is carried over
    // first. With a change counter of 7 the reloaded document has 8, which tells watchers of the
    // counter that it changed, while the snapshot mark stays where it was.
    opened->id = doc->id;
    opened->change_counter = doc->change_counter + 1;
    opened->snapshotted_counter = doc->snapshotted_counter;
    *doc = std::move(*opened);
    // Opened anew, so the form's opening scripts run on the new bytes as on a first open.
    run_open_scripts(*doc);
    return {};
}

Result<void> Engine::revert_to_saved(std::uint64_t id) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (auto held = doc->held()) return std::unexpected(*held);
    // Parsed into a local first: when the stored bytes can't be read, the edited document and both
    // histories are still there.
    auto parsed = parse_document(doc->file_bytes, view_of(doc->password));
    if (!parsed) return std::unexpected(Error::saved_file_unreadable());
    const XfaOpenLayout laid_out = lay_out_xfa_on_open(*parsed);
    // The call stands left of || so that it runs even when the layout changed something; the other
    // way round, a changed layout would skip taking the data values.
    const bool took_data_values = exchange::take_xfa_data_values(*parsed) || laid_out.changed;
    doc->document = std::move(*parsed);
    // Finished or running completions belong to the state just replaced, so they are dropped
    // together with the record of what was owed.
    doc->appearances_owed = false;
    doc->appearance_completion.reset();
    doc->owed_pages_made.clear();
    doc->page_completion.reset();
    doc->xfa_laid_out = laid_out.changed;
    // Read from the document after the layout pass above, because the session depends on the
    // layout marker and on the fields present by then.
    doc->form_session = open_form_session(*doc->document);
    doc->not_editable_reason.reset();
    doc->undo.clear();
    doc->redo.clear();
    doc->refresh_derived();
    doc->state = next_state_serial();
    // When the layout or the form data altered the parsed document, it no longer equals the stored
    // bytes, so its serial is not recorded as the saved one. It still counts as unmodified, since
    // the user changed nothing.
    doc->saved_state = took_data_values ? 0 : doc->state;
    doc->unmodified_state = doc->state;
    doc->modified = false;
    ++doc->change_counter;
    return {};
}

Result<void> Engine::unlock(std::uint64_t id, std::string_view password) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    if (auto held = doc->held()) return std::unexpected(*held);
    const crypt::SecurityHandler* handler = doc->security_handler();
    // Without a security handler there are no limits to lift, so the call succeeds without looking
    // at the password.
    if (!handler) return {};
    const cos::Bytes id0 = first_file_id(*doc->document);
    auto owner = handler->authenticate_owner(id0, password);
    if (!owner) {
        if (owner.error().kind() == crypt::Error::Kind::WrongPassword) {
            return std::unexpected(Error::wrong_password());
        }
        return std::unexpected(Error::message(owner.error().to_string()));
    }
    // Every state of the history gets the owner's rights, so undo does not bring limits back.
    // All of them are upgraded on copies first, so a failure leaves the history as it was.
    auto upgrade = [&](cos::Document& state) -> Result<cos::Document> {
        cos::Document copy = state.clone();
        if (auto r = copy.unlock_owner(password); !r) {
            return std::unexpected(Error::message(r.error().to_string()));
        }
        return copy;
    };
    // FOLIONIX_TRY returns from unlock on an error, so all three upgrades must come before the
    // first assignment to the record.
    cos::Document current = FOLIONIX_TRY(upgrade(*doc->document));
    std::vector<cos::Document> undo_states, redo_states;
    for (UndoEntry& entry : doc->undo) undo_states.push_back(FOLIONIX_TRY(upgrade(entry.document)));
    for (UndoEntry& entry : doc->redo) redo_states.push_back(FOLIONIX_TRY(upgrade(entry.document)));
    *doc->document = std::move(current);
    // A completion of the locked state would bring the limits back: the next frame starts anew.
    doc->appearance_completion.reset();
    // The copies were gathered in history order and neither history has changed since, so equal
    // indexes name the same step.
    for (std::size_t i = 0; i < undo_states.size(); ++i) doc->undo[i].document = std::move(undo_states[i]);
    for (std::size_t i = 0; i < redo_states.size(); ++i) doc->redo[i].document = std::move(redo_states[i]);
    doc->password = SecretText(password);
    // The file's own security is now read with the owner password: a save, and the re-reading
    // of what it wrote, keep the owner's rights instead of falling back to the open password.
    // States whose security an edit changed keep the passwords of that security.
    const PasswordPair file_security = doc->current_passwords;
    auto with_owner = [&](PasswordPair& pair) {
        if (pair == file_security) pair.full = SecretText(password);
    };
    with_owner(doc->save_passwords);
    for (UndoEntry& entry : doc->undo) with_owner(entry.save_passwords);
    for (UndoEntry& entry : doc->redo) with_owner(entry.save_passwords);
    doc->current_passwords.full = SecretText(password);
    return {};
}

Result<std::uint64_t> Engine::open_revision(std::uint64_t id, std::uint64_t n) {
    const OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    const std::vector<std::uint64_t> ends = cos::revision_ends(*doc->document);
    // Zero is refused as well as numbers past the end, because n - 1 would wrap round for an
    // unsigned 0.
    if (n == 0 || n > ends.size()) return std::unexpected(Error::revision_count(ends.size()));
    const cos::ByteView all = doc->document->file_bytes->bytes();
    // Revision n is the file's beginning up to that revision's end. With ends at 5000 and 9000, n
    // = 1 takes the first 5000 bytes; the minimum keeps the length inside the buffer.
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(all.size(), ends[n - 1]));
    cos::SharedBuffer bytes = cos::make_buffer(cos::Bytes(all.begin(), all.begin() + length));
    auto opened = OpenDocument::open(open_options(), revision_name(doc->name, n), std::nullopt,
                                     std::move(bytes), view_of(doc->password));
    if (!opened) return std::unexpected(Error::message(opened.error().to_string()));
    return add(std::move(*opened));
}

void Engine::set_trusted_certificates(std::vector<TrustedCertificate> certificates) {
    // One list is shared by pointer between the session, the open documents and, through
    // open_options, those opened later.
    trusted_certificates =
        std::make_shared<const std::vector<TrustedCertificate>>(std::move(certificates));
    for (OpenDocument& doc : documents) {
        doc.trusted = trusted_certificates;
        if (doc.has_signatures_to_validate()) doc.validate_signatures();
    }
}

}  // namespace folionix::engine

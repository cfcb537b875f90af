// Saving documents, taking saved or signed bytes back, and the autosave candidates.
#include <filesystem>

#include "base/try.hpp"
#include "cos/save_options.hpp"
#include "engine/commands/command_permissions.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/engine.hpp"
#include "platform/atomic_writer.hpp"
#include "forms/appearance_refresh.hpp"
#include "sign/pdf/sign_document.hpp"

namespace folionix::engine {
namespace {

Result<const OpenDocument*> editable(const Engine& engine, std::uint64_t id) {
    const OpenDocument* doc = engine.find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    return doc;
}

// Runs a writer of the cos layer; its failures, thrown ones included, keep the writer's text.
template <typename Write>
Result<cos::SharedBuffer> written(Write write) {
    try {
        auto bytes = write();
        if (!bytes) return std::unexpected(Error::message(bytes.error().to_string()));
        return cos::make_buffer(std::move(*bytes));
    } catch (const std::exception& e) {
        return std::unexpected(Error::message(e.what()));
    }
}

std::string file_name_of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Reads saved bytes back with the keys of the document they were saved from; a file written
// with new passwords needs the password instead.
Result<cos::Document> read_back(const OpenDocument& doc, const cos::SharedBuffer& bytes) {
    try {
        if (!doc.document->encryption_changed) {
            if (auto sibling = doc.document->open_sibling(bytes)) return std::move(*sibling);
        }
    } catch (const std::exception&) {
        // tried again below with the password
    }
    auto parsed = parse_document(bytes, view_of(doc.password));
    if (!parsed) return std::unexpected(Error::reopen_failed(parsed.error().to_string()));
    return std::move(*parsed);
}

}  // namespace

Result<cos::SharedBuffer> Engine::save_incremental(std::uint64_t id) const {
    const OpenDocument* doc = FOLIONIX_TRY(editable(*this, id));
    const cos::SaveOptions options = document_save_options(clock, id);
    return written([&] { return doc->document->save(options); });
}

Result<cos::SharedBuffer> Engine::save_rewritten(std::uint64_t id) const {
    const OpenDocument* doc = FOLIONIX_TRY(editable(*this, id));
    if (doc->has_signed_signatures()) return std::unexpected(Error::signed_rewrite());
    const cos::SaveOptions options = document_save_options(clock, id);
    return written([&] { return doc->document->write_full(options); });
}

Result<void> Engine::mark_saved(std::uint64_t id, cos::SharedBuffer bytes,
                                std::optional<std::string> path) {
    OpenDocument* doc = const_cast<OpenDocument*>(FOLIONIX_TRY(editable(*this, id)));
    cos::Document reread = FOLIONIX_TRY(read_back(*doc, bytes));
    // The state is the same one, now held by the saved file: the history keeps its serials, and
    // stepping back to this state later finds it unmodified.
    doc->document = std::move(reread);
    doc->file_bytes = std::move(bytes);
    if (path) {
        doc->name = file_name_of(*path);
        doc->path = std::move(path);
    }
    doc->saved_state = doc->state;
    doc->unmodified_state = doc->state;
    doc->modified = false;
    ++doc->change_counter;
    doc->refresh_derived();
    return {};
}

Result<void> Engine::save_to_file(std::uint64_t id, const std::filesystem::path& path,
                                  SaveMode mode, const FileWriter& writer) {
    cos::SavedPieces pieces;
    if (mode == SaveMode::Rewrite) {
        pieces.base = FOLIONIX_TRY(save_rewritten(id));
    } else {
        pieces = FOLIONIX_TRY(write_document_pieces(id));
    }
    const auto write = writer ? writer
                              : FileWriter([](const std::filesystem::path& target,
                                              std::span<const std::span<const std::uint8_t>> parts) {
                                    return platform::write_file_atomic(target, parts);
                                });
    const std::span<const std::uint8_t> parts[] = {
        pieces.base ? pieces.base->bytes() : std::span<const std::uint8_t>(), pieces.appended};
    const std::size_t count = pieces.appended.empty() ? 1 : 2;
    if (auto r = write(path, std::span<const std::span<const std::uint8_t>>(parts, count)); !r) {
        return std::unexpected(Error::message(r.error().to_string()));
    }
    // The session goes on from the stored file, so it needs it whole once: joined now, after the
    // write, rather than before it as well.
    cos::SharedBuffer bytes = pieces.base;
    if (!pieces.appended.empty()) {
        bytes = cos::make_buffer(pieces.base ? pieces.joined() : std::move(pieces.appended));
    }
    return adopt_saved(id, std::move(bytes), path.string());
}

Result<cos::SharedBuffer> Engine::sign_document(std::uint64_t id, const sign::DigitalId& signer,
                                                const sign::SignRequest& request) const {
    const OpenDocument* doc = FOLIONIX_TRY(editable(*this, id));
    // The signed file becomes the document's file, which a save running now would replace.
    if (doc->being_saved) return std::unexpected(Error::being_saved());
    FOLIONIX_TRY_VOID(check_sign_permitted(*doc));
    sign::SignRequest filled = request;
    if (filled.signing_time.empty()) filled.signing_time = signing_time();
    // A form that leaves its fields' looks to the viewer is drawn blank by some readers once
    // signed (the signature box too): the signed bytes get every field's appearance instead.
    cos::Document prepared = doc->document->clone();
    forms::NoScripts no_scripts;
    if (auto completed = forms::complete_appearances(prepared, no_scripts,
                                                          forms::UndrawnFields::Written); !completed)
        return std::unexpected(Error::message(completed.error().to_string()));
    auto signed_file = sign::pdf::sign_document(prepared, signer, filled);
    if (!signed_file) return std::unexpected(Error::message(signed_file.error().to_string()));
    return cos::make_buffer(std::move(*signed_file));
}

Result<void> Engine::adopt_signed_file(std::uint64_t id, cos::SharedBuffer bytes, std::string path) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (doc->being_saved) return std::unexpected(Error::being_saved());
    auto parsed = parse_document(bytes, view_of(doc->password));
    if (!parsed) return std::unexpected(Error::reopen_failed(parsed.error().to_string()));
    doc->document = std::move(*parsed);
    doc->not_editable_reason.reset();
    doc->file_bytes = std::move(bytes);
    doc->name = file_name_of(path);
    doc->path = std::move(path);
    doc->undo.clear();
    doc->redo.clear();
    doc->state = next_state_serial();
    doc->saved_state = doc->state;
    doc->unmodified_state = doc->state;
    doc->modified = false;
    ++doc->change_counter;
    doc->refresh_derived();
    return {};
}

std::vector<AutosaveItem> Engine::autosave_candidates() {
    std::vector<AutosaveItem> items;
    for (OpenDocument& doc : documents) {
        if (!doc.modified || doc.change_counter == doc.snapshotted_counter) continue;
        auto bytes = doc.current_bytes();
        if (!bytes) continue;  // offered again at the next pass
        doc.snapshotted_counter = doc.change_counter;
        items.push_back(AutosaveItem{doc.name, doc.path, std::move(*bytes), doc.id,
                                     doc.password_protected(), doc.change_counter});
    }
    return items;
}

void Engine::autosave_failed(std::uint64_t id) {
    if (OpenDocument* doc = find(id)) doc->snapshotted_counter.reset();
}

}  // namespace folionix::engine

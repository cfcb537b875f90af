// Saving documents, taking saved or signed bytes back, and the autosave candidates.
#include <utility>

#include "base/try.hpp"
#include "cos/save_options.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/engine.hpp"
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

}  // namespace

Result<cos::SharedBuffer> Engine::save_rewritten(std::uint64_t id) const {
    const OpenDocument* doc = FOLIONIX_TRY(editable(*this, id));
    if (doc->has_signed_signatures()) return std::unexpected(Error::signed_rewrite());
    cos::SaveOptions options = document_save_options(clock, id);
    options.progress = write_progress;
    const std::optional<cos::Document> completed = doc->with_owed_appearances();
    return written([&] { return (completed ? *completed : *doc->document).write_full(options); });
}

Result<cos::SharedBuffer> Engine::sign_document(std::uint64_t id, const sign::DigitalId& signer,
                                                const sign::SignRequest& request) const {
    const OpenDocument* doc = FOLIONIX_TRY(editable(*this, id));
    // The signed file becomes the document's file, which a save running now would replace.
    if (auto held = doc->held()) return std::unexpected(*held);
    sign::SignRequest filled = request;
    if (filled.signing_time.empty()) filled.signing_time = signing_time();
    filled.id_seed = document_save_options(clock, id).id_seed;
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
    if (auto held = doc->held()) return std::unexpected(*held);
    FOLIONIX_TRY_VOID(adopt_saved_without_history(id, std::move(bytes), std::move(path)));
    // The signed file is a new state of the document, not the one it was signed from.
    doc->state = next_state_serial();
    doc->saved_state = doc->state;
    doc->unmodified_state = doc->state;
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

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/object_id.hpp"
#include "edit/text/edit_progress.hpp"
#include "engine/commands/script_report.hpp"
#include "engine/session/clock.hpp"
#include "engine/session/xfa_data_queue.hpp"
#include "forms/script_hook.hpp"

namespace folionix::engine {

struct FormSession;  // engine/session/form_session.hpp

// A form field that a page import renamed because its name clashed.
struct RenamedField {
    std::string old_name;
    std::string new_name;
};

// The state of the XFA script runs within one command, handed to the script and data code and
// written back after it.
struct ScriptBudget {
    std::shared_ptr<void> state;
    std::uint32_t scripts_run = 0;
    bool stopped = false;
};

// The record the commit lends to an operation while it is applied: what the change reports,
// the change's date, and the generator of fresh ids.
struct ChangeContext {
    std::vector<std::string> info;        // lines on what the change did
    std::vector<std::string> form_notes;  // notes of the XFA data writer
    std::vector<std::string> notes;       // what the change could not do or changed on the side
    std::vector<RenamedField> renamed_fields;
    std::shared_ptr<const Clock> clock;  // none: the system clock
    std::optional<std::string> change_date;  // PDF date text for new comments, replies, states
    DateTimeParts date_parts;                // what header and footer date tokens show
    // The laid-out XFA form's session while the document's scripts may run; a script run that
    // lays the form out again replaces it with the new one.
    std::shared_ptr<const FormSession> form_session;
    // The XFA datasets stream the data writer last stored for the document, handed back so that
    // later writes replace it rather than add one object each.
    std::optional<cos::ObjectId> xfa_datasets_id;
    // The document's XFA data tree and the data changes not yet written; whatever the
    // operation queues is written into the working copy when it has run.
    XfaDataQueue xfa_data;
    ScriptBudget script_budget;
    // What the command's XFA scripts showed and asked for; the session keeps it with the
    // document.
    js::ScriptReport xfa_report;
    // The script host for field scripts while values are set; none when the document's scripts
    // are off, and then fields run none.
    forms::FieldScriptRunner* field_scripts = nullptr;
    // What XFA scripts read of the document: its title and the page the window shows (0-based).
    std::string document_title;
    std::uint64_t shown_page = 0;
    std::uint64_t id_seed = 0;
    std::uint64_t id_counter = 0;
    // The page ids of the state the change starts from, as the session keeps them, so that an
    // edit of a few pages need not walk a large page tree. Emptied once an operation has run,
    // since it may have changed the tree; empty means not known.
    std::vector<cos::ObjectId> page_ids;
    // Told how far a long operation (retyping a paragraph) has come; empty when nobody asks.
    edit::EditProgress progress;
};

// A fresh identity for a created comment, or a written reply, state or style.
struct CommentIdentity {
    std::string name;  // a version-4 UUID, the annotation's NM
    std::optional<std::string> date;
};

// The next comment identity of the change; advances the id counter by 2.
CommentIdentity new_comment_identity(ChangeContext& context);

// 32 bytes from the system's cryptographic generator, for keys and generated passwords. The id
// counter still advances by 4, as every draw of ids does, so that later comment names do not
// depend on whether security was set in the same change.
std::array<std::uint8_t, 32> random_bytes(ChangeContext& context);

}  // namespace folionix::engine

/*
 * Answers what menus and bars ask about commands: whether one is available now, what its label
 * says and which table entry has a given id. Availability goes from an optional document id to the
 * open document and then through the command's condition, which combines permissions, content
 * counts and undo state. An id that is absent or finds no document counts as no document at all,
 * which leaves only unconditional commands available.
 */
#include "engine/commands/command_registry.hpp"

#include "engine/document/document_facts.hpp"
#include "engine/document/page_mark_inventory.hpp"

namespace folionix::engine {
namespace {

// Compares each pair of ids once while compiling. A duplicate would otherwise go unnoticed,
// because find_command returns the first match and the later entry could never be reached.
constexpr bool ids_unique() {
    for (std::size_t i = 0; i < COMMANDS.size(); ++i) {
        for (std::size_t j = i + 1; j < COMMANDS.size(); ++j) {
            if (COMMANDS[i].id == COMMANDS[j].id)
                return false;
        }
    }
    return true;
}
static_assert(ids_unique(), "every command id names one command");

const OpenDocument* find_document(const Engine& engine, std::optional<std::uint64_t> id) {
    return id ? engine.find(*id) : nullptr;
}

// Replaces every "{}" of the template with the value.
std::string fill(std::string_view pattern, std::string_view value) {
    // The inserted value is not scanned again, so a "{}" inside an undo label stays as it is.
    // "Undo {}" with "Detect form fields" gives "Undo Detect form fields". At the last character
    // substr yields one character, which can't match.
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, 2) == "{}") {
            out += value;
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

// Whether the document holds any of what `count` counts, once its counts are known.
bool counted(const OpenDocument& doc, std::uint64_t ContentFacts::*count) {
    // Counts that are not known yet read as none, so the answer can turn from false to true
    // without any edit to the document.
    const std::optional<ContentFacts> facts = content_facts_now(doc);
    return facts && (*facts).*count > 0;
}

}  // namespace

bool condition_holds(const CommandCondition& condition, const OpenDocument* doc) {
    using K = CommandCondition::Kind;
    // Tested before the null check because these commands must work with no document open.
    if (condition.kind == K::Always)
        return true;
    if (!doc)
        return false;
    // A document can be open without being parsed; the security, undo and redo conditions need the
    // parsed one.
    const bool parsed = doc->document.has_value();
    switch (condition.kind) {
        // Already answered above; listed so that the switch names this kind too.
        case K::Always:
        case K::DocumentOpen:
        case K::TwoPageView:  // the interface adds the two-page-view test of its tab
            return true;
        case K::AssemblePages:
            return can_assemble(*doc);
        case K::ModifyContent:
            return can_modify(*doc);
        case K::Comment:
            return can_comment(*doc);
        case K::Copy:
            return can_copy(*doc);
        // Asked by every frame's menus and bars: until a large document's counts are read (on a
        // thread, just after it opened) these stay off.
        case K::FillForm:
            return can_fill_forms(*doc) && counted(*doc, &ContentFacts::form_fields);
        case K::ManageComments:
            return can_modify(*doc) && counted(*doc, &ContentFacts::comments);
        case K::ManageFormFields:
            return can_modify(*doc) && counted(*doc, &ContentFacts::form_fields);
        case K::RedactionMarks:
            return can_modify(*doc) && counted(*doc, &ContentFacts::redaction_marks);
        case K::PageMark:
            return can_modify(*doc) && has_page_mark(*doc, condition.mark);
        case K::ChangeSecurity:
            return parsed;
        case K::Encrypted:
            return encryption_label(*doc).has_value();
        case K::Restricted:
            return doc->has_restrictions();
        case K::CanUndo:
            return parsed && !doc->undo.empty();
        case K::CanRedo:
            return parsed && !doc->redo.empty();
    }
    return false;
}

bool CommandSpec::is_available(const Engine& engine, std::optional<std::uint64_t> document) const {
    return condition_holds(condition, find_document(engine, document));
}

std::string CommandSpec::menu_label(const Engine& engine,
                                    std::optional<std::uint64_t> document) const {
    const OpenDocument* doc = find_document(engine, document);
    // The label names the step that would be undone or redone, which is the last on its stack.
    // With an empty stack, or for any other command, the fixed label from the table is used.
    if (doc && doc->document) {
        if (id == "edit.undo" && !doc->undo.empty())
            return fill("Undo {}", doc->undo.back().label);
        if (id == "edit.redo" && !doc->redo.empty())
            return fill("Redo {}", doc->redo.back().label);
    }
    return std::string(label);
}

// The result points into the command table, so the caller must not free it.
const CommandSpec* find_command(std::string_view id) {
    for (const CommandSpec& spec : COMMANDS) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

}  // namespace folionix::engine

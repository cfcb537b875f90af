#pragma once

// The actions a document runs by itself as it is shown: its opening action, and the open and
// close actions of its pages and of the widgets on them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/field_action.hpp"
#include "engine/error.hpp"

namespace folionix::engine {
class Engine;
}

namespace folionix::engine::js {

// The document's opening action, as the window treats it: a script to run, a web address to
// offer, a program to start (never done), or another action type the window does not follow.
// A destination or a GoTo action is the view's business and reads as None.
struct OpenAction {
    enum class Kind : std::uint8_t { None, Script, Address, Launch, Other };
    Kind kind = Kind::None;
    std::string text;  // the script, the address, the file to launch, or the action type
    bool operator==(const OpenAction&) const = default;
};
OpenAction document_open_action(const cos::Document& document);

// One JavaScript action that showing or leaving a page runs: the page's own (no field) or a
// widget's, with the event name the script sees.
struct PageScript {
    std::string script;
    std::optional<std::string> field;
    std::string event;
    bool operator==(const PageScript&) const = default;
};

// The scripts of a page being opened, in the order they run: the page's /AA /O, then /PO of
// each widget on it; or of a page being left: each widget's /PC, then the page's /AA /C.
// Actions of other types are not run here. Only the page and its own annotations are read, so
// a page change costs the same on a page of a long document as of a short one.
std::vector<PageScript> page_scripts(const cos::Document& document, cos::ObjectId page,
                                     bool opening);

// Runs the page scripts of a page change: those of `left` (when given), then those of
// `shown`. Each script is one run, committed like a field action; a failing one does not stop
// the others. Nothing runs while scripts may not run.
std::vector<Result<ActionRun>> run_page_change(Engine& engine, std::uint64_t document_id,
                                               std::optional<std::uint64_t> left,
                                               std::uint64_t shown);

// The document's opening action the first time this is asked for a document; none afterwards
// and for an unknown or unparsed document.
std::optional<OpenAction> take_open_action(Engine& engine, std::uint64_t document_id);

}  // namespace folionix::engine::js

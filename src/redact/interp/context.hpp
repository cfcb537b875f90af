#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cos/error.hpp"
#include "cos/object.hpp"
#include "fonts/pdf_font.hpp"
#include "redact/area.hpp"
#include "redact/structure/marked_content_changes.hpp"
#include "redact/structure/structure_cleanup.hpp"

// The content interpreter's pass context and outcome: what a caller lends for one call and what
// it gets back.
namespace folionix::redact {

// Of two errors met while inspecting nested content, the one already kept wins: the caller
// reports the first problem found, and a later one is only a consequence of going on.
inline std::optional<cos::Error> first_error(std::optional<cos::Error> kept,
                                             std::optional<cos::Error> other) {
    return kept ? std::move(kept) : std::move(other);
}

}  // namespace folionix::redact

namespace folionix::redact::interp {

// What the passes removed, counted in place.
struct ContentCounters {
    std::uint64_t glyphs_removed = 0;
    std::uint64_t images_removed = 0;
    std::uint64_t images_redacted = 0;
    std::uint64_t paths_removed = 0;
    std::uint64_t paths_clipped = 0;
    std::uint64_t forms_rewritten = 0;
    std::uint64_t forms_removed = 0;
    std::uint64_t property_lists_cleaned = 0;
};

struct PassContext {
    // Set for the hidden-text test instead of the marks: glyphs drawn invisibly or wholly
    // outside this box count as covered.
    std::optional<Area> page_box;
    // Names handed out to new XObjects during this page's pass.
    std::vector<std::string> issued_names;
    std::vector<Area> marks;  // the page's marked areas
    ContentCounters* report = nullptr;
    std::set<cos::ObjectId> off_groups;
    // Off groups that visible content still depends on, which must stay listed.
    std::set<cos::ObjectId> kept_off_groups;
    // Whether a property given by reference hides its content, decided once per context.
    std::map<cos::ObjectId, bool> oc_decisions;
    // Whether an XObject whose OC entry is a dictionary of its own is hidden, by XObject.
    std::map<cos::ObjectId, bool> xobject_visibility;
    // Fonts prepared in the current resource scope, by resource name.
    std::map<std::string, std::shared_ptr<const fonts::PdfFont>, std::less<>> font_cache;
    // Sections and XObject invocations of hidden optional content met, nested forms included.
    std::uint64_t hidden_content_count = 0;
    // Forms being interpreted around the content at hand; 0 for page content.
    std::uint64_t form_depth = 0;
    bool count_only = false;
    // Hidden layers: sections and XObjects of optional content that is off by default.
    bool remove_hidden_content = false;
};

// A form stored as a redacted copy, with what its marked content lost, for the structure tree.
struct RewrittenForm {
    RewrittenStream stream;
    MarkedContentChanges changes;
};

struct ContentOutcome {
    // One entry per input stream: its new content, or none when it stays byte for byte.
    std::vector<std::optional<cos::Bytes>> streams;
    // Count-only passes: glyphs and inline images found under a mark.
    std::uint64_t items_under_marks = 0;
    // Resource names whose invocations were removed, one per invocation, and the XObjects they
    // named: the caller drops the names the new content no longer uses.
    std::vector<std::string> dropped_xobject_names;
    std::vector<cos::ObjectId> affected_xobjects;
    // Redacted copies stored during the call: the caller enters each name with a reference to
    // its object into the XObject resources of the content.
    std::vector<std::pair<std::string, cos::ObjectId>> added_xobjects;
    // Every form stored as a copy during the call, nested ones first, in the order stored.
    std::vector<RewrittenForm> rewritten_forms;
    // Text shown in a vertical-writing font while marks were pending.
    bool vertical_text = false;
    // Bytes and operands the parser passed over: text another reader might draw from them
    // would escape the interpreter.
    std::uint64_t skipped = 0;
    // Why the resources of a rewritten form could not be brought in line with its content:
    // redaction stops rather than keep what they describe.
    std::optional<cos::Error> error;
    // Property lists pruned from the resources of rewritten forms.
    std::vector<cos::Object> removed_properties;
};

}  // namespace folionix::redact::interp

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "fonts/pdf_font.hpp"
#include "redact/area.hpp"

// The content interpreter's pass context and outcome: what a caller lends for one call and what
// it gets back.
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
    std::vector<Area> marks;  // the page's marked areas
    // Set for the hidden-text test instead of the marks: glyphs drawn invisibly or wholly
    // outside this box count as covered.
    std::optional<Area> page_box;
    // Hidden layers: sections and XObjects of optional content that is off by default.
    bool hidden_layers = false;
    std::set<cos::ObjectId> off_groups;
    ContentCounters* report = nullptr;
    bool count_only = false;
    // Fonts prepared in the current resource scope, by resource name.
    std::map<std::string, std::shared_ptr<const fonts::PdfFont>, std::less<>> font_cache;
};

struct ContentOutcome {
    // One entry per input stream: its new content, or none when it stays byte for byte.
    std::vector<std::optional<cos::Bytes>> streams;
    // Count-only passes: glyphs and inline images found under a mark.
    std::uint64_t items_under_marks = 0;
    // XObject invocations whose box meets a mark. Their content is not inspected yet, so the
    // driver refuses rather than leave what they draw.
    std::uint64_t xobjects_under_marks = 0;
    // Resource names whose invocations were removed, one per invocation, and the XObjects they
    // named: the caller drops the names the new content no longer uses.
    std::vector<std::string> dropped_xobject_names;
    std::vector<cos::ObjectId> affected_xobjects;
    // Text shown in a vertical-writing font while marks were pending.
    bool vertical_text = false;
    // Sections and XObject invocations of hidden optional content met.
    std::uint64_t hidden_content_count = 0;
    // Bytes and operands the parser passed over: text another reader might draw from them
    // would escape the interpreter.
    std::uint64_t skipped = 0;
};

}  // namespace folionix::redact::interp

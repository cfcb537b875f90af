#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/field.hpp"
#include "redact/error.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact {

struct RedactionReport {
    std::uint64_t marks_applied = 0;
    std::uint64_t pages = 0;
    interp::ContentCounters content;
    std::uint64_t annotations_removed = 0;
    std::uint64_t fields_removed = 0;
    std::uint64_t structure_elements_cleaned = 0;
};

// Applies the marks of the listed pages (all pages without a list): removes the text, paths and
// images under them (an image partly under a mark goes whole), replaces forms under them by
// redacted copies, removes the annotations they overlap and the form fields whose widgets they
// overlap, unlinks the marks, cleans the structure tree of what went, removes an XFA form,
// paints each mark's overlay, verifies that nothing is left under a mark and makes the next save
// a full rewrite, so that nothing removed survives in an earlier revision of the file. The
// document is the session's working copy, which is dropped on failure.
Result<RedactionReport> apply_redactions(cos::Document& document,
                                         std::optional<std::span<const std::uint64_t>> pages);

// Every widget of the fields paired with its field's full name, field by field: a widget under
// a mark takes its whole field with it, on every page.
std::vector<std::pair<cos::ObjectId, std::string>> widget_field_names(
    std::span<const forms::Field> fields);

}  // namespace folionix::redact

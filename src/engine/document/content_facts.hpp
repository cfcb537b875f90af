#pragma once

#include <cstdint>

namespace folionix::engine {

// Counts read from the document's annotations and form, for menus, badges and info bars.
struct ContentFacts {
    std::uint64_t comments = 0;          // annotations that are comments (not links, widgets...)
    std::uint64_t redaction_marks = 0;   // annotations whose subtype is exactly Redact
    std::uint64_t form_fields = 0;       // entries of the form's field list
    std::uint64_t file_attachments = 0;  // file-attachment comments that carry a file
    std::uint64_t widgets = 0;           // annotations whose subtype is Widget

    bool operator==(const ContentFacts&) const = default;
};

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <optional>

namespace folionix::jobs {

// What the interface shows when a dialog is requested or its answer is drained: the active tab's
// document, and that document's change counter when the document session holds it.
struct DocumentState {
    std::optional<std::uint64_t> active_document;
    std::optional<std::uint64_t> active_change_count;
};

// Recorded when a dialog is requested, so an answer that arrives after the document changed (an
// edit, undo or redo, or another document in front) is not applied to the wrong state.
struct DocumentKey {
    enum class Tag : std::uint8_t { NoDocument, Counted, Uncounted };

    Tag tag = Tag::NoDocument;
    std::uint64_t revision = 0;
    std::uint64_t document = 0;

    bool operator==(const DocumentKey&) const = default;
};

// For requesters that act on the open document; with no active tab the key is NoDocument.
DocumentKey record_document_key(const DocumentState& now);

// True when the continuation may run against the state as it is now.
bool document_key_matches(const DocumentKey& key, const DocumentState& now);

}  // namespace folionix::jobs

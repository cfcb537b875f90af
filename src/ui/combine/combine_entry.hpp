#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/byte_buffer.hpp"

namespace folionix::ui::combine {

// The compact answer of a cached page-range parse: (pages selected, first page), or why none.
struct SelectionSummary {
    std::uint64_t count = 0;
    std::uint64_t first = 0;
    bool operator==(const SelectionSummary&) const = default;
};
using CachedSelection = std::variant<SelectionSummary, std::string>;

// What stands between a file and the combining: its open password, its permissions, or nothing.
enum class LockState : std::uint8_t { NeedsOpenPassword = 0, NeedsPermissionsPassword = 1, Open = 2 };

// Where a file came from: read from disk, or taken from the open document with that id.
struct EntrySource {
    enum class Kind : std::uint8_t { File = 0, OpenDocument = 1 };
    Kind kind = Kind::File;
    std::uint64_t document_id = 0;  // only for an open document
    bool operator==(const EntrySource&) const = default;
};

using PageSizes = std::shared_ptr<const std::vector<std::pair<float, float>>>;

// One file of the combine-files list. The three shared fields are never changed once made, so
// copies (undo steps, entries split from one file) share them.
struct CombineEntry {
    EntrySource source;
    std::string name;
    std::string pages{};  // the page-range text as typed, 1-based; blank for every page
    std::vector<std::string> warnings{};
    std::optional<std::string> problem;  // why the file can't be combined as it is
    std::optional<std::string> password{};
    std::optional<std::string> note{};  // the origin note, kept first among the warnings
    // The last parsed text with its answer; keyed by the text alone, so a refresh empties it.
    std::optional<std::pair<std::string, CachedSelection>> page_cache{};
    cos::SharedBuffer bytes{};        // what is combined; its length is the size shown
    cos::SharedBuffer input_bytes{};  // the file as read
    PageSizes page_sizes{};
    std::uint64_t id = 0;        // the selection key, unique in the list
    std::uint64_t file_key = 0;  // shared by the entries split from one file
    std::uint64_t page_count = 0;
    std::uint64_t revision = 0;  // keys the page thumbnails; new on every refresh
    std::optional<std::chrono::system_clock::time_point> modified{};
    LockState lock = LockState::Open;

    std::uint64_t size() const { return bytes ? bytes->size() : 0; }
    // A file that opened but can't be read: it stays listed and combining leaves it out.
    bool unreadable() const { return lock == LockState::Open && problem.has_value(); }
};

}  // namespace folionix::ui::combine

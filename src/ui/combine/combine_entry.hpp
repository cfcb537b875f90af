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
enum class InputStatus : std::uint8_t { Locked = 0, Restricted = 1, Unrestricted = 2 };

using PageSizes = std::shared_ptr<const std::vector<std::pair<float, float>>>;

// One file of the combine-files list. The three shared fields are never changed once made, so
// copies (undo steps, entries split from one file) share them.
struct CombineEntry {
    std::uint64_t origin = 0;  // 0 a file from disk, 1 a document open in the session
    std::uint64_t document_id = 0;
    std::string name;
    std::string pages{};  // the page-range text as typed, 1-based; blank for every page
    std::vector<std::string> warnings{};
    std::optional<std::string> problem;  // why the file can't be combined as it is
    std::optional<std::string> password{};
    std::optional<std::string> note{};  // the origin note, kept first among the warnings
    // The last parsed text with its answer; keyed by the text alone, so a refresh empties it.
    std::optional<std::pair<std::string, CachedSelection>> range_cache{};
    cos::SharedBuffer pdf{};   // what is combined; its length is the size shown
    cos::SharedBuffer file{};  // the file as read
    PageSizes page_sizes{};
    std::uint64_t id = 0;         // the selection key, unique in the list
    std::uint64_t source_id = 0;  // shared by the entries split from one file
    std::uint64_t page_count = 0;
    std::uint64_t version = 0;  // keys the page thumbnails; new on every refresh
    std::optional<std::chrono::system_clock::time_point> modified{};
    InputStatus status = InputStatus::Unrestricted;

    std::uint64_t size() const { return pdf ? pdf->size() : 0; }
    // A file that opened but can't be read: it stays listed and combining leaves it out.
    bool unreadable() const { return status == InputStatus::Unrestricted && problem.has_value(); }
};

}  // namespace folionix::ui::combine

#pragma once

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::edit {

// Limits of the scan; content beyond them is not analysed but treated as unbalanced, which
// only costs a wrap.
inline constexpr std::size_t kMaxScannedStreams = 100'000;
inline constexpr std::uint64_t kScanDecodeBudget = 128ull << 20;
inline constexpr std::size_t kMaxScannedOperations = 1'000'000;
inline constexpr std::size_t kMaxOpenSaves = 10'000;
inline constexpr std::uint32_t kMaxMarkedDepth = 10'000;

// The exact bytes of the stream that opens a wrap.
inline constexpr std::string_view kWrapOpenBytes = "q %Folionix\n";

struct UnbalancedContent {
    std::uint32_t open_saves = 0;   // q left open (0 when the content was malformed)
    std::uint32_t open_marked = 0;  // marked-content sequences left open

    bool operator==(const UnbalancedContent&) const = default;
};

struct BalancedContent {
    bool wrap_needed = false;
    std::size_t wrap_index = 0;  // the stream before which a wrap may open
    std::uint32_t open_marked = 0;
    std::vector<std::pair<std::size_t, std::size_t>> wrap_pairs;  // (opening, closing) indices

    bool operator==(const BalancedContent&) const = default;
};

// What a page's content leaves behind: whether a mark on top must isolate it.
using ContentBalance = std::variant<UnbalancedContent, BalancedContent>;

// Analyses the page's content streams in drawing order. Never fails: anything that cannot be
// decoded, parsed or analysed within the limits is Unbalanced(0, 0).
ContentBalance scan_content_balance(const cos::Document& document,
                                    const std::vector<cos::Object>& content_refs);

// Whether the bytes are a closing wrap stream: "\nEMC"*, "\nQ"*, then "\nQ %Folionix\n" (the
// leading line feed may be missing when nothing precedes it).
bool is_wrap_close(cos::ByteView bytes);

// The closing stream's bytes for content that leaves `open_marked` sequences and `open_saves`
// q open.
cos::Bytes wrap_close_bytes(std::uint32_t open_marked, std::uint32_t open_saves);

}  // namespace folionix::edit

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tolvo/print/object.hpp"
#include "tolvo/print/spool_error.hpp"

namespace folionix::tolvo_print {

// Limits of one read of a print-ready PDF, whatever the file holds.
inline constexpr std::uint64_t kMaxXrefSections = 256;
inline constexpr std::uint64_t kMaxXrefEntries = 500'000;
inline constexpr std::uint64_t kMaxDecodedBytes = 32ull << 20;
inline constexpr std::uint64_t kMaxStreamBytes = 16ull << 20;
inline constexpr std::uint64_t kMaxObjects = 250'000;
inline constexpr std::uint64_t kMaxTokenBytes = 16ull << 20;
inline constexpr std::uint64_t kMaxObjectsPerParse = 32'000;
inline constexpr std::uint64_t kMaxTokenBytesPerParse = 1ull << 20;
inline constexpr int kMaxResolveLoads = 7;
inline constexpr std::uint64_t kMaxPageTreeDepth = 64;
inline constexpr std::uint64_t kMaxPages = 100'000;

struct PageBox {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    bool operator==(const PageBox&) const = default;
};

struct ReadyPage {
    Dictionary dict;   // the page's own entries; /Contents made direct when it was an array
    PageBox page_box;  // the crop box within the media box, x0 < x1 and y0 < y1
    std::optional<Reference> id;  // the reference the page was reached by
    std::uint32_t rotate = 0;     // 0, 90, 180 or 270
};

// What the spooler knows of a print-ready PDF: its pages in tree order, and what an incremental
// update after its bytes needs.
struct ReadyPdf {
    std::vector<ReadyPage> pages;
    Dictionary trailer;                   // of the newest section
    std::span<const std::uint8_t> bytes;  // the caller's; valid while they live
    std::uint64_t startxref = 0;
    std::uint32_t next_object_number = 0;
    bool xref_is_stream = false;
};

// Reads a print-ready PDF that may be damaged, every step bounded by the limits above.
Result<ReadyPdf> read_ready_pdf(std::span<const std::uint8_t> bytes);

}  // namespace folionix::tolvo_print

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/mupdf/inspect_structure.hpp"

namespace folionix::engine {

// A certificate the user trusts, as DER bytes; signature validation reads them.
struct TrustedCertificate {
    std::vector<std::uint8_t> der;

    bool operator==(const TrustedCertificate&) const = default;
};

// One list shared by the session and every open document, replaced whole when it changes.
using TrustedCertificates = std::shared_ptr<const std::vector<TrustedCertificate>>;

inline TrustedCertificates no_certificates() {
    return std::make_shared<const std::vector<TrustedCertificate>>();
}

// The certificates of PEM texts (the settings keep them so), in order; texts that hold none
// give none.
std::vector<TrustedCertificate> trusted_from_pem(const std::vector<std::string>& pem_texts);

// The gate a document passes when its bytes are taken up: the page parser proves them readable
// and lists the pages (told through the steps as soon as known), then the structure is read
// into the report. Given by the program (render::inspect::inspect_structure); a session without
// one opens by its own parse alone.
using StructureInspection = std::function<
    std::expected<render::inspect::StructureReport, render::inspect::StructureError>(
        const cos::SharedBuffer&, const std::optional<std::string>&,
        const render::inspect::InspectionSteps&)>;

// What an opening is given: the same for all documents of a session, but for the page the
// window will show first when it knows it before the document is read.
struct OpenOptions {
    std::int64_t now_seconds = 0;  // for validating signatures at the current time
    bool now_valid = false;        // false when the clock could not be read
    TrustedCertificates trusted = no_certificates();
    bool scripts_off = false;
    // A form asking viewers to make its appearances (NeedAppearances) with more fields drawn
    // from their values than this has only its first page's drawn before the tab shows (some
    // 0.1 ms a field); the rest are made on a thread.
    std::size_t fields_drawn_at_open = 200;
    // The page (0-based) the window shows first in place of the document's own opening page
    // (its /OpenAction), such as the page a file of the last session was left at. Those fields
    // are the ones drawn before the tab shows.
    std::optional<std::uint64_t> shown_page;
    StructureInspection inspect_structure;
};

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "geom/matrix.hpp"

namespace folionix::optimize::images {

// Forms nested deeper than this, or more re-scans of forms already seen, leave the measurement
// incomplete: then no image counts as measured.
inline constexpr std::size_t MAX_FORM_NESTING = 12;
inline constexpr std::uint64_t MAX_FORM_RESCANS = 100000;

// Effective resolution per image: the lowest pixels per inch at which a page shows it.
using Resolutions = std::map<cos::ObjectId, double>;

// Measures every image XObject that the pages' content draws, directly or through forms. A page
// of a larger UserUnit shows its images larger. Never fails; an incomplete scan gives every
// image +infinity.
Resolutions effective_resolutions(const cos::Document& document,
                                  const std::vector<cos::ObjectId>& pages);

class ResolutionScan {
  public:
    explicit ResolutionScan(const cos::Document& document) : document_(document) {}

    void scan_content(cos::ByteView content, const cos::Dictionary& resources,
                      const geom::Matrix& initial);
    void scan_form(cos::ObjectId form, const cos::Stream& stream,
                   const cos::Dictionary& caller_resources, const geom::Matrix& current);

    bool complete() const { return complete_; }
    Resolutions take_result() { return std::move(result_); }

  private:
    void place_image(cos::ObjectId image, const cos::Stream& stream, const geom::Matrix& ctm);

    const cos::Document& document_;
    std::vector<cos::ObjectId> form_stack_;
    // (form, a, b, c, d as bits) of the forms with resources of their own already scanned.
    std::set<std::tuple<cos::ObjectId, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>>
        form_memo_;
    std::unordered_set<cos::ObjectId> seen_forms_;
    std::uint64_t rescans_ = 0;
    bool complete_ = true;
    Resolutions result_;
};

}  // namespace folionix::optimize::images

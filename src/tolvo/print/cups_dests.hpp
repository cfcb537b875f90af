#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tolvo/print/cups_api.hpp"
#include "tolvo/print/print_options.hpp"

namespace folionix::tolvo_print {

// The print server's destinations, freed with the list.
class CupsDests {
  public:
    CupsDests();
    ~CupsDests();
    CupsDests(const CupsDests&) = delete;
    CupsDests& operator=(const CupsDests&) = delete;

    // Whether the server answered (no printers at all is an answer).
    bool listed() const { return listed_; }
    int count() const { return count_; }
    cups_dest_t* at(int i) const { return &dests_[i]; }
    // The printer of that name (not an instance of it).
    cups_dest_t* find(std::string_view name) const;
    std::optional<std::string> default_name() const;

  private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
    bool listed_ = false;
};

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cups().free_dest_info(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// Whether the printer takes two-sided jobs; unknown when its capabilities cannot be read.
TwoSided printer_duplex(cups_dest_t* dest);

}  // namespace folionix::tolvo_print

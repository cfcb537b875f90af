/*
 * Lists the print server's destinations once, in the constructor, and answers lookups from that
 * array until the destructor frees it.
 */
#include "tolvo/print/cups_dests.hpp"

namespace folionix::tolvo_print {

CupsDests::CupsDests() {
    // Without its library the server cannot be asked: nothing is listed.
    if (!cups_api()) return;
    count_ = cups().get_dests2(CUPS_HTTP_DEFAULT, &dests_);
    // A count of 0 may mean no printers or a failed request; the last error, read straight after,
    // tells them apart.
    listed_ = count_ > 0 || cups().last_error() <= IPP_STATUS_OK_EVENTS_COMPLETE ||
              cups().last_error() == IPP_STATUS_ERROR_NOT_FOUND;
}

CupsDests::~CupsDests() {
    if (dests_) cups().free_dests(count_, dests_);
}

// The pointer is into the list's own array and dies with it.
cups_dest_t* CupsDests::find(std::string_view name) const {
    for (int i = 0; i < count_; ++i)
        if (!dests_[i].instance && name == dests_[i].name)
            return &dests_[i];
    return nullptr;
}

std::optional<std::string> CupsDests::default_name() const {
    // The default may be an instance of a queue; the queue's name alone is returned.
    for (int i = 0; i < count_; ++i)
        if (dests_[i].is_default && dests_[i].name && *dests_[i].name)
            return std::string(dests_[i].name);
    return std::nullopt;
}

TwoSided printer_duplex(cups_dest_t* dest) {
    const DestInfo info(cups().copy_dest_info(CUPS_HTTP_DEFAULT, dest));
    if (!info)
        return TwoSided::Unknown;
    return cups().check_dest_supported(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_SIDES,
                                  CUPS_SIDES_TWO_SIDED_PORTRAIT)
               ? TwoSided::Yes
               : TwoSided::No;
}

}  // namespace folionix::tolvo_print

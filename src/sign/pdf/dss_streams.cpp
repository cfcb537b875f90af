/*
 * Reads one list of the security store into decoded byte strings, resolving references both for
 * the list and for its items, so direct and indirect forms read alike.
 */
#include "sign/pdf/dss_streams.hpp"

namespace folionix::sign::pdf {

std::vector<Bytes> dss_streams(const cos::Dictionary& dss, const cos::Document& document,
                               std::string_view key) {
    std::vector<Bytes> out;
    const cos::Object* value = dss.get(key);
    if (value == nullptr) {
        return out;
    }
    // Held in a local because `items` points into this object.
    const cos::SharedObject list = document.resolve(*value);
    const cos::Array* items = list->as_array();
    if (items == nullptr) {
        return out;
    }
    for (const cos::Object& item : *items) {
        const cos::SharedObject resolved = document.resolve(item);
        if (const cos::Stream* stream = resolved->as_stream()) {
            if (auto data = stream->decode(kMaxDssStreamSize)) {
                out.push_back(std::move(*data));
            }
        }
    }
    return out;
}

}  // namespace folionix::sign::pdf

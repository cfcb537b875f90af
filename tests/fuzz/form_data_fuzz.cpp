// Reads arbitrary bytes as a form-data file (FDF, XFDF, XML, comma- or tab-separated text):
// nothing may crash or hang, and text the export writes must read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/exchange/field_data.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = engine::exchange::read_field_data(cos::ByteView(data, size));
    if (!read || read->empty()) return 0;
    // Several values of one field share a cell, so only single values come back as they were.
    for (const engine::exchange::FieldData& entry : *read)
        if (entry.values.size() != 1 || entry.is_state) return 0;
    const cos::Bytes text = engine::exchange::write_delimited(*read, '\t');
    const auto again = engine::exchange::read_tab_separated(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!again || *again != *read) std::abort();
    return 0;
}

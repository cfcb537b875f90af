// Reads arbitrary bytes as a form-data file (FDF, XFDF, XML, comma- or tab-separated text, UTF-16
// turned into UTF-8 first, as the import does), by content and as a file named .txt: nothing may
// crash or hang, and text the export writes must read back to the same entries, each tab and
// line break turned into a space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/exchange/field_data.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace exchange = engine::exchange;
    const std::optional<cos::Bytes> utf16 = exchange::utf16_as_utf8(cos::ByteView(data, size));
    const cos::ByteView bytes = utf16 ? cos::ByteView(*utf16) : cos::ByteView(data, size);
    (void)exchange::read_field_data(bytes, exchange::TextReading::Tabs);
    const auto read = exchange::read_field_data(bytes);
    if (!read || read->empty()) return 0;
    // Several values of one field share a cell, so only single values come back as they were.
    for (const engine::exchange::FieldData& entry : *read)
        if (entry.values.size() != 1 || entry.is_state) return 0;
    const cos::Bytes text = engine::exchange::write_delimited(*read, '\t');
    const auto again = engine::exchange::read_tab_separated(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    std::vector<engine::exchange::FieldData> expected = *read;
    const auto spaced = [](std::string& text) {
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    };
    for (engine::exchange::FieldData& entry : expected) {
        spaced(entry.name);
        spaced(entry.values.front());
    }
    if (!again || *again != expected) std::abort();
    return 0;
}

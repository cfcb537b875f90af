/*
 * Writes cross-reference entries either as a classic table or as a compressed cross-reference
 * stream. Both forms group consecutive object numbers into runs, so the entries must come in
 * ascending order without duplicates. The table writer stops after its lines, leaving the trailer
 * and the file end to the caller, while the stream writer adds its own entry to the caller's list
 * and writes the file end too.
 */
#include "cos/xref_writer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "cos/number_format.hpp"
#include "cos/stream_data.hpp"
#include "cos/writer.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint16_t kFreeHeadGeneration = 65535;

// Decimal digits of `value`, left-padded with zeros to `width`.
void append_padded(Bytes& out, std::uint64_t value, std::size_t width) {
    // Twenty digits hold the largest 64-bit value. They are gathered lowest first and written out
    // backwards: 17 at width 5 stores 7 and 1, then gives 00017. A value of 0 still yields one
    // digit, as the loop body runs before its test.
    std::array<std::uint8_t, 20> digits;
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = n; i < width; ++i) {
        out.push_back('0');
    }
    while (n > 0) {
        out.push_back(digits[--n]);
    }
}

void append_decimal(Bytes& out, std::uint64_t value) {
    append_padded(out, value, 1);
}

// Offset 17 with generation 0 gives "0000000017 00000 n " and a line feed, 20 bytes in all. The
// space before the line feed is part of that fixed length.
void append_table_line(Bytes& out, const XrefEntry& entry) {
    append_padded(out, entry.offset(), 10);
    out.push_back(' ');
    append_padded(out, entry.generation(), 5);
    append_text(out, entry.kind() == XrefEntry::Kind::InUse ? " n \n" : " f \n");
}

// Bytes that the big-endian form of `value` needs without leading zero bytes; at least 1.
std::uint8_t byte_width(std::uint64_t value) {
    std::uint8_t width = 1;
    // 255 needs one byte and 256 two. The bound of 8 also keeps the shift below 64 bits, where it
    // would be undefined.
    while (width < 8 && (value >> (8 * width)) != 0) {
        ++width;
    }
    return width;
}

std::uint64_t field_two(const XrefEntry& entry) {
    switch (entry.kind()) {
        case XrefEntry::Kind::Free:
            return 0;
        case XrefEntry::Kind::InUse:
            return entry.offset();
        case XrefEntry::Kind::Compressed:
            return entry.stream();
    }
    return 0;
}

std::uint64_t field_three(const XrefEntry& entry) {
    return entry.kind() == XrefEntry::Kind::Compressed ? entry.index() : entry.generation();
}

std::uint8_t type_byte(const XrefEntry& entry) {
    switch (entry.kind()) {
        case XrefEntry::Kind::Free:
            return 0;
        case XrefEntry::Kind::InUse:
            return 1;
        case XrefEntry::Kind::Compressed:
            return 2;
    }
    return 0;
}

// 528 at width 3 becomes 0, 2, 16. All `width` bytes are written, so nothing is left over in a row
// buffer that is used again.
void put_big_endian(std::uint64_t value, std::uint8_t width, std::uint8_t* row) {
    for (std::uint8_t i = 0; i < width; ++i) {
        row[width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Replaces or inserts the entry of `number`, keeping the order.
void put_entry(XrefEntries& entries, std::uint32_t number, XrefEntry entry) {
    // The binary search needs the entries already sorted by number.
    auto at = std::lower_bound(entries.begin(), entries.end(), number,
                               [](const auto& item, std::uint32_t n) { return item.first < n; });
    if (at != entries.end() && at->first == number) {
        at->second = entry;
    } else {
        entries.insert(at, {number, entry});
    }
}

}  // namespace

void write_file_end(Bytes& out, std::uint64_t xref_offset) {
    append_text(out, "\nstartxref\n");
    append_decimal(out, xref_offset);
    append_text(out, "\n%%EOF\n");
}

// With `free_list_head` the entries must not hold object 0 themselves, or it would be listed
// twice.
void write_xref_table(Bytes& out, const XrefEntries& entries, bool free_list_head) {
    append_text(out, "xref\n");
    if (entries.empty() && !free_list_head) {
        append_text(out, "0 0\n");
        return;
    }
    const XrefEntry head = XrefEntry::free(kFreeHeadGeneration);
    const std::size_t total = entries.size() + (free_list_head ? 1 : 0);
    // The head is treated as item 0 without being inserted, which shifts the entries by one.
    auto number_at = [&](std::size_t i) {
        return free_list_head ? (i == 0 ? 0u : entries[i - 1].first) : entries[i].first;
    };
    auto entry_at = [&](std::size_t i) -> const XrefEntry& {
        return free_list_head ? (i == 0 ? head : entries[i - 1].second) : entries[i].second;
    };
    for (std::size_t start = 0; start < total;) {
        std::size_t end = start + 1;
        // Numbers 0, 1, 2, 5, 6 give the headers "0 3" and "5 2". The test against UINT32_MAX
        // keeps the + 1 from wrapping to 0.
        while (end < total && number_at(end - 1) != UINT32_MAX &&
               number_at(end) == number_at(end - 1) + 1) {
            ++end;
        }
        append_decimal(out, number_at(start));
        out.push_back(' ');
        append_decimal(out, end - start);
        out.push_back('\n');
        for (std::size_t i = start; i < end; ++i) {
            append_table_line(out, entry_at(i));
        }
        start = end;
    }
}

void write_xref_stream(Bytes& out, std::uint64_t base_offset, const Dictionary& trailer,
                       XrefEntries& entries, std::uint32_t number) {
    // Taken before anything is appended: it is where the stream object will begin, and it serves
    // both as the stream's own entry and as the startxref value. Nothing else may be written to
    // `out` before the object is.
    const std::uint64_t position = base_offset + out.size();
    put_entry(entries, number, XrefEntry::in_use(position, 0));
    // A section without /Prev has no older section to supply object 0, so the head of the free
    // list is added here.
    if (!trailer.contains_key("Prev") && (entries.empty() || entries.front().first != 0)) {
        put_entry(entries, 0, XrefEntry::free(kFreeHeadGeneration));
    }

    std::uint8_t w2 = 1;
    std::uint8_t w3 = 1;
    // Measured only after both insertions, since the stream's own offset may be the widest value.
    for (const auto& [n, entry] : entries) {
        w2 = std::max(w2, byte_width(field_two(entry)));
        w3 = std::max(w3, byte_width(field_three(entry)));
    }
    // At most 1 + 8 + 8 = 17, the size of the row buffers below.
    const std::size_t columns = 1 + w2 + w3;

    Array index;
    // Numbers 0, 1, 2, 7 give the /Index array 0 3 7 1.
    for (std::size_t start = 0; start < entries.size();) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end - 1].first != UINT32_MAX &&
               entries[end].first == entries[end - 1].first + 1) {
            ++end;
        }
        index.emplace_back(entries[start].first);
        index.emplace_back(static_cast<std::int64_t>(end - start));
        start = end;
    }

    // Rows under the PNG Up predictor: each byte minus the byte above it, which turns the
    // slowly growing offsets into runs of small values that compress well.
    Bytes data;
    data.reserve(entries.size() * (columns + 1));
    // All zeros, so the first row is stored as it is.
    std::array<std::uint8_t, 17> previous{};
    std::array<std::uint8_t, 17> row{};
    for (const auto& [n, entry] : entries) {
        row[0] = type_byte(entry);
        put_big_endian(field_two(entry), w2, &row[1]);
        put_big_endian(field_three(entry), w3, &row[1 + w2]);
        // The tag byte that PNG prediction puts before each row, 2 for Up; it is not counted in
        // `columns`.
        data.push_back(2);
        for (std::size_t i = 0; i < columns; ++i) {
            // The difference wraps modulo 256: 3 below 250 is stored as 9, and adding 250 again
            // gives 3.
            data.push_back(static_cast<std::uint8_t>(row[i] - previous[i]));
        }
        previous = row;
    }

    // The trailer's keys are copied first, so that those set below replace any of the same name.
    Dictionary dict = trailer;
    dict.set("Type", Object::name("XRef"));
    // Added in 64 bits so that the largest number does not wrap. The result is right only if
    // `number` is the highest object number in the file.
    dict.set("Size", static_cast<std::int64_t>(std::uint64_t{number} + 1));
    dict.set("W", Array{1, static_cast<std::int64_t>(w2), static_cast<std::int64_t>(w3)});
    dict.set("Index", std::move(index));
    Stream stream = Stream::new_flate(std::move(dict), data);
    // The rows are already predicted when they are compressed; these parameters tell a reader to
    // undo that after inflating.
    stream.dict.set("DecodeParms",
                    Dictionary{{"Predictor", 12}, {"Columns", static_cast<std::int64_t>(columns)}});
    write_indirect_object(number, 0, Object(std::move(stream)), out);
    write_file_end(out, position);
}

}  // namespace folionix::cos

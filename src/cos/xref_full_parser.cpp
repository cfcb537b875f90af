/*
 * Reads one cross-reference section into a builder, whichever of the two kinds it is. The keyword
 * `xref` at the offset selects the table walk, which hands its lines to a visitor; without it the
 * bytes are read as a cross-reference stream and its rows are decoded here. Both routes add
 * entries through `store`, so repeated numbers are treated alike. The caller's builder and lists
 * are filled as reading goes on, and the section's dictionary is returned at the end.
 */
#include "cos/xref_full_parser.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/lexer.hpp"
#include "cos/stream_data.hpp"
#include "cos/xref_limits.hpp"
#include "cos/xref_stream_fields.hpp"
#include "cos/xref_stream_object.hpp"
#include "cos/xref_table_walk.hpp"
#include "cos/xref_tokens.hpp"

namespace folionix::cos {
namespace {

// An equal repeat leaves no trace, while each differing repeat adds the number again, so
// `anomalies` can name one number several times.
void store(XrefMapBuilder& entries, std::vector<std::uint32_t>& anomalies, std::uint32_t number,
           XrefEntry entry) {
    if (entries.insert_first_wins(number, entry) == XrefMapBuilder::Insert::Different) {
        anomalies.push_back(number);
    }
}

// Keeps references to the caller's builder and lists, which must outlive the walk.
class EveryEntry final : public XrefTableVisitor {
  public:
    EveryEntry(std::uint64_t offset, XrefMapBuilder& entries, std::vector<std::uint32_t>& anomalies,
               std::vector<std::string>& warnings)
        : offset_(offset), entries_(entries), anomalies_(anomalies), warnings_(warnings) {}

    Step subsection(const Subsection& sub) override {
        // The numbering is already settled here: `entry` stores under `e.number`, so this step
        // just reports the change.
        if (sub.first != sub.declared_first) {
            warnings_.push_back(fmt::format(
                "xref subsection at {} is numbered from 1 but begins with object 0's entry; "
                "read from 0",
                offset_));
        }
        return Step::Continue;
    }

    Step entry(const Entry& e) override {
        // An unreadable generation counts as 0 and the entry is kept, whereas a lookup through
        // XrefSection gives no entry for such a line.
        const std::uint16_t generation = read_xref_generation(e.generation_token).value_or(0);
        if (e.free) {
            store(entries_, anomalies_, e.number, XrefEntry::free(generation));
        } else if (e.offset != 0) {
            store(entries_, anomalies_, e.number, XrefEntry::in_use(e.offset, generation));
        } else if (e.number != 0) {
            // Nothing is stored, so a later line for the same number in this section can still
            // supply its entry. Object 0 is passed over without being reported.
            anomalies_.push_back(e.number);
        }
        return Step::Continue;
    }

  private:
    std::uint64_t offset_;
    XrefMapBuilder& entries_;
    std::vector<std::uint32_t>& anomalies_;
    std::vector<std::string>& warnings_;
};

Result<XrefTrailer> parse_stream(ByteView file, std::uint64_t decode_limit, std::uint64_t offset,
                                 XrefMapBuilder& entries, std::vector<std::uint32_t>& anomalies) {
    XrefStreamObject xref = FOLIONIX_TRY(read_xref_stream_object(file, offset));
    const std::uint64_t width = xref.row_width();
    // Caps the output at whole rows: with a width of 4, at most 33,554,428 bytes, or less if
    // `decode_limit` is smaller.
    const Bytes decoded =
        FOLIONIX_TRY(xref.stream.decode(std::min(decode_limit, width * kMaxXrefStreamRows)));
    // The division drops an incomplete last row: 23 bytes at width 5 give 4 rows.
    const std::uint64_t rows = decoded.size() / width;

    // Runs on across the pairs, because their rows lie back to back. For the index 0 3 10 2, rows
    // 0 to 2 are objects 0 to 2, and rows 3 and 4 are objects 10 and 11.
    std::uint64_t next_row = 0;
    for (std::size_t i = 0; i + 1 < xref.index.size(); i += 2) {
        const std::int64_t first = xref.index[i];
        const std::int64_t count = xref.index[i + 1];
        if (!xref_pair_in_range(first, count)) {
            return std::unexpected(Error::syntax("invalid xref object range", offset));
        }
        // With fewer rows than announced, the last numbers get no entry. `next_row` cannot pass
        // `rows`, so the subtraction does not wrap.
        const std::uint64_t taken = std::min(static_cast<std::uint64_t>(count), rows - next_row);
        for (std::uint64_t k = 0; k < taken; ++k, ++next_row) {
            const auto number = static_cast<std::uint32_t>(first + static_cast<std::int64_t>(k));
            const XrefRow row = read_xref_row(decoded.data() + next_row * width, xref.widths);
            if (auto entry = xref_row_entry(row)) {
                store(entries, anomalies, number, *entry);
            } else if (!(row.type == 1 && number == 0)) {
                // In use at offset 0, or a type nobody defines.
                anomalies.push_back(number);
            }
        }
    }
    return XrefTrailer{std::move(xref.stream.dict), true};
}

}  // namespace

Result<XrefTrailer> parse_xref_section(ByteView file, std::uint64_t decode_limit,
                                       std::uint64_t offset, XrefMapBuilder& entries,
                                       std::vector<std::uint32_t>& anomalies,
                                       std::vector<std::string>& warnings) {
    parser::Lexer lexer(file, offset);
    if (!lexer.expect_keyword("xref")) {
        // Starts again from `offset`, so it does not matter how far the lexer got.
        return parse_stream(file, decode_limit, offset, entries, anomalies);
    }
    EveryEntry visitor(offset, entries, anomalies, warnings);
    std::optional<Dictionary> trailer = FOLIONIX_TRY(walk_xref_table(lexer, visitor));
    // This visitor never declines, so a trailer is always there.
    return XrefTrailer{std::move(trailer).value_or(Dictionary{}), false};
}

}  // namespace folionix::cos

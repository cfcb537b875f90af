/*
 * Reads one cross-reference section so that its entries can later be found by arithmetic instead
 * of being parsed now. The keyword `xref` selects the table path, where the table walker feeds a
 * visitor that records where each subsection's lines start and how far apart they lie; anything
 * else is read as a cross-reference stream, whose rows are decoded and scanned but kept as bytes.
 * Both paths give none when the layout does not fit that arithmetic or exceeds the on-demand
 * limits, and an error when the syntax is broken.
 */
#include <algorithm>

#include "base/try.hpp"
#include "cos/lexer.hpp"
#include "cos/stream_data.hpp"
#include "cos/xref_limits.hpp"
#include "cos/xref_section.hpp"
#include "cos/xref_stream_fields.hpp"
#include "cos/xref_stream_object.hpp"
#include "cos/xref_plain_entry.hpp"
#include "cos/xref_table_walk.hpp"

namespace folionix::cos {
namespace {

// Keeps a table as subsections of equally spaced lines. Spacing and order problems decline only
// once the trailer is read, so that a syntax error further on is still reported as such.
class OnDemandTable final : public XrefTableVisitor {
  public:
    // The walker calls this before the subsection's lines, so the count is held against the limit
    // before any of them is read.
    Step subsection(const Subsection& sub) override {
        total_ += sub.count;
        if (total_ > kMaxOnDemandXrefEntries) {
            return Step::Decline;
        }
        section.entry_count += sub.count;
        section.renumbered = section.renumbered || sub.first != sub.declared_first;
        // previous_start_ needs no reset, since the first line of a subsection does not look at
        // it.
        in_subsection_ = 0;
        // An empty subsection is not stored; place() relies on the last stored one being the one
        // whose lines arrive.
        if (sub.count == 0) {
            return Step::Continue;
        }
        if (!section.subsections.empty()) {
            const XrefSubsection& last = section.subsections.back();
            // Added in 64 bits so that the end cannot wrap. After a subsection with first 5 and
            // count 3, a first of 7 is untidy and 8 is not.
            untidy_ = untidy_ || std::uint64_t{sub.first} < std::uint64_t{last.first} + last.count;
        }
        // Offset and stride are filled in by place(). A subsection of one line keeps stride 1,
        // which only ever gets multiplied by 0.
        section.subsections.push_back({0, 1, sub.first, sub.count});
        return Step::Continue;
    }

    Step entry(const Entry& e) override {
        return take(e.number, e.token_start, !e.free && e.offset == 0);
    }

    // Of each line only whether it is in use at offset 0 matters, which the line tells at once;
    // the lines of a run are evenly spaced, so past its first two the spacing stays as it was.
    Step plain_run(const PlainRun& run, ByteView bytes) override {
        // Every line still goes through count(), because a single doubtful one declines the whole
        // table.
        for (std::uint32_t k = 0; k < run.count; ++k) {
            const std::uint8_t* line = bytes.data() + run.at + k * kPlainLineLength;
            const bool in_use_at_zero = !plain_line_free(line) && plain_line_zero_offset(line);
            if (count(run.first_number + k, in_use_at_zero) == Step::Decline) {
                return Step::Decline;
            }
        }
        // Two lines are enough: the first is checked against the line before the run, the second
        // checks the run's own spacing. For a run of 5 that opens a subsection they set
        // data_offset and stride, and in_subsection_ ends at 2 + 3 = 5.
        const std::uint32_t placed = std::min<std::uint32_t>(run.count, 2);
        for (std::uint32_t k = 0; k < placed; ++k) {
            place(run.at + k * kPlainLineLength);
        }
        // The next line outside the run is measured from the run's last line. The count is at
        // least 1 here, as the walker hands over no empty run.
        previous_start_ = run.at + (run.count - 1) * kPlainLineLength;
        in_subsection_ += run.count - placed;
        return Step::Continue;
    }

    bool untidy() const { return untidy_; }

    XrefSection section;

  private:
    Step take(std::uint32_t number, std::uint64_t token_start, bool in_use_at_zero) {
        if (count(number, in_use_at_zero) == Step::Decline) {
            return Step::Decline;
        }
        place(token_start);
        return Step::Continue;
    }

    // An entry in use at offset 0 is doubtful, unless it is object 0's.
    Step count(std::uint32_t number, bool in_use_at_zero) {
        // Returning early leaves has_entries unset, so a table with nothing but object 0 in use at
        // offset 0 counts as having no entries.
        if (in_use_at_zero) {
            return number != 0 ? Step::Decline : Step::Continue;
        }
        section.max_number = std::max(section.max_number, number);
        section.has_entries = true;
        return Step::Continue;
    }

    // The spacing of the subsection's lines, one line at a time.
    void place(std::uint64_t token_start) {
        // Lines at 100, 120 and 140 give data_offset 100 and stride 20; a fourth at 161 makes the
        // table untidy.
        XrefSubsection& sub = section.subsections.back();
        if (in_subsection_ == 0) {
            sub.data_offset = token_start;
        } else if (in_subsection_ == 1) {
            sub.stride = token_start - previous_start_;
        } else if (token_start - previous_start_ != sub.stride) {
            untidy_ = true;
        }
        previous_start_ = token_start;
        ++in_subsection_;
    }

    std::uint64_t total_ = 0;
    std::uint64_t in_subsection_ = 0;
    std::uint64_t previous_start_ = 0;
    bool untidy_ = false;
};

Result<std::optional<XrefSectionRead>> read_table(parser::Lexer& lexer) {
    OnDemandTable table;
    std::optional<Dictionary> trailer = FOLIONIX_TRY(walk_xref_table(lexer, table));
    // A syntax error has already been returned by the line above, so untidiness is looked at only
    // for a table that was read to its trailer.
    if (!trailer || table.untidy()) {
        return std::nullopt;
    }
    return XrefSectionRead{std::move(table.section), std::move(*trailer), false};
}

Result<std::optional<XrefSectionRead>> read_stream(ByteView file, std::uint64_t decode_limit,
                                                   std::uint64_t offset) {
    XrefStreamObject xref = FOLIONIX_TRY(read_xref_stream_object(file, offset));
    // Never 0, which read_xref_stream_object has checked, so the division further down is defined.
    const std::uint64_t width = xref.row_width();

    // Everything that could make the section unusable is checked before anything is decoded.
    std::uint64_t total = 0;
    std::optional<std::uint64_t> previous_end;
    for (std::size_t i = 0; i + 1 < xref.index.size(); i += 2) {
        const std::int64_t first = xref.index[i];
        const std::int64_t count = xref.index[i + 1];
        if (!xref_pair_in_range(first, count)) {
            return std::unexpected(Error::syntax("invalid xref object range", offset));
        }
        total += static_cast<std::uint64_t>(count);
        if (total > kMaxOnDemandXrefEntries) {
            return std::nullopt;
        }
        // Pairs with count 0 take no part in the order check.
        if (count > 0) {
            if (previous_end && static_cast<std::uint64_t>(first) < *previous_end) {
                return std::nullopt;
            }
            previous_end = static_cast<std::uint64_t>(first + count);
        }
    }
    // The size that the pairs claim: 1000 rows of widths 1, 4 and 2 claim 7000 bytes.
    if (total * width > kMaxOnDemandXrefStreamBytes) {
        return std::nullopt;
    }

    const std::uint64_t limit =
        std::min({decode_limit, width * kMaxXrefStreamRows, kMaxOnDemandXrefStreamBytes});
    Bytes decoded = FOLIONIX_TRY(xref.stream.decode(limit));
    if (decoded.size() > kMaxOnDemandXrefStreamBytes) {
        return std::nullopt;
    }

    XrefSection section;
    section.widths = xref.widths;
    // Whole rows only: 31 bytes at width 7 make 4 rows, and the last 3 bytes are ignored.
    std::uint64_t unassigned = decoded.size() / width;
    for (std::size_t i = 0; i + 1 < xref.index.size() && unassigned > 0; i += 2) {
        const auto first = static_cast<std::uint32_t>(xref.index[i]);
        // Data shorter than the pairs claim cuts the last ones off. With 4 rows of width 7 and the
        // pairs (0, 3) and (10, 5), objects 0 to 2 get three rows and object 10 the one at byte
        // 21.
        const std::uint64_t rows =
            std::min(static_cast<std::uint64_t>(xref.index[i + 1]), unassigned);
        if (rows == 0) {
            continue;
        }
        // entry_count still holds the rows before this subsection, so it must grow only after the
        // push.
        section.subsections.push_back(
            {section.entry_count * width, width, first, static_cast<std::uint32_t>(rows)});
        section.entry_count += rows;
        unassigned -= rows;
    }

    // Each row is looked at once, so that an unknown type or a doubtful offset declines the
    // section now and not at some later lookup.
    for (const XrefSubsection& sub : section.subsections) {
        for (std::uint64_t k = 0; k < sub.count; ++k) {
            const XrefRow row =
                read_xref_row(decoded.data() + sub.data_offset + k * width, section.widths);
            const bool object_zero = sub.first + k == 0;
            if (row.type > 2 || (row.type == 1 && row.two == 0 && !object_zero)) {
                return std::nullopt;
            }
            // Only object 0 can still be of type 1 at offset 0 here, and such a row does not count
            // as an entry.
            section.has_entries = section.has_entries || row.type != 1 || row.two != 0;
        }
        section.max_number = std::max(section.max_number, sub.first + (sub.count - 1));
    }
    // Moved only after the scan, which reads from `decoded`; the subsections hold offsets, not
    // pointers, so they stay valid.
    section.data = make_buffer(std::move(decoded));
    return XrefSectionRead{std::move(section), xref.stream.dict, true};
}

}  // namespace

Result<std::optional<XrefSectionRead>> XrefSection::read(ByteView file, std::uint64_t decode_limit,
                                                         std::uint64_t offset) {
    parser::Lexer lexer(file, offset);
    if (lexer.expect_keyword("xref")) {
        return read_table(lexer);
    }
    // Starts again from `offset`, not from where the lexer stands.
    return read_stream(file, decode_limit, offset);
}

}  // namespace folionix::cos

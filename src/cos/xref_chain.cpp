#include "cos/xref_chain.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"
#include "cos/xref_full_parser.hpp"
#include "cos/xref_section.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint64_t kStartxrefWindow = 4096;

// The offset named by the last "startxref" of the file's last 4096 bytes.
Result<std::uint64_t> find_startxref(ByteView file) {
    static constexpr std::string_view keyword = "startxref";
    if (file.size() < keyword.size()) {
        return std::unexpected(Error::syntax("no startxref", file.size()));
    }
    const std::uint64_t last = file.size() - keyword.size();
    const std::uint64_t lowest = file.size() > kStartxrefWindow ? file.size() - kStartxrefWindow : 0;
    for (std::uint64_t p = last + 1; p-- > lowest;) {
        if (std::equal(keyword.begin(), keyword.end(), file.begin() + static_cast<std::ptrdiff_t>(p))) {
            parser::Lexer lexer(file, p + keyword.size());
            auto value = parser::parse_object(lexer, 0);
            if (!value || !value->as_integer() || *value->as_integer() < 0) {
                return std::unexpected(Error::syntax("bad startxref value", p));
            }
            return static_cast<std::uint64_t>(*value->as_integer());
        }
        if (p == 0) {
            break;
        }
    }
    return std::unexpected(Error::syntax("no startxref", file.size()));
}

std::optional<std::int64_t> trailer_number(const Dictionary& trailer, std::string_view key) {
    return trailer.get_integer(key);
}

std::optional<std::uint64_t> trailer_offset(const Dictionary& trailer, std::string_view key) {
    auto v = trailer_number(trailer, key);
    if (!v || *v < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*v);
}

void strip_section_keys(Dictionary& trailer) {
    for (std::string_view key :
         {"Prev", "XRefStm", "Type", "W", "Index", "Filter", "DecodeParms", "Length"}) {
        trailer.remove(key);
    }
}

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// Stops cycles at their first repetition and chains past the section limit.
class LoopGuard {
public:
    // False when the chain must end here; the warning has then been appended.
    bool visit(std::uint64_t offset, std::vector<std::string>& warnings) {
        const bool fresh = visited_.insert(offset).second;
        if (!fresh || visited_.size() > kMaxXrefSections) {
            warnings.push_back(
                fmt::format("cross-reference chain loops at offset {}; stopped", offset));
            stopped_ = true;
            return false;
        }
        return true;
    }
    bool stopped() const { return stopped_; }

private:
    std::set<std::uint64_t> visited_;
    bool stopped_ = false;
};

bool same_entry(const XrefEntry& a, const XrefEntry& b) {
    return a == b;
}

// A hybrid stream may only fill in numbers its table leaves free or unlisted.
bool hybrid_agrees(const XrefSection& main, const XrefSection& hybrid, ByteView file) {
    std::vector<std::uint32_t> numbers;
    hybrid.numbers(numbers);
    for (std::uint32_t n : numbers) {
        const auto h = hybrid.lookup(n, file);
        const auto m = main.lookup(n, file);
        if (h && m && !m->is_free() && !same_entry(*h, *m)) {
            return false;
        }
    }
    return true;
}

struct FastTotals {
    std::uint64_t entries = 0;
    std::uint64_t stream_bytes = 0;

    bool add(const XrefSection& section) {
        entries += section.entry_count;
        stream_bytes += section.data ? section.data->size() : 0;
        return entries <= kMaxOnDemandEntries && stream_bytes <= kMaxOnDemandStreamBytes;
    }
};

// The chain read on demand, or nothing when anything is untidy.
std::optional<XrefChain> fast_pass(const SharedBuffer& file_buffer, std::uint64_t decode_limit,
                                   std::uint64_t header_offset, std::uint64_t start,
                                   std::vector<std::string>& warnings) {
    const ByteView file = file_buffer->bytes();
    std::vector<std::string> local;
    LoopGuard guard;
    FastTotals totals;
    std::vector<XrefLink> links;
    std::vector<Revision> revisions;
    std::optional<Dictionary> trailer;
    std::optional<std::uint64_t> next = start;
    while (next) {
        const std::uint64_t x = *next;
        next.reset();
        if (!guard.visit(x, local)) {
            break;
        }
        bool relative = false;
        auto read = XrefSection::read(file, decode_limit, x);
        if (!read) {
            if (header_offset == 0) {
                return std::nullopt;
            }
            local.push_back(
                fmt::format("xref at {} unreadable ({}); retrying relative to the header", x,
                            read.error().to_string()));
            read = XrefSection::read(file, decode_limit, add_saturating(x, header_offset));
            relative = true;
            if (!read) {
                return std::nullopt;
            }
        }
        if (!*read) {
            return std::nullopt;  // declined: too untidy to read on demand
        }
        XrefSectionRead section = std::move(**read);
        revisions.push_back(Revision{x, section.is_stream, relative});
        if (section.section.renumbered) {
            local.push_back(fmt::format(
                "xref subsection at {} is numbered from 1 but begins with object 0's entry; "
                "read from 0",
                x));
        }
        if (!totals.add(section.section)) {
            return std::nullopt;
        }
        XrefLink link{std::move(section.section), std::nullopt};
        if (auto s = trailer_offset(section.trailer, "XRefStm")) {
            auto hybrid = XrefSection::read(file, decode_limit, *s);
            if (!hybrid) {
                local.push_back(fmt::format("hybrid /XRefStm at {} unreadable: {}", *s,
                                            hybrid.error().to_string()));
            } else if (!*hybrid) {
                return std::nullopt;
            } else {
                if (!totals.add((*hybrid)->section) ||
                    !hybrid_agrees(link.main, (*hybrid)->section, file)) {
                    return std::nullopt;
                }
                link.hybrid = std::move((*hybrid)->section);
            }
        }
        links.push_back(std::move(link));
        next = trailer_offset(section.trailer, "Prev");
        if (!trailer) {
            trailer = std::move(section.trailer);
        }
    }
    std::reverse(revisions.begin(), revisions.end());
    if (!trailer) {
        return std::nullopt;
    }
    strip_section_keys(*trailer);
    XrefIndex index = XrefIndex::from_links(std::move(links));
    const auto size = trailer_number(*trailer, "Size");
    const std::uint32_t max_number = index.links()->max_number;
    if (!size || *size < 1 || *size > 4294967295LL || *size <= std::int64_t{max_number}) {
        return std::nullopt;
    }
    warnings.insert(warnings.end(), local.begin(), local.end());
    return XrefChain{std::move(*trailer), std::move(revisions), std::move(index), {},
                     guard.stopped()};
}

// Merges a hybrid section's entries into its table's: free and unlisted numbers take them,
// contradictions stay the table's and are noted.
void merge_hybrid(XrefMapBuilder& main, const XrefMap& hybrid,
                  std::vector<std::uint32_t>& anomalies) {
    for (const auto& item : hybrid.items()) {
        const XrefEntry* existing = main.find(item.number);
        if (!existing || existing->is_free()) {
            main.insert_last_wins(item.number, item.entry);
        } else if (!(*existing == item.entry)) {
            anomalies.push_back(item.number);
        }
    }
}

Result<XrefChain> full_pass(const SharedBuffer& file_buffer, std::uint64_t decode_limit,
                            std::uint64_t header_offset, std::uint64_t start,
                            std::vector<std::string>& warnings) {
    const ByteView file = file_buffer->bytes();
    LoopGuard guard;
    XrefMapBuilder chain;
    std::vector<Revision> revisions;
    std::vector<XrefAnomaly> anomalies;
    std::optional<Dictionary> trailer;
    std::optional<std::uint64_t> next = start;
    while (next) {
        const std::uint64_t x = *next;
        next.reset();
        if (!guard.visit(x, warnings)) {
            break;
        }
        XrefMapBuilder section_map;
        std::vector<std::uint32_t> section_anomalies;
        bool relative = false;
        auto parsed =
            parse_xref_section(file, decode_limit, x, section_map, section_anomalies, warnings);
        if (!parsed) {
            if (header_offset == 0) {
                if (!revisions.empty()) {
                    warnings.push_back(
                        fmt::format("older cross-reference section at {} is unreadable: {}", x,
                                    parsed.error().to_string()));
                }
                return std::unexpected(parsed.error());
            }
            warnings.push_back(
                fmt::format("xref at {} unreadable ({}); retrying relative to the header", x,
                            parsed.error().to_string()));
            section_map = XrefMapBuilder();
            section_anomalies.clear();
            parsed = parse_xref_section(file, decode_limit, add_saturating(x, header_offset),
                                        section_map, section_anomalies, warnings);
            if (!parsed) {
                return std::unexpected(parsed.error());
            }
            relative = true;
        }
        revisions.push_back(Revision{x, parsed->is_stream, relative});
        if (auto s = trailer_offset(parsed->trailer, "XRefStm")) {
            XrefMapBuilder hybrid_map;
            auto hybrid = parse_xref_section(file, decode_limit, *s, hybrid_map,
                                             section_anomalies, warnings);
            if (!hybrid) {
                warnings.push_back(fmt::format("hybrid /XRefStm at {} unreadable: {}", *s,
                                               hybrid.error().to_string()));
            } else {
                merge_hybrid(section_map, std::move(hybrid_map).finish(), section_anomalies);
            }
        }
        for (std::uint32_t n : section_anomalies) {
            anomalies.push_back(XrefAnomaly{x, n});
        }
        const XrefMap merged = std::move(section_map).finish();
        for (const auto& item : merged.items()) {
            chain.insert_first_wins(item.number, item.entry);
        }
        next = trailer_offset(parsed->trailer, "Prev");
        if (!trailer) {
            trailer = std::move(parsed->trailer);
        }
    }
    std::reverse(revisions.begin(), revisions.end());
    if (!trailer) {
        return std::unexpected(Error::syntax("no trailer", 0));
    }
    strip_section_keys(*trailer);
    return XrefChain{std::move(*trailer), std::move(revisions),
                     XrefIndex::from_map(std::move(chain).finish()), std::move(anomalies),
                     guard.stopped()};
}

}  // namespace

Result<XrefChain> read_xref_chain(const SharedBuffer& file, std::uint64_t decode_limit,
                                  std::uint64_t header_offset, std::vector<std::string>& warnings) {
    const std::uint64_t start = FOLIONIX_TRY(find_startxref(file->bytes()));
    if (auto fast = fast_pass(file, decode_limit, header_offset, start, warnings)) {
        return std::move(*fast);
    }
    return full_pass(file, decode_limit, header_offset, start, warnings);
}

}  // namespace folionix::cos

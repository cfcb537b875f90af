// Opening a file: header, cross-reference chain, catalog check, repair, encryption, numbering.
#include <algorithm>
#include <unordered_set>
#include <string_view>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "cos/document.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"
#include "cos/utf8.hpp"
#include "cos/xref_chain.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint64_t kHeaderWindow = 1024;
constexpr std::uint64_t kHeaderlessWindow = 4096;
// The largest 32-bit number: adding one to it would wrap to 0, so no new object can be numbered
// after it.
constexpr std::uint32_t kExhaustedNumber = 0xFFFFFFFFu;

// Takes a decoded code point, not a byte: 0x85 and 0xA0 also occur as continuation bytes inside
// longer UTF-8 sequences.
bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The version text: three bytes decoded leniently, Unicode white space trimmed at both ends.
std::string version_text(ByteView bytes) {
    // Decoding comes first so that trimming steps over whole code points and never cuts one in
    // half.
    const std::string text = utf8::decode_lossy(as_text(bytes));
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Step step = utf8::next(text, pos);
        if (!is_unicode_white_space(step.code_point)) {
            if (!seen) {
                begin = pos;
                seen = true;
            }
            // Moves on with each visible character, so inner white space is kept and only the
            // trailing part falls away. For "1. " the last visible step is the point at 1, which
            // gives end = 2 and the text "1.".
            end = pos + step.length;
        }
        pos += step.length;
    }
    return seen ? text.substr(begin, end - begin) : std::string();
}

// When `missing` is set, the offset and version are assumed values rather than ones read from the
// file.
struct Header {
    std::uint64_t offset = 0;
    std::string version;
    bool missing = false;
};

// Offset of the first `needle` that lies wholly within the first `window` bytes; one that
// straddles the window's end is not found. The window is cut to the file's size, so short and
// empty files need no check by the caller.
std::optional<std::uint64_t> find_in(ByteView bytes, std::uint64_t window, std::string_view needle) {
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(window, bytes.size()));
    const auto hit = std::search(bytes.begin(), end, needle.begin(), needle.end());
    if (hit == end) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(hit - bytes.begin());
}

Result<Header> find_header(ByteView file) {
    if (auto p = find_in(file, kHeaderWindow, "%PDF-")) {
        const std::uint64_t start = *p + 5;
        // A file may end right after "%PDF-", so the three bytes are cut to what is there. With
        // the marker at 0, "%PDF-1.7" gives start 5, end 8 and version "1.7".
        const std::uint64_t end = std::min<std::uint64_t>(start + 3, file.size());
        return Header{*p, version_text(file.subspan(start, end - start)), false};
    }
    // Without a marker, an early " obj" is enough to go on; offsets then count from the first byte
    // of the file.
    if (find_in(file, kHeaderlessWindow, " obj")) {
        return Header{0, "1.4", true};
    }
    return std::unexpected(Error::not_pdf());
}

bool is_catalog(const Dictionary& d) {
    return d.get_name("Type") == "Catalog";
}

// The chain's trailer leads to a catalog (or at least to a dictionary with /Pages).
bool trailer_accepted(const Document& doc) {
    const auto root = doc.trailer.get_reference("Root");
    if (!root || !doc.trailer.get("Root")->as_reference()) {
        return false;
    }
    // Loading goes through doc.xref, so this also tests the index: a wrong offset for the root
    // shows up here as a failed load or as something other than a catalog.
    auto loaded = doc.load_object(root->number);
    if (!loaded) {
        return false;
    }
    const Dictionary* d = (*loaded)->as_dict();
    return d && (is_catalog(*d) || d->contains_key("Pages"));
}

bool index_is_empty(const XrefIndex& index) {
    // An index is held either as links or as a map, and map() may be used only once links() has
    // given null.
    if (const auto* links = index.links()) {
        return !links->has_entries;
    }
    return index.map()->empty();
}

Result<void> install_map(Document& doc, const XrefMap& map) {
    doc.xref = std::make_shared<const XrefIndex>(XrefIndex::from_map(map));
    // Cached objects were read through the previous index and could differ from what the new one
    // points at.
    return doc.object_cache->clear();
}

// Works in two passes. The first indexes the objects that have a header of their own; the second
// uses that index to open the object streams and adds their members. The document is left with the
// combined index installed.
Result<void> rebuild_index(Document& doc) {
    const std::vector<ObjectHeader> found = scan_object_headers(doc.file_bytes->bytes());
    XrefMapBuilder scanned;
    for (const ObjectHeader& header : found) {
        scanned.insert_last_wins(header.number, XrefEntry::in_use(header.offset, header.generation));
    }
    XrefMap headers = std::move(scanned).finish();
    if (headers.empty()) {
        return std::unexpected(Error::syntax("no objects found", 0));
    }
    // Installed before the second pass because load_object and load_object_stream find their
    // objects through doc.xref.
    FOLIONIX_TRY_VOID(install_map(doc, headers));
    XrefMapBuilder rebuilt;
    for (const auto& item : headers.items()) {
        rebuilt.insert_last_wins(item.number, item.entry);
    }
    // Each number once: a number written many times resolves to the same object each time, and
    // reloading a broken one reads each of its copies again.
    std::unordered_set<std::uint32_t> seen;
    for (const ObjectHeader& header : found) {
        const std::uint32_t n = header.number;
        if (!seen.insert(n).second) {
            continue;
        }
        auto loaded = doc.load_object(n);
        // An object that cannot be read is passed over, so one damaged object does not stop the
        // repair.
        if (!loaded) {
            continue;
        }
        const Stream* stream = (*loaded)->as_stream();
        if (!stream || stream->dict.get_name("Type") != "ObjStm") {
            continue;
        }
        auto members = doc.load_object_stream(n);
        if (!members) {
            continue;
        }
        const auto& entries = (*members)->entries;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // A number that already has an object header keeps that entry; a stream member only
            // fills a number still unset. `k` is the member's position in the stream, which is
            // what a compressed entry records.
            rebuilt.insert_first_wins(entries[k].number,
                                      XrefEntry::compressed(n, static_cast<std::uint32_t>(k)));
        }
    }
    return install_map(doc, std::move(rebuilt).finish());
}

// Needs the rebuilt index in place, since each candidate's /Root is loaded to test it.
Result<Dictionary> find_trailer(const Document& doc) {
    const ByteView file = doc.file_bytes->bytes();
    static constexpr std::string_view keyword = "trailer";
    std::optional<Dictionary> found;
    auto at = file.begin();
    while (true) {
        at = std::search(at, file.end(), keyword.begin(), keyword.end());
        if (at == file.end()) {
            break;
        }
        const auto after = static_cast<std::uint64_t>(at - file.begin()) + keyword.size();
        parser::Lexer lexer(file, after);
        auto parsed = parser::parse_object(lexer, 0);
        if (parsed && parsed->as_dict()) {
            const Dictionary& d = *parsed->as_dict();
            if (auto root = d.get("Root") ? d.get("Root")->as_reference() : std::nullopt) {
                auto loaded = doc.load_object(root->number);
                if (loaded && (*loaded)->as_dict()) {
                    // Later matches overwrite earlier ones, so the last usable trailer in the file
                    // wins, as an incremental update appends its trailer at the end.
                    found = d;
                }
            }
        }
        // One byte on is enough to leave this match, and the search does not rely on where the
        // parser stopped.
        ++at;
    }
    if (found) {
        return std::move(*found);
    }
    // Files that use cross-reference streams need not contain the word "trailer", so the catalog
    // is looked for among the objects themselves and a trailer naming just it is made.
    for (std::uint32_t n : doc.xref->in_use_numbers(file)) {
        auto loaded = doc.load_object(n);
        if (loaded && (*loaded)->as_dict() && is_catalog(*(*loaded)->as_dict())) {
            return Dictionary{{"Root", ObjectId{n, doc.generation_of(n)}}};
        }
    }
    return std::unexpected(Error::syntax("no document catalog found", 0));
}

// The order matters: the index must be rebuilt before a trailer can be tested against it, and the
// trailer must be set before its /Encrypt is read.
Result<void> repair(Document& doc, const Credentials& credentials) {
    FOLIONIX_TRY_VOID(rebuild_index(doc));
    Dictionary trailer = FOLIONIX_TRY(find_trailer(doc));
    // Both keys point at cross-reference sections that the rebuilt index replaces.
    trailer.remove("Prev");
    trailer.remove("XRefStm");
    doc.trailer = std::move(trailer);
    doc.revisions = std::make_shared<const std::vector<Revision>>();
    doc.add_warning(fmt::format("rebuilt cross-reference index from {} object headers",
                                doc.xref->map()->size()));
    if (const Object* encrypt = doc.trailer.get("Encrypt")) {
        FOLIONIX_TRY_VOID(doc.read_encryption(Object(*encrypt), credentials));
    }
    return {};
}

// A chain that loops names a catalog from its newest section, but the sections the loop cut off
// may hold most of the objects: the object headers tell what the file really holds. When they
// cannot be read into a document, the chain stays as it was read.
Result<void> repair_looped_chain(Document& doc, const Credentials& credentials) {
    doc.add_warning("cross-reference chain loops; rebuilding from object headers");
    // Kept so that a failed repair can be undone, since repair replaces all three before it may
    // fail.
    const std::shared_ptr<const XrefIndex> xref = doc.xref;
    const Dictionary trailer = doc.trailer;
    const SharedRevisions revisions = doc.revisions;
    if (repair(doc, credentials)) {
        return {};
    }
    doc.xref = xref;
    doc.trailer = trailer;
    doc.revisions = revisions;
    // The failed repair may have cached objects read through its own index.
    return doc.object_cache->clear();
}

void drop_exhausted_number(Document& doc) {
    const XrefMap* map = doc.xref->map();
    if (!map || !map->find(kExhaustedNumber)) {
        return;
    }
    // Items are in ascending order and no number is larger, so the entry found is the last one;
    // the find above also proves the list is not empty.
    std::vector<XrefMapItem> items(map->items().begin(), map->items().end() - 1);
    doc.xref = std::make_shared<const XrefIndex>(XrefIndex::from_map(XrefMap::from_sorted(std::move(items))));
    doc.add_warning("skipped exhausted xref object number 4294967295");
}

// First number for new objects: above every indexed number and not below the trailer's /Size. With
// a largest number of 41, a /Size of 50 gives 50 and a /Size of 10 gives 42.
std::uint32_t next_number_hint(Document& doc) {
    std::uint32_t largest = 0;
    if (const XrefMap* map = doc.xref->map()) {
        largest = map->empty() ? 0 : map->items().back().number;
    } else {
        largest = doc.xref->links()->max_number;
    }
    const std::uint32_t from_index = largest == kExhaustedNumber ? largest : largest + 1;
    std::int64_t size = std::max<std::int64_t>(doc.trailer.get_integer("Size").value_or(0), 0);
    // Capped before the cast to 32 bits, which would turn 4294967297 into 1. A negative or absent
    // /Size has already become 0.
    if (size >= std::int64_t{kExhaustedNumber}) {
        doc.add_warning("exhausted trailer /Size; new objects use unused object numbers");
        size = kExhaustedNumber;
    }
    return std::max(from_index, static_cast<std::uint32_t>(size));
}

}  // namespace

Result<Document> Document::open(SharedBuffer file_bytes, Credentials credentials,
                                std::uint64_t decode_limit) {
    const Header header = FOLIONIX_TRY(find_header(file_bytes->bytes()));
    Document doc;
    doc.version = header.version;
    doc.file_bytes = std::move(file_bytes);
    doc.decode_limit = std::min(decode_limit, kFullDecodeLimit);
    doc.header_offset = header.offset;
    // An empty index stands in until one is read, so doc.xref is not null when the chain fails and
    // repair starts.
    doc.xref = std::make_shared<const XrefIndex>(XrefIndex::from_map(XrefMap()));
    std::vector<std::string> warnings;
    if (header.missing) {
        warnings.push_back("the %PDF- header is missing; reading the file as PDF 1.4");
    }

    auto chain = read_xref_chain(doc.file_bytes, doc.decode_limit, doc.header_offset, warnings);
    // Set before the first add_warning, so that the header's and the chain's warnings come ahead
    // of later ones.
    doc.warnings = std::make_shared<const std::vector<std::string>>(std::move(warnings));
    bool needs_repair = true;
    bool looped = false;
    if (!chain) {
        doc.add_warning(fmt::format(
            "cross-reference data unreadable ({}); rebuilding from object headers",
            chain.error().to_string()));
    } else {
        doc.xref = std::make_shared<const XrefIndex>(std::move(chain->index));
        doc.revisions = std::make_shared<const std::vector<Revision>>(std::move(chain->revisions));
        doc.anomalies =
            std::make_shared<const std::vector<XrefAnomaly>>(std::move(chain->anomalies));
        doc.trailer = std::move(chain->trailer);
        if (const Object* encrypt = doc.trailer.get("Encrypt")) {
            // Comes before the catalog check because the catalog may sit in an encrypted object
            // stream. A failure here ends the opening; repair is not tried.
            FOLIONIX_TRY_VOID(doc.read_encryption(Object(*encrypt), credentials));
        }
        if (trailer_accepted(doc)) {
            needs_repair = false;
            // A loop matters only when the trailer was accepted; otherwise the full repair below
            // rebuilds the index anyway.
            looped = chain->looped;
        } else if (!index_is_empty(*doc.xref)) {
            doc.add_warning(
                "cross-reference data does not lead to a valid catalog; rebuilding from object "
                "headers");
        }
    }
    if (needs_repair) {
        // There is nothing to fall back on here, so a failed repair fails the opening, unlike the
        // looped case, which keeps the chain as read.
        FOLIONIX_TRY_VOID(repair(doc, credentials));
    } else if (looped) {
        FOLIONIX_TRY_VOID(repair_looped_chain(doc, credentials));
    }
    // Must run before next_number_hint, which would otherwise take the dropped number as the
    // largest in use.
    drop_exhausted_number(doc);
    doc.next_number = next_number_hint(doc);
    return doc;
}

Result<Document> Document::open_sibling(SharedBuffer bytes) const {
    if (!read_handler) {
        return open(std::move(bytes), PasswordCredentials{}, decode_limit);
    }
    // The first string of /ID goes with the handler, as PDF's older key derivations take it as
    // input; it stays empty when /ID is missing or does not start with a string.
    Bytes id0;
    const Object* id = trailer.get("ID");
    if (const Array* ids = id ? id->as_array() : nullptr; ids && !ids->empty()) {
        if (const String* first = (*ids)[0].as_string()) {
            id0.assign(first->bytes.begin(), first->bytes.end());
        }
    }
    return open(std::move(bytes), SameKeysCredentials{read_handler, std::move(id0)}, decode_limit);
}

}  // namespace folionix::cos

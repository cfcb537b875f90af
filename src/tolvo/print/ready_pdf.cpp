/*
 * Reads a finished PDF into its trailer, its next free object number and a flat list of pages with
 * their boxes and rotation worked out. read_ready_pdf follows the cross-reference sections from
 * newest to oldest into one map, then walks the page tree through an ObjectLoader. The first entry
 * stored for an object number wins, so the order in which sections are read decides which version
 * of an object counts. One ReadBudget goes by reference through the whole read, and once its
 * exceeded flag is set the read ends in an error. Stream data is handled as slices of the caller's
 * bytes until it is decoded.
 */
#include "tolvo/print/ready_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "tolvo/print/parser.hpp"
#include "tolvo/print/stream_decode.hpp"

namespace folionix::tolvo_print {

namespace {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Stored in the map rather than left out, so that an older section can't bring a deleted object
// back.
struct Free {};
// Counted from the start of the file to the object's "number generation obj".
struct AtOffset {
    std::uint64_t offset = 0;
};
// The object number of the containing stream and the object's place in that stream's header,
// counted from 0.
struct InObjectStream {
    std::uint32_t stream = 0;
    std::uint32_t index = 0;
};
using ObjectLocation = std::variant<Free, AtOffset, InObjectStream>;
using XrefMap = std::unordered_map<std::uint32_t, ObjectLocation>;

// Counters of the whole read.
struct ReadBudget {
    // Entries that tables and object streams announce, charged before they are read, so a stream
    // holding fewer than it declares still pays for all.
    std::uint64_t xref_entries = 0;
    // The output of successful decode_stream calls, summed.
    std::uint64_t decoded_bytes = 0;
    std::uint64_t objects = 0;
    std::uint64_t token_bytes = 0;
    // Nothing clears this once it is set.
    bool exceeded = false;

    // A counter standing exactly at its limit has not passed it.
    bool passed() const {
        return xref_entries > kMaxXrefEntries || decoded_bytes > kMaxDecodedBytes ||
               objects > kMaxObjects || token_bytes > kMaxTokenBytes;
    }

    // Gives a cursor the smaller of what is left overall and the cap for one parse: with 100
    // allowed, 90 used and a cap of 50 it gets 10. The cursor counts from zero on its own, so its
    // use reaches the totals only through charge(). The position is clamped to the end of the
    // range.
    Parser parser(ByteSpan bytes, std::uint64_t position) const {
        const auto left = [](std::uint64_t limit, std::uint64_t used) {
            // Without the test the unsigned subtraction would wrap to a huge allowance.
            return used >= limit ? 0 : limit - used;
        };
        Parser p(bytes, std::min(left(kMaxObjects, objects), kMaxObjectsPerParse),
                 std::min(left(kMaxTokenBytes, token_bytes), kMaxTokenBytesPerParse));
        p.position = std::min<std::uint64_t>(position, bytes.size());
        return p;
    }

    // Charges what the cursor used; false when a budget ran out.
    bool charge(const Parser& p) {
        // A cursor that ran out of its own allowance fails the whole read, even when that was the
        // cap for one parse and the totals still have room.
        if (p.budget_exceeded || exceeded || xref_entries > kMaxXrefEntries ||
            decoded_bytes > kMaxDecodedBytes) {
            exceeded = true;
            return false;
        }
        // Tested before adding, because a wrapped sum would look small and pass the limits below.
        if (objects > std::numeric_limits<std::uint64_t>::max() - p.objects_parsed ||
            token_bytes > std::numeric_limits<std::uint64_t>::max() - p.token_bytes) {
            exceeded = true;
            return false;
        }
        objects += p.objects_parsed;
        token_bytes += p.token_bytes;
        if (objects > kMaxObjects || token_bytes > kMaxTokenBytes) {
            exceeded = true;
            return false;
        }
        return true;
    }
};

// One object read at its offset; for a stream, its data as a slice of the file.
struct IndirectObject {
    // As written in the file; the loader compares it with the number it looked up.
    std::uint32_t number = 0;
    Object object;
    // A view, not a copy, and still encoded; unset for an object that is no stream.
    std::optional<ByteSpan> data;
};

// The result counts from the start of bytes, not from the starting point of the search.
std::optional<std::uint64_t> find_forward(ByteSpan bytes, std::uint64_t from,
                                          std::string_view word) {
    if (from > bytes.size())
        return std::nullopt;
    const auto it = std::search(
        bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), word.begin(), word.end(),
        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (it == bytes.end())
        return std::nullopt;
    return static_cast<std::uint64_t>(it - bytes.begin());
}

// Reads "12 0 obj", the object and, when "stream" follows a dictionary, the extent of its data.
// The generation must be there but is not kept. The extent comes from Length when "endstream"
// really follows it, otherwise from a search for that word.
std::optional<IndirectObject> read_indirect_object(ByteSpan bytes, std::uint64_t offset,
                                                   ReadBudget& budget) {
    if (offset > bytes.size())
        return std::nullopt;
    Parser p = budget.parser(bytes, offset);
    const auto number = p.read_unsigned();
    if (!number || *number > 0xFFFFFFFFu || !p.read_unsigned() || !p.expect_keyword("obj"))
        return std::nullopt;
    auto object = p.parse_object(0);
    // charge() stands first so that a failed parse is paid for too; otherwise many broken objects
    // would cost nothing.
    if (!budget.charge(p) || !object)
        return std::nullopt;
    IndirectObject result{static_cast<std::uint32_t>(*number), std::move(*object), std::nullopt};
    const Dictionary* dict = result.object.as_dict();
    if (!dict || !p.expect_keyword("stream"))
        return result;
    // Skips a single line end after the keyword: "\r\n", "\n" or a lone "\r". Further line ends
    // belong to the data.
    std::uint64_t start = p.position;
    if (start < bytes.size() && bytes[start] == '\r')
        ++start;
    if (start < bytes.size() && bytes[start] == '\n' &&
        (start == p.position || bytes[start - 1] == '\r'))
        ++start;
    // Taken as it stands, without following a reference: this function also runs while the map is
    // still being built.
    const Object* length_value = dict->get("Length");
    const auto length = length_value ? length_value->as_integer() : std::nullopt;
    // Comparing with the bytes left avoids adding an unchecked length to start, which could
    // overflow.
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= bytes.size() - start) {
        // Budgets of zero do, as this cursor only looks for a keyword. With 120 bytes of data and
        // a Length of 100 the keyword isn't found here and the search below decides.
        Parser after(bytes, 0, 0);
        after.position = start + static_cast<std::uint64_t>(*length);
        if (after.expect_keyword("endstream")) {
            result.data = bytes.subspan(start, static_cast<std::size_t>(*length));
            return result;
        }
    }
    const auto found = find_forward(bytes, start, "endstream");
    if (!found)
        return std::nullopt;
    // The line end before the keyword is not data: "abc\r\nendstream" gives "abc". Testing against
    // start keeps an empty stream from getting a negative length.
    std::uint64_t stop = *found;
    if (stop > start && bytes[stop - 1] == '\n')
        --stop;
    if (stop > start && bytes[stop - 1] == '\r')
        --stop;
    result.data = bytes.subspan(start, stop - start);
    return result;
}

// Decodes into bytes of its own: unfiltered data is copied, a single Flate filter is inflated, and
// other filters or chains give nothing. When nothing comes back, budget.exceeded tells a limit
// from damaged or unsupported data.
std::optional<Bytes> decode_stream(const Dictionary& dict, ByteSpan data, ReadBudget& budget) {
    if (budget.exceeded)
        return std::nullopt;
    if (budget.decoded_bytes >= kMaxDecodedBytes) {
        budget.exceeded = true;
        return std::nullopt;
    }
    // What this stream may yield: the smaller of the total still left and the limit for one
    // stream. The test above keeps the subtraction from wrapping.
    const std::uint64_t cap = std::min(kMaxDecodedBytes - budget.decoded_bytes, kMaxStreamBytes);
    std::vector<std::string> filters;
    if (const Object* filter = dict.get("Filter")) {
        if (const Name* name = filter->as_name()) {
            filters.push_back(name->bytes);
        } else if (const Array* array = filter->as_array()) {
            for (const Object& element : *array) {
                if (!element.as_name())
                    return std::nullopt;
                filters.push_back(element.as_name()->bytes);
            }
        } else {
            return std::nullopt;
        }
    }
    // An array holds one entry per filter; as only a single filter is decoded, the first entry is
    // the one that matters.
    const Dictionary* parms = nullptr;
    if (const Object* value = dict.get("DecodeParms")) {
        parms = value->as_dict();
        if (const Array* array = value->as_array(); array && !array->empty())
            parms = array->front().as_dict();
    }
    Bytes out;
    if (filters.empty()) {
        if (data.size() > cap) {
            budget.exceeded = true;
            return std::nullopt;
        }
        out.assign(data.begin(), data.end());
    } else if (filters.size() == 1 && (filters[0] == "FlateDecode" || filters[0] == "Fl")) {
        Inflated inflated = inflate_limited(data, cap, false);
        // A zlib stream cut off keeps what it gave; raw data, tried only when zlib gave
        // nothing, must inflate whole.
        const bool raw = inflated.end == InflateEnd::Damaged && inflated.bytes.empty();
        if (raw)
            inflated = inflate_limited(data, cap, true);
        // Looks at the second attempt when there was one, since it replaced the first result.
        if (inflated.end == InflateEnd::Limit) {
            budget.exceeded = true;
            return std::nullopt;
        }
        if (inflated.end == InflateEnd::Damaged && (raw || inflated.bytes.empty()))
            return std::nullopt;
        // The budget is charged with the predictor's output, not with the inflated bytes that go
        // in.
        auto predicted = apply_png_predictor(std::move(inflated.bytes), parms, cap);
        if (!predicted)
            return std::nullopt;
        out = std::move(*predicted);
    } else {
        return std::nullopt;
    }
    // Tested before charging, so decoded_bytes itself never rises above the limit.
    if (budget.passed() || budget.decoded_bytes + out.size() > kMaxDecodedBytes) {
        budget.exceeded = true;
        return std::nullopt;
    }
    budget.decoded_bytes += out.size();
    return out;
}

// Whether start to start + count - 1 are all 32-bit object numbers: from 4294967295 a count of 1
// fits and 2 doesn't. A count of 0 names no object and passes. Bounding both values first keeps
// the sum from overflowing.
bool fits_u32_range(std::int64_t start, std::int64_t count) {
    if (start < 0 || count < 0 || start > 0xFFFFFFFFll || count > 0xFFFFFFFFll)
        return false;
    return count == 0 || start + count - 1 <= 0xFFFFFFFFll;
}

// Adds a cross-reference stream's entries to the map without replacing those already there. False
// means malformed data or a spent budget; entries added before the failure stay in the map.
bool read_xref_stream(const Dictionary& dict, ByteSpan data, XrefMap& map, ReadBudget& budget) {
    const Object* type = dict.get("Type");
    if (!type || !type->is_name("XRef"))
        return false;
    const Object* w_value = dict.get("W");
    const Array* w_array = w_value ? w_value->as_array() : nullptr;
    if (!w_array || w_array->size() != 3)
        return false;
    // Bytes per field, at most 8 because field() gathers a value in 64 bits.
    std::uint64_t widths[3];
    for (int i = 0; i < 3; ++i) {
        const auto width = (*w_array)[i].as_integer();
        if (!width || *width < 0 || *width > 8)
            return false;
        widths[i] = static_cast<std::uint64_t>(*width);
    }
    // The length of one entry: widths 1, 2 and 1 make 4 bytes. Zero must be refused, as the record
    // count below divides by it.
    const std::uint64_t record = widths[0] + widths[1] + widths[2];
    if (record == 0)
        return false;
    // Matters only without an Index, when the entries run from 0 to Size - 1.
    const Object* size_value = dict.get("Size");
    const std::int64_t size = size_value ? size_value->as_integer().value_or(0) : 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    const Object* index_value = dict.get("Index");
    if (const Array* index = index_value ? index_value->as_array() : nullptr) {
        // Index holds pairs of first number and count: [0 1 20 3] covers objects 0, 20, 21 and 22.
        if (index->size() % 2 != 0)
            return false;
        for (std::size_t i = 0; i < index->size(); i += 2) {
            const auto start = (*index)[i].as_integer();
            const auto count = (*index)[i + 1].as_integer();
            if (!start || !count)
                return false;
            ranges.emplace_back(*start, *count);
        }
    } else {
        ranges.emplace_back(0, size);
    }
    std::uint64_t total = 0;
    for (const auto& [start, count] : ranges) {
        if (!fits_u32_range(start, count))
            return false;
        total += static_cast<std::uint64_t>(count);  // at most 2^32 per range: no overflow here
    }
    if (budget.exceeded)
        return false;
    // The entries are checked and charged before decoding, so an absurd count stops here. std::min
    // keeps the subtraction from going below zero.
    if (total > kMaxXrefEntries - std::min(budget.xref_entries, kMaxXrefEntries) ||
        budget.decoded_bytes > kMaxDecodedBytes || budget.objects > kMaxObjects ||
        budget.token_bytes > kMaxTokenBytes) {
        budget.exceeded = true;
        return false;
    }
    budget.xref_entries += total;
    const auto decoded = decode_stream(dict, data, budget);
    if (!decoded)
        return false;
    // Highest byte first: 01 2C gives 300. A width of 0 gives 0. There is no bounds check here, so
    // the caller must pass a record that lies whole within the decoded bytes.
    const auto field = [&](std::uint64_t at, std::uint64_t width) {
        std::uint64_t value = 0;
        for (std::uint64_t k = 0; k < width; ++k)
            value = (value << 8) | (*decoded)[at + k];
        return value;
    };
    // Rounded down, so an incomplete record at the end is ignored.
    const std::uint64_t records = decoded->size() / record;
    std::uint64_t next = 0;
    for (const auto& [start, count] : ranges) {
        for (std::int64_t i = 0; i < count; ++i, ++next) {
            // Fewer records than the ranges promise is accepted, with the entries read so far.
            if (next >= records)
                return true;
            const std::uint64_t at = next * record;
            // A type field of width 0 means type 1. With widths 1, 2 and 1 the bytes 01 03 E8 00
            // place the object at offset 1000.
            const std::uint64_t kind = widths[0] == 0 ? 1 : field(at, widths[0]);
            const std::uint64_t second = field(at + widths[0], widths[1]);
            const std::uint64_t third = field(at + widths[0] + widths[1], widths[2]);
            // The cast loses nothing, as fits_u32_range has passed the whole range.
            const auto number = static_cast<std::uint32_t>(start + i);
            // A type other than 0, 1 or 2 adds no entry, so an older section may still supply that
            // number.
            if (kind == 0) {
                map.try_emplace(number, Free{});
            } else if (kind == 1) {
                map.try_emplace(number, AtOffset{second});
            } else if (kind == 2) {
                if (second > 0xFFFFFFFFu || third > 0xFFFFFFFFu)
                    return false;
                map.try_emplace(number, InObjectStream{static_cast<std::uint32_t>(second),
                                                       static_cast<std::uint32_t>(third)});
            }
        }
    }
    return true;
}

// For a cross-reference stream, the stream's own dictionary serves as the trailer.
struct Section {
    Dictionary dict;
    bool is_stream = false;
};

// Starts with the cursor just after "xref" and reads subsections, each a first number and a count
// followed by its entries, until "trailer". The entries wait in a list because those of an XRefStm
// stream must reach the map before them.
std::optional<Section> read_classic_section(ByteSpan bytes, Parser& p, XrefMap& map,
                                            ReadBudget& budget) {
    std::vector<std::pair<std::uint32_t, ObjectLocation>> entries;
    while (!p.expect_keyword("trailer")) {
        const auto start = p.read_unsigned();
        const auto count = p.read_unsigned();
        if (!start || !count || *start > 0xFFFFFFFFu || *count > 0xFFFFFFFFu)
            return std::nullopt;
        if (budget.exceeded)
            return std::nullopt;
        // Refused before the loop, so a huge count can't make the list grow first.
        if (*count > kMaxXrefEntries - std::min(budget.xref_entries, kMaxXrefEntries) ||
            budget.decoded_bytes > kMaxDecodedBytes || budget.objects > kMaxObjects ||
            budget.token_bytes > kMaxTokenBytes) {
            budget.exceeded = true;
            return std::nullopt;
        }
        budget.xref_entries += *count;
        if (*count > 0 && *start + *count - 1 > 0xFFFFFFFFu)
            return std::nullopt;
        for (std::uint64_t i = 0; i < *count; ++i) {
            // "0000000017 00000 n" gives offset 17; the generation is read and dropped. Reading by
            // token rather than by fixed width lets entries with unusual spacing through.
            const auto offset = p.read_unsigned();
            if (!offset || !p.read_unsigned())
                return std::nullopt;
            // take_regular starts right at the cursor; without this skip it would return an empty
            // word and the entry would count as free.
            p.skip_space();
            const auto number = static_cast<std::uint32_t>(*start + i);
            if (p.take_regular() == "n")
                entries.emplace_back(number, AtOffset{*offset});
            else
                entries.emplace_back(number, Free{});
        }
    }
    auto trailer = p.parse_object(0);
    if (!budget.charge(p) || !trailer || !trailer->as_dict())
        return std::nullopt;
    Section section{*trailer->as_dict(), false};
    // In a file with both kinds of table, the classic one may list objects as free that the stream
    // locates. The stream's entries therefore go in first and win. A stream object that can't be
    // read is passed over, while one that is read but malformed fails the section.
    if (const Object* stream_offset = section.dict.get("XRefStm")) {
        const auto at = stream_offset->as_integer();
        if (at && *at >= 0) {
            auto hybrid = read_indirect_object(bytes, static_cast<std::uint64_t>(*at), budget);
            if (hybrid && hybrid->data && hybrid->object.as_dict() &&
                !read_xref_stream(*hybrid->object.as_dict(), *hybrid->data, map, budget))
                return std::nullopt;
        }
    }
    for (auto& [number, location] : entries)
        map.try_emplace(number, location);
    return section;
}

// The word at the offset decides the form: "xref" starts a classic table, otherwise a stream
// object must stand there. That object is read by a cursor of its own, starting again at the
// offset.
std::optional<Section> read_section(ByteSpan bytes, std::uint64_t offset, XrefMap& map,
                                    ReadBudget& budget) {
    Parser p = budget.parser(bytes, offset);
    if (offset <= bytes.size() && p.expect_keyword("xref"))
        return read_classic_section(bytes, p, map, budget);
    auto stream = read_indirect_object(bytes, offset, budget);
    if (!stream || !stream->data || !stream->object.as_dict())
        return std::nullopt;
    if (!read_xref_stream(*stream->object.as_dict(), *stream->data, map, budget))
        return std::nullopt;
    return Section{*stream->object.as_dict(), true};
}

// An object stream's decoded bytes and where each of its objects starts.
struct ObjectStream {
    Bytes data;
    // Object number and position in data, with First already added. The order is the header's, so
    // an index from the map picks its entry directly.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> objects;
};

// Turns references into objects through the finished map. Plain objects are parsed again at every
// load, and only object streams are kept. The budget is held by reference and must outlive the
// loader.
class ObjectLoader {
  public:
    ObjectLoader(ByteSpan bytes, XrefMap map, ReadBudget& budget)
        : bytes_(bytes), map_(std::move(map)), budget_(budget) {}

    // Returns a copy of anything that is not a reference and follows references until something
    // else turns up. Nothing comes back for a missing or damaged object, a spent budget or too
    // long a chain.
    std::optional<Object> resolve(const Object& object) {
        if (!object.as_reference())
            return object;
        Object current = object;
        for (int loads = 0; const Reference* ref = current.as_reference(); ++loads) {
            // The load limit also ends references that point at each other.
            if (budget_.exceeded || map_.empty() || loads >= kMaxResolveLoads)
                return std::nullopt;
            auto loaded = load(ref->number);
            if (!loaded)
                return std::nullopt;
            current = std::move(*loaded);
        }
        return current;
    }

  private:
    // Finds one object by number, at its file offset or inside an object stream. Free and unlisted
    // numbers give nothing.
    std::optional<Object> load(std::uint32_t number) {
        const auto found = map_.find(number);
        if (found == map_.end())
            return std::nullopt;
        if (const auto* at = std::get_if<AtOffset>(&found->second)) {
            auto read = read_indirect_object(bytes_, at->offset, budget_);
            // An offset that leads to an object with another number means the map is wrong there,
            // so that object is not used.
            if (!read || read->number != number)
                return std::nullopt;
            return std::move(read->object);
        }
        if (const auto* in = std::get_if<InObjectStream>(&found->second)) {
            const ObjectStream* stream = object_stream(in->stream);
            // Both the index and the number must agree with the stream's header.
            if (!stream || in->index >= stream->objects.size() ||
                stream->objects[in->index].first != number)
                return std::nullopt;
            Parser p = budget_.parser(stream->data, stream->objects[in->index].second);
            auto object = p.parse_object(0);
            if (!budget_.charge(p) || !object)
                return std::nullopt;
            return object;
        }
        return std::nullopt;
    }

    // Loads each object stream once and remembers failures too, so a broken one isn't decoded for
    // every object in it. The pointer stays valid while others are added, since std::unordered_map
    // doesn't move its elements and none are erased here.
    const ObjectStream* object_stream(std::uint32_t number) {
        auto cached = streams_.find(number);
        if (cached == streams_.end())
            cached = streams_.emplace(number, load_object_stream(number)).first;
        return cached->second ? &*cached->second : nullptr;
    }

    std::optional<ObjectStream> load_object_stream(std::uint32_t number) {
        const auto found = map_.find(number);
        // The stream must stand directly in the file. One listed inside another object stream is
        // refused, which also rules out endless nesting.
        const auto* at = found == map_.end() ? nullptr : std::get_if<AtOffset>(&found->second);
        if (!at)
            return std::nullopt;
        auto read = read_indirect_object(bytes_, at->offset, budget_);
        if (!read || read->number != number || !read->data || budget_.exceeded)
            return std::nullopt;
        // as_dict() can't be null here: read_indirect_object sets data only after finding a
        // dictionary.
        const Dictionary& dict = *read->object.as_dict();
        const Object* type = dict.get("Type");
        const Object* n_value = dict.get("N");
        const std::int64_t n = n_value ? n_value->as_integer().value_or(-1) : -1;
        if (!type || !type->is_name("ObjStm") || n < 0)
            return std::nullopt;
        const auto count = static_cast<std::uint64_t>(n);
        // The announced count draws on the same allowance as the cross-reference entries.
        if (count > kMaxXrefEntries - std::min(budget_.xref_entries, kMaxXrefEntries)) {
            budget_.exceeded = true;
            return std::nullopt;
        }
        budget_.xref_entries += count;
        if (budget_.passed()) {
            budget_.exceeded = true;
            return std::nullopt;
        }
        auto decoded = decode_stream(dict, *read->data, budget_);
        if (!decoded)
            return std::nullopt;
        const Object* first_value = dict.get("First");
        const auto first = first_value ? first_value->as_integer() : std::nullopt;
        if (!first || *first < 0)
            return std::nullopt;
        // The bytes move in before the header cursor is made, because that cursor views
        // stream.data.
        ObjectStream stream{std::move(*decoded), {}};
        Parser header(stream.data, kMaxObjectsPerParse, kMaxTokenBytesPerParse);
        // The header is pairs of number and offset from First: with First 20, "11 0 12 35" puts
        // object 11 at 20 and object 12 at 55. A bad or missing pair ends the list and keeps those
        // before it.
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto object = header.read_unsigned();
            const auto offset = object ? header.read_unsigned() : std::nullopt;
            if (!offset || *object > 0xFFFFFFFFu ||
                *offset >
                    std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(*first))
                break;
            stream.objects.emplace_back(static_cast<std::uint32_t>(*object),
                                        static_cast<std::uint64_t>(*first) + *offset);
        }
        return stream;
    }

    ByteSpan bytes_;
    XrefMap map_;
    ReadBudget& budget_;
    // An empty value marks a stream that failed to load.
    std::unordered_map<std::uint32_t, std::optional<ObjectStream>> streams_;
};

// Both the array and its numbers may be references. The corners may come in either order: [612 792
// 0 0] gives 0, 0, 612, 792. A box without area is returned as it is, so callers check for that.
std::optional<PageBox> read_rect(ObjectLoader& loader, const Object* value) {
    if (!value)
        return std::nullopt;
    const auto resolved = loader.resolve(*value);
    const Array* array = resolved ? resolved->as_array() : nullptr;
    if (!array || array->size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto element = loader.resolve((*array)[i]);
        const auto number = element ? element->as_real() : std::nullopt;
        if (!number)
            return std::nullopt;
        v[i] = *number;
    }
    return PageBox{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                   std::max(v[1], v[3])};
}

SpoolError unreadable(std::string_view reason) {
    return SpoolError{
        fmt::format("the print-ready PDF could not be read for printing: {}", reason)};
}

// The entries a page takes from its ancestors, unresolved.
struct Inherited {
    std::optional<Object> media_box;
    std::optional<Object> crop_box;
    std::optional<Object> rotate;
};

// Siblings share one inherited set, which is const; a node with entries of its own makes a new
// one.
struct PendingNode {
    Object node;
    std::shared_ptr<const Inherited> inherited;
    std::uint64_t depth = 0;
};

// Builds a page from its dictionary, a copy that is edited here. The inherited set already holds
// the page's own boxes and rotation, merged in by walk_pages.
Result<ReadyPage> complete_page(ObjectLoader& loader, Dictionary dict, const Inherited& inherited,
                                std::optional<Reference> id) {
    if (const Object* unit = dict.get("UserUnit")) {
        const auto resolved = loader.resolve(*unit);
        const auto value = resolved ? resolved->as_real() : std::nullopt;
        // An entry that can't be resolved to a number is refused too, because an empty optional
        // never equals 1.0.
        if (value != 1.0)
            return std::unexpected(unreadable("nondefault or invalid UserUnit is not supported"));
    }
    if (const Object* contents = dict.get("Contents")) {
        const Object original = *contents;
        const auto resolved = loader.resolve(original);
        if (!resolved)
            return std::unexpected(unreadable("page content is missing"));
        // An array, even one reached by reference, is written into the dictionary itself. Its
        // elements are only checked to be references, not loaded. Null counts as no content, and a
        // stream keeps its reference.
        if (const Array* array = resolved->as_array()) {
            for (const Object& element : *array)
                if (!element.as_reference())
                    return std::unexpected(
                        unreadable("a content array must contain stream references"));
            Array direct = *array;
            dict.remove("Contents");
            dict.append("Contents", Object(std::move(direct)));
        } else if (resolved->is_null()) {
            dict.remove("Contents");
        } else if (!(resolved->as_dict() && original.as_reference())) {
            return std::unexpected(
                unreadable("page content must be a stream or an array of streams"));
        }
    }
    ReadyPage page;
    // 612 by 792 points is 8.5 by 11 inches. It stands when the media box is absent, unreadable or
    // without area.
    PageBox media{0, 0, 612, 792};
    if (const auto box =
            inherited.media_box ? read_rect(loader, &*inherited.media_box) : std::nullopt;
        box && box->x0 < box->x1 && box->y0 < box->y1)
        media = *box;
    page.page_box = media;
    if (const auto crop =
            inherited.crop_box ? read_rect(loader, &*inherited.crop_box) : std::nullopt) {
        // The crop box is cut to the media box: 0 0 612 792 with a crop of -10 50 600 800 gives 0
        // 50 600 792. If they share no area, the media box stays.
        const PageBox both{std::max(media.x0, crop->x0), std::max(media.y0, crop->y0),
                           std::min(media.x1, crop->x1), std::min(media.y1, crop->y1)};
        if (both.x1 > both.x0 && both.y1 > both.y0)
            page.page_box = both;
    }
    if (inherited.rotate) {
        const auto resolved = loader.resolve(*inherited.rotate);
        if (const auto turn = resolved ? resolved->as_integer() : std::nullopt) {
            // Brings a turn into 0 to 359: -90 becomes 270 and 450 becomes 90. Adding 360 is
            // needed because % keeps the sign of a negative number. Turns that are no multiple of
            // 90 are ignored.
            const std::int64_t degrees = ((*turn % 360) + 360) % 360;
            if (degrees % 90 == 0)
                page.rotate = static_cast<std::uint32_t>(degrees);
        }
    }
    page.dict = std::move(dict);
    page.id = id;
    return page;
}

// Walks the tree depth first with a stack of its own instead of recursion, and returns the pages
// in document order. A single bad page fails the whole walk.
Result<std::vector<ReadyPage>> walk_pages(ObjectLoader& loader, const Object& root) {
    std::vector<ReadyPage> pages;
    std::vector<PendingNode> pending;
    pending.push_back({root, std::make_shared<const Inherited>(), 0});
    std::unordered_set<std::uint32_t> visited;
    while (!pending.empty()) {
        PendingNode current = std::move(pending.back());
        pending.pop_back();
        if (current.depth > kMaxPageTreeDepth || pages.size() >= kMaxPages)
            return std::unexpected(unreadable("the page tree is too deep or too large"));
        std::optional<Reference> id;
        if (const Reference* ref = current.node.as_reference()) {
            // A numbered node may be reached once. Besides true loops, this stops a page listed
            // twice.
            if (!visited.insert(ref->number).second)
                return std::unexpected(unreadable("the page tree loops"));
            id = *ref;
        }
        const auto resolved = loader.resolve(current.node);
        if (!resolved || !resolved->as_dict())
            return std::unexpected(unreadable("a page is missing"));
        // Refers into resolved, which must live until complete_page has taken its copy.
        const Dictionary& node = *resolved->as_dict();
        std::shared_ptr<const Inherited> inherited = current.inherited;
        const Object* media = node.get("MediaBox");
        const Object* crop = node.get("CropBox");
        const Object* rotate = node.get("Rotate");
        if (media || crop || rotate) {
            // The shared set can't change, as siblings still use it, so the node's entries
            // override a copy.
            auto own = std::make_shared<Inherited>(*inherited);
            if (media)
                own->media_box = *media;
            if (crop)
                own->crop_box = *crop;
            if (rotate)
                own->rotate = *rotate;
            inherited = std::move(own);
        }
        const Object* kids_value = node.get("Kids");
        const auto kids = kids_value ? loader.resolve(*kids_value) : std::nullopt;
        const Object* type = node.get("Type");
        // Type decides when present; without it, a node with Kids that resolve counts as
        // intermediate.
        const bool intermediate = type ? type->is_name("Pages") : kids.has_value();
        if (intermediate) {
            const Array* children = kids ? kids->as_array() : nullptr;
            // An intermediate node without a usable array of children adds no pages and is no
            // error.
            if (!children)
                continue;
            // Limits the stack itself, since waiting nodes take memory before they count as pages.
            if (pending.size() + children->size() > kMaxPages)
                return std::unexpected(unreadable("the page tree is too large"));
            // Pushed last to first, so that the first child is popped first: A, B, C go in as C,
            // B, A.
            for (auto child = children->rbegin(); child != children->rend(); ++child)
                pending.push_back({*child, inherited, current.depth + 1});
            continue;
        }
        auto page = complete_page(loader, node, *inherited, id);
        if (!page)
            return std::unexpected(page.error());
        pages.push_back(std::move(*page));
    }
    return pages;
}

}  // namespace

// Works in a fixed order: the last "startxref", the chain of sections, the next free number, the
// catalog and then the pages. Objects can be resolved only once the map is complete.
Result<ReadyPdf> read_ready_pdf(std::span<const std::uint8_t> bytes) {
    ReadBudget budget;
    constexpr std::string_view kStartXref = "startxref";
    // The last occurrence counts, because updates are appended to a PDF and each brings its own.
    const auto last =
        std::find_end(bytes.begin(), bytes.end(), kStartXref.begin(), kStartXref.end(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (last == bytes.end())
        return std::unexpected(unreadable("no cross-reference table"));
    Parser tail(bytes, kMaxObjectsPerParse, kMaxTokenBytesPerParse);
    tail.position = static_cast<std::uint64_t>(last - bytes.begin()) + kStartXref.size();
    const auto startxref = tail.read_unsigned();
    if (!startxref)
        return std::unexpected(unreadable("no cross-reference table"));

    ReadyPdf result;
    result.bytes = bytes;
    result.startxref = *startxref;
    XrefMap map;
    std::optional<Dictionary> trailer;
    std::unordered_set<std::uint64_t> visited;
    // Follows Prev from the newest section to older ones. An offset seen before or too many
    // sections ends the chain without an error, and what was read so far is used.
    for (std::optional<std::uint64_t> offset = *startxref; offset;) {
        if (!visited.insert(*offset).second || visited.size() > kMaxXrefSections)
            break;
        auto section = read_section(bytes, *offset, map, budget);
        if (!section) {
            // A damaged older section is tolerated once the newest has given a trailer. A spent
            // budget is not, nor is a damaged newest section.
            if (!budget.exceeded && trailer)
                break;
            return std::unexpected(unreadable("the cross-reference table is damaged"));
        }
        // Only the newest section supplies the trailer and the table's form; older ones add
        // entries to the map.
        if (!trailer) {
            trailer = section->dict;
            result.xref_is_stream = section->is_stream;
        }
        offset.reset();
        if (const Object* prev = section->dict.get("Prev"))
            if (const auto at = prev->as_integer(); at && *at >= 0)
                offset = static_cast<std::uint64_t>(*at);
    }
    if (!trailer)
        return std::unexpected(unreadable("no trailer"));
    result.trailer = *trailer;

    // One above the highest number listed, free entries included, and never below Size: with a
    // highest number of 41 and a Size of 40 the next is 42. Adding in 64 bits keeps the top number
    // from wrapping to 0.
    std::uint64_t highest = 0;
    for (const auto& [number, location] : map)
        highest = std::max<std::uint64_t>(highest, std::uint64_t{number} + 1);
    const Object* size_value = result.trailer.get("Size");
    const std::int64_t listed_size = size_value ? size_value->as_integer().value_or(-1) : -1;
    const std::uint64_t size = listed_size >= 0 && listed_size <= 0xFFFFFFFFll
                                   ? static_cast<std::uint64_t>(listed_size)
                                   : 0;
    result.next_object_number =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(std::max(highest, size), 0xFFFFFFFFu));

    // The map is moved away here, so the highest number has to be worked out before.
    ObjectLoader loader(bytes, std::move(map), budget);
    const Object* root = result.trailer.get("Root");
    const auto catalog = root ? loader.resolve(*root) : std::nullopt;
    if (!catalog || !catalog->as_dict())
        return std::unexpected(unreadable("no document catalog"));
    const Object* tree = catalog->as_dict()->get("Pages");
    if (!tree)
        return std::unexpected(unreadable("no page tree"));
    auto pages = walk_pages(loader, *tree);
    if (!pages)
        return std::unexpected(pages.error());
    // Needed even after a successful walk: a box or rotation that failed to load for lack of
    // budget looks to complete_page like one that is absent.
    if (budget.exceeded)
        return std::unexpected(unreadable("the parser memory budget was exceeded"));
    if (pages->empty())
        return std::unexpected(SpoolError{"the print-ready PDF has no pages"});
    result.pages = std::move(*pages);
    return result;
}

}  // namespace folionix::tolvo_print

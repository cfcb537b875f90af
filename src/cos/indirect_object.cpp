/*
 * Reads a numbered object at an offset and, for a stream, settles where its data starts and ends.
 * The header comes first, then the object parser; when a dictionary is followed by the keyword
 * stream, read_stream continues from just past that keyword. It tries the declared length and
 * falls back to a search for endstream when that length does not fit. A failure at any step goes
 * back to the caller as an error and no partial object is returned.
 */
#include "cos/indirect_object.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/try.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"
#include "cos/unsigned_token.hpp"

namespace folionix::cos::parser {
namespace {

constexpr std::string_view kEndstream = "endstream";

// Data start: the line break after "stream" (possibly after spaces or tabs) is passed; without
// one, the data begins right after the keyword.
std::uint64_t stream_data_start(ByteView bytes, std::uint64_t p) {
    // Blanks after the keyword are passed only when a line break follows them. In "stream  \nAB"
    // the data starts at A; in "stream  AB" it starts at the first space, which may belong to the
    // data.
    std::uint64_t q = p;
    while (q < bytes.size() && (bytes[q] == ' ' || bytes[q] == '\t')) {
        ++q;
    }
    std::uint64_t start = p;
    if (q < bytes.size() && (bytes[q] == '\n' || bytes[q] == '\r')) {
        start = q;
    }
    // At most one CR and then one LF are passed, so a second line break stays in the data as its
    // first byte.
    if (start < bytes.size() && bytes[start] == '\r') {
        ++start;
    }
    if (start < bytes.size() && bytes[start] == '\n') {
        ++start;
    }
    return start;
}

// Only a direct Integer or a reference that the resolver can follow gives a length. A Real, a
// missing entry or an empty resolver gives nothing, and read_stream then searches.
std::optional<std::int64_t> declared_length(const Dictionary& dict,
                                            const LengthResolver& resolver) {
    const Object* length = dict.get("Length");
    if (length == nullptr) {
        return std::nullopt;
    }
    if (const auto value = length->as_integer()) {
        return value;
    }
    if (const auto id = length->as_reference(); id && resolver) {
        return resolver(id->number, id->generation);
    }
    return std::nullopt;
}

// Data end found by the first "endstream" at or after the start, less the line break before it.
Result<std::uint64_t> scan_for_endstream(ByteView bytes, std::uint64_t start) {
    const auto missing = [&] { return Error::syntax("stream without endstream", start); };
    // start comes from a lexer position and moves only over existing bytes, so it never exceeds
    // the size and the subtraction cannot wrap.
    if (bytes.size() - start < kEndstream.size()) {
        return std::unexpected(missing());
    }
    const auto* begin = bytes.data() + start;
    const auto* found =
        std::search(begin, bytes.data() + bytes.size(), kEndstream.begin(), kEndstream.end());
    if (found == bytes.data() + bytes.size()) {
        return std::unexpected(missing());
    }
    std::uint64_t end = start + static_cast<std::uint64_t>(found - begin);
    // LF goes before CR because the bytes are taken from the back. With data at 100 holding
    // "AB\r\n" and endstream at 104, end goes to 103 and then 102. The tests against start keep an
    // empty stream from ending before it begins.
    if (end > start && bytes[end - 1] == '\n') {
        --end;
    }
    if (end > start && bytes[end - 1] == '\r') {
        --end;
    }
    return end;
}

Result<Object> read_stream(ByteView bytes, const SharedBuffer& shared, std::uint64_t after_keyword,
                           Dictionary dict, const LengthResolver& resolver) {
    const std::uint64_t start = stream_data_start(bytes, after_keyword);
    std::uint64_t end = 0;
    const auto length = declared_length(dict, resolver);
    // A length that endstream confirms comes before the search, because the search stops at the
    // first endstream it meets and would cut data that contains that word.
    if (length && endstream_follows(bytes, start, *length)) {
        end = start + static_cast<std::uint64_t>(*length);
    } else {
        end = FOLIONIX_TRY(scan_for_endstream(bytes, start));
    }

    // The window is an offset range in the shared buffer, so its end must fit there as well as in
    // the slice that was searched.
    const std::uint64_t limit = shared ? shared->size() : bytes.size();
    if (end > limit || end > bytes.size()) {
        return std::unexpected(Error::syntax("stream data past the end of the file", start));
    }
    // The real length replaces an indirect or wrong /Length, keeping the entry's place.
    dict.set("Length", static_cast<std::int64_t>(end - start));
    if (shared) {
        return Object(Stream{std::move(dict), shared, start, end});
    }
    const auto data = bytes.subspan(start, end - start);
    return Object(Stream::make(std::move(dict), Bytes(data.begin(), data.end())));
}

}  // namespace

bool endstream_follows(ByteView bytes, std::uint64_t data_start, std::int64_t length) {
    // The order matters: a negative length is refused before the cast to unsigned, and data_start
    // is checked before it is subtracted. Comparing with the bytes left also avoids a sum that
    // could overflow.
    if (length < 0 || data_start > bytes.size() ||
        static_cast<std::uint64_t>(length) > bytes.size() - data_start) {
        return false;
    }
    Lexer lexer(bytes, data_start + static_cast<std::uint64_t>(length));
    // White space before the keyword is skipped, so for "AB\nendstream" the lengths 2 and 3 both
    // pass, and the line break is part of the data only with 3.
    return lexer.expect_keyword(kEndstream);
}

Result<IndirectObject> parse_indirect_object(ByteView bytes, const SharedBuffer& shared,
                                             std::uint64_t start, const LengthResolver& resolver,
                                             std::optional<KeptKeys> keys) {
    Lexer lexer(bytes, start);
    const auto number = read_unsigned<std::uint64_t>(lexer);
    // The generation is read only after a number was found, so the one test below covers both
    // being absent.
    const auto generation = number ? read_unsigned<std::uint64_t>(lexer) : std::nullopt;
    if (!generation) {
        return std::unexpected(Error::syntax("expected object header", start));
    }
    if (!lexer.expect_keyword("obj")) {
        return std::unexpected(Error::syntax("expected 'obj'", lexer.position()));
    }
    // Numbers that are too large are clamped and do not wrap onto another object's id: generation
    // 70000 becomes 65535, not 4464.
    const ObjectId id{static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, 0xFFFFFFFFu)),
                      static_cast<std::uint16_t>(std::min<std::uint64_t>(*generation, 0xFFFFu))};

    auto object = keys ? parse_object_keeping(lexer, *keys) : parse_object(lexer, 0);
    if (!object) {
        // A body that fails right before "endobj" is an empty object, not a broken file.
        if (lexer.expect_keyword("endobj")) {
            return IndirectObject{id, Object(Null{})};
        }
        return std::unexpected(std::move(object).error());
    }
    lexer.skip_whitespace();
    if (auto* dict = object->as_dict(); dict != nullptr && lexer.expect_keyword("stream")) {
        // The second run starts again at the header and passes no keys, so it cannot come back
        // here and the recursion is one level deep.
        if (keys) {
            // Where the data ends may depend on any entry of the dictionary (/Length).
            return parse_indirect_object(bytes, shared, start, resolver);
        }
        Object stream =
            FOLIONIX_TRY(read_stream(bytes, shared, lexer.position(), std::move(*dict), resolver));
        return IndirectObject{id, std::move(stream)};
    }
    return IndirectObject{id, std::move(*object)};
}

}  // namespace folionix::cos::parser

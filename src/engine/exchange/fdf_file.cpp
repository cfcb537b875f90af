/*
 * Turns FDF bytes into a table of objects keyed by number, follows references inside that table,
 * and builds the bytes of a new FDF file. Reading runs front to back over tokens and never uses
 * the cross-reference table, so wrong offsets do no harm. Callers scan first, then fetch the /FDF
 * dictionary through the trailer's /Root, then resolve its entries against the same scan. The
 * pointers handed back point into that scan or at the caller's own object, so both must outlive
 * them. Writing shares no state with reading.
 */
#include "engine/exchange/fdf_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "cos/parser.hpp"
#include "cos/writer.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine::exchange {
namespace {

// A reference chain longer than this is taken as a loop.
constexpr std::size_t kMaxReferenceChain = 64;

void append_text(cos::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool digits_only(cos::ByteView token) {
    if (token.empty())
        return false;
    for (std::uint8_t b : token)
        if (!cos::parser::is_digit(b))
            return false;
    return true;
}

// Expects digits only. The cap applies at every step, so a long run of digits cannot overflow and
// the result fits 32 bits: 4294967298 becomes 1073741824 instead of wrapping to 2.
std::uint64_t capped_number(cos::ByteView token) {
    std::uint64_t n = 0;
    for (std::uint8_t b : token)
        n = std::min<std::uint64_t>(n * 10 + (b - '0'), 1u << 30);
    return n;
}

// Moves past "endstream"; the data itself is never read from an FDF file.
void skip_stream_data(cos::parser::Lexer& lexer) {
    const cos::ByteView bytes = lexer.bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t end = text.find("endstream", lexer.position());
    // The 9 is the length of "endstream". Without that word the position moves to the end, which
    // finishes the scan.
    lexer.set_position(end == std::string_view::npos ? bytes.size() : end + 9);
}

}  // namespace

bool starts_as_fdf(cos::ByteView bytes) {
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "%FDF");
}

FdfFile scan_fdf(cos::ByteView bytes) {
    FdfFile file;
    cos::parser::Lexer lexer(bytes);
    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end())
            break;
        const std::uint64_t start = lexer.position();
        const cos::ByteView token = lexer.read_token();
        const std::string_view word(reinterpret_cast<const char*>(token.data()), token.size());
        if (word == "trailer") {
            // A later trailer that parses as a dictionary replaces an earlier one.
            if (auto trailer = cos::parser::parse_object(lexer, 0); trailer && trailer->as_dict())
                file.trailer = *trailer->as_dict();
            continue;
        }
        if (digits_only(token)) {
            lexer.skip_whitespace();
            const cos::ByteView generation = lexer.read_token();
            if (digits_only(generation) && lexer.expect_keyword("obj")) {
                auto object = cos::parser::parse_object(lexer, 0);
                if (object) {
                    const auto number = static_cast<std::uint32_t>(capped_number(token));
                    const bool stream = lexer.expect_keyword("stream");
                    if (stream)
                        skip_stream_data(lexer);
                    lexer.expect_keyword("endobj");
                    // The last definition of a number wins, so the stream mark must follow it: a
                    // plain object that redefines a stream clears the mark.
                    if (stream)
                        file.streams.insert(number);
                    else
                        file.streams.erase(number);
                    file.objects.insert_or_assign(number, std::move(*object));
                    continue;
                }
            }
            // Goes back to just after the first number, since the second may begin an object: in
            // "12 7 0 obj", 12 fails and 7 is tried next.
            lexer.set_position(start + token.size());
            continue;
        }
        // An empty token consumed nothing, so one byte is skipped or the loop would never end.
        if (token.empty())
            lexer.advance();
    }
    return file;
}

// Matches by number alone, ignoring the generation. Null input, a missing object and a loop such
// as object 5 holding "5 0 R" all give null.
const cos::Object* fdf_resolved(const FdfFile& file, const cos::Object* object) {
    for (std::size_t step = 0; object != nullptr && step < kMaxReferenceChain; ++step) {
        const auto ref = object->as_reference();
        if (!ref)
            return object;
        const auto found = file.objects.find(ref->number);
        object = found == file.objects.end() ? nullptr : &found->second;
    }
    return nullptr;
}

Result<const cos::Dictionary*> fdf_dictionary(const FdfFile& file) {
    const auto fdf_of = [&](const cos::Object* root) -> const cos::Dictionary* {
        root = fdf_resolved(file, root);
        if (root == nullptr || root->as_dict() == nullptr)
            return nullptr;
        const cos::Object* fdf = fdf_resolved(file, root->as_dict()->get("FDF"));
        return fdf ? fdf->as_dict() : nullptr;
    };
    const cos::Object* root = file.trailer ? file.trailer->get("Root") : nullptr;
    if (root == nullptr || !root->as_reference())
        return std::unexpected(unreadable_data("no /Root"));
    if (const cos::Dictionary* found = fdf_of(root)) return found;
    return std::unexpected(not_form_data());
}

cos::Bytes assemble_fdf(std::string_view catalog, const std::vector<cos::Object>& objects) {
    cos::Bytes out;
    append_text(out, "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n");
    std::vector<std::size_t> offsets{out.size()};
    append_text(out, "1 0 obj\n");
    append_text(out, catalog);
    append_text(out, "\nendobj\n");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, so the entry points at its first byte.
        offsets.push_back(out.size());
        cos::write_indirect_object(static_cast<std::uint32_t>(i + 2), 0, objects[i], out);
    }
    // A cross-reference table lets PDF tools that insist on one read the file too.
    const std::size_t xref = out.size();
    // The extra one is the free entry 0: two copied objects plus the catalog give "0 4" and /Size
    // 4.
    append_text(out, fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1));
    for (const std::size_t offset : offsets)
        append_text(out, fmt::format("{:010} 00000 n \n", offset));
    append_text(out, fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                                 offsets.size() + 1, xref));
    return out;
}

}  // namespace folionix::engine::exchange

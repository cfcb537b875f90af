/*
 * Finds a font's writing direction by following its encoding from one CMap to the CMap it builds
 * on. A CMap name answers at once by its ending; an embedded stream answers through a WMode in its
 * dictionary or its content, or else passes the search on. The first answer found wins, and a
 * chain that ends without one means horizontal. Broken, cyclic or overlong chains give an error
 * instead of a guess.
 */
#include "edit/text/writing_mode.hpp"

#include <cmath>
#include <set>

#include "content/parse.hpp"
#include "cos/stream_data.hpp"

namespace folionix::edit {
namespace {

Error encoding_error(const char* text) {
    return Error::message(text);
}

// 0 or 1 from a writing-mode value; none for anything else.
std::optional<int> mode_value(const cos::Object& value) {
    const auto number = value.as_number();
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // Reals count as well: 1.0 is vertical, while 0.5 gives none.
    if (*number == 0)
        return 0;
    if (*number == 1)
        return 1;
    return std::nullopt;
}

}  // namespace

Result<bool> font_is_vertical(const cos::Document& document, const cos::Dictionary& font) {
    const cos::Object* subtype = font.get("Subtype");
    if (!subtype || !subtype->is_name("Type0"))
        return false;
    const cos::Object* encoding_value = font.get("Encoding");
    if (!encoding_value)
        return false;
    // Holds the next link of the chain. The loop empties it on entry, so the walk ends unless the
    // stream just read names another CMap.
    std::optional<cos::Object> encoding = *encoding_value;
    std::set<cos::ObjectId> visited;
    int streams = 0;
    while (encoding) {
        cos::Object current = std::move(*encoding);
        encoding.reset();
        if (auto id = current.as_reference()) {
            // Recording references is enough to catch a cycle, since direct objects can't contain
            // themselves.
            if (!visited.insert(*id).second)
                return std::unexpected(encoding_error("the text encoding is cyclic"));
            current = *document.get_object(id->number);
        }
        if (auto name = current.as_name())
            return name->size() > 1 && name->ends_with("-V");
        const cos::Stream* stream = current.as_stream();
        if (!stream)
            return std::unexpected(encoding_error("the text encoding is invalid"));
        if (const cos::Object* wmode = stream->dict.get("WMode")) {
            const auto mode = mode_value(*wmode);
            if (!mode ||
                (!wmode->as_integer() && std::trunc(*wmode->as_number()) != *wmode->as_number()))
                return std::unexpected(encoding_error("the text writing mode is invalid"));
            // A 0 here does not settle the matter: the content is still read, and a WMode defined
            // there may be 1.
            if (*mode == 1)
                return true;
        }
        auto data = stream->decode(kCmapDecodeLimit);
        if (!data)
            return std::unexpected(
                encoding_error("the text encoding cannot be decoded within its size limit"));
        const std::vector<content::Operation> ops = content::parse(*data).operations;
        // In a CMap, "/WMode 1 def" reads as the operator "def" with two operands. Searching
        // backwards lets the last definition win, as it would if the CMap were run.
        for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
            if (op->op != "def" || op->operands.empty() || !op->operands[0].is_name("WMode"))
                continue;
            const auto mode = op->operands.size() >= 2 ? mode_value(op->operands[1]) : std::nullopt;
            if (!mode)
                return std::unexpected(encoding_error("the text writing mode is invalid"));
            return *mode == 1;
        }
        // The dictionary entry takes precedence; the "usecmap" operator is looked for when that
        // entry is absent.
        if (const cos::Object* use = stream->dict.get("UseCMap")) {
            encoding = *use;
        } else {
            for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
                if (op->op != "usecmap")
                    continue;
                if (!op->operands.empty())
                    encoding = op->operands.front();
                break;
            }
        }
        // Up to eight streams are read; if the eighth gives no answer either, the walk stops with
        // an error.
        if (++streams >= kMaxCmapChain)
            return std::unexpected(encoding_error("the text encoding is nested too deeply"));
    }
    return false;
}

}  // namespace folionix::edit

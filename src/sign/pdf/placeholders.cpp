/*
 * Finds the gaps a freshly saved file holds for its signature and fills in the byte range.
 * find_placeholders looks for the four marker numbers in the whole file, then for the object
 * around them and its zeroed hex string; patch_byte_range works from the offsets it returns. The
 * patch keeps the file's length, so the same offsets still hold for the hashing and the writing of
 * the signature afterwards.
 */
#include "sign/pdf/placeholders.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace folionix::sign::pdf {
namespace {

std::string placeholder_text() {
    return fmt::format("{} {} {} {}", kByteRangePlaceholder[0], kByteRangePlaceholder[1],
                       kByteRangePlaceholder[2], kByteRangePlaceholder[3]);
}

std::string_view text_of(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Result<Placeholders> find_placeholders(ByteView file, std::size_t reserved) {
    const std::string needle = placeholder_text();
    const std::string_view text = text_of(file);
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    const auto first = std::search(text.begin(), text.end(), searcher);
    // A second match is refused like a missing one, since nothing would tell which of them belongs
    // to the new signature.
    if (first == text.end() || std::search(first + 1, text.end(), searcher) != text.end()) {
        return std::unexpected(Error::document("ByteRange placeholder not found"));
    }
    const std::size_t at = static_cast<std::size_t>(first - text.begin());
    // The signature object's header is the nearest "obj" before the entry: only fixed names
    // are written between them.
    const std::size_t header = at >= 3 ? text.rfind("obj", at - 3) : std::string_view::npos;
    if (header == std::string_view::npos) {
        return std::unexpected(Error::document("signature object not found"));
    }
    const std::size_t end = text.find("endobj", at);
    if (end == std::string_view::npos) {
        return std::unexpected(Error::document("unterminated signature object"));
    }
    const std::string contents = "<" + std::string(2 * reserved, '0') + ">";
    // Cutting the text at "endobj" keeps a match in a later object out; positions still count from
    // the start of the file.
    const std::size_t start = text.substr(0, end).find(contents, header);
    if (start == std::string_view::npos) {
        return std::unexpected(Error::document("Contents placeholder not found"));
    }
    return Placeholders{at, start, start + contents.size()};
}

Result<void> patch_byte_range(Bytes& file, const Placeholders& found) {
    // The placeholder is 34 characters wide. With the gap from 1000 to 3002 in a file of 5000
    // bytes, "0 1000 3002 1998" takes 16 and 18 spaces follow.
    const std::size_t width = placeholder_text().size();
    std::string range = fmt::format("0 {} {} {}", found.contents_start, found.contents_end,
                                    file.size() - found.contents_end);
    if (range.size() > width) {
        return std::unexpected(Error::document("the document is too large to sign"));
    }
    range.resize(width, ' ');
    std::ranges::copy(range, file.begin() + static_cast<std::ptrdiff_t>(found.byte_range));
    return {};
}

}  // namespace folionix::sign::pdf

/*
 * Measures element nesting with a single forward scan that keeps only a few counters, so its
 * memory use does not grow with the depth. Each "<" is classified by what follows it, and the scan
 * resumes after that construct. check_depth turns a result above kMaxDepth into an error.
 */
#include "xml/depth.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace folionix::xml {
namespace {

bool is_tag_space(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Where the scan goes on after the first `mark` at or after `from`; npos when there is none.
std::size_t after(std::string_view text, std::string_view mark, std::size_t from) {
    const std::size_t at = text.find(mark, from);
    return at == text.npos ? text.npos : at + mark.size();
}

}  // namespace

std::size_t max_depth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != text.npos) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            // Searches past the opening mark, so the dashes of "<!-->" do not also count as its
            // end.
            pos = after(text, "-->", pos + 4);
        } else if (rest.starts_with("<![CDATA[")) {
            pos = after(text, "]]>", pos + 9);
        } else if (rest.starts_with("<?")) {
            pos = after(text, "?>", pos + 2);
        } else if (rest.starts_with("<!")) {
            pos = after(text, ">", pos + 2);
        } else if (rest.starts_with("</")) {
            if (depth > 0) --depth;
            pos = after(text, ">", pos + 2);
        } else {
            // Recorded before the tag's kind is known, since a self-closing element occupies a
            // level too: <a><b/></a> gives 2.
            deepest = std::max(deepest, depth + 1);
            // Only the last other character before the end of the tag tells a self-closing one.
            char quote = 0;
            char last = 0;
            std::size_t i = pos + 1;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                } else if (!is_tag_space(c)) {
                    last = c;
                }
            }
            if (i >= text.size()) break;
            // Quoted characters never reach last, so <a x="/"> leaves "=" there and opens a level,
            // while <a x="/"/> leaves "/" and does not.
            if (last != '/') ++depth;
            pos = i + 1;
        }
        if (pos == text.npos) break;
    }
    return deepest;
}

std::expected<void, Error> check_depth(std::string_view text) {
    const std::size_t deepest = max_depth(text);
    if (deepest > kMaxDepth)
        return std::unexpected(Error(
            Error::Kind::TooDeep,
            fmt::format("the file nests XML elements {} deep, past the {} the reader accepts",
                        deepest, kMaxDepth)));
    return {};
}

}  // namespace folionix::xml

#include "xml/text_length.hpp"

#include <cstring>
#include <vector>

#include "base/utf8.hpp"
#include "xml/depth.hpp"
#include "xml/expat_reader.hpp"

namespace folionix::xml {
namespace {

// Text is handed to expat in pieces of this size, so neither expat's buffer nor the UTF-8 repair
// ever holds the whole text.
constexpr std::size_t kPiece = 1u << 20;

struct TextLengths : ExpatReader {
    std::size_t bound = 0;
    std::string_view within;        // empty: everywhere
    std::vector<std::size_t> open;  // the direct text so far of each open element
    std::size_t inside = 0;         // open elements named `within`
    std::vector<bool> opened_within;

    bool found = false;

    bool measured() const { return within.empty() || inside > 0; }
    void start(const XML_Char* name, const XML_Char** attributes) {
        if (open.size() >= kMaxDepth) return stop("too deep");
        open.push_back(0);
        const bool named = !within.empty() && local_name(name) == within;
        opened_within.push_back(named);
        if (named)
            ++inside;
        if (!measured())
            return;
        for (const XML_Char** a = attributes; a[0] != nullptr; a += 2)
            if (std::strlen(a[1]) > bound) return longer();
    }
    void end(const XML_Char*) {
        if (open.empty())
            return;
        open.pop_back();
        if (opened_within.back())
            --inside;
        opened_within.pop_back();
    }
    void text(const XML_Char*, int length) {
        if (open.empty() || !measured())
            return;
        open.back() += static_cast<std::size_t>(length);
        if (open.back() > bound) longer();
    }
    void longer() {
        found = true;
        stop("longer");
    }
};

// The end of the piece that starts at `from`: never inside a UTF-8 sequence, so that repairing
// each piece alone gives the bytes that repairing the whole would.
std::size_t piece_end(std::string_view text, std::size_t from) {
    std::size_t end = std::min(text.size(), from + kPiece);
    while (end < text.size() && end > from + 1 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

}  // namespace

bool has_text_longer_than(std::string_view text, std::size_t bound, std::string_view within) {
    ExpatParser parser = make_expat_parser();
    if (!parser) return false;
    TextLengths lengths;
    lengths.bound = bound;
    lengths.within = within;
    attach(parser.get(), lengths);
    for (std::size_t from = 0; from < text.size() && !lengths.failed;) {
        const std::size_t end = piece_end(text, from);
        const std::string piece = base::to_valid_utf8(text.substr(from, end - from));
        const bool last = end == text.size();
        if (XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()), last) !=
            XML_STATUS_OK)
            break;
        from = end;
    }
    return lengths.found;
}

}  // namespace folionix::xml

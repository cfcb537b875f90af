#include "engine/exchange/data_kind.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine::exchange {
namespace {

// Looking for the root element ends here; a prolog longer than this is not a data file's.
constexpr std::size_t kMaxPrologItems = 100;
constexpr std::size_t kMaxPrologBytes = 64 * 1024;

std::string_view skip_leading_white_space(std::string_view text) {
    while (!text.empty()) {
        const base::Utf8Step step = base::next_utf8(text, 0);
        if (!step.valid || !base::is_white_space(step.code_point)) break;
        text.remove_prefix(step.length);
    }
    return text;
}

// Processing instructions, comments and declarations stand before the root; each is passed
// over whole so a "<" inside one is not taken for the root.
bool is_xfdf_root(std::string_view text) {
    text = text.substr(0, kMaxPrologBytes);
    for (std::size_t items = 0; items <= kMaxPrologItems; ++items) {
        text = skip_leading_white_space(text);
        if (!text.starts_with('<') || text.size() < 2) return false;
        std::string_view end_mark;
        if (text.starts_with("<?"))
            end_mark = "?>";
        else if (text.starts_with("<!--"))
            end_mark = "-->";
        else if (text.starts_with("<!"))
            end_mark = ">";
        if (end_mark.empty()) {
            const std::size_t name_end = text.find_first_of(" \t\r\n/>", 1);
            std::string_view name =
                text.substr(1, name_end == text.npos ? text.npos : name_end - 1);
            if (const std::size_t colon = name.rfind(':'); colon != name.npos)
                name.remove_prefix(colon + 1);
            return name == "xfdf";
        }
        std::size_t from = 2;
        // A document type's internal subset holds declarations of its own, each with a ">".
        if (end_mark == ">")
            if (const std::size_t subset = text.find_first_of("[>"); subset != text.npos &&
                                                                      text[subset] == '[')
                from = text.find(']', subset);
        const std::size_t end = from == text.npos ? text.npos : text.find(end_mark, from);
        if (end == text.npos) return false;
        text.remove_prefix(end + end_mark.size());
    }
    return false;
}

// The first separator outside comma-separated quoting decides: a tab means tab-separated, a line
// break comma-separated. A quote left open falls back on whether the first line holds a tab.
DataKind text_kind(std::string_view text) {
    bool quoted = false;
    bool cell_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') continue;
            if (i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else
                quoted = false;
            continue;
        }
        if (c == '\t') return DataKind::TabText;
        if (c == '\n' || c == '\r') return DataKind::CommaText;
        if (c == '"' && cell_start) {
            quoted = true;
            cell_start = false;
            continue;
        }
        cell_start = c == ',';
    }
    if (!quoted) return DataKind::CommaText;
    const std::string_view first_line = text.substr(0, text.find('\n'));
    return first_line.find('\t') != first_line.npos ? DataKind::TabText : DataKind::CommaText;
}

// Whether the first row, read with comma-separated quoting, holds a comma outside quotes.
bool first_row_has_comma(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else
                quoted = !quoted;
        } else if (!quoted && c == ',') {
            return true;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            return false;
        }
    }
    return false;
}

// A file named as text is tab-separated unless it is plainly comma-separated instead, a
// spreadsheet's CSV saved under a text name: no tab before its first line break and a comma
// between its names. A one-column file has no such comma, so its quotes stay text.
DataKind named_text_kind(std::string_view text) {
    if (text_kind(text) == DataKind::TabText) return DataKind::TabText;
    return first_row_has_comma(text) ? DataKind::CommaText : DataKind::TabText;
}

}  // namespace

std::string_view skip_byte_order_marks(std::string_view text) {
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

std::string_view xml_text(cos::ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return skip_leading_white_space(skip_byte_order_marks(text));
}

DataKind recognise_data(cos::ByteView bytes, TextReading reading) {
    if (starts_as_fdf(bytes)) return DataKind::Fdf;
    const std::string_view trimmed = xml_text(bytes);
    if (trimmed.starts_with('<')) return is_xfdf_root(trimmed) ? DataKind::Xfdf : DataKind::Xml;
    const std::string_view text =
        skip_byte_order_marks({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return reading == TextReading::Tabs ? named_text_kind(text) : text_kind(text);
}

TextReading text_reading_for(std::string_view file_name) {
    return format_for_file_name(file_name) == DataFormat::Text ? TextReading::Tabs
                                                               : TextReading::ByContent;
}

std::optional<cos::Bytes> utf16_as_utf8(cos::ByteView bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string marked;
    if (raw.starts_with("\xFE\xFF") || raw.starts_with("\xFF\xFE")) {
        marked = raw;
    } else if (raw.size() >= 4) {
        const auto zero = [&](std::size_t i) { return raw[i] == '\0'; };
        if (!zero(0) && zero(1) && !zero(2) && zero(3))
            marked = "\xFF\xFE" + std::string(raw);
        else if (zero(0) && !zero(1) && zero(2) && !zero(3))
            marked = "\xFE\xFF" + std::string(raw);
    }
    if (marked.empty()) return std::nullopt;
    // The decoder of text strings reads either byte order behind its mark.
    const std::string text = cos::decode_text_string(marked);
    return cos::Bytes(text.begin(), text.end());
}

}  // namespace folionix::engine::exchange

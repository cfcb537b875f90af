#include "engine/exchange/data_kind.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"
#include "xml/expat_reader.hpp"

namespace folionix::engine::exchange {
namespace {

std::string_view skip_leading_white_space(std::string_view text) {
    while (!text.empty()) {
        const base::Utf8Step step = base::next_utf8(text, 0);
        if (!step.valid || !base::is_white_space(step.code_point)) break;
        text.remove_prefix(step.length);
    }
    return text;
}

// Keeps the name of the first element the XML reader reaches and stops the reading there.
struct RootReader {
    XML_Parser parser = nullptr;
    std::optional<std::string> root;
    std::size_t nodes = 0;

    static void on_start(void* data, const XML_Char* name, const XML_Char**) {
        auto* reader = static_cast<RootReader*>(data);
        reader->root = name;
        XML_StopParser(reader->parser, XML_FALSE);
    }
    static void on_prolog_node(RootReader* reader) {
        if (++reader->nodes > xml::kMaxNodes) XML_StopParser(reader->parser, XML_FALSE);
    }
};

// Whether the root element's local name is "xfdf": whatever stands before it (declarations, a
// document type, any number of comments and instructions) is read by the reader's own rules,
// and its node limit ends a hostile prolog. False when the reader reaches no root.
bool is_xfdf_root(std::string_view text) {
    const xml::ExpatParser parser = xml::make_expat_parser();
    if (!parser) return false;
    RootReader reader{parser.get(), std::nullopt, 0};
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), &RootReader::on_start, nullptr);
    XML_SetCommentHandler(parser.get(), [](void* data, const XML_Char*) {
        RootReader::on_prolog_node(static_cast<RootReader*>(data));
    });
    XML_SetProcessingInstructionHandler(
        parser.get(), [](void* data, const XML_Char*, const XML_Char*) {
            RootReader::on_prolog_node(static_cast<RootReader*>(data));
        });
    // Fed in pieces, cut between characters: the root usually stands in the first one, so a
    // large file is neither scanned nor copied whole. Each piece is read as UTF-8 with malformed
    // sequences replaced, as the XFDF import reads the file.
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < text.size() && !reader.root;) {
        std::size_t end = std::min(text.size(), at + kPiece);
        for (int back = 0; back < 3 && end > at + 1 && !base::starts_utf8_character(text, end);
             ++back)
            --end;
        const std::string_view piece = text.substr(at, end - at);
        std::string repaired;
        if (!base::is_valid_utf8(piece)) repaired = base::to_valid_utf8(piece);
        const std::string_view fed = repaired.empty() ? piece : std::string_view(repaired);
        at = end;
        if (XML_Parse(parser.get(), fed.data(), static_cast<int>(fed.size()),
                      at >= text.size() ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            break;
    }
    return reader.root && xml::local_name(*reader.root) == "xfdf";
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

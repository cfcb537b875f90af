#pragma once

#include <expat.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

// The one way the data readers set up expat.
namespace folionix::engine::exchange {

using ExpatParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>;

// A UTF-8 parser that never reads anything outside the file: it has no handler for external
// entities and parses no parameter entities, and expat bounds the expansion of internal ones.
// Null when out of memory.
inline ExpatParser make_expat_parser() {
    ExpatParser parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (parser) XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    return parser;
}

// Why expat stopped, with the line it stopped on.
inline std::string expat_failure(XML_Parser parser) {
    return fmt::format("{} (line {})", XML_ErrorString(XML_GetErrorCode(parser)),
                       XML_GetCurrentLineNumber(parser));
}

// A hostile file must end: a document of more nodes (elements, text runs, comments, processing
// instructions) than this is refused as unreadable.
inline constexpr std::size_t kMaxXmlNodes = 2'000'000;

// What every reader keeps for expat: the parser it may stop, the first reason it stopped, and
// the count of nodes seen so far.
struct ExpatReader {
    XML_Parser parser = nullptr;
    std::optional<std::string> failed;
    std::size_t nodes = 0;
    bool in_text = false;  // the last node was text, so more text continues it

    // Counts a node; false (and the parse stopped) once there are too many.
    bool count_node(bool text) {
        const bool continues = text && in_text;
        in_text = text;
        if (continues) return !failed;
        if (++nodes > kMaxXmlNodes)
            stop(fmt::format("it holds more than {} XML nodes", kMaxXmlNodes));
        return !failed;
    }

    // Keeps the first reason and stops the parse.
    void stop(std::string why) {
        if (!failed) failed = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
};

// Why a document type declaration stops every reader: data files need none, and refusing it
// keeps entity definitions out altogether.
inline constexpr std::string_view kDoctypeRefused = "it carries a document type declaration";

// Runs `reader` over `bytes`: its start(name, attributes), end(name) and text(chars, length)
// members receive the parse, and its `parser` member is set so they can stop it. A document
// type declaration or more than kMaxXmlNodes nodes stop the parse before the reader sees them.
template <typename Reader>
XML_Status parse_with(XML_Parser parser, Reader& reader, std::string_view bytes) {
    reader.parser = parser;
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* r = static_cast<Reader*>(data);
            if (r->count_node(false)) r->start(name, attributes);
        },
        [](void* data, const XML_Char* name) {
            auto* r = static_cast<Reader*>(data);
            r->in_text = false;
            if (!r->failed) r->end(name);
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* r = static_cast<Reader*>(data);
        if (r->count_node(true)) r->text(text, length);
    });
    XML_SetCommentHandler(parser, [](void* data, const XML_Char*) {
        static_cast<Reader*>(data)->count_node(false);
    });
    XML_SetProcessingInstructionHandler(parser, [](void* data, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(data)->count_node(false);
    });
    XML_SetStartDoctypeDeclHandler(
        parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            static_cast<Reader*>(data)->stop(std::string(kDoctypeRefused));
        });
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        reader.stop("it is too large");
        return XML_STATUS_ERROR;
    }
    return XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
}

// Why a parse did not finish: the reader's own reason first, then expat's; none when it did.
inline std::optional<std::string> parse_failure(XML_Parser parser, const ExpatReader& reader,
                                                XML_Status status) {
    if (reader.failed) return reader.failed;
    if (status != XML_STATUS_OK) return expat_failure(parser);
    return std::nullopt;
}

// An element's name without its namespace prefix.
inline std::string_view xml_local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace folionix::engine::exchange

#pragma once

#include <expat.h>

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

// What every reader keeps for expat: the parser it may stop, and the first reason it stopped.
struct ExpatReader {
    XML_Parser parser = nullptr;
    std::optional<std::string> failed;

    // Keeps the first reason and stops the parse.
    void stop(std::string why) {
        if (!failed) failed = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
};

// Runs `reader` over `bytes`: its start(name, attributes), end(name) and text(chars, length)
// members receive the parse, and its `parser` member is set so they can stop it.
template <typename Reader>
XML_Status parse_with(XML_Parser parser, Reader& reader, std::string_view bytes) {
    reader.parser = parser;
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            static_cast<Reader*>(data)->start(name, attributes);
        },
        [](void* data, const XML_Char* name) { static_cast<Reader*>(data)->end(name); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        static_cast<Reader*>(data)->text(text, length);
    });
    return XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
}

// An element's name without its namespace prefix.
inline std::string_view xml_local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace folionix::engine::exchange

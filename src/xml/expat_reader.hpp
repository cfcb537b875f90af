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

// The one way the XML readers set up and run expat.
namespace folionix::xml {

using ExpatParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>;

// Configures a parser so it never reads anything outside the text: it has no handler for
// external entities and parses no parameter entities, and expat bounds the expansion of
// internal ones.
inline ExpatParser guarded(XML_Parser created) {
    ExpatParser parser(created, XML_ParserFree);
    if (parser) XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    return parser;
}

// A UTF-8 parser that sees names as written ("xfdf:original"). Null when out of memory.
inline ExpatParser make_expat_parser() { return guarded(XML_ParserCreate("UTF-8")); }

// A UTF-8 parser that resolves namespaces: names arrive as "uri|local|prefix" (or bare "local"
// outside any namespace), and an undeclared prefix fails the parse ("unbound prefix"). The
// UTF-8 given here overrides any encoding the declaration names, so decoded text parses
// whatever its declaration says. Null when out of memory.
inline ExpatParser make_namespace_parser() {
    ExpatParser parser = guarded(XML_ParserCreateNS("UTF-8", '|'));
    if (parser) XML_SetReturnNSTriplet(parser.get(), XML_TRUE);
    return parser;
}

// Why expat stopped, with the line it stopped on.
inline std::string expat_failure(XML_Parser parser) {
    return fmt::format("{} (line {})", XML_ErrorString(XML_GetErrorCode(parser)),
                       XML_GetCurrentLineNumber(parser));
}

// A hostile file must end: a document of more nodes (elements, text runs, comments, processing
// instructions) than this is refused as unreadable.
inline constexpr std::size_t kMaxNodes = 2'000'000;

// The refusal texts every reader gives.
inline std::string too_many_nodes(std::size_t limit = kMaxNodes) {
    return fmt::format("it holds more than {} XML nodes", limit);
}
// Data files need no document type, and refusing it keeps entity definitions out altogether.
inline constexpr std::string_view kDoctypeRefused = "it carries a document type declaration";
inline constexpr std::string_view kTooLarge = "it is too large";

// What every reader keeps for expat: the parser it may stop, the first reason it stopped, and
// the count of nodes seen so far.
struct ExpatReader {
    XML_Parser parser = nullptr;
    std::optional<std::string> failed;
    std::size_t nodes = 0;
    std::size_t max_nodes = kMaxNodes;  // a reader of smaller files may lower it
    bool in_text = false;  // the last node was text, so more text continues it

    // Counts a node; false (and the parse stopped) once there are too many.
    bool count_node(bool text) {
        const bool continues = text && in_text;
        in_text = text;
        if (continues) return !failed;
        if (++nodes > max_nodes) stop(too_many_nodes(max_nodes));
        return !failed;
    }

    // Keeps the first reason and stops the parse.
    void stop(std::string why) {
        if (!failed) failed = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
};

// Makes `reader` receive the parse: its start(name, attributes), end(name) and text(chars,
// length) members, and its `parser` member is set so they can stop it. A reader that has them
// also gets comment(text), instruction(target, data), namespace_start(prefix, uri) and
// cdata(bool starts). A document type declaration or more than kMaxNodes nodes stop the parse
// before the reader sees them.
template <typename Reader>
void attach(XML_Parser parser, Reader& reader) {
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
    XML_SetCommentHandler(parser, [](void* data, const XML_Char* text) {
        auto* r = static_cast<Reader*>(data);
        if (!r->count_node(false)) return;
        if constexpr (requires { r->comment(text); }) r->comment(text);
    });
    XML_SetProcessingInstructionHandler(
        parser, [](void* data, const XML_Char* target, const XML_Char* text) {
            auto* r = static_cast<Reader*>(data);
            if (!r->count_node(false)) return;
            if constexpr (requires { r->instruction(target, text); }) r->instruction(target, text);
        });
    if constexpr (requires(const XML_Char* s) { reader.namespace_start(s, s); }) {
        XML_SetStartNamespaceDeclHandler(
            parser, [](void* data, const XML_Char* prefix, const XML_Char* uri) {
                auto* r = static_cast<Reader*>(data);
                if (!r->failed) r->namespace_start(prefix, uri);
            });
    }
    if constexpr (requires { reader.cdata(true); }) {
        XML_SetCdataSectionHandler(
            parser, [](void* data) { static_cast<Reader*>(data)->cdata(true); },
            [](void* data) { static_cast<Reader*>(data)->cdata(false); });
    }
    XML_SetStartDoctypeDeclHandler(
        parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            static_cast<Reader*>(data)->stop(std::string(kDoctypeRefused));
        });
}

// Runs `reader` (as attach sets it up) over the whole of `bytes`.
template <typename Reader>
XML_Status parse_with(XML_Parser parser, Reader& reader, std::string_view bytes) {
    attach(parser, reader);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        reader.stop(std::string(kTooLarge));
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

// An element's name without its namespace prefix, for parsers that see names as written.
inline std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace folionix::xml

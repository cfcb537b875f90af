// Expat's functions that the XML reading calls, each forwarding to the library's own, so that
// libexpat is loaded by the first XML read (metadata, forms data) instead of at every start. See
// base/forwarded_library.hpp.
#include <expat.h>

#include "base/forwarded_library.hpp"

namespace {

// Gives the forwarders below one shared library object. The function-local static is constructed
// on the first call, not at program start, and C++ makes that construction happen once even when
// several threads arrive together. Turning it into a namespace-scope variable would bring the
// construction back to start-up.
folionix::base::SharedLibrary& expat_library() {
    // The name carries the major number of the library's binary interface, which has to agree with
    // the <expat.h> the signatures below are compiled against.
    static folionix::base::SharedLibrary library("libexpat.so.1");
    return library;
}

}  // namespace

// Each entry gives the library, return type, function name, parameter list and the arguments to
// pass on. The two lists are in parentheses so that their commas do not split them into further
// macro arguments. Types and order must match the declarations in <expat.h>. The entries have to
// name the same library, because they share parser handles: what XML_ParserCreateNS returns goes
// on to XML_Parse and XML_ParserFree. An expat function that the XML code starts to call needs its
// own entry to be loaded the same way.
FOLIONIX_FORWARD(expat_library(), const XML_LChar*, XML_ErrorString, (enum XML_Error code), (code))
FOLIONIX_FORWARD(expat_library(), int, XML_GetCurrentByteCount, (XML_Parser parser), (parser))
FOLIONIX_FORWARD(expat_library(), XML_Index, XML_GetCurrentByteIndex, (XML_Parser parser), (parser))
FOLIONIX_FORWARD(expat_library(), XML_Size, XML_GetCurrentLineNumber, (XML_Parser parser), (parser))
FOLIONIX_FORWARD(expat_library(), enum XML_Error, XML_GetErrorCode, (XML_Parser parser), (parser))
FOLIONIX_FORWARD(expat_library(), enum XML_Status, XML_Parse,
                 (XML_Parser parser, const char* s, int len, int isFinal),
                 (parser, s, len, isFinal))
FOLIONIX_FORWARD(expat_library(), XML_Parser, XML_ParserCreate, (const XML_Char* encoding),
                 (encoding))
FOLIONIX_FORWARD(expat_library(), XML_Parser, XML_ParserCreateNS,
                 (const XML_Char* encoding, XML_Char namespaceSeparator),
                 (encoding, namespaceSeparator))
FOLIONIX_FORWARD(expat_library(), void, XML_ParserFree, (XML_Parser parser), (parser))
FOLIONIX_FORWARD(expat_library(), void, XML_SetCdataSectionHandler,
                 (XML_Parser parser, XML_StartCdataSectionHandler start,
                  XML_EndCdataSectionHandler end),
                 (parser, start, end))
FOLIONIX_FORWARD(expat_library(), void, XML_SetCharacterDataHandler,
                 (XML_Parser parser, XML_CharacterDataHandler handler), (parser, handler))
FOLIONIX_FORWARD(expat_library(), void, XML_SetCommentHandler,
                 (XML_Parser parser, XML_CommentHandler handler), (parser, handler))
FOLIONIX_FORWARD(expat_library(), void, XML_SetElementHandler,
                 (XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end),
                 (parser, start, end))
FOLIONIX_FORWARD(expat_library(), int, XML_SetParamEntityParsing,
                 (XML_Parser parser, enum XML_ParamEntityParsing parsing), (parser, parsing))
FOLIONIX_FORWARD(expat_library(), void, XML_SetProcessingInstructionHandler,
                 (XML_Parser parser, XML_ProcessingInstructionHandler handler), (parser, handler))
FOLIONIX_FORWARD(expat_library(), void, XML_SetReturnNSTriplet, (XML_Parser parser, int do_nst),
                 (parser, do_nst))
FOLIONIX_FORWARD(expat_library(), void, XML_SetStartDoctypeDeclHandler,
                 (XML_Parser parser, XML_StartDoctypeDeclHandler start), (parser, start))
FOLIONIX_FORWARD(expat_library(), void, XML_SetStartNamespaceDeclHandler,
                 (XML_Parser parser, XML_StartNamespaceDeclHandler start), (parser, start))
FOLIONIX_FORWARD(expat_library(), void, XML_SetUserData, (XML_Parser parser, void* userData),
                 (parser, userData))
FOLIONIX_FORWARD(expat_library(), enum XML_Status, XML_StopParser,
                 (XML_Parser parser, XML_Bool resumable), (parser, resumable))

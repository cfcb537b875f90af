// ICU's functions that the programs call, each forwarding to the library's own, so that libicuuc
// (with its 30 MB of data and the C++ library it needs) is loaded by the first text that needs
// Unicode properties, case mapping, bidirectional order or normalisation instead of at every
// start. Only ICU's C interface is used for that: its C++ classes cannot be forwarded. See
// base/forwarded_library.hpp.
#include <unicode/uvernum.h>
#include <unicode/ubidi.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ushape.h>
#include <unicode/usprep.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "base/forwarded_library.hpp"

namespace {

// These definitions let code written against ICU's C interface link without libicuuc. A call
// enters the forwarder, which on its first use takes the library object from here, binds one
// symbol and keeps the pointer; later calls use only that pointer. The forwarders hold no text or
// ICU state: buffers, lengths and error codes belong to the caller and pass through untouched.
// Objects still pair up as ICU requires, ubidi_open with ubidi_close and uidna_openUTS46 with
// uidna_close, while the normalizers from the unorm2 instance getters belong to ICU and are not
// closed. A failed binding aborts, and never shows up as a UErrorCode.
folionix::base::SharedLibrary& icu_library() {
    // U_ICU_VERSION_SHORT is a string literal from the ICU headers, so the compiler joins the two
    // literals into one file name: with version 72 headers the result is libicuuc.so.72. The
    // functions' version suffix comes from the same headers, which keeps the file and the symbols
    // looked up in it in step. A fixed number here would break that: after a build against other
    // headers, the old library would be asked for names it doesn't have, and the first call would
    // abort. Moving to another ICU therefore means rebuilding, with no edit to this line.
    static folionix::base::SharedLibrary library("libicuuc.so." U_ICU_VERSION_SHORT);
    // The result is a reference because the forwarders must work on one and the same object, not
    // on copies. A forwarder evaluates this call only inside the initializer of its own static
    // pointer, so it comes here once, however often it is called afterwards. Testing the
    // characters of a long text with u_isalnum, for instance, binds the symbol at the first
    // character and then costs a check of the static's guard and a call through the pointer for
    // the rest. Symbols are bound one by one, so a function the library lacks stops the program
    // only when that function is called.
    return library;
}

}  // namespace

// ICU's headers rename every function for its version (u_charType is u_charType_72): the
// name is expanded here, so that the forwarder defines, and binds, the versioned symbol.
#define FORWARD_ICU(result, name, params, args) \
    FOLIONIX_FORWARD(icu_library(), result, name, params, args)

// The detour through FORWARD_ICU matters: an argument that a macro turns into a string with # is
// not expanded first. Given u_charType directly, FOLIONIX_FORWARD would define u_charType_72 but
// look up "u_charType". Passed through here, the name is already u_charType_72 when it becomes a
// string. To add a function, include its header and write the parameters and arguments in
// parentheses of their own, () when there are none. Keep their order with care, since swapping a
// and b in unorm2_composePair would still compile. The utf8_ functions at the end serve ICU's
// UTF-8 macros, such as U8_NEXT, which call them by themselves.
FORWARD_ICU(UCharDirection, u_charDirection, (UChar32 c), (c))
FORWARD_ICU(int8_t, u_charType, (UChar32 c), (c))
FORWARD_ICU(UChar32, u_getBidiPairedBracket, (UChar32 c), (c))
FORWARD_ICU(uint8_t, u_getCombiningClass, (UChar32 c), (c))
FORWARD_ICU(int32_t, u_getIntPropertyValue, (UChar32 c, UProperty which), (c, which))
FORWARD_ICU(void, u_charAge, (UChar32 c, UVersionInfo versionArray), (c, versionArray))
FORWARD_ICU(UBool, u_hasBinaryProperty, (UChar32 c, UProperty which), (c, which))
FORWARD_ICU(UBool, u_isUAlphabetic, (UChar32 c), (c))
FORWARD_ICU(UBool, u_isUWhiteSpace, (UChar32 c), (c))
FORWARD_ICU(UBool, u_isalnum, (UChar32 c), (c))
FORWARD_ICU(UBool, u_isdigit, (UChar32 c), (c))
FORWARD_ICU(UBool, u_isprint, (UChar32 c), (c))
FORWARD_ICU(int32_t, u_shapeArabic,
            (const UChar* source, int32_t sourceLength, UChar* dest, int32_t destSize,
             uint32_t options, UErrorCode* pErrorCode),
            (source, sourceLength, dest, destSize, options, pErrorCode))
FORWARD_ICU(UChar*, u_strFromUTF8,
            (UChar* dest, int32_t destCapacity, int32_t* pDestLength, const char* src,
             int32_t srcLength, UErrorCode* pErrorCode),
            (dest, destCapacity, pDestLength, src, srcLength, pErrorCode))
FORWARD_ICU(UChar*, u_strFromUTF8WithSub,
            (UChar* dest, int32_t destCapacity, int32_t* pDestLength, const char* src,
             int32_t srcLength, UChar32 subchar, int32_t* pNumSubstitutions,
             UErrorCode* pErrorCode),
            (dest, destCapacity, pDestLength, src, srcLength, subchar, pNumSubstitutions,
             pErrorCode))
FORWARD_ICU(int32_t, u_strToLower,
            (UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
             const char* locale, UErrorCode* pErrorCode),
            (dest, destCapacity, src, srcLength, locale, pErrorCode))
FORWARD_ICU(char*, u_strToUTF8,
            (char* dest, int32_t destCapacity, int32_t* pDestLength, const UChar* src,
             int32_t srcLength, UErrorCode* pErrorCode),
            (dest, destCapacity, pDestLength, src, srcLength, pErrorCode))
FORWARD_ICU(UChar32, u_tolower, (UChar32 c), (c))
FORWARD_ICU(void, ubidi_close, (UBiDi* pBiDi), (pBiDi))
FORWARD_ICU(int32_t, ubidi_countParagraphs, (UBiDi* pBiDi), (pBiDi))
FORWARD_ICU(int32_t, ubidi_countRuns, (UBiDi* pBiDi, UErrorCode* pErrorCode), (pBiDi, pErrorCode))
FORWARD_ICU(const UBiDiLevel*, ubidi_getLevels, (UBiDi* pBiDi, UErrorCode* pErrorCode),
            (pBiDi, pErrorCode))
FORWARD_ICU(void, ubidi_getLogicalMap,
            (UBiDi* pBiDi, int32_t* indexMap, UErrorCode* pErrorCode),
            (pBiDi, indexMap, pErrorCode))
FORWARD_ICU(UBiDiLevel, ubidi_getParaLevel, (const UBiDi* pBiDi), (pBiDi))
FORWARD_ICU(void, ubidi_getParagraphByIndex,
            (const UBiDi* pBiDi, int32_t paraIndex, int32_t* pParaStart, int32_t* pParaLimit,
             UBiDiLevel* pParaLevel, UErrorCode* pErrorCode),
            (pBiDi, paraIndex, pParaStart, pParaLimit, pParaLevel, pErrorCode))
FORWARD_ICU(UBiDiDirection, ubidi_getVisualRun,
            (UBiDi* pBiDi, int32_t runIndex, int32_t* pLogicalStart, int32_t* pLength),
            (pBiDi, runIndex, pLogicalStart, pLength))
FORWARD_ICU(UBiDi*, ubidi_open, (), ())
FORWARD_ICU(UBiDi*, ubidi_openSized,
            (int32_t maxLength, int32_t maxRunCount, UErrorCode* pErrorCode),
            (maxLength, maxRunCount, pErrorCode))
FORWARD_ICU(void, ubidi_reorderVisual,
            (const UBiDiLevel* levels, int32_t length, int32_t* indexMap),
            (levels, length, indexMap))
FORWARD_ICU(void, ubidi_setLine,
            (const UBiDi* pParaBiDi, int32_t start, int32_t limit, UBiDi* pLineBiDi,
             UErrorCode* pErrorCode),
            (pParaBiDi, start, limit, pLineBiDi, pErrorCode))
FORWARD_ICU(void, ubidi_setPara,
            (UBiDi* pBiDi, const UChar* text, int32_t length, UBiDiLevel paraLevel,
             UBiDiLevel* embeddingLevels, UErrorCode* pErrorCode),
            (pBiDi, text, length, paraLevel, embeddingLevels, pErrorCode))
FORWARD_ICU(int32_t, ubidi_writeReordered,
            (UBiDi* pBiDi, UChar* dest, int32_t destSize, uint16_t options,
             UErrorCode* pErrorCode),
            (pBiDi, dest, destSize, options, pErrorCode))
FORWARD_ICU(void, ucasemap_close, (UCaseMap* csm), (csm))
FORWARD_ICU(UCaseMap*, ucasemap_open,
            (const char* locale, uint32_t options, UErrorCode* pErrorCode),
            (locale, options, pErrorCode))
FORWARD_ICU(int32_t, ucasemap_utf8ToLower,
            (const UCaseMap* csm, char* dest, int32_t destCapacity, const char* src,
             int32_t srcLength, UErrorCode* pErrorCode),
            (csm, dest, destCapacity, src, srcLength, pErrorCode))
FORWARD_ICU(int32_t, ucasemap_utf8ToUpper,
            (const UCaseMap* csm, char* dest, int32_t destCapacity, const char* src,
             int32_t srcLength, UErrorCode* pErrorCode),
            (csm, dest, destCapacity, src, srcLength, pErrorCode))
FORWARD_ICU(void, uidna_close, (UIDNA* idna), (idna))
FORWARD_ICU(int32_t, uidna_nameToASCII_UTF8,
            (const UIDNA* idna, const char* name, int32_t length, char* dest, int32_t capacity,
             UIDNAInfo* pInfo, UErrorCode* pErrorCode),
            (idna, name, length, dest, capacity, pInfo, pErrorCode))
FORWARD_ICU(int32_t, uidna_nameToUnicodeUTF8,
            (const UIDNA* idna, const char* name, int32_t length, char* dest, int32_t capacity,
             UIDNAInfo* pInfo, UErrorCode* pErrorCode),
            (idna, name, length, dest, capacity, pInfo, pErrorCode))
FORWARD_ICU(UIDNA*, uidna_openUTS46, (uint32_t options, UErrorCode* pErrorCode),
            (options, pErrorCode))
FORWARD_ICU(UChar32, unorm2_composePair, (const UNormalizer2* norm2, UChar32 a, UChar32 b),
            (norm2, a, b))
FORWARD_ICU(int32_t, unorm2_getDecomposition,
            (const UNormalizer2* norm2, UChar32 c, UChar* decomposition, int32_t capacity,
             UErrorCode* pErrorCode),
            (norm2, c, decomposition, capacity, pErrorCode))
FORWARD_ICU(const UNormalizer2*, unorm2_getNFCInstance, (UErrorCode* pErrorCode), (pErrorCode))
FORWARD_ICU(const UNormalizer2*, unorm2_getNFDInstance, (UErrorCode* pErrorCode), (pErrorCode))
FORWARD_ICU(const UNormalizer2*, unorm2_getNFKCInstance, (UErrorCode* pErrorCode), (pErrorCode))
FORWARD_ICU(const UNormalizer2*, unorm2_getNFKDInstance, (UErrorCode* pErrorCode), (pErrorCode))
FORWARD_ICU(UBool, unorm2_hasBoundaryBefore, (const UNormalizer2* norm2, UChar32 c), (norm2, c))
FORWARD_ICU(int32_t, unorm2_normalize,
            (const UNormalizer2* norm2, const UChar* src, int32_t length, UChar* dest,
             int32_t capacity, UErrorCode* pErrorCode),
            (norm2, src, length, dest, capacity, pErrorCode))
FORWARD_ICU(int32_t, uscript_getScriptExtensions,
            (UChar32 c, UScriptCode* scripts, int32_t capacity, UErrorCode* errorCode),
            (c, scripts, capacity, errorCode))
FORWARD_ICU(void, usprep_close, (UStringPrepProfile* profile), (profile))
FORWARD_ICU(UStringPrepProfile*, usprep_openByType,
            (UStringPrepProfileType type, UErrorCode* status), (type, status))
FORWARD_ICU(int32_t, usprep_prepare,
            (const UStringPrepProfile* prep, const UChar* src, int32_t srcLength, UChar* dest,
             int32_t destCapacity, int32_t options, UParseError* parseError, UErrorCode* status),
            (prep, src, srcLength, dest, destCapacity, options, parseError, status))
FORWARD_ICU(UChar32, utf8_nextCharSafeBody,
            (const uint8_t* s, int32_t* pi, int32_t length, UChar32 c, UBool strict),
            (s, pi, length, c, strict))
FORWARD_ICU(UChar32, utf8_prevCharSafeBody,
            (const uint8_t* s, int32_t start, int32_t* pi, UChar32 c, UBool strict),
            (s, start, pi, c, strict))

// Fontconfig's functions that the programs call, each forwarding to the library's own, so that
// libfontconfig is loaded by the first look for a system font (a page's font that is neither
// embedded nor built in, the font lists) instead of at every start. See
// base/forwarded_library.hpp.
#include <fontconfig/fontconfig.h>

#include <cstdarg>

#include "base/forwarded_library.hpp"

namespace {

// Each function defined here stands in for the fontconfig function of the same name. Its first
// call fetches the shared library object, looks up the real function and keeps the pointer in a
// static of its own; later calls go straight through that pointer. Arguments and results pass
// unchanged, so fontconfig's ownership rules still hold for the callers: a pattern from
// FcPatternCreate, for example, is still released with FcPatternDestroy. A failed lookup aborts
// the program rather than returning an error.
folionix::base::SharedLibrary& fontconfig_library() {
    // The static is built on the first call, under the language's guard against two threads
    // building it at once, so the forwarders share one library object, and a call from another
    // file's static initializer also finds it ready.
    static folionix::base::SharedLibrary library("libfontconfig.so.1");
    return library;
}

}  // namespace

// Declared by fcfreetype.h, which needs FreeType's headers; this library does not.
extern "C" unsigned int FcFreeTypeQueryAll(const FcChar8* file, unsigned int id, FcBlanks* blanks,
                                           int* count, FcFontSet* set);

// The compiler checks the parameter list against the declaration, but not the order of the
// arguments: two of the same type that were swapped would still compile. FcFreeTypeQueryAll is
// checked only against the declaration written above.
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcCharSetAddChar, (FcCharSet* fcs, FcChar32 ucs4),
                 (fcs, ucs4))
FOLIONIX_FORWARD(fontconfig_library(), FcCharSet*, FcCharSetCreate, (), ())
FOLIONIX_FORWARD(fontconfig_library(), void, FcCharSetDestroy, (FcCharSet* fcs), (fcs))
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcCharSetHasChar,
                 (const FcCharSet* fcs, FcChar32 ucs4), (fcs, ucs4))
FOLIONIX_FORWARD(fontconfig_library(), void, FcConfigDestroy, (FcConfig* config), (config))
FOLIONIX_FORWARD(fontconfig_library(), FcStrList*, FcConfigGetFontDirs, (FcConfig* config),
                 (config))
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcConfigSubstitute,
                 (FcConfig* config, FcPattern* p, FcMatchKind kind), (config, p, kind))
FOLIONIX_FORWARD(fontconfig_library(), void, FcDefaultSubstitute, (FcPattern* pattern), (pattern))
FOLIONIX_FORWARD(fontconfig_library(), FcFontSet*, FcFontList,
                 (FcConfig* config, FcPattern* p, FcObjectSet* os), (config, p, os))
FOLIONIX_FORWARD(fontconfig_library(), FcPattern*, FcFontMatch,
                 (FcConfig* config, FcPattern* p, FcResult* result), (config, p, result))
FOLIONIX_FORWARD(fontconfig_library(), FcFontSet*, FcFontSetCreate, (), ())
FOLIONIX_FORWARD(fontconfig_library(), void, FcFontSetDestroy, (FcFontSet* s), (s))
FOLIONIX_FORWARD(fontconfig_library(), unsigned int, FcFreeTypeQueryAll,
                 (const FcChar8* file, unsigned int id, FcBlanks* blanks, int* count,
                  FcFontSet* set),
                 (file, id, blanks, count, set))
FOLIONIX_FORWARD(fontconfig_library(), FcFontSet*, FcFontSort,
                 (FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result),
                 (config, p, trim, csp, result))
FOLIONIX_FORWARD(fontconfig_library(), FcConfig*, FcInitLoadConfigAndFonts, (), ())
FOLIONIX_FORWARD(fontconfig_library(), void, FcObjectSetDestroy, (FcObjectSet* os), (os))
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcPatternAddCharSet,
                 (FcPattern* p, const char* object, const FcCharSet* c), (p, object, c))
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcPatternAddInteger,
                 (FcPattern* p, const char* object, int i), (p, object, i))
FOLIONIX_FORWARD(fontconfig_library(), FcBool, FcPatternAddString,
                 (FcPattern* p, const char* object, const FcChar8* s), (p, object, s))
FOLIONIX_FORWARD(fontconfig_library(), FcPattern*, FcPatternCreate, (), ())
FOLIONIX_FORWARD(fontconfig_library(), void, FcPatternDestroy, (FcPattern* p), (p))
FOLIONIX_FORWARD(fontconfig_library(), FcResult, FcPatternGetCharSet,
                 (const FcPattern* p, const char* object, int n, FcCharSet** c), (p, object, n, c))
FOLIONIX_FORWARD(fontconfig_library(), FcResult, FcPatternGetInteger,
                 (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i))
FOLIONIX_FORWARD(fontconfig_library(), FcResult, FcPatternGetString,
                 (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))
FOLIONIX_FORWARD(fontconfig_library(), void, FcStrListDone, (FcStrList* list), (list))
FOLIONIX_FORWARD(fontconfig_library(), FcChar8*, FcStrListNext, (FcStrList* list), (list))

// The objects given as arguments are handed on as a va_list, to the form the library has for it.
extern "C" FcObjectSet* FcObjectSetBuild(const char* first, ...) {
    // The forwarding macro needs named arguments to pass on, which a variadic function lacks. The
    // pointer's type therefore comes from FcObjectSetVaBuild, and the symbol string must name that
    // same function.
    static const auto real = ::folionix::base::forwarded_function<decltype(&::FcObjectSetVaBuild)>(
        fontconfig_library(), "FcObjectSetVaBuild");
    va_list objects;
    // Reading starts after first, which is passed separately. For the arguments "family", "file",
    // null, first is "family" and the list yields "file", then the null that ends it.
    va_start(objects, first);
    FcObjectSet* const set = real(first, objects);
    // The list must be closed in the function that started it, so the result is held until then.
    va_end(objects);
    return set;
}

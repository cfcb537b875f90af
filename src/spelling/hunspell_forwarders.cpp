// Hunspell's functions that the dictionaries call, each forwarding to the library's own, so that
// libhunspell (and the shared C++ runtime it needs) is loaded by the first dictionary loaded
// instead of at every start. See base/forwarded_library.hpp.
#include <hunspell.h>

#include "base/forwarded_library.hpp"

namespace {

folionix::base::SharedLibrary& hunspell_library() {
    static folionix::base::SharedLibrary library("libhunspell-1.7.so.0");
    return library;
}

}  // namespace

FOLIONIX_FORWARD(hunspell_library(), Hunhandle*, Hunspell_create,
                 (const char* affpath, const char* dpath), (affpath, dpath))
FOLIONIX_FORWARD(hunspell_library(), void, Hunspell_destroy, (Hunhandle * handle), (handle))
FOLIONIX_FORWARD(hunspell_library(), char*, Hunspell_get_dic_encoding, (Hunhandle * handle),
                 (handle))
FOLIONIX_FORWARD(hunspell_library(), int, Hunspell_spell, (Hunhandle * handle, const char* word),
                 (handle, word))
FOLIONIX_FORWARD(hunspell_library(), int, Hunspell_analyze,
                 (Hunhandle * handle, char*** list, const char* word), (handle, list, word))
FOLIONIX_FORWARD(hunspell_library(), void, Hunspell_free_list,
                 (Hunhandle * handle, char*** list, int count), (handle, list, count))

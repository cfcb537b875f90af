/*
 * Binds the CUPS client functions at run time into one table of function pointers, on the first
 * call that needs them. loaded() holds the outcome of that single attempt, and the three public
 * functions read from it: cups_api() tests it, cups() hands the table over untested, and
 * last_error_text() takes its message from the server or from the failed load.
 */
#include "tolvo/print/cups_api.hpp"

#include "base/shared_library.hpp"

namespace folionix::tolvo_print {
namespace {

constexpr const char* kLibrary = "libcups.so.2";

struct Loaded {
    CupsApi api;
    bool complete = false;
    std::string failure;
};

Loaded load_api() {
    Loaded loaded;
    base::SharedLibrary library(kLibrary);
    CupsApi& api = loaded.api;
    // The member's type comes from the CUPS headers but the function is found by this string, so
    // the two must name the same function.
    library.bind(api.get_dests2, "cupsGetDests2");
    library.bind(api.free_dests, "cupsFreeDests");
    library.bind(api.last_error, "cupsLastError");
    library.bind(api.last_error_string, "cupsLastErrorString");
    library.bind(api.copy_dest_info, "cupsCopyDestInfo");
    library.bind(api.free_dest_info, "cupsFreeDestInfo");
    library.bind(api.check_dest_supported, "cupsCheckDestSupported");
    library.bind(api.free_options, "cupsFreeOptions");
    library.bind(api.add_option, "cupsAddOption");
    library.bind(api.get_dest_media_count, "cupsGetDestMediaCount");
    library.bind(api.get_dest_media_by_index, "cupsGetDestMediaByIndex");
    library.bind(api.get_dest_media_default, "cupsGetDestMediaDefault");
    library.bind(api.get_dest_media_by_name, "cupsGetDestMediaByName");
    library.bind(api.localize_dest_media, "cupsLocalizeDestMedia");
    library.bind(api.create_dest_job, "cupsCreateDestJob");
    library.bind(api.start_dest_document, "cupsStartDestDocument");
    library.bind(api.cancel_dest_job, "cupsCancelDestJob");
    library.bind(api.write_request_data, "cupsWriteRequestData");
    library.bind(api.finish_dest_document, "cupsFinishDestDocument");
    library.bind(api.get_ppd2, "cupsGetPPD2");
    library.bind(api.ppd_open_file, "ppdOpenFile");
    library.bind(api.ppd_close, "ppdClose");
    // The library stays loaded for the process.
    loaded.complete = library.complete();
    loaded.failure = library.failure();
    return loaded;
}

const Loaded& loaded() {
    // A static local is initialised once even when threads race to it, and a failed load is kept
    // too: no later call tries again.
    static const Loaded library = load_api();
    return library;
}

}  // namespace

const CupsApi* cups_api() {
    return loaded().complete ? &loaded().api : nullptr;
}

const CupsApi& cups() {
    // Call only after cups_api() gave non-null; otherwise pointers in the table may be null.
    return loaded().api;
}

std::string last_error_text() {
    if (const CupsApi* api = cups_api()) return api->last_error_string();
    return "the print service's library could not be loaded: " + loaded().failure;
}

}  // namespace folionix::tolvo_print

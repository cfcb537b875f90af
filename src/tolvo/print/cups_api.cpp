#include "tolvo/print/cups_api.hpp"

#include <dlfcn.h>

#include <type_traits>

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
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        loaded.failure = why ? why : kLibrary;
        return loaded;
    }
    CupsApi& api = loaded.api;
    const auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        if (function == nullptr && loaded.failure.empty())
            loaded.failure = std::string(kLibrary) + " lacks " + name;
    };
    bind(api.get_dests2, "cupsGetDests2");
    bind(api.free_dests, "cupsFreeDests");
    bind(api.last_error, "cupsLastError");
    bind(api.last_error_string, "cupsLastErrorString");
    bind(api.copy_dest_info, "cupsCopyDestInfo");
    bind(api.free_dest_info, "cupsFreeDestInfo");
    bind(api.check_dest_supported, "cupsCheckDestSupported");
    bind(api.free_options, "cupsFreeOptions");
    bind(api.add_option, "cupsAddOption");
    bind(api.get_dest_media_count, "cupsGetDestMediaCount");
    bind(api.get_dest_media_by_index, "cupsGetDestMediaByIndex");
    bind(api.get_dest_media_default, "cupsGetDestMediaDefault");
    bind(api.get_dest_media_by_name, "cupsGetDestMediaByName");
    bind(api.create_dest_job, "cupsCreateDestJob");
    bind(api.start_dest_document, "cupsStartDestDocument");
    bind(api.cancel_dest_job, "cupsCancelDestJob");
    bind(api.write_request_data, "cupsWriteRequestData");
    bind(api.finish_dest_document, "cupsFinishDestDocument");
    // The library stays loaded for the process.
    loaded.complete = loaded.failure.empty();
    return loaded;
}

const Loaded& loaded() {
    static const Loaded library = load_api();
    return library;
}

}  // namespace

const CupsApi* cups_api() {
    return loaded().complete ? &loaded().api : nullptr;
}

const CupsApi& cups() {
    return loaded().api;
}

std::string last_error_text() {
    if (const CupsApi* api = cups_api()) return api->last_error_string();
    return "the print service's library could not be loaded: " + loaded().failure;
}

}  // namespace folionix::tolvo_print

#include "ocr/tesseract_api.hpp"

#include <dlfcn.h>

#include <string>

namespace folionix::ocr {
namespace {

constexpr const char* kLibrary = "libtesseract.so.5";

Result<TesseractApi> load_api() {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        return std::unexpected(Error::load("ocr engine", why ? why : kLibrary));
    }
    TesseractApi api;
    std::string missing;
    const auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        if (function == nullptr && missing.empty()) missing = name;
    };
    bind(api.create, "TessBaseAPICreate");
    bind(api.destroy, "TessBaseAPIDelete");
    bind(api.init, "TessBaseAPIInit4");
    bind(api.set_page_seg_mode, "TessBaseAPISetPageSegMode");
    bind(api.set_image, "TessBaseAPISetImage");
    bind(api.set_source_resolution, "TessBaseAPISetSourceResolution");
    bind(api.recognize, "TessBaseAPIRecognize");
    bind(api.clear, "TessBaseAPIClear");
    bind(api.get_iterator, "TessBaseAPIGetIterator");
    bind(api.iterator_delete, "TessResultIteratorDelete");
    bind(api.page_iterator, "TessResultIteratorGetPageIterator");
    bind(api.next, "TessResultIteratorNext");
    bind(api.utf8_text, "TessResultIteratorGetUTF8Text");
    bind(api.is_at_beginning_of, "TessPageIteratorIsAtBeginningOf");
    bind(api.bounding_box, "TessPageIteratorBoundingBox");
    bind(api.delete_text, "TessDeleteText");
    // The library stays loaded for the process: instances of it live in the engine's pool.
    if (!missing.empty())
        return std::unexpected(Error::load("ocr engine", std::string(kLibrary) + " lacks " + missing));
    return api;
}

}  // namespace

Result<const TesseractApi*> tesseract_api() {
    static const Result<TesseractApi> loaded = load_api();
    if (!loaded) return std::unexpected(loaded.error());
    return &*loaded;
}

}  // namespace folionix::ocr

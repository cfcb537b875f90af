/*
 * Fills a table of function pointers from the Tesseract shared library, so that callers reach the
 * engine through the table and the program needs no link to it at start. The first request loads
 * and binds everything, and its outcome, table or error, serves every later request.
 */
#include "ocr/tesseract_api.hpp"

#include "base/shared_library.hpp"

namespace folionix::ocr {
namespace {

// The name carries the major version because the pointer types come from the C header at compile
// time and must match the library loaded.
constexpr const char* kLibrary = "libtesseract.so.5";

// Binding runs through all the names first; completeness is asked once at the end, so a partly
// filled table is never returned.
Result<TesseractApi> load_api() {
    base::SharedLibrary library(kLibrary);
    TesseractApi api;
    library.bind(api.create, "TessBaseAPICreate");
    library.bind(api.destroy, "TessBaseAPIDelete");
    library.bind(api.init, "TessBaseAPIInit4");
    library.bind(api.set_page_seg_mode, "TessBaseAPISetPageSegMode");
    library.bind(api.set_image, "TessBaseAPISetImage");
    library.bind(api.set_source_resolution, "TessBaseAPISetSourceResolution");
    library.bind(api.recognize, "TessBaseAPIRecognize");
    library.bind(api.clear, "TessBaseAPIClear");
    library.bind(api.get_iterator, "TessBaseAPIGetIterator");
    library.bind(api.iterator_delete, "TessResultIteratorDelete");
    library.bind(api.page_iterator, "TessResultIteratorGetPageIterator");
    library.bind(api.next, "TessResultIteratorNext");
    library.bind(api.utf8_text, "TessResultIteratorGetUTF8Text");
    library.bind(api.is_at_beginning_of, "TessPageIteratorIsAtBeginningOf");
    library.bind(api.bounding_box, "TessPageIteratorBoundingBox");
    library.bind(api.baseline, "TessPageIteratorBaseline");
    library.bind(api.delete_text, "TessDeleteText");
    // The library stays loaded for the process: instances of it live in the engine's pool.
    if (!library.complete()) return std::unexpected(Error::load("ocr engine", library.failure()));
    return api;
}

}  // namespace

Result<const TesseractApi*> tesseract_api() {
    // A function-local static is initialised once, even when threads race to it. A failure is kept
    // too: a library installed later is found only after a restart.
    static const Result<TesseractApi> loaded = load_api();
    if (!loaded) return std::unexpected(loaded.error());
    return &*loaded;
}

}  // namespace folionix::ocr

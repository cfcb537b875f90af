#pragma once

#include <tesseract/capi.h>

#include "ocr/error.hpp"

namespace folionix::ocr {

// Tesseract's C interface, loaded when recognition is first asked for. The library brings some
// forty others with it (image formats, archives, network transfers), whose loading and binding
// every start of the program would otherwise pay, though most runs recognise nothing.
struct TesseractApi {
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessBaseAPIInit4) init = nullptr;
    decltype(&TessBaseAPISetPageSegMode) set_page_seg_mode = nullptr;
    decltype(&TessBaseAPISetImage) set_image = nullptr;
    decltype(&TessBaseAPISetSourceResolution) set_source_resolution = nullptr;
    decltype(&TessBaseAPIRecognize) recognize = nullptr;
    decltype(&TessBaseAPIClear) clear = nullptr;
    decltype(&TessBaseAPIGetIterator) get_iterator = nullptr;
    decltype(&TessResultIteratorDelete) iterator_delete = nullptr;
    decltype(&TessResultIteratorGetPageIterator) page_iterator = nullptr;
    decltype(&TessResultIteratorNext) next = nullptr;
    decltype(&TessResultIteratorGetUTF8Text) utf8_text = nullptr;
    decltype(&TessPageIteratorIsAtBeginningOf) is_at_beginning_of = nullptr;
    decltype(&TessPageIteratorBoundingBox) bounding_box = nullptr;
    decltype(&TessPageIteratorBaseline) baseline = nullptr;
    decltype(&TessDeleteText) delete_text = nullptr;
};

// The interface, loaded once for the process; Load when the library or one of its functions
// cannot be found.
Result<const TesseractApi*> tesseract_api();

}  // namespace folionix::ocr

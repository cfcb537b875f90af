#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <string>

namespace folionix::tolvo_print {

// The print server's client library, loaded when printers are first listed. It brings some
// thirty others with it (encryption, name lookup, the system's message bus), whose loading and
// binding every start of the program would otherwise pay, though most runs print nothing.
struct CupsApi {
    decltype(&cupsGetDests2) get_dests2 = nullptr;
    decltype(&cupsFreeDests) free_dests = nullptr;
    decltype(&cupsLastError) last_error = nullptr;
    decltype(&cupsLastErrorString) last_error_string = nullptr;
    decltype(&cupsCopyDestInfo) copy_dest_info = nullptr;
    decltype(&cupsFreeDestInfo) free_dest_info = nullptr;
    decltype(&cupsCheckDestSupported) check_dest_supported = nullptr;
    decltype(&cupsFreeOptions) free_options = nullptr;
    decltype(&cupsAddOption) add_option = nullptr;
    decltype(&cupsGetDestMediaCount) get_dest_media_count = nullptr;
    decltype(&cupsGetDestMediaByIndex) get_dest_media_by_index = nullptr;
    decltype(&cupsGetDestMediaDefault) get_dest_media_default = nullptr;
    decltype(&cupsGetDestMediaByName) get_dest_media_by_name = nullptr;
    decltype(&cupsLocalizeDestMedia) localize_dest_media = nullptr;
    decltype(&cupsCreateDestJob) create_dest_job = nullptr;
    decltype(&cupsStartDestDocument) start_dest_document = nullptr;
    decltype(&cupsCancelDestJob) cancel_dest_job = nullptr;
    decltype(&cupsWriteRequestData) write_request_data = nullptr;
    decltype(&cupsFinishDestDocument) finish_dest_document = nullptr;
    // A queue's driver description: the server still describes every driver's own settings
    // (their groups, labels and choices) only in this form.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decltype(&cupsGetPPD2) get_ppd2 = nullptr;
    decltype(&ppdOpenFile) ppd_open_file = nullptr;
    decltype(&ppdClose) ppd_close = nullptr;
#pragma GCC diagnostic pop
};

// The library, loaded once for the process; null when it or one of its functions cannot be
// found.
const CupsApi* cups_api();
// The loaded library: for code that holds a destination, which only a loaded library lists.
const CupsApi& cups();
// The server's last error, or why the library could not be loaded.
std::string last_error_text();

}  // namespace folionix::tolvo_print

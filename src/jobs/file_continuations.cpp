/*
 * Writes an attachment and turns either outcome into a translated status text, so the caller has
 * no error to handle.
 */
#include "jobs/file_continuations.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/path_text.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::jobs {

std::string save_attachment(std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& path) {
    // A failed write returns here, so "Saved" appears only after the writer reported success.
    if (auto written = platform::write_file_atomic(path, bytes); !written) {
        return i18n::fill_placeholders(i18n::tr("Couldn't save: {e}"),
                                       {{"e", written.error().to_string()}});
    }
    return i18n::fill_placeholders(i18n::tr("Saved {name}"), {{"name", path_text(path)}});
}

}  // namespace folionix::jobs

/*
 * Carries one job from the choice of paper to the end of its upload to CUPS. spool() first settles
 * the paper, then builds the options and asks whether the printer supports those that would spoil
 * the sheets if changed, and only then writes the file and creates the job. Up to that point a
 * failure leaves nothing in the queue; once the job exists, a document that can't be started or
 * finished cancels it. The helpers above it look up paper, hold the options and word the errors,
 * which come from CUPS's last error or from errno and so must be read right after the call that
 * failed.
 */
#include "tolvo/print/spool.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tolvo/print/cups_dests.hpp"
#include "tolvo/print/media.hpp"
#include "tolvo/print/sheet_fit.hpp"

namespace folionix::tolvo_print {

namespace {

constexpr std::uint32_t kMaxCopies = 999;
constexpr std::size_t kWriteChunk = 64 * 1024;

// IPP options of one job, freed with it.
class JobOptions {
  public:
    ~JobOptions() {
        if (options_)
            cups().free_options(count_, options_);
    }
    // CUPS gives back the new count and may move the array, so both are stored each time, and a
    // pointer from options() is good only until the next add(). A name already present has its
    // value replaced.
    void add(const char* name, const std::string& value) {
        count_ = cups().add_option(name, value.c_str(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// Reads the error CUPS kept last, so no other CUPS call may come between the failure and this one.
SpoolError server_error() {
    return SpoolError{last_error_text()};
}

// The papers the printer lists. An entry that can't be read is skipped, so the list may be shorter
// than the count, and it is empty when the printer reports none.
std::vector<MediaSize> printer_media(cups_dest_t* dest, cups_dinfo_t* info) {
    std::vector<MediaSize> sizes;
    const int count =
        cups().get_dest_media_count(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cups().get_dest_media_by_index(CUPS_HTTP_DEFAULT, dest, info, i,
                                            CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        MediaSize media{size.media, size.width, size.length, size.bottom,
                        size.left,  size.right, size.top};
        // The name people see ("A4"), by which the paper is told among entries of one size.
        if (const char* shown = cups().localize_dest_media(CUPS_HTTP_DEFAULT, dest, info,
                                                           CUPS_MEDIA_FLAGS_DEFAULT, &size))
            media.display_name = shown;
        sizes.push_back(std::move(media));
    }
    return sizes;
}

// The server names a paper without margins "<size>_borderless", a name it does not take back in
// a request: the size's own name asks for the same paper.
std::string media_keyword(std::string name) {
    // For example, "iso_a4_210x297mm_borderless" becomes "iso_a4_210x297mm"; other names pass
    // unchanged.
    constexpr std::string_view kBorderless = "_borderless";
    if (name.ends_with(kBorderless))
        name.resize(name.size() - kBorderless.size());
    return name;
}

// The paper the request names ("media"), when the printer has it in the sheets' size.
std::optional<MediaSize> named_media(cups_dest_t* dest, cups_dinfo_t* info,
                                     const PrintOptions& options, double width, double height) {
    // Searched from the back, so the last of several "media" entries counts, just as a later add()
    // replaces an earlier value.
    const auto named =
        std::find_if(options.printer_options.rbegin(), options.printer_options.rend(),
                     [](const auto& option) { return option.first == CUPS_MEDIA; });
    if (named == options.printer_options.rend())
        return std::nullopt;
    cups_size_t size{};
    if (!cups().get_dest_media_by_name(CUPS_HTTP_DEFAULT, dest, info, named->second.c_str(),
                                       CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return std::nullopt;
    const MediaSize found{size.media, size.width, size.length, size.bottom,
                          size.left,  size.right, size.top};
    // Choosing from a list of one serves as a test of size: a named paper that differs from the
    // sheets is dropped, and the caller goes on to the printer's list.
    if (!choose_media(std::span(&found, 1), width, height))
        return std::nullopt;
    return found;
}

// Gives nullptr for an unknown value; the caller then adds no "sides", and one given among the
// printer's own options stays in force.
const char* sides_value(std::uint8_t duplex) {
    switch (duplex) {
        case kDuplexOneSided:
            return CUPS_SIDES_ONE_SIDED;
        case kDuplexLongEdge:
            return CUPS_SIDES_TWO_SIDED_PORTRAIT;
        case kDuplexShortEdge:
            return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
        default:
            return nullptr;
    }
}

}  // namespace

std::string os_error_text(int code) {
    return fmt::format("{} (os error {})", std::strerror(code), code);
}

SpoolError write_failed(std::string_view reason) {
    return SpoolError{fmt::format("the print job could not be written: {}", reason)};
}

Result<void> write_spool_file(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
    // O_EXCL refuses a path that already exists, links included, rather than writing over it. Mode
    // 0600 keeps the document from other users, and O_CLOEXEC from programs started meanwhile.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unexpected(write_failed(os_error_text(errno)));
    // A write may store only part of what it was given, so each round goes on from the first byte
    // not yet stored. Empty input leaves an empty file.
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t stored = ::write(fd, bytes.data() + at, bytes.size() - at);
        // Interrupted by a signal before anything was stored: the same part is tried again.
        if (stored < 0 && errno == EINTR)
            continue;
        if (stored <= 0) {
            // The text is made before close(), which may set errno anew.
            const SpoolError error =
                write_failed(stored == 0 ? "failed to write whole buffer" : os_error_text(errno));
            ::close(fd);
            return std::unexpected(error);
        }
        at += static_cast<std::size_t>(stored);
    }
    // Some file systems report a failed write only on closing, so the file counts as written only
    // after this.
    if (::close(fd) != 0)
        return std::unexpected(write_failed(os_error_text(errno)));
    return {};
}

Result<void> spool(const PrintJob& job, const std::function<void(Progress)>& send) {
    const auto total = static_cast<std::uint32_t>(job.ready.pages.size());
    const CupsDests dests;
    cups_dest_t* dest = dests.find(job.printer);
    if (!dest)
        return std::unexpected(SpoolError{fmt::format(
            "the printer is not available: {} (reopen Print to refresh the list)", job.printer)});
    const DestInfo info(cups().copy_dest_info(CUPS_HTTP_DEFAULT, dest));
    if (!info)
        return std::unexpected(server_error());

    // The paper: the printer's own entry for the job's size, or with fitting, the printer's
    // default paper turned the job's way.
    const std::vector<MediaSize> sizes = printer_media(dest, info.get());
    // A paper named in the request goes before the printer's list, as long as it has the sheets'
    // size.
    std::optional<MediaSize> media =
        named_media(dest, info.get(), job.options, job.paper_width, job.paper_height);
    if (!media)
        media = choose_media(sizes, job.paper_width, job.paper_height);
    // Without fitting these stay the size of the first sheet and the margin stays 0; with fitting
    // they become the size and margin of the paper found.
    double paper_width = job.paper_width;
    double paper_height = job.paper_height;
    double margin = 0;
    if (job.options.fit_to_paper) {
        cups_size_t fallback{};
        // With fitting, a printer without the sheets' size is no error: the sheets are made to
        // suit its default paper.
        if (!media && cups().get_dest_media_default(CUPS_HTTP_DEFAULT, dest, info.get(),
                                                    CUPS_MEDIA_FLAGS_DEFAULT, &fallback))
            media = MediaSize{fallback.media, fallback.width, fallback.length, fallback.bottom,
                              fallback.left,  fallback.right, fallback.top};
        if (!media)
            return std::unexpected(SpoolError{
                "the printer's driver did not confirm the paper size; nothing was sent"});
        if (media->width <= 0 || media->length <= 0)
            return std::unexpected(SpoolError{
                "the printer's driver gave a paper without a size (a roll?); nothing was sent"});
        // CUPS gives sizes in hundredths of a millimetre, 2540 to the inch. A4 is 21000 x 29700,
        // which gives 595.28 x 841.89 points.
        const double a = media->width * 72.0 / 2540;
        const double b = media->length * 72.0 / 2540;
        // The paper may be listed either way round, so its longer side is put across for a
        // landscape job and upright otherwise.
        paper_width = job.landscape ? std::max(a, b) : std::min(a, b);
        paper_height = job.landscape ? std::min(a, b) : std::max(a, b);
        margin = imageable_margin(*media);
    } else if (!media) {
        return std::unexpected(SpoolError{fmt::format(
            "{} has no {:.2f} \u00d7 {:.2f} inch paper; choose a paper size it has, or add this "
            "one in its driver",
            job.printer, job.paper_width / 72, job.paper_height / 72)});
    }

    // The printer's own options first: the job's choices below replace any of the same name.
    JobOptions options;
    // The request's "media" was already weighed in choosing the paper; the name settled on is
    // added below.
    for (const auto& [name, value] : job.options.printer_options)
        if (name != CUPS_MEDIA)
            options.add(name.c_str(), value);
    // A request for 0 copies prints one, and one for more than 999 prints 999.
    options.add(CUPS_COPIES,
                std::to_string(std::clamp<std::uint32_t>(job.options.copies, 1, kMaxCopies)));
    options.add("multiple-document-handling", job.options.collate
                                                  ? "separate-documents-collated-copies"
                                                  : "separate-documents-uncollated-copies");
    if (const char* sides = sides_value(job.options.duplex))
        options.add(CUPS_SIDES, sides);
    options.add(CUPS_PRINT_COLOR_MODE, job.options.monochrome ? CUPS_PRINT_COLOR_MODE_MONOCHROME
                                                              : CUPS_PRINT_COLOR_MODE_COLOR);
    // The PDF sent already has its sheets at their final size and place, so the printer must not
    // scale them again.
    options.add("print-scaling", "none");
    options.add(CUPS_ORIENTATION,
                job.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT);
    // Both branches above return when no paper was found, so there is one here.
    const std::string paper = media_keyword(media->name);
    options.add(CUPS_MEDIA, paper);
    // Asks whether the printer takes a value. The three checks below come before the file and the
    // job, so a refusal has nothing to undo.
    const auto supported = [&](const char* option, const std::string& value) {
        return cups().check_dest_supported(CUPS_HTTP_DEFAULT, dest, info.get(), option,
                                           value.c_str()) != 0;
    };
    if (!supported(CUPS_MEDIA, paper))
        return std::unexpected(SpoolError{
            "the printer's driver changed the paper size; nothing was sent (choose a paper size it "
            "has)"});
    if (!supported(CUPS_ORIENTATION,
                   job.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT))
        return std::unexpected(
            SpoolError{"the printer's driver changed the orientation; nothing was sent"});
    if (!supported("print-scaling", "none"))
        return std::unexpected(
            SpoolError{"the printer's driver would scale the sheets; nothing was sent"});

    // Sheets of another size or shape than the paper are turned or fitted in an update.
    auto fits = plan_sheet_fits(job.ready.pages, paper_width, paper_height,
                                job.options.fit_to_paper, margin);
    if (!fits)
        return std::unexpected(fits.error());
    // Owns the updated PDF that the span then points into, so it must live until the last chunk is
    // sent. With no changes planned, the caller's bytes go out as they are.
    std::vector<std::uint8_t> fitted;
    std::span<const std::uint8_t> bytes = job.pdf;
    if (!fits->empty()) {
        auto written = write_fitted_pdf(job.ready, *fits);
        if (!written)
            return std::unexpected(written.error());
        fitted = std::move(*written);
        bytes = fitted;
    }
    if (auto written = write_spool_file(job.spool_path, bytes); !written)
        return std::unexpected(written.error());
    // In run_print_job this waits while an earlier report is still untaken.
    send({0, total});

    // Only the file's name goes to CUPS, as the title of the job and its document; the content is
    // sent from memory below.
    const std::string document = job.spool_path.filename().string();
    int job_id = 0;
    // Statuses up to this one are the forms of success, among them a job accepted with some
    // attributes ignored or replaced; anything above is a refusal.
    if (cups().create_dest_job(CUPS_HTTP_DEFAULT, dest, info.get(), &job_id, document.c_str(),
                               options.count(), options.options()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::unexpected(server_error());
    // The final 1 marks this as the job's last document, so the server need not wait for another.
    if (cups().start_dest_document(CUPS_HTTP_DEFAULT, dest, info.get(), job_id, document.c_str(),
                                   CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        // Kept before the cancel, which would put its own result in place of the error.
        const SpoolError error = server_error();
        cups().cancel_dest_job(CUPS_HTTP_DEFAULT, dest, job_id);
        return std::unexpected(error);
    }
    // The last chunk is whatever remains: 150000 bytes go out as 65536, 65536 and 18928.
    for (std::size_t at = 0; at < bytes.size(); at += kWriteChunk) {
        const std::size_t length = std::min(kWriteChunk, bytes.size() - at);
        if (cups().write_request_data(CUPS_HTTP_DEFAULT,
                                      reinterpret_cast<const char*>(bytes.data() + at),
                                      length) != HTTP_STATUS_CONTINUE)
            break;  // the server's answer below says why
    }
    if (cups().finish_dest_document(CUPS_HTTP_DEFAULT, dest, info.get()) >
        IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The job is already in the queue: a refused document must not leave it waiting there.
        const SpoolError error = server_error();
        cups().cancel_dest_job(CUPS_HTTP_DEFAULT, dest, job_id);
        return std::unexpected(error);
    }
    // The count goes from 0 to all sheets in one step. It means that the server accepted the
    // document, not that the sheets are printed.
    send({total, total});
    return {};
}

}  // namespace folionix::tolvo_print

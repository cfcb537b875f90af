/*
 * Decides whether a PDF can be taken up and gathers its structure report. MuPDF opens the file
 * first and supplies the version and the page list; failures there refuse the document. The
 * structure then comes from the program's own parser or, failing that, from the object reader, and
 * failures there only add a warning to a report that still has its pages. Progress goes to `steps`
 * along the way, with `listed` told at most once, before the structure walk begins.
 */
#include "render/mupdf/inspect_structure.hpp"

#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "cos/document.hpp"
#include "pages/page.hpp"
#include "render/inspect_document.hpp"
#include "render/mupdf/mupdf_document.hpp"
#include "render/mupdf/reader_source.hpp"
#include "render/page_job.hpp"

namespace folionix::render::inspect {

namespace {

using Kind = StructureError::Kind;

// A page shown with no area at all is taken as A4 portrait; one whose size is unusable after
// scaling as US Letter.
constexpr float kA4Width = 595.2756f, kA4Height = 841.8898f;
constexpr float kLetterWidth = 612, kLetterHeight = 792;
// A side no longer than this, in unscaled page units, counts as no area.
constexpr float kNoArea = 1.0f / 4096;

// The larger and the smaller of two values, a NaN giving way to the other.
double larger(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}
double smaller(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

// A page's values as read from its dictionary, before clipping and scaling; quarter_turns must
// already lie between 0 and 3.
struct RawPage {
    fz_rect media{};
    fz_rect crop{};
    float user_unit = 1;
    int quarter_turns = 0;
};

// Computes the box and shown size of one page. The box is the crop box clipped to the media box,
// neither scaled nor rotated; width and height are both. With media 0 0 612 792 and crop 100 100
// 700 400 the box is 100 100 612 400, and one quarter turn shows it as 300 by 512.
PageEntry page_entry(std::size_t index, const RawPage& raw) {
    PageEntry entry;
    entry.label = std::to_string(index + 1);
    const double x0 = larger(raw.media.x0, raw.crop.x0);
    const double y0 = larger(raw.media.y0, raw.crop.y0);
    // Keeps x1 from falling below x0 when the boxes do not meet: media 0 to 100 and crop 200 to
    // 300 give 200 to 200, a zero width that leads to A4 below.
    const double x1 = larger(x0, smaller(raw.media.x1, raw.crop.x1));
    const double y1 = larger(y0, smaller(raw.media.y1, raw.crop.y1));
    entry.box = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                 static_cast<float>(y1)};
    float w = static_cast<float>(x1 - x0);
    float h = static_cast<float>(y1 - y0);
    const float u = raw.user_unit;
    if (w <= kNoArea || h <= kNoArea) {
        w = kA4Width;
        h = kA4Height;
    } else {
        // The least size that still shows one unit once scaled.
        float m = 1 / u;
        // Rounding can leave 1/u a hair too small, so that scaling by u would fall below 1 and
        // turn a tiny page into Letter; the next float up prevents that. With u = 0.5, m is 2 and
        // a side of 1 is raised to 2, shown as 1.
        if (m * u < 1)
            m = std::nextafter(m, std::numeric_limits<float>::infinity());
        w = std::max(w, m);
        h = std::max(h, m);
    }
    w *= u;
    h *= u;
    if (raw.quarter_turns % 2 == 1)
        std::swap(w, h);
    // Catches what the steps above let through: NaN sides, a zero unit (infinity times 0 is NaN),
    // a negative unit, overflow, and an A4 page scaled below 1.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        w = kLetterWidth;
        h = kLetterHeight;
    }
    entry.width = w;
    entry.height = h;
    entry.rotation = static_cast<std::int16_t>(raw.quarter_turns * 90);
    return entry;
}

fz_rect rect_entry(fz_context* ctx, pdf_obj* array) {
    return pdf_is_array(ctx, array) ? pdf_to_rect(ctx, array) : fz_empty_rect;
}

// Every page's entry, each page looked up from the tree's root; the failure's text when the pages
// cannot be read so. (The tree's map would make each lookup direct, but loading and dropping it
// here leaves the map's allocations behind in the parser's memory.)
std::optional<std::string> read_pages(fz_context* ctx, pdf_document* doc,
                                      std::vector<PageEntry>& pages) {
    std::optional<std::string> failure;
    fz_try(ctx) {
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i) {
            // MuPDF lends the page object and the entries read from it, so nothing here is
            // dropped.
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            RawPage raw;
            raw.media = rect_entry(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
            pdf_obj* crop = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
            // Without a crop box the media box stands in, which makes the clipping in page_entry a
            // no-op.
            raw.crop = pdf_is_array(ctx, crop) ? pdf_to_rect(ctx, crop) : raw.media;
            // Read from the page alone, since UserUnit is not inheritable in PDF, unlike the boxes
            // and the rotation.
            pdf_obj* unit = pdf_dict_get(ctx, page, PDF_NAME(UserUnit));
            raw.user_unit = pdf_is_number(ctx, unit) ? pdf_to_real(ctx, unit) : 1;
            const int rotate =
                pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
            // Brings any rotation into 0 to 3, negatives included: -90 gives -1, then 3 (270
            // degrees); 450 gives 5, then 1. Angles between quarter turns are cut toward zero, so
            // 45 counts as 0.
            raw.quarter_turns = ((rotate / 90) % 4 + 4) % 4;
            pages.push_back(page_entry(static_cast<std::size_t>(i), raw));
        }
    }
    fz_catch(ctx) {
        // Pages pushed before the error remain in `pages`; the caller discards them when a failure
        // is returned.
        failure = fz_caught_message(ctx);
    }
    return failure;
}

// The version text and the pages as the page parser reads them.
std::expected<std::pair<std::string, std::vector<PageEntry>>, std::string> parsed_pages(
    const mupdf::MupdfDocument& parsed) {
    mupdf::MupdfDocument::Lease lease = parsed.lease();
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    // MuPDF gives the version as a two-digit number: 17 becomes "1.7" and 20 becomes "2.0".
    const int version = pdf_version(ctx, doc);
    std::string text = fmt::format("{}.{}", version / 10, version % 10);
    std::vector<PageEntry> pages;
    if (std::optional<std::string> failure = read_pages(ctx, doc, pages))
        return std::unexpected(std::move(*failure));
    return std::pair{std::move(text), std::move(pages)};
}

// The structure as the program's own parser reads it; none when that parser cannot open the
// file, had to repair it, or finds another number of pages than the page parser: the object
// reader reads such files instead. A crash here counts as none as well.
std::optional<StructureReport> own_parser_structure(const cos::SharedBuffer& bytes,
                                                    const std::optional<std::string>& password,
                                                    const std::vector<PageEntry>& pages) {
    try {
        auto document =
            cos::Document::open(bytes, cos::PasswordCredentials{password}, kStructureDecodeLimit);
        if (!document || !document->warnings->empty())
            return std::nullopt;
        // Counts page objects, not listings: a tree that lists one object twice among three pages
        // gives 2 against 3, and the file goes to the object reader.
        std::set<cos::ObjectId> distinct;
        for (const pages::Page& page : pages::catalog_pages(*document))
            distinct.insert(page.id);
        if (distinct.size() != pages.size())
            return std::nullopt;
        return inspect_document(*document, pages, bytes->size());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::expected<StructureReport, StructureError> inspect_structure(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password) {
    return inspect_structure(bytes, password, InspectionSteps{});
}

std::expected<StructureReport, StructureError> inspect_structure(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password,
    const InspectionSteps& steps) {
    // Reports a refusal to `listed` before returning it. Use it only until the page count is told;
    // after that it would call `listed` a second time.
    const auto refuse = [&](StructureError error) -> std::unexpected<StructureError> {
        if (steps.listed)
            steps.listed(std::unexpected(error));
        return std::unexpected(std::move(error));
    };
    // Starts as an error so that it never looks like an opened document before open_document has
    // answered.
    std::expected<std::shared_ptr<mupdf::MupdfDocument>, mupdf::LoadError> opened =
        std::unexpected(mupdf::LoadError{mupdf::LoadErrorKind::NoStructure, {}});
    try {
        opened = mupdf::open_document(bytes, password.value_or(std::string()));
    } catch (...) {
        return refuse(StructureError{
            Kind::Unreadable,
            fmt::format("the parser crashed: {}", panic_message(std::current_exception()))});
    }
    if (!opened) {
        // Each case must return, because the code below dereferences `opened`; a further kind of
        // load error needs its own returning case here.
        switch (opened.error().kind) {
            case mupdf::LoadErrorKind::Password:
                // Tests whether a password was given at all, which separates asking for one from
                // rejecting one.
                return refuse(
                    StructureError{password ? Kind::WrongPassword : Kind::PasswordRequired, {}});
            case mupdf::LoadErrorKind::NoStructure:
                return refuse(StructureError{
                    Kind::Unreadable, "no readable page tree or cross-reference data was found"});
            case mupdf::LoadErrorKind::Unsupported:
                return refuse(StructureError{
                    Kind::Unsupported,
                    fmt::format("encryption not supported: {}", opened.error().message)});
        }
    }
    if (steps.loaded)
        steps.loaded();
    std::expected<std::pair<std::string, std::vector<PageEntry>>, std::string> read =
        std::unexpected(std::string());
    try {
        read = parsed_pages(**opened);
    } catch (...) {
        read = std::unexpected(panic_message(std::current_exception()));
    }
    // Gives up this function's hold on the MuPDF document before another parser loads the same
    // bytes. The lease ended inside parsed_pages, and `opened` must not be dereferenced from here
    // on.
    opened->reset();
    if (!read)
        return refuse(StructureError{
            Kind::Unreadable, fmt::format("the page tree could not be read: {}", read.error())});
    auto& [version, pages] = *read;
    if (steps.listed) {
        if (pages.empty())
            steps.listed(
                std::unexpected(StructureError{Kind::Unreadable, "the document has no pages"}));
        else
            steps.listed(pages.size());
    }
    // A minimal report that stands if the structure cannot be read: when a parser throws, the
    // assignments below do not happen and these values remain.
    StructureReport report;
    report.version = version;
    report.file_size = bytes->size();
    report.pages = pages;
    try {
        if (std::optional<StructureReport> full = own_parser_structure(bytes, password, pages)) {
            report = std::move(*full);
        } else if (auto reader = ReaderSource::load(bytes, password); !reader) {
            report.warnings.push_back(
                fmt::format("Some document structure (bookmarks, comments, fields) could not be "
                            "read: {}",
                            reader.error()));
            report.fonts_not_gathered = true;
        } else {
            // The page list still comes from MuPDF; the object reader supplies only the document
            // to walk.
            report = inspect_document(reader->document(), pages, bytes->size());
            report.encrypted = reader->document().trailer.contains_key("Encrypt");
        }
        // Set again because a gathered report replaced the whole object, including the version and
        // size filled in above.
        report.version = version;
        report.file_size = bytes->size();
    } catch (...) {
        report.warnings.push_back(
            fmt::format("Document structure inspection crashed and was skipped: {}",
                        panic_message(std::current_exception())));
        report.fonts_not_gathered = true;
    }
    // Returned directly and not through `refuse`, since `listed` has already been told the
    // outcome.
    if (report.pages.empty())
        return std::unexpected(StructureError{Kind::Unreadable, "the document has no pages"});
    return report;
}

}  // namespace folionix::render::inspect

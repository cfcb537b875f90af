/*
 * Links the optimizer dialog to the engine. Before a run, optimizer_options and hidden_categories
 * translate the form; run_optimize_job then does the work and turns exceptions into error values.
 * While it runs, stage_view words each progress report, and afterwards optimize_summary and
 * copy_worth_saving judge the report together with the separately counted discarded items. The
 * functions share no state, so the caller carries the results from one to the next.
 */
#include "ui/commands/optimize_job.hpp"

#include <algorithm>
#include <exception>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::optimize {

namespace {

// Converts the dialog's ImageSettings into the optimizer's type of the same name. The compression
// is carried over by number, so both enumerations must give the same number to the same method.
folionix::optimize::ImageSettings image_settings(const ImageSettings& images) {
    return folionix::optimize::ImageSettings{
        images.target_ppi, images.threshold_ppi,
        static_cast<folionix::optimize::ImageCompression>(images.compression), images.quality,
        images.downsample};
}

StageView shown(std::string_view translated, float fraction) {
    return StageView{std::string(translated), fraction};
}

}  // namespace

folionix::optimize::Options optimizer_options(const OptimizerForm& form) {
    const Flags& flags = form.flags;
    // The members are filled by position. Most of them are neighbouring flags, so two in the wrong
    // order would still compile and switch on the wrong operation.
    return folionix::optimize::Options{
        image_settings(form.color_images), image_settings(form.gray_images),
        flags.merge_image_fragments,       flags.discard_thumbnails,
        flags.discard_alternate_images,    flags.discard_tags,
        flags.discard_print_settings,      flags.flate_encode,
        flags.remove_invalid_links,        flags.remove_unreferenced_destinations};
}

// The codes come out in order of first appearance and without repeats: Comments, Metadata,
// Comments gives two codes, Comments first.
std::vector<std::uint8_t> hidden_categories(const OptimizerForm& form) {
    using redact::sanitize::HiddenCategory;
    std::vector<std::uint8_t> codes;
    auto add = [&](HiddenCategory category) {
        const auto code = static_cast<std::uint8_t>(category);
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    };
    for (const HiddenInfoKind kind : form.remove_kinds) {
        // There is no default, so the compiler can warn when a new kind isn't handled here.
        switch (kind) {
            case HiddenInfoKind::Metadata:
                add(HiddenCategory::Metadata);
                break;
            case HiddenInfoKind::FileAttachments:
                add(HiddenCategory::FileAttachments);
                break;
            case HiddenInfoKind::Bookmarks:
                add(HiddenCategory::Bookmarks);
                break;
            case HiddenInfoKind::FormFields:
                add(HiddenCategory::FormFields);
                break;
            case HiddenInfoKind::Comments:
                add(HiddenCategory::Comments);
                break;
            case HiddenInfoKind::LinksActionsScripts:
                add(HiddenCategory::LinksActionsScripts);
                break;
            case HiddenInfoKind::HiddenText:
                add(HiddenCategory::HiddenText);
                break;
            case HiddenInfoKind::HiddenLayers:
                add(HiddenCategory::HiddenLayers);
                break;
            case HiddenInfoKind::PrivateData:
                add(HiddenCategory::PrivateData);
                break;
            // The dialog offers no box for overlapping objects, and nothing removes them.
            case HiddenInfoKind::OverlappingObjects:
                break;
        }
    }
    return codes;
}

// Takes over the input. A failure reaches the caller as an unexpected value whether the engine
// returns it or throws it, so there is one error path to handle.
std::expected<engine::OptimizeResult, engine::Error> run_optimize_job(
    engine::OptimizeInput input, const engine::OptimizeProgress& progress) {
    try {
        return engine::optimize(std::move(input), progress);
    } catch (const std::exception& failure) {
        return std::unexpected(engine::Error::message(failure.what()));
    } catch (...) {
        return std::unexpected(engine::Error::message("unknown error"));
    }
}

// Gives each stage its own part of the progress bar, rising from 0 through 0.03, 0.05 to 0.8 for
// the images and 0.85 to 0.9. It never reaches 1, since even the last stage is still writing.
StageView stage_view(const engine::OptimizeStage& stage, bool cancelling) {
    StageView view;
    switch (stage.stage) {
        case 0:
            // The hidden information chosen in the dialog goes before the optimiser's pass.
            view = shown(i18n::tr("Optimizing… removing user data"), 0);
            break;
        case 1:
            view = shown(i18n::tr("Optimizing… merging image fragments"), 0.03f);
            break;
        case 2: {
            // `done` counts finished images, so adding 1 names the one in work, and the cap stops
            // it at the total. With 1 of 4 done the text says image 2 of 4 and the fraction is
            // 0.05 + 0.75 * 0.25 = 0.2375.
            const std::uint64_t total = std::max<std::uint64_t>(stage.total, 1);
            const std::uint64_t done = std::min(stage.done + 1, total);
            view.text = i18n::fill_placeholders(
                i18n::tr("Optimizing… image {d} of {t}"),
                {{"d", std::to_string(done)}, {"t", std::to_string(total)}});
            // A total of 0 would divide by zero, so it counts as the end of the image stage.
            view.fraction =
                stage.total == 0
                    ? 0.8f
                    : 0.05f + 0.75f * static_cast<float>(std::min(stage.done, stage.total)) /
                                  static_cast<float>(stage.total);
            break;
        }
        case 3:
            view = shown(i18n::tr("Optimizing… cleaning up"), 0.8f);
            break;
        case 4:
            view = shown(i18n::tr("Optimizing… merging identical objects"), 0.85f);
            break;
        default:
            view = shown(i18n::tr("Optimizing… writing the copy"), 0.9f);
            break;
    }
    // Only the text is replaced; the bar keeps the place it had reached.
    if (cancelling)
        view.text = std::string(i18n::tr("Cancelling…"));
    return view;
}

// The result is meant to follow other text, hence the leading semicolon: two parts A and B give ";
// A, B". When nothing was optimized or discarded it is empty and can be appended all the same.
std::string optimize_summary(const folionix::optimize::Report& report,
                             std::uint64_t items_discarded) {
    std::vector<std::string> parts;
    const std::uint64_t images = report.images_downsampled + report.images_recompressed;
    if (images > 0) {
        parts.push_back(i18n::tr_plural(i18n::current_language(), images, "{n} image optimized",
                                        "{n} images optimized"));
    }
    if (items_discarded > 0) {
        parts.push_back(i18n::tr_plural(i18n::current_language(), items_discarded,
                                        "{n} item discarded", "{n} items discarded"));
    }
    std::string summary;
    // An empty summary marks the first part, which gets the semicolon; later ones get a comma.
    for (const std::string& part : parts)
        summary += (summary.empty() ? "; " : ", ") + part;
    return summary;
}

// A smaller copy is always worth saving. One of equal or greater size counts only in advanced mode
// and only if something was removed: 1000 bytes before and after with one link removed gives true,
// with nothing but recompressed images false.
bool copy_worth_saving(std::uint64_t before, std::uint64_t after, bool advanced,
                       const folionix::optimize::Report& report, std::uint64_t items_discarded) {
    if (after < before) return true;
    if (!advanced) return false;
    // Re-encoded streams and images that came out no smaller are no gain; removals are.
    return items_discarded > 0 || report.thumbnails_removed > 0 ||
           report.alternates_removed > 0 || report.print_settings_removed > 0 ||
           report.links_removed > 0 || report.bookmarks_cleared > 0 ||
           report.destinations_removed > 0 || report.unused_xobjects_removed > 0 ||
           report.structure_removed;
}

}  // namespace folionix::ui::optimize

/*
 * Reads drafts and display texts out of a document, and turns edited drafts back into edit
 * operations. Each draft carries the id of the document it was read from, and
 * doc_properties_fields compares that id first, so a draft left over from another document yields
 * no edit. The edits are returned to the caller, not applied here. The remaining functions are
 * formatting and permission rules that work on their arguments alone, apart from the current
 * language in file_size_text.
 */
#include "ui/dialogs/properties.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/document/permissions.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "organize/info_entries.hpp"
#include "ui/dialogs/metadata_changes.hpp"

namespace folionix::ui::dialogs {

namespace {

constexpr std::uint64_t props_kibibyte = 1024;
constexpr std::uint64_t props_mebibyte = 1024 * 1024;
constexpr std::uint64_t props_max_revision_buttons = 12;

// One matching bit is enough. A right that needs two bits together takes two calls, as
// high-quality printing does below.
bool props_holds(std::uint32_t bits, std::uint32_t any_of) {
    return (bits & any_of) != 0;
}

}  // namespace

DocInfoDraft read_doc_info(const engine::OpenDocument& doc) {
    DocInfoDraft draft;
    draft.document_id = doc.id;
    if (!doc.document)
        return draft;
    const cos::Document& document = *doc.document;
    // Paired with DESCRIPTION_KEYS by index, so the order must stay title, author, subject,
    // keywords. The `typed` array in doc_properties_fields depends on the same order.
    std::string* const texts[] = {&draft.title, &draft.author, &draft.subject, &draft.keywords};
    for (std::size_t i = 0; i < DESCRIPTION_KEYS.size(); ++i)
        *texts[i] = folionix::organize::info_string(document, DESCRIPTION_KEYS[i]).value_or("");
    return draft;
}

ViewSettingsDraft read_view_draft(const engine::OpenDocument& doc) {
    ViewSettingsDraft draft;
    draft.document_id = doc.id;
    if (doc.document)
        draft.settings = folionix::organize::read_view_settings(*doc.document);
    return draft;
}

std::vector<engine::EditOp> doc_properties_fields(const engine::OpenDocument& doc,
                                                  const std::optional<DocInfoDraft>& info,
                                                  const std::optional<ViewSettingsDraft>& view) {
    std::vector<engine::EditOp> edits;
    if (info && info->document_id == doc.id && doc.document) {
        const std::string* const typed[] = {&info->title, &info->author, &info->subject,
                                            &info->keywords};
        std::vector<std::pair<std::string, std::string>> form;
        for (std::size_t i = 0; i < DESCRIPTION_KEYS.size(); ++i)
            form.emplace_back(std::string(DESCRIPTION_KEYS[i]), *typed[i]);
        edits = metadata_changes(*doc.document, form);
    }
    if (view && view->document_id == doc.id) {
        // Read afresh from the document rather than remembered from when the dialog opened, so the
        // comparison is with what it holds now.
        const folionix::organize::ViewSettings current = read_view_draft(doc).settings;
        if (!(view->settings == current)) {
            edits.push_back(engine::EditOp{
                engine::EditOp::ChangeInitialView{engine::Boxed<engine::ViewSettings>(view->settings)}});
        }
    }
    return edits;
}

std::string file_size_text(std::uint64_t bytes) {
    const std::string exact =
        i18n::tr_plural(i18n::current_language(), bytes, "{n} byte", "{n} bytes");
    std::string rounded;
    // The unit is chosen from the exact size, before rounding: 1536 bytes gives 1.5 KB, and
    // 1048575 bytes is still below a mebibyte and gives 1024.0 KB.
    if (bytes < props_kibibyte) {
        rounded = exact;
    } else if (bytes < props_mebibyte) {
        rounded = fmt::format("{:.1f} KB", static_cast<double>(bytes) / props_kibibyte);
    } else {
        rounded = fmt::format("{:.1f} MB", static_cast<double>(bytes) / props_mebibyte);
    }
    return fmt::format("{} ({})", rounded, exact);
}

std::string page_size_text(double width, double height, folionix::settings::Units units) {
    // Sizes arrive in points, 72 to the inch. A 612 by 792 page is 8.50 × 11.00 in inches: 612 /
    // 72 and 792 / 72, with two decimals.
    double factor = 1;
    int decimals = 1;
    std::string_view unit = "pt";
    switch (units) {
    case folionix::settings::Units::Inches: factor = 1.0 / 72; decimals = 2; unit = "in"; break;
    case folionix::settings::Units::Millimetres: factor = 25.4 / 72; decimals = 1; unit = "mm"; break;
    case folionix::settings::Units::Centimetres: factor = 2.54 / 72; decimals = 2; unit = "cm"; break;
    case folionix::settings::Units::Points: break;
    }
    return fmt::format("{:.{}f} \u00d7 {:.{}f} {}", width * factor, decimals, height * factor,
                       decimals, unit);
}

std::string font_description(const FontFacts& font) {
    std::string text = font.subtype;
    if (font.encoding)
        text += " \u00b7 " + *font.encoding;
    // The subset flag is tested first, so a font that has it is described as embedded whatever its
    // `embedded` flag says.
    if (font.subset) {
        text += " \u00b7 Embedded subset";
    } else if (font.embedded) {
        text += " \u00b7 Embedded";
    } else {
        text += " \u00b7 Not embedded (substituted)";
    }
    return text;
}

std::vector<std::uint64_t> revision_buttons(std::uint64_t revisions) {
    std::vector<std::uint64_t> numbers;
    // Decrementing before the push leaves out the newest revision, which is the current one. With
    // 4 revisions the result is 3, 2, 1; with 20 it is 19 down to 8; with 0 or 1 it is empty.
    for (std::uint64_t n = revisions; n > 1 && numbers.size() < props_max_revision_buttons;)
        numbers.push_back(--n);
    return numbers;
}

std::string magnification_text(const folionix::organize::Magnification& magnification) {
    using Kind = folionix::organize::Magnification::Kind;
    if (magnification.kind == Kind::Percent) {
        // An infinite or NaN percentage shows as 100%.
        const double percent = std::isfinite(magnification.percent) ? magnification.percent : 100;
        // Rounding first sends halves away from zero, so 62.5 shows as 63%; the format alone would
        // round that tie to the even 62.
        return fmt::format("{:.0f}%", std::round(percent));
    }
    // The kind's numeric value indexes the label table, so the two must keep the same order. A
    // value beyond the table shows the first label.
    const auto index = static_cast<std::size_t>(magnification.kind);
    return std::string(magnification_labels[index < magnification_labels.size() ? index : 0]);
}

SecurityRows security_rows(const engine::EncryptionInfo& info) {
    SecurityRows rows;
    const bool unrestricted = info.owner_unlocked;
    const std::uint32_t p = info.permissions;
    // A protection change waiting for a save takes precedence over how the file was opened. Only
    // this text and the unlock button depend on it; the permission rows still follow the current
    // permissions.
    if (info.security_changed) {
        rows.opened_with = "\u2014 (protection is applied when you save)";
    } else if (info.owner_unlocked) {
        rows.opened_with = "Owner password (no restrictions apply)";
    } else {
        rows.opened_with = "User password";
    }
    using namespace engine;
    // High resolution takes both print bits. The plain print bit alone gives low resolution, and
    // the high-quality bit alone gives no printing.
    if (unrestricted || (props_holds(p, kPermitPrint) && props_holds(p, kPermitHighQualityPrint))) {
        rows.printing = "High resolution";
    } else if (props_holds(p, kPermitPrint)) {
        rows.printing = "Low resolution";
    } else {
        rows.printing = "Not allowed";
    }
    // Same order as security_row_labels. Where two bits are joined, either one allows the row:
    // with only the assembly bit set, "Document assembly" is allowed while "Changing the document"
    // is not.
    constexpr std::array<std::uint32_t, 6> row_bits = {
        kPermitModify,        kPermitModify | kPermitAssemble, kPermitCopy,
        kPermitAccessibility, kPermitAnnotate,                 kPermitAnnotate | kPermitFillForms};
    for (std::size_t i = 0; i < row_bits.size(); ++i)
        rows.allowed[i] = unrestricted || props_holds(p, row_bits[i]);
    // Unlocking is offered only when there is something to lift: at least one bit of the
    // restriction mask must be missing from the permissions.
    rows.show_unlock = !info.security_changed && !info.owner_unlocked &&
                       (p & kRestrictionMask) != kRestrictionMask;
    return rows;
}

}  // namespace folionix::ui::dialogs

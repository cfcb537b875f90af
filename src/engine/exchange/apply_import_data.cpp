// The import-form-data edit: the file's contents and name travel in the edit, so undo and
// replay need no access to the file itself. What the file holds is read from its content; the
// name only says whether text in it is tab-separated.
#include <fmt/format.h>

#include "base/try.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/placement_rules.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/entry_matching.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/xfa_form_data.hpp"

namespace folionix::engine {
namespace {

// Says which values of the file went nowhere: without it an import that fills some fields
// reads as if it had filled them all. The summary keeps the first names; the rest are counted.
std::string unmatched_note(const exchange::ImportSummary& summary) {
    const std::vector<std::string>& names = summary.unmatched;
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            listed += ", ";
        // Controls would draw as boxes; the name is shown as a reader of the file sees it.
        listed += "\u201C" + exchange::carried_name(names[i]) + "\u201D";
    }
    if (summary.unmatched_count > names.size())
        listed += fmt::format(" and {} more", summary.unmatched_count - names.size());
    if (summary.unmatched_count == 1)
        return fmt::format("No field of this form is named {}: its value was not imported", listed);
    return fmt::format("No fields of this form are named {}: their values were not imported",
                       listed);
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::ImportFormData& op,
                        ChangeContext& context) {
    if (!op.bytes) return std::unexpected(Error::message("the data file is empty"));
    exchange::ImportSummary summary;
    const std::optional<cos::Bytes> utf16 = exchange::utf16_as_utf8(*op.bytes);
    const cos::ByteView bytes = utf16 ? cos::ByteView(*utf16) : cos::ByteView(*op.bytes);
    const exchange::TextReading reading = exchange::text_reading_for(op.file_name);
    const exchange::DataKind kind = exchange::recognise_data(bytes, reading);
    // XFA data (an XDP, a datasets packet or the form's data root) replaces an XFA form's data;
    // the fields then show it.
    if (kind == exchange::DataKind::Xml && exchange::has_xfa(document)) {
        const std::string_view text = exchange::xml_text(bytes);
        if (is_xfa_data(text)) return exchange::import_xfa_data(document, bytes, summary, context);
    }
    // A value past the bound refuses the file before any reader spends memory on it.
    FOLIONIX_TRY_VOID(exchange::check_value_lengths(bytes, kind));
    // Comments first, then field values: a file of comments alone is a good import too.
    switch (kind) {
        case exchange::DataKind::Xfdf:
            summary.comments = FOLIONIX_TRY(exchange::import_xfdf_comments(document, bytes));
            break;
        case exchange::DataKind::Fdf:
            summary.comments = FOLIONIX_TRY(exchange::import_fdf_comments(document, bytes));
            break;
        default: break;
    }
    // The card of an import made on a worker: reading the file, then the fields set one by one.
    const edit::ProgressStretch told{&context.progress, 0.0, 0.95};
    told.at(0.05);
    const std::vector<exchange::FieldData> data =
        FOLIONIX_TRY(exchange::read_field_data(bytes, reading));
    const edit::ProgressStretch setting = told.part(0.3, 1.0);
    setting.at(0);
    FOLIONIX_TRY_VOID(exchange::import_field_data(
        document, data, summary,
        [&setting](std::size_t done, std::size_t total) { setting.step(done, total); }));
    // Values the form refused still make a change worth keeping; only a file that shares
    // nothing with the document is refused, so an import never records an empty change.
    if (summary.nothing_matched())
        return std::unexpected(Error::message("nothing in the file matches this document"));
    if (summary.unmatched_count > 0)
        context.notes.push_back(unmatched_note(summary));
    return {};
}

}  // namespace folionix::engine

// The import-form-data edit: the file's contents and name travel in the edit, so undo and
// replay need no access to the file itself. The name only labels the edit; what the file holds
// is read from its content.
#include "base/try.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::ImportFormData& op, ChangeContext&) {
    if (!op.bytes) return std::unexpected(Error::message("the data file is empty"));
    // Comments first, then field values: a file of comments alone is a good import too.
    std::uint64_t comments = 0;
    switch (exchange::recognise_data(*op.bytes)) {
        case exchange::DataKind::Xfdf:
            comments = FOLIONIX_TRY(exchange::import_xfdf_comments(document, *op.bytes));
            break;
        case exchange::DataKind::Fdf:
            comments = FOLIONIX_TRY(exchange::import_fdf_comments(document, *op.bytes));
            break;
        default: break;
    }
    auto data = exchange::read_field_data(*op.bytes);
    if (!data) return std::unexpected(data.error());
    if (comments > 0 && data->empty()) return {};
    auto imported = exchange::import_field_data(document, *data);
    if (!imported && comments == 0) return std::unexpected(imported.error());
    return {};
}

}  // namespace folionix::engine

// The import-form-data edit: the file's contents and name travel in the edit, so undo and
// replay need no access to the file itself.
#include "engine/commands/apply_kinds.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::ImportFormData& op, ChangeContext&) {
    if (!op.bytes) return std::unexpected(Error::message("the data file is empty"));
    // Comments first, then field values: a file of comments alone is a good import too.
    auto xfdf_comments = exchange::import_xfdf_comments(document, *op.bytes);
    if (!xfdf_comments) return std::unexpected(xfdf_comments.error());
    auto fdf_comments = exchange::import_fdf_comments(document, *op.bytes);
    if (!fdf_comments) return std::unexpected(fdf_comments.error());
    const std::uint64_t comments = *xfdf_comments + *fdf_comments;
    auto data = exchange::read_field_data(*op.bytes, op.file_name);
    if (!data) return std::unexpected(data.error());
    if (comments > 0 && data->empty()) return {};
    auto imported = exchange::import_field_data(document, *data);
    if (!imported && comments == 0) return std::unexpected(imported.error());
    return {};
}

}  // namespace folionix::engine

#include "forms/author/rename_field.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/author/entry_writers.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"

namespace folionix::forms {

Result<std::string> rename_field(cos::Document& document, std::string_view full_name,
                                 std::string_view new_partial_name) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    const std::string trimmed(base::trim_white_space(new_partial_name));
    if (trimmed.empty() || trimmed.find('.') != std::string::npos) {
        return std::unexpected(
            FormError::message("field names can't be empty or contain a period"));
    }
    const std::size_t last_dot = field->name.rfind('.');
    const std::string prefix =
        last_dot == std::string::npos ? std::string() : field->name.substr(0, last_dot + 1);
    const std::string new_full_name = prefix + trimmed;
    if (new_full_name == field->name) {
        return new_full_name;
    }
    const bool taken = std::any_of(listed.begin(), listed.end(), [&](const Field& other) {
        return other.name == new_full_name ||
               (other.name.size() > new_full_name.size() && other.name.starts_with(new_full_name) &&
                other.name[new_full_name.size()] == '.');
    });
    if (taken) {
        return std::unexpected(
            FormError::message(fmt::format("a field named {} already exists", quoted(trimmed))));
    }
    FOLIONIX_TRY_VOID(set_partial_name(document, field->id, trimmed));
    return new_full_name;
}

}  // namespace folionix::forms

// The tagging edits: each works on the session's working copy, which the commit drops when an
// edit refuses part-way.
#include <fmt/format.h>

#include "a11y/tags/artifact.hpp"
#include "a11y/tags/auto_tag.hpp"
#include "a11y/tags/form_fields.hpp"
#include "a11y/tags/tag_edit.hpp"
#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {

namespace {

template <typename T, typename E>
Result<void> reported(const std::expected<T, E>& result) {
    if (!result) return std::unexpected(Error::message(result.error().to_string()));
    return {};
}

cos::ObjectId id_of(const TagId& tag) { return {tag.object, tag.generation}; }

constexpr std::uint8_t kLastTagProperty = static_cast<std::uint8_t>(a11y::tags::TagProperty::Lang);

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::AutoTagText&, ChangeContext&) {
    return reported(a11y::tags::auto_tag_text(document));
}

Result<void> apply_kind(cos::Document& document, const EditOp::TagFormFields&, ChangeContext&) {
    // This edit refuses with plain texts rather than an error enumeration.
    const auto tagged = a11y::tags::tag_form_fields(document);
    if (!tagged) return std::unexpected(Error::message(tagged.error()));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetAltText& op, ChangeContext&) {
    return reported(a11y::tags::set_alt_text(document, op.element, document.generation_of(op.element),
                                             op.alt ? std::optional<std::string_view>(*op.alt)
                                                    : std::nullopt));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ChangeTagProperties& op,
                        ChangeContext&) {
    if (op.property > kLastTagProperty) {
        return std::unexpected(Error::message(fmt::format("unknown tag property {}", op.property)));
    }
    return reported(a11y::tags::set_tag_properties(
        document, id_of(op.element), static_cast<a11y::tags::TagProperty>(op.property),
        op.text ? std::optional<std::string_view>(*op.text) : std::nullopt));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MoveTag& op, ChangeContext&) {
    return reported(a11y::tags::move_tag(document, id_of(op.tag), id_of(op.anchor), op.after));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MarkFigureDecorative& op,
                        ChangeContext&) {
    return reported(a11y::alt::mark_figure_decorative(
        document, {op.element, document.generation_of(op.element)}));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MarkContentAsArtifact& op,
                        ChangeContext&) {
    return reported(a11y::tags::mark_content_as_artifact(document, id_of(op.element)));
}

}  // namespace folionix::engine

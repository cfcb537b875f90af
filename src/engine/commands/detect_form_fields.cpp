/*
 * Turns form field candidates found on pages into one batch of edits and applies it as a single
 * change. Each candidate yields an operation that adds the field and, for a comb or a turned page,
 * a second one that adjusts it by name.
 */
#include "engine/commands/detect_form_fields.hpp"

#include "base/try.hpp"
#include "engine/session/engine.hpp"
#include "forms/author/patch_field.hpp"

namespace folionix::engine {

namespace {

// A text field taller than this gets room for more than one line.
constexpr double kMultilineHeight = 30;

NewField new_field(const FieldCandidate& candidate) {
    if (candidate.kind == forms::kDetectedCheckBox)
        return NewField{NewField::CheckBox{}};
    // A comb stays single-line however tall it is, since PDF character cells don't apply to
    // multi-line text.
    if (candidate.kind == forms::kDetectedComb)
        return NewField{NewField::Text{false}};
    const auto& r = candidate.rect;
    // On a page turned by 90 or 270 degrees the lines of text stack along x, so the width is what
    // makes room for them. A rect 200 wide and 20 high is single-line at rotation 0 but multi-line
    // at 90.
    const bool upright = candidate.rotation % 180 == 0;
    const double extent = upright ? r[3] - r[1] : r[2] - r[0];
    return NewField{NewField::Text{extent > kMultilineHeight}};
}

}  // namespace

EditOp detect_fields_edit(std::span<const FieldCandidate> candidates) {
    EditOp::Batch batch{kDetectFormFieldsName, {}};
    for (const FieldCandidate& c : candidates) {
        const Rect rect{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        batch.operations.push_back(EditOp{EditOp::AddField{c.name, new_field(c), c.page, rect}});
        const bool comb = c.kind == forms::kDetectedComb;
        // An unturned field that is no comb is complete once added and needs no second operation.
        if (c.rotation == 0 && !comb)
            continue;
        FieldPatch patch;
        if (c.rotation != 0) {
            patch.rect = rect;
            patch.widget = 0;
            forms::FieldPatch turn;
            turn.rotation = forms::WidgetRotation{0, c.rotation};
            patch.full = std::make_shared<const forms::FieldPatch>(std::move(turn));
        }
        if (comb) {
            patch.max_length = static_cast<std::uint32_t>(c.comb_cells);
            patch.flag_changes.emplace_back(kFlagComb, true);
        }
        // Must follow the AddField of the same name, because the field has to exist before it can
        // be changed.
        batch.operations.push_back(EditOp{EditOp::ChangeFieldProperties{c.name, std::move(patch)}});
    }
    return EditOp{std::move(batch)};
}

Result<std::vector<std::string>> detect_form_fields(
    Engine& engine, std::uint64_t document_id, std::span<const std::uint64_t> pages,
    std::shared_ptr<render::PageEngine> page_engine) {
    const std::vector<FieldCandidate> candidates =
        find_form_field_candidates(engine, document_id, pages, std::move(page_engine));
    if (candidates.empty())
        return std::vector<std::string>{};
    std::vector<std::string> names;
    for (const FieldCandidate& c : candidates)
        names.push_back(c.name);
    // If the change fails, its error is returned and the collected names are dropped, so names are
    // reported only for fields that were added.
    FOLIONIX_TRY_VOID(engine.apply_change(document_id, detect_fields_edit(candidates)));
    return names;
}

}  // namespace folionix::engine

#include "ui/dialogs/alt_text.hpp"

#include "a11y/figures.hpp"
#include "base/white_space.hpp"

namespace folionix::ui::alt {

std::vector<Figure> figures(const cos::Document& document) {
    std::vector<Figure> found;
    for (const folionix::a11y::alt::Figure& figure : folionix::a11y::alt::figures(document)) {
        found.push_back(Figure{figure.page, figure.alt_text, figure.id.number});
    }
    return found;
}

AltTextState open_state(std::uint64_t document, std::vector<Figure> found) {
    AltTextState state;
    state.document = document;
    for (const Figure& figure : found) state.texts.push_back(figure.alt.value_or(""));
    state.decorative.assign(found.size(), false);
    state.figures = std::move(found);
    return state;
}

std::optional<engine::EditOp> alt_text_edit(const AltTextState& state) {
    engine::EditOp::Batch batch;
    batch.name = "Set alternate text";
    for (std::size_t i = 0; i < state.figures.size(); ++i) {
        const Figure& figure = state.figures[i];
        if (i < state.decorative.size() && state.decorative[i]) {
            batch.operations.push_back(
                engine::EditOp{engine::EditOp::MarkFigureDecorative{figure.element}});
            continue;
        }
        const std::string& typed = i < state.texts.size() ? state.texts[i] : std::string();
        if (base::trim_white_space(typed) == base::trim_white_space(figure.alt.value_or("")))
            continue;
        batch.operations.push_back(
            engine::EditOp{engine::EditOp::SetAltText{typed, figure.element}});
    }
    if (batch.operations.empty()) return std::nullopt;
    return engine::EditOp{std::move(batch)};
}

}  // namespace folionix::ui::alt

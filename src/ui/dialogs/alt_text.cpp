#include "ui/dialogs/alt_text.hpp"

#include <unordered_map>
#include <unordered_set>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"

namespace folionix::ui::alt {

namespace {

constexpr std::size_t kMaxFigureVisits = 100'000;
constexpr int kMaxFigureRoleSteps = 32;

std::string figure_role_of(std::string role, const cos::Dictionary& role_map) {
    for (int step = 0; step < kMaxFigureRoleSteps; ++step) {
        const auto mapped = role_map.get_name(role);
        if (!mapped || *mapped == role) break;
        role = std::string(*mapped);
    }
    return role;
}

}  // namespace

std::vector<Figure> figures(const cos::Document& document) {
    std::vector<Figure> found;
    const auto root = document.root_id();
    if (!root) return found;
    const auto catalog = document.resolve_dict(cos::Object(*root));
    if (!catalog) return found;
    const cos::Object* tree_entry = catalog->get("StructTreeRoot");
    if (tree_entry == nullptr) return found;
    const auto tree = document.resolve_dict(*tree_entry);
    if (!tree) return found;
    cos::Dictionary role_map;
    if (const cos::Object* entry = tree->get("RoleMap")) {
        if (auto map = document.resolve_dict(*entry)) role_map = std::move(*map);
    }
    std::unordered_map<std::uint32_t, std::uint64_t> page_index;
    const auto pages = pages::catalog_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i) page_index[pages[i].id.number] = i;

    // Depth first, children in order: a stack of kids still to visit, last child pushed first.
    std::vector<cos::Object> stack;
    if (const cos::Object* kids = tree->get("K")) stack.push_back(*kids);
    std::unordered_set<std::uint32_t> visited;
    std::size_t visits = 0;
    while (!stack.empty() && visits++ < kMaxFigureVisits) {
        cos::Object item = std::move(stack.back());
        stack.pop_back();
        if (const auto* array = item.as_array()) {
            for (auto it = array->rbegin(); it != array->rend(); ++it) stack.push_back(*it);
            continue;
        }
        const auto ref = item.as_reference();
        if (ref && !visited.insert(ref->number).second) continue;
        const auto dict = document.resolve_dict(item);
        if (!dict) continue;
        const auto type = dict->get_name("Type");
        if (type && *type != "StructElem") continue;
        const auto role = dict->get_name("S");
        if (!role) continue;
        if (ref && figure_role_of(std::string(*role), role_map) == "Figure") {
            Figure figure;
            figure.element = ref->number;
            if (const auto page = dict->get_reference("Pg")) {
                if (const auto at = page_index.find(page->number); at != page_index.end())
                    figure.page = at->second;
            }
            const cos::SharedObject alt = document.resolve(dict->get("Alt") ? *dict->get("Alt")
                                                                            : cos::Object());
            if (alt) {
                if (const auto* text = alt->as_string())
                    figure.alt = cos::decode_text_string(text->bytes);
            }
            found.push_back(std::move(figure));
        }
        if (const cos::Object* kids = dict->get("K")) stack.push_back(*kids);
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

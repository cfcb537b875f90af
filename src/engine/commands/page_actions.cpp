#include "engine/commands/page_actions.hpp"

#include "cos/text_string.hpp"
#include "engine/session/engine.hpp"
#include "cos/object_id_set.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"

namespace folionix::engine::js {
namespace {

std::optional<cos::Dictionary> catalog_of(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    return root ? document.resolve_dict(*root) : std::nullopt;
}

// The script of an action dictionary whose type is JavaScript.
std::optional<std::string> javascript_of(const cos::Document& document, const cos::Object* action) {
    if (action == nullptr) return std::nullopt;
    const std::optional<cos::Dictionary> dict = document.resolve_dict(*action);
    if (!dict || dict->get_name("S") != "JavaScript") return std::nullopt;
    return forms::action_script(document, *action);
}

// The entry `key` of the /AA dictionary of `owner`.
const cos::Object* additional_action(const cos::Document& document,
                                     const std::optional<cos::Dictionary>& owner,
                                     std::string_view key, std::optional<cos::Dictionary>& actions) {
    const cos::Object* aa = owner ? owner->get("AA") : nullptr;
    actions = aa ? document.resolve_dict(*aa) : std::nullopt;
    return actions ? actions->get(key) : nullptr;
}

std::optional<std::string> text_of(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::String* s = resolved->as_string()) return cos::decode_text_string(s->bytes);
    return std::nullopt;
}

// The file a Launch action names: F as a string or a file specification's UF or F, else the
// platform entries' F.
std::string launch_target(const cos::Document& document, const cos::Dictionary& action) {
    for (const std::string_view key : {"F", "Unix", "Win", "Mac"}) {
        const cos::Object* entry = action.get(key);
        if (entry == nullptr) continue;
        if (auto text = text_of(document, entry)) return *text;
        if (const auto spec = document.resolve_dict(*entry))
            for (const std::string_view name : {"UF", "F"})
                if (auto text = text_of(document, spec->get(name))) return *text;
    }
    return {};
}

// The page's annotations, each listed once, in the order of its /Annots.
std::vector<cos::ObjectId> annotation_ids(const cos::Document& document,
                                          const cos::Dictionary& page) {
    std::vector<cos::ObjectId> ids;
    const cos::Object* annots = page.get("Annots");
    if (annots == nullptr) return ids;
    const cos::SharedObject resolved = document.resolve(*annots);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr) return ids;
    cos::ObjectIdSet seen;
    for (const cos::Object& element : *array)
        if (const auto id = element.as_reference(); id && seen.insert(*id).second) ids.push_back(*id);
    return ids;
}

// The fully qualified name of the field a widget belongs to: the partial names (/T) from the
// top of its Parent chain down, joined by dots; none when no node of the chain is named.
std::optional<std::string> field_name(const cos::Document& document, cos::ObjectId widget) {
    std::vector<std::string> parts;
    cos::ObjectIdSet climbed;
    std::optional<cos::ObjectId> current = widget;
    while (current && climbed.insert(*current).second && climbed.size() <= forms::kMaxParentClimb) {
        const std::optional<cos::Dictionary> node = document.resolve_dict(cos::Object(*current));
        if (!node) break;
        if (auto part = text_of(document, node->get("T"))) parts.push_back(std::move(*part));
        const cos::Object* parent = node->get("Parent");
        current = parent ? parent->as_reference() : std::nullopt;
    }
    if (parts.empty()) return std::nullopt;
    std::string name;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        name += (name.empty() ? "" : ".") + *part;
    return name;
}

}  // namespace

OpenAction document_open_action(const cos::Document& document) {
    const std::optional<cos::Dictionary> catalog = catalog_of(document);
    const cos::Object* entry = catalog ? catalog->get("OpenAction") : nullptr;
    const std::optional<cos::Dictionary> action = entry ? document.resolve_dict(*entry) : std::nullopt;
    if (!action) return {};
    const std::optional<std::string_view> type = action->get_name("S");
    if (!type || *type == "GoTo") return {};
    if (*type == "JavaScript") {
        if (auto script = forms::action_script(document, *entry))
            return {OpenAction::Kind::Script, std::move(*script)};
        return {};
    }
    if (*type == "URI") {
        // The address is a byte string; a text string's marks would only get in its way.
        const cos::Object* uri = action->get("URI");
        const cos::SharedObject resolved = uri ? document.resolve(*uri) : cos::share(cos::Object());
        if (const cos::String* s = resolved->as_string()) return {OpenAction::Kind::Address, s->bytes};
        return {};
    }
    if (*type == "Launch") return {OpenAction::Kind::Launch, launch_target(document, *action)};
    return {OpenAction::Kind::Other, std::string(*type)};
}

std::vector<PageScript> page_scripts(const cos::Document& document, cos::ObjectId page,
                                     bool opening) {
    std::vector<PageScript> out;
    std::optional<cos::Dictionary> actions;
    const std::optional<cos::Dictionary> page_dict = document.resolve_dict(cos::Object(page));
    std::optional<PageScript> own;
    if (auto script = javascript_of(document,
                                    additional_action(document, page_dict, opening ? "O" : "C", actions)))
        own = PageScript{std::move(*script), std::nullopt, opening ? "Open" : "Close"};
    // Opening runs the page's action before its widgets'; leaving runs the widgets' first.
    if (own && opening) out.push_back(*own);
    // Widgets act only in a form: a document without one keeps to the page's own action, so a
    // page of many links costs no reading of them.
    // Without an AcroForm no widget is a field.
    if (page_dict && forms::acro_form(document)) {
        for (const cos::ObjectId id : annotation_ids(document, *page_dict)) {
            const std::optional<cos::Dictionary> widget = document.resolve_dict(cos::Object(id));
            if (!widget || widget->get_name("Subtype") != "Widget") continue;
            auto script = javascript_of(
                document, additional_action(document, widget, opening ? "PO" : "PC", actions));
            if (!script) continue;
            out.push_back({std::move(*script), field_name(document, id), opening ? "Page Open" : "Page Close"});
        }
    }
    if (own && !opening) out.push_back(*own);
    return out;
}

std::vector<Result<ActionRun>> run_page_change(Engine& engine, std::uint64_t document_id,
                                               std::optional<std::uint64_t> left,
                                               std::uint64_t shown) {
    std::vector<Result<ActionRun>> runs;
    auto run_page = [&](std::uint64_t index, bool opening) {
        const OpenDocument* doc = engine.find(document_id);
        if (doc == nullptr || !doc->document || !engine.scripts_may_run(*doc) ||
            index >= doc->pages.size())
            return;
        const std::vector<PageScript> scripts =
            page_scripts(*doc->document, doc->pages[index].id, opening);
        for (const PageScript& script : scripts) {
            // An earlier script may have turned the document's scripts off by running too long.
            const OpenDocument* now = engine.find(document_id);
            if (now == nullptr || !engine.scripts_may_run(*now)) return;
            runs.push_back(run_action_script(engine, document_id, script.script, script.field,
                                             script.event, script.field ? "Field" : "Page"));
        }
    };
    if (left) run_page(*left, false);
    run_page(shown, true);
    return runs;
}

std::optional<OpenAction> take_open_action(Engine& engine, std::uint64_t document_id) {
    OpenDocument* doc = engine.find(document_id);
    if (doc == nullptr || !doc->document || doc->open_action_taken) return std::nullopt;
    doc->open_action_taken = true;
    return document_open_action(*doc->document);
}

}  // namespace folionix::engine::js

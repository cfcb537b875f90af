/*
 * Answers ui.inspect, ui.click by id or label, and ui.focus from the widget tree snapshot held in
 * the input queue. Each method reads that tree under snapshot_mutex. The two acting methods settle
 * on exactly one widget, carry its id out of the locked block and push a batch with one
 * ActionRequest; a request that fails to settle returns an error before anything is queued. Their
 * replies travel in AfterInput together with what push_frames returned.
 */
#include "ui/automation/widget_methods.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "i18n/interface_labels.hpp"
#include "ui/automation/params.hpp"
#include "ui/automation/printed_names.hpp"

namespace folionix::ui::control {
namespace {

std::string_view toggled_name(Toggled t) {
    switch (t) {
        case Toggled::False:
            return "false";
        case Toggled::True:
            return "true";
        case Toggled::Mixed:
            return "mixed";
    }
    // Reached only by a value outside the three enumerators, so every input still yields a name.
    return "false";
}

// Folds A to Z by adding 32 ('A' is 65, 'a' is 97) and leaves other bytes alone, so "Save" equals
// "SAVE" while "É" and "é" differ. Folding never changes the length, which is why unequal sizes
// settle the answer first.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The node chosen by a request's "id", or the error for `method`.
std::expected<const WidgetNode*, std::string> node_by_id(const WidgetTree& tree, const Json& value,
                                                         std::string_view method) {
    const auto id = widget_id(value);
    if (!id) {
        return std::unexpected(fmt::format("{}: id must be a widget id from ui.inspect", method));
    }
    const auto it = tree.nodes.find(*id);
    if (it == tree.nodes.end()) {
        return std::unexpected(
            fmt::format("{}: no widget with id {} on screen (run ui.inspect again)", method, *id));
    }
    // The pointer leads into the tree itself, so callers use it only while they hold the snapshot
    // lock.
    return &it->second;
}

}  // namespace

std::vector<std::uint64_t> find_clickable_by_label(const WidgetTree& tree,
                                                   std::string_view lowered) {
    std::vector<std::uint64_t> found;
    for (const auto& [id, node] : tree.nodes) {
        // The flags and the label's presence are tested first, so lower-casing runs only for nodes
        // that could match and an absent label is never dereferenced.
        if (!node.disabled && node.clickable && node.label &&
            i18n::unicode_lower(*node.label) == lowered) {
            found.push_back(id);
        }
    }
    return found;
}

std::vector<std::uint64_t> find_focusable_by_label(const WidgetTree& tree, std::string_view label) {
    std::vector<std::uint64_t> found;
    for (const auto& [id, node] : tree.nodes) {
        if (!node.disabled && node.focusable && node.label &&
            ascii_equal_ignoring_case(*node.label, label)) {
            found.push_back(id);
        }
    }
    return found;
}

// Optional facts are left out rather than written as null, and "focused" appears only when true,
// so a reader has to treat a missing key as "not given".
Json widget_record(const WidgetNode& node, std::size_t depth, bool focused) {
    Json record = Json::object();
    // Sent as text because a 64-bit number above 2^53 loses digits in JSON readers that hold
    // numbers as doubles.
    record["id"] = std::to_string(node.id);
    record["role"] = node.role;
    record["depth"] = depth;
    record["enabled"] = !node.disabled;
    record["clickable"] = node.clickable;
    record["focusable"] = node.focusable;
    if (node.label)
        record["label"] = *node.label;
    if (node.value)
        record["value"] = *node.value;
    if (node.description)
        record["description"] = *node.description;
    if (node.bounds) {
        const WidgetRect& r = *node.bounds;
        Json rect = Json::array();
        for (double v : {r.x0, r.y0, r.x1, r.y1}) {
            // JSON has no infinity or NaN; a null in that place keeps the array at four entries in
            // the order x0, y0, x1, y1.
            rect.push_back(std::isfinite(v) ? Json(v) : Json(nullptr));
        }
        record["rect"] = std::move(rect);
    }
    if (node.toggled)
        record["toggled"] = toggled_name(*node.toggled);
    if (node.selected)
        record["selected"] = *node.selected;
    if (focused)
        record["focused"] = true;
    return record;
}

Outcome inspect(InputQueue& shared, const Json& params) {
    std::uint64_t limit = default_inspect_limit;
    std::optional<std::string> query;
    std::optional<std::string> role;
    std::optional<bool> focused_filter;
    if (const Json* v = member(params, "limit")) {
        // A limit that is not a non-negative integer falls back to the default instead of failing;
        // the filters below are likewise ignored when their type is wrong.
        limit = non_negative_integer(*v).value_or(default_inspect_limit);
    }
    if (const Json* v = member(params, "query"); v && v->is_string()) {
        query = i18n::unicode_lower(v->get_ref<const std::string&>());
    }
    if (const Json* v = member(params, "role"); v && v->is_string()) {
        role = i18n::unicode_lower(v->get_ref<const std::string&>());
    }
    if (const Json* v = member(params, "focused"); v && v->is_boolean()) {
        focused_filter = v->get<bool>();
    }

    Json widgets = Json::array();
    std::uint64_t count = 0;
    // Held until the function returns, because the walk keeps references to nodes inside the
    // snapshot.
    std::lock_guard lock(shared.snapshot_mutex);
    const WidgetTree& tree = shared.snapshot;
    std::vector<std::pair<std::uint64_t, std::size_t>> stack;
    if (tree.root) {
        stack.emplace_back(*tree.root, 0);
    }
    while (!stack.empty()) {
        const auto [id, depth] = stack.back();
        stack.pop_back();
        const auto it = tree.nodes.find(id);
        // A child id without a node of its own is passed over and the walk goes on.
        if (it == tree.nodes.end()) {
            continue;
        }
        const WidgetNode& node = it->second;
        // Pushed in reverse so that the first child is popped first: for children A and B the
        // order is A, A's descendants, then B. This comes before the filters, so a widget that is
        // filtered out still has its descendants visited.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            stack.emplace_back(*child, depth + 1);
        }
        // The root is walked for its children but never listed or counted, so listed depths start
        // at 1.
        if (tree.root && id == *tree.root) {
            continue;
        }
        const bool is_focused = tree.focus && *tree.focus == id;
        if (role && i18n::unicode_lower(node.role) != *role) {
            continue;
        }
        if (query) {
            // The three texts are joined by spaces and searched as one, so the query "save as"
            // also matches a label "Save" with the value "as". The role above has to match as a
            // whole.
            const std::string haystack =
                i18n::unicode_lower(node.label.value_or("") + " " + node.value.value_or("") + " " +
                              node.description.value_or(""));
            if (haystack.find(*query) == std::string::npos) {
                continue;
            }
        }
        if (focused_filter && *focused_filter != is_focused) {
            continue;
        }
        // Counting goes on past the limit: 5 matches with a limit of 2 give count 5, two records
        // and truncated true.
        ++count;
        if (widgets.size() < limit) {
            widgets.push_back(widget_record(node, depth, is_focused));
        }
    }
    Json reply = Json::object();
    reply["count"] = count;
    reply["truncated"] = count > widgets.size();
    reply["widgets"] = std::move(widgets);
    return value_outcome(std::move(reply));
}

Outcome click_widget(InputQueue& shared, const Json& params) {
    const Json* id = member(params, "id");
    const Json* label = member(params, "label");
    std::uint64_t chosen = 0;
    std::string chosen_label;
    {
        std::lock_guard lock(shared.snapshot_mutex);
        const WidgetTree& tree = shared.snapshot;
        // An id takes precedence when both are sent; a label that is not a string ends in the
        // "pass id, label" error.
        if (id == nullptr && label != nullptr && label->is_string()) {
            const auto& sent = label->get_ref<const std::string&>();
            const auto found = find_clickable_by_label(tree, i18n::unicode_lower(sent));
            if (found.empty()) {
                return error_outcome(fmt::format(
                    "ui.click: no enabled clickable widget labelled {} (try ui.inspect with query)",
                    debug_quoted(sent)));
            }
            if (found.size() > 1) {
                return error_outcome(
                    fmt::format("ui.click: {} widgets are labelled {}; click one by id",
                                found.size(), debug_quoted(sent)));
            }
            chosen = found.front();
            // The id was found in this same locked tree, so at() finds it.
            chosen_label = tree.nodes.at(chosen).label.value_or("");
        } else if (id == nullptr) {
            return error_outcome("ui.click: pass id, label, or x and y");
        } else {
            auto node = node_by_id(tree, *id, "ui.click");
            if (!node) {
                return error_outcome(std::move(node.error()));
            }
            if ((*node)->disabled) {
                return error_outcome(fmt::format("ui.click: widget {} ({}) is disabled",
                                                 (*node)->id,
                                                 (*node)->label.value_or("unlabelled")));
            }
            chosen = (*node)->id;
            chosen_label = (*node)->label.value_or("");
        }
    }
    // The lock is released by now, so only the copied id and label are used, not the node.
    const auto frames =
        shared.push_frames({InputBatch{ActionRequest{WidgetAction::Click, chosen}}});
    Json reply = Json::object();
    reply["clicked"] = std::to_string(chosen);
    reply["label"] = chosen_label;
    return AfterInput{frames, std::move(reply)};
}

Outcome focus(InputQueue& shared, const Json& params) {
    if (auto checked = check_params(params, "ui.focus", {"id", "label"}); !checked) {
        return error_outcome(std::move(checked.error()));
    }
    const Json* id = member(params, "id");
    const Json* label = member(params, "label");
    std::uint64_t chosen = 0;
    {
        std::lock_guard lock(shared.snapshot_mutex);
        const WidgetTree& tree = shared.snapshot;
        // Sending both id and label makes both flags false and is refused, unlike ui.click, where
        // the id wins.
        const bool by_id = id != nullptr && label == nullptr;
        const bool by_label = id == nullptr && label != nullptr && label->is_string();
        if (!by_id && !by_label) {
            return error_outcome("ui.focus: pass exactly one widget id or label");
        }
        if (by_id) {
            auto node = node_by_id(tree, *id, "ui.focus");
            if (!node) {
                return error_outcome(std::move(node.error()));
            }
            if ((*node)->disabled || !(*node)->focusable) {
                return error_outcome(
                    fmt::format("ui.focus: widget {} is disabled or not focusable", (*node)->id));
            }
            chosen = (*node)->id;
        } else {
            const auto& sent = label->get_ref<const std::string&>();
            const auto found = find_focusable_by_label(tree, sent);
            if (found.empty()) {
                return error_outcome(fmt::format(
                    "ui.focus: no enabled focusable widget labelled {}", debug_quoted(sent)));
            }
            if (found.size() > 1) {
                return error_outcome(
                    fmt::format("ui.focus: {} widgets are labelled {}; use a widget id",
                                found.size(), debug_quoted(sent)));
            }
            chosen = found.front();
        }
    }
    const auto frames =
        shared.push_frames({InputBatch{ActionRequest{WidgetAction::Focus, chosen}}});
    Json reply = Json::object();
    // The reply confirms the request, not that the widget has taken focus.
    reply["focus_requested"] = std::to_string(chosen);
    return AfterInput{frames, std::move(reply)};
}

}  // namespace folionix::ui::control

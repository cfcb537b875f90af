#include "redact/interp/visibility.hpp"

#include <algorithm>
#include <vector>

namespace folionix::redact::interp {

namespace {

constexpr std::size_t kMaxExpressionDepth = 64;
constexpr std::size_t kExpressionBudget = 4096;

enum class ExprVisibility : std::uint8_t { Off, On, Undecided };

struct Walk {
    const cos::Document& document;
    const std::set<cos::ObjectId>& off;
    std::set<cos::ObjectId> expanding;
    std::size_t budget = kExpressionBudget;
};

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// The bytes of a Name, none for any other object.
std::optional<std::string_view> name_bytes(const cos::Object& object) {
    return object.as_name();
}

bool type_is(const cos::Dictionary& dict, std::string_view type) {
    const cos::Object* value = dict.get("Type");
    return value != nullptr && value->is_name(type);
}

ExprVisibility evaluate_visibility_expression(Walk& walk, const cos::Object& expression,
                                              std::size_t depth) {
    if (depth > kMaxExpressionDepth || walk.budget == 0)
        return ExprVisibility::Undecided;
    --walk.budget;
    const auto id = expression.as_reference();
    if (id && !walk.expanding.insert(*id).second)
        return ExprVisibility::Undecided;
    const cos::SharedObject loaded = id ? walk.document.get_object(id->number) : nullptr;
    const cos::Object& value = id ? *loaded : expression;
    ExprVisibility result = ExprVisibility::Undecided;
    if (const cos::Dictionary* dict = value.as_dict()) {
        if (id && type_is(*dict, "OCG"))
            result = walk.off.contains(*id) ? ExprVisibility::Off : ExprVisibility::On;
    } else if (const cos::Array* array = value.as_array()) {
        const auto op = array->empty() ? std::nullopt : array->front().as_name();
        if (op && array->size() >= 2 && array->size() <= kExpressionBudget + 1 &&
            (*op == "Or" || *op == "And" || (*op == "Not" && array->size() == 2))) {
            bool any_on = false, all_on = true, undecided = false;
            for (std::size_t i = 1; i < array->size() && !undecided; ++i) {
                const ExprVisibility v =
                    evaluate_visibility_expression(walk, (*array)[i], depth + 1);
                undecided = v == ExprVisibility::Undecided;
                any_on = any_on || v == ExprVisibility::On;
                all_on = all_on && v == ExprVisibility::On;
            }
            if (!undecided) {
                if (*op == "Or")
                    result = any_on ? ExprVisibility::On : ExprVisibility::Off;
                else if (*op == "And")
                    result = all_on ? ExprVisibility::On : ExprVisibility::Off;
                else
                    result = any_on ? ExprVisibility::Off : ExprVisibility::On;
            }
        }
    }
    if (id)
        walk.expanding.erase(*id);
    return result;
}

bool expression_may_involve_off_group(Walk& walk, const cos::Object& expression,
                                      std::size_t depth) {
    if (depth > kMaxExpressionDepth || walk.budget == 0)
        return true;
    --walk.budget;
    const auto id = expression.as_reference();
    if (id && (walk.off.contains(*id) || walk.expanding.contains(*id)))
        return true;
    if (id)
        walk.expanding.insert(*id);
    const cos::SharedObject loaded = id ? walk.document.get_object(id->number) : nullptr;
    const cos::Object& value = id ? *loaded : expression;
    bool result = false;
    if (const cos::Array* array = value.as_array()) {
        result = std::any_of(array->begin(), array->end(), [&](const cos::Object& e) {
            return expression_may_involve_off_group(walk, e, depth + 1);
        });
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        result = !(type_is(*dict, "OCG") && id);
    }
    if (id)
        walk.expanding.erase(*id);
    return result;
}

// The off groups an expression names; false when it cannot be followed within the bounds.
bool collect_expression_off_groups(Walk& walk, const cos::Object& expression, std::size_t depth,
                                   std::set<cos::ObjectId>& out) {
    if (depth > kMaxExpressionDepth || walk.budget == 0)
        return false;
    --walk.budget;
    const auto id = expression.as_reference();
    if (id && !walk.expanding.insert(*id).second)
        return false;
    const cos::SharedObject loaded = id ? walk.document.get_object(id->number) : nullptr;
    const cos::Object& value = id ? *loaded : expression;
    bool ok = false;
    if (const cos::Dictionary* dict = value.as_dict()) {
        ok = id && type_is(*dict, "OCG");
        if (ok && walk.off.contains(*id))
            out.insert(*id);
    } else if (const cos::Array* array = value.as_array()) {
        // Only the operators the evaluation knows: an expression it cannot read names groups
        // in ways this walk cannot tell, so every off group must then stay.
        const auto op = array->empty() ? std::nullopt : array->front().as_name();
        ok = op && array->size() >= 2 && array->size() <= kExpressionBudget + 1 &&
             (*op == "Or" || *op == "And" || (*op == "Not" && array->size() == 2));
        for (std::size_t i = 1; ok && i < array->size(); ++i)
            ok = collect_expression_off_groups(walk, (*array)[i], depth + 1, out);
    }
    if (id)
        walk.expanding.erase(*id);
    return ok;
}

bool decide(const cos::Document& document, const cos::Dictionary& dict,
            const std::vector<cos::ObjectId>& groups, const std::set<cos::ObjectId>& off);

}  // namespace

}  // namespace folionix::redact::interp

namespace folionix::redact {

bool optional_content_hidden(interp::PassContext& context, const cos::Document& document,
                             const cos::Object& property) {
    if (!context.remove_hidden_content)
        return false;
    const std::set<cos::ObjectId>& off = context.off_groups;
    const auto id = property.as_reference();
    if (id) {
        if (const auto known = context.oc_decisions.find(*id); known != context.oc_decisions.end())
            return known->second;
        if (off.contains(*id)) {
            context.oc_decisions.emplace(*id, true);
            return true;
        }
    }
    const cos::SharedObject loaded = id ? document.get_object(id->number) : nullptr;
    const cos::Dictionary* dict = interp::dictionary_of(id ? *loaded : property);
    if (dict == nullptr || !interp::type_is(*dict, "OCMD"))
        return false;
    std::vector<cos::ObjectId> groups;
    if (const cos::Object* ocgs = dict->get("OCGs")) {
        const cos::SharedObject resolved = document.resolve(*ocgs);
        if (const cos::Array* array = resolved->as_array()) {
            for (const cos::Object& e : *array) {
                if (const auto g = e.as_reference())
                    groups.push_back(*g);
            }
        } else if (const auto g = ocgs->as_reference()) {
            groups.push_back(*g);
        }
    }
    const bool hidden = interp::decide(document, *dict, groups, off);
    if (!hidden) {
        std::set<cos::ObjectId>& kept = context.kept_off_groups;
        for (const cos::ObjectId& g : groups) {
            if (off.contains(g))
                kept.insert(g);
        }
        if (const cos::Object* ve = dict->get("VE")) {
            interp::Walk walk{document, off, {}};
            std::set<cos::ObjectId> named;
            if (interp::collect_expression_off_groups(walk, *ve, 0, named))
                kept.insert(named.begin(), named.end());
            else
                kept.insert(off.begin(), off.end());
        }
    }
    if (id)
        context.oc_decisions.emplace(*id, hidden);
    return hidden;
}

}  // namespace folionix::redact

namespace folionix::redact::interp {

namespace {

bool decide(const cos::Document& document, const cos::Dictionary& dict_ref,
            const std::vector<cos::ObjectId>& groups, const std::set<cos::ObjectId>& off) {
    const cos::Dictionary* dict = &dict_ref;
    const auto is_off = [&](const cos::ObjectId& g) { return off.contains(g); };
    if (const cos::Object* ve = dict->get("VE")) {
        Walk walk{document, off, {}};
        switch (evaluate_visibility_expression(walk, *ve, 0)) {
            case ExprVisibility::Off:
                return true;
            case ExprVisibility::On:
                return false;
            case ExprVisibility::Undecided: {
                if (std::any_of(groups.begin(), groups.end(), is_off))
                    return true;
                Walk scan{document, off, {}};
                return expression_may_involve_off_group(scan, *ve, 0);
            }
        }
    }
    if (groups.empty())
        return false;
    const bool some_off = std::any_of(groups.begin(), groups.end(), is_off);
    const bool all_off = std::all_of(groups.begin(), groups.end(), is_off);
    const cos::Object* p = dict->get("P");
    const cos::SharedObject policy = p != nullptr ? document.resolve(*p) : nullptr;
    const auto name = policy ? name_bytes(*policy) : std::nullopt;
    if (!policy || name == "AnyOn")
        return all_off;
    if (name == "AllOn")
        return some_off;
    if (name == "AnyOff")
        return !some_off;
    if (name == "AllOff")
        return !all_off;
    return some_off;
}

}  // namespace

}  // namespace folionix::redact::interp

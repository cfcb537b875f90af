/*
 * Decides whether optional content is hidden. optional_content_hidden answers from the context's
 * cached decision or its off groups where it can; otherwise it reads a membership dictionary and
 * passes its groups to membership_hidden, which lets a visibility expression outrank the P policy.
 * Three recursive walks read expressions: one evaluates, one scans for possible off groups when
 * evaluation gives up, and one lists the off groups that visible content names. They share the
 * same bounds, and a walk's budget is used up as it goes, so a new pass needs a new
 * ExpressionWalk.
 */
#include "redact/interp/visibility.hpp"

#include <algorithm>
#include <vector>

namespace folionix::redact {

namespace {

// The outermost expression has depth 0 and the walks test for greater than, so depth 64 is still
// read and depth 65 is refused.
constexpr std::size_t kMaxExpressionDepth = 64;
// An operator is read with at most this many operands.
constexpr std::size_t kMaxExpressionOperands = 4096;

// Named apart from the other file-local helpers of this library, which share a compilation batch.
const cos::Dictionary* oc_dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// A missing Type counts as no match, so an untyped dictionary is taken for neither a group nor a
// membership dictionary.
bool oc_type_is(const cos::Dictionary& dict, std::string_view type) {
    const cos::Object* value = dict.get("Type");
    return value != nullptr && value->is_name(type);
}

bool membership_hidden(const cos::Document& document, const cos::Dictionary& dict,
                       const std::vector<cos::ObjectId>& groups, const std::set<cos::ObjectId>& off);

}  // namespace

// The view points into the object, so the object has to outlive it; membership_hidden keeps the
// resolved policy in a local for that reason.
std::optional<std::string_view> name_bytes(const cos::Object& object) { return object.as_name(); }

ExprVisibility evaluate_visibility_expression(const cos::Object& expression, std::size_t depth,
                                              ExpressionWalk& walk) {
    if (depth > kMaxExpressionDepth || walk.budget == 0)
        return ExprVisibility::Undecided;
    --walk.budget;
    const auto id = expression.as_reference();
    // A failed insert means this reference is already open further up the path. Returning without
    // erasing is right here, because the entry belongs to the outer call, which removes it when it
    // finishes.
    if (id && !walk.expanding.insert(*id).second)
        return ExprVisibility::Undecided;
    const cos::SharedObject loaded = id ? walk.document.get_object(id->number) : nullptr;
    const cos::Object& value = id ? *loaded : expression;
    ExprVisibility result = ExprVisibility::Undecided;
    if (const cos::Dictionary* dict = value.as_dict()) {
        // A group is identified by its object id, so a group dictionary written inline cannot be
        // looked up among the off groups and stays Undecided.
        if (id && oc_type_is(*dict, "OCG"))
            result = walk.off_groups.contains(*id) ? ExprVisibility::Off : ExprVisibility::On;
    } else if (const cos::Array* array = value.as_array()) {
        const auto op = array->empty() ? std::nullopt : array->front().as_name();
        // The extra one in the size limit is the operator name itself. Not takes exactly one
        // operand, while Or and And need at least one.
        if (op && array->size() >= 2 && array->size() <= kMaxExpressionOperands + 1 &&
            (*op == "Or" || *op == "And" || (*op == "Not" && array->size() == 2))) {
            bool any_on = false, all_on = true, undecided = false;
            // The loop does not stop at a deciding operand: Or with an On group followed by an
            // unreadable operand still ends Undecided.
            for (std::size_t i = 1; i < array->size() && !undecided; ++i) {
                const ExprVisibility v =
                    evaluate_visibility_expression((*array)[i], depth + 1, walk);
                undecided = v == ExprVisibility::Undecided;
                any_on = any_on || v == ExprVisibility::On;
                all_on = all_on && v == ExprVisibility::On;
            }
            if (!undecided) {
                // With one group on and one off, any_on is true and all_on false, so Or gives On
                // and And gives Off. Not has a single operand, so any_on is simply that operand's
                // value, and the result is its opposite.
                if (*op == "Or")
                    result = any_on ? ExprVisibility::On : ExprVisibility::Off;
                else if (*op == "And")
                    result = all_on ? ExprVisibility::On : ExprVisibility::Off;
                else
                    result = any_on ? ExprVisibility::Off : ExprVisibility::On;
            }
        }
    }
    // Leaving the path frees the reference, so the same group or subexpression may appear again in
    // a sibling operand without being mistaken for a cycle.
    if (id)
        walk.expanding.erase(*id);
    return result;
}

bool expression_may_involve_off_group(const cos::Object& expression, std::size_t depth,
                                      ExpressionWalk& walk) {
    // Running out of depth or budget answers true here, since the part left unread could name an
    // off group.
    if (depth > kMaxExpressionDepth || walk.budget == 0)
        return true;
    --walk.budget;
    const auto id = expression.as_reference();
    if (id && (walk.off_groups.contains(*id) || walk.expanding.contains(*id)))
        return true;
    if (id)
        walk.expanding.insert(*id);
    const cos::SharedObject loaded = id ? walk.document.get_object(id->number) : nullptr;
    const cos::Object& value = id ? *loaded : expression;
    bool result = false;
    if (const cos::Array* array = value.as_array()) {
        // Operators are not interpreted: each element is scanned, the leading name included, which
        // uses one unit of budget and yields false. The scan stops at the first element that may
        // involve an off group.
        result = std::any_of(array->begin(), array->end(), [&](const cos::Object& e) {
            return expression_may_involve_off_group(e, depth + 1, walk);
        });
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        // An off group has already returned true above, so a referenced OCG that gets here is on
        // and can be ruled out. Other dictionaries cannot be, and neither can an inline OCG.
        result = !(oc_type_is(*dict, "OCG") && id);
    }
    if (id)
        walk.expanding.erase(*id);
    return result;
}

bool collect_expression_off_groups(const cos::Object& expression, std::size_t depth,
                                   ExpressionWalk& walk, std::set<cos::ObjectId>& out) {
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
        ok = id && oc_type_is(*dict, "OCG");
        // Groups are added as they are met, so `out` may hold part of the answer when the walk
        // later fails. The caller then discards that set and keeps all the off groups.
        if (ok && walk.off_groups.contains(*id))
            out.insert(*id);
    } else if (const cos::Array* array = value.as_array()) {
        // Only the operators the evaluation knows: an expression it cannot read names groups
        // in ways this walk cannot tell, so every off group must then stay.
        const auto op = array->empty() ? std::nullopt : array->front().as_name();
        ok = op && array->size() >= 2 && array->size() <= kMaxExpressionOperands + 1 &&
             (*op == "Or" || *op == "And" || (*op == "Not" && array->size() == 2));
        for (std::size_t i = 1; ok && i < array->size(); ++i)
            ok = collect_expression_off_groups((*array)[i], depth + 1, walk, out);
    }
    if (id)
        walk.expanding.erase(*id);
    return ok;
}

bool optional_content_hidden(interp::PassContext& context, const cos::Document& document,
                             const cos::Object& property) {
    if (!context.remove_hidden_content)
        return false;
    const std::set<cos::ObjectId>& off = context.off_groups;
    const auto id = property.as_reference();
    if (id) {
        // Returning early skips the kept_off_groups step below, which is fine because the call
        // that stored the decision has already done it.
        if (const auto known = context.oc_decisions.find(*id); known != context.oc_decisions.end())
            return known->second;
        if (off.contains(*id)) {
            context.oc_decisions.emplace(*id, true);
            return true;
        }
    }
    const cos::SharedObject loaded = id ? document.get_object(id->number) : nullptr;
    const cos::Dictionary* dict = oc_dictionary_of(id ? *loaded : property);
    if (dict == nullptr || !oc_type_is(*dict, "OCMD"))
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
            // OCGs may also be a single group instead of an array. The id is taken from the
            // unresolved value, as resolving it loses the reference.
            groups.push_back(*g);
        }
    }
    const bool hidden = membership_hidden(document, *dict, groups, off);
    // The off groups are recorded only for a visible membership, both those in OCGs and those
    // named in VE. For example, AnyOn over one on and one off group is visible, and the off group
    // is then kept.
    if (!hidden) {
        std::set<cos::ObjectId>& kept = context.kept_off_groups;
        for (const cos::ObjectId& g : groups) {
            if (off.contains(g))
                kept.insert(g);
        }
        if (const cos::Object* ve = dict->get("VE")) {
            ExpressionWalk walk{document, off, {}};
            std::set<cos::ObjectId> named;
            if (collect_expression_off_groups(*ve, 0, walk, named))
                kept.insert(named.begin(), named.end());
            else
                kept.insert(off.begin(), off.end());
        }
    }
    if (id)
        context.oc_decisions.emplace(*id, hidden);
    return hidden;
}

namespace {

bool membership_hidden(const cos::Document& document, const cos::Dictionary& dict_ref,
                       const std::vector<cos::ObjectId>& groups, const std::set<cos::ObjectId>& off) {
    const cos::Dictionary* dict = &dict_ref;
    const auto is_off = [&](const cos::ObjectId& g) { return off.contains(g); };
    if (const cos::Object* ve = dict->get("VE")) {
        ExpressionWalk walk{document, off, {}};
        switch (evaluate_visibility_expression(*ve, 0, walk)) {
            case ExprVisibility::Off:
                return true;
            case ExprVisibility::On:
                return false;
            case ExprVisibility::Undecided: {
                // With the expression unreadable, OCGs serves as a first hint: one off group there
                // is enough to hide the content. Otherwise a scan with a fresh budget decides,
                // since the evaluation may have spent its own.
                if (std::any_of(groups.begin(), groups.end(), is_off))
                    return true;
                ExpressionWalk scan{document, off, {}};
                return expression_may_involve_off_group(*ve, 0, scan);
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
    // The policy names when content is visible, and the result is the reverse. With one group on
    // and one off, AnyOn and AnyOff give visible, AllOn and AllOff give hidden. A missing P is
    // read as AnyOn.
    if (!policy || name == "AnyOn")
        return all_off;
    if (name == "AllOn")
        return some_off;
    if (name == "AnyOff")
        return !some_off;
    if (name == "AllOff")
        return !all_off;
    // An unrecognised policy is treated like AllOn, so one off group hides the content.
    return some_off;
}

}  // namespace

}  // namespace folionix::redact

#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact {

// Whether content governed by an optional-content property (a group, or a membership dictionary
// with its groups, policy and visibility expression) is hidden, the context's `off_groups` being
// the groups that are off by default. Nothing is hidden unless the context removes hidden
// content. Expressions are followed 64 deep and 4096 nodes far at most; what cannot be decided
// within that counts as hidden when an off group may be involved. A property given by reference
// is decided once per context; the off groups that visible content still depends on (through a
// visible membership dictionary) join the context's `kept_off_groups`.
bool optional_content_hidden(interp::PassContext& context, const cos::Document& document,
                             const cos::Object& property);

// The value of a visibility expression; Undecided where it cannot be read within the bounds.
enum class ExprVisibility : std::uint8_t { Off, On, Undecided };

// One walk over a visibility expression: the document it lives in, the groups that are off, the
// references on the path being expanded (a cycle stops there) and the nodes it may still visit.
struct ExpressionWalk {
    const cos::Document& document;
    const std::set<cos::ObjectId>& off_groups;
    std::set<cos::ObjectId> expanding;
    std::size_t budget = 4096;
};

// Or, And and Not over groups that are on or off; a group must be reached by reference.
ExprVisibility evaluate_visibility_expression(const cos::Object& expression, std::size_t depth,
                                              ExpressionWalk& walk);

// Whether an expression may depend on an off group: true wherever it cannot be ruled out.
bool expression_may_involve_off_group(const cos::Object& expression, std::size_t depth,
                                      ExpressionWalk& walk);

// The off groups an expression names, into `out`; false when it cannot be followed in full.
bool collect_expression_off_groups(const cos::Object& expression, std::size_t depth,
                                   ExpressionWalk& walk, std::set<cos::ObjectId>& out);

// The bytes of a Name, none for any other object.
std::optional<std::string_view> name_bytes(const cos::Object& object);

}  // namespace folionix::redact

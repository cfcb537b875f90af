#include "forms/values/calculate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/af/number_format.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"
#include "forms/values/set_value.hpp"

namespace folionix::forms {

namespace {

constexpr std::size_t kMaxNotationDepth = 64;

bool is_notation_operator(char32_t c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

struct NotationToken {
    enum class Kind : std::uint8_t { Number, Operator } kind = Kind::Number;
    double number = 0;
    char32_t op = 0;
};

std::optional<std::vector<NotationToken>> notation_tokens(std::string_view expression,
                                                          const ValueLookup& lookup) {
    const std::u32string s = code_points(expression);
    std::vector<NotationToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t c = s[i];
        if (base::is_white_space(c)) {
            ++i;
        } else if (is_notation_operator(c)) {
            tokens.push_back({NotationToken::Kind::Operator, 0, c});
            ++i;
        } else if (is_plain_digit(c) || c == '.') {
            std::string digits;
            while (i < s.size() && (is_plain_digit(s[i]) || s[i] == '.')) {
                digits.push_back(static_cast<char>(s[i++]));
            }
            // Digits with at most one point; no exponent, no lone point.
            if (std::count(digits.begin(), digits.end(), '.') > 1 || digits == ".") {
                return std::nullopt;
            }
            const std::optional<double> number = read_float(digits);
            if (!number) {
                return std::nullopt;
            }
            tokens.push_back({NotationToken::Kind::Number, *number, 0});
        } else {
            std::u32string name;
            while (i < s.size() && !base::is_white_space(s[i]) && !is_notation_operator(s[i])) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    name.push_back(s[i + 1]);
                    i += 2;
                } else {
                    name.push_back(s[i++]);
                }
            }
            const std::vector<std::string> texts = lookup(utf8_of(name));
            const std::optional<double> number =
                texts.empty() ? std::nullopt : parse_number(texts.front());
            tokens.push_back({NotationToken::Kind::Number, number.value_or(0.0), 0});
        }
    }
    return tokens;
}

// Recursive descent that evaluates while it parses.
class NotationParser {
  public:
    explicit NotationParser(const std::vector<NotationToken>& tokens) : tokens_(tokens) {}

    std::optional<double> whole() {
        const std::optional<double> value = expression(0);
        if (!value || pos_ != tokens_.size()) {
            return std::nullopt;
        }
        return value;
    }

  private:
    bool at_operator(char32_t op) const {
        return pos_ < tokens_.size() && tokens_[pos_].kind == NotationToken::Kind::Operator &&
               tokens_[pos_].op == op;
    }

    std::optional<double> expression(std::size_t depth) {
        std::optional<double> value = term(depth);
        while (value && (at_operator('+') || at_operator('-'))) {
            const char32_t op = tokens_[pos_++].op;
            const std::optional<double> rhs = term(depth);
            if (!rhs) {
                return std::nullopt;
            }
            value = op == '+' ? *value + *rhs : *value - *rhs;
        }
        return value;
    }

    std::optional<double> term(std::size_t depth) {
        std::optional<double> value = factor(depth);
        while (value && (at_operator('*') || at_operator('/'))) {
            const char32_t op = tokens_[pos_++].op;
            const std::optional<double> rhs = factor(depth);
            if (!rhs) {
                return std::nullopt;
            }
            value = op == '*' ? *value * *rhs : *value / *rhs;
        }
        return value;
    }

    std::optional<double> factor(std::size_t depth) {
        if (depth > kMaxNotationDepth || pos_ >= tokens_.size()) {
            return std::nullopt;
        }
        const NotationToken& token = tokens_[pos_];
        if (token.kind == NotationToken::Kind::Number) {
            ++pos_;
            return token.number;
        }
        if (token.op == '(') {
            ++pos_;
            const std::optional<double> inner = expression(depth + 1);
            if (!inner || !at_operator(')')) {
                return std::nullopt;
            }
            ++pos_;
            return inner;
        }
        if (token.op == '-') {
            ++pos_;
            const std::optional<double> operand = factor(depth + 1);
            return operand ? std::optional<double>(-*operand) : std::nullopt;
        }
        return std::nullopt;
    }

    const std::vector<NotationToken>& tokens_;
    std::size_t pos_ = 0;
};

std::string simple_result(const SimpleCalculation& simple, const ValueLookup& lookup) {
    std::vector<double> numbers;
    for (const std::string& name : simple.fields) {
        for (const std::string& text : lookup(name)) {
            numbers.push_back(parse_number(text).value_or(0.0));
        }
    }
    double result = 0;
    switch (simple.op) {
        case CalcOp::Sum:
        case CalcOp::Average:
            result = -0.0;
            for (double n : numbers) {
                result += n;
            }
            if (simple.op == CalcOp::Average) {
                result = numbers.empty() ? 0.0 : result / static_cast<double>(numbers.size());
            }
            break;
        case CalcOp::Product:
            result = 1;
            for (double n : numbers) {
                result *= n;
            }
            break;
        case CalcOp::Minimum:
            result = std::numeric_limits<double>::infinity();
            for (double n : numbers) {
                result = std::min(result, n);
            }
            break;
        case CalcOp::Maximum:
            result = -std::numeric_limits<double>::infinity();
            for (double n : numbers) {
                result = std::max(result, n);
            }
            break;
    }
    // Overflow and an empty minimum or maximum must not put "inf" into a field.
    return std::isfinite(result) ? number_text(result) : std::string("0");
}

// CO's references as full names, then every other calculated field in list order.
std::vector<std::string> calculation_order(const cos::Document& document,
                                           const std::vector<Field>& fields) {
    const auto calculated = [](const Field& field) {
        return field.calculate_script.has_value() ||
               (field.calculation && !std::holds_alternative<NoCalculation>(*field.calculation));
    };
    std::vector<std::string> order;
    if (const std::optional<cos::Dictionary> form = acro_form(document)) {
        if (const cos::Object* co = form->get("CO")) {
            const cos::SharedObject resolved = document.resolve(*co);
            if (const cos::Array* refs = resolved->as_array()) {
                for (const cos::Object& element : *refs) {
                    const std::optional<cos::ObjectId> id = element.as_reference();
                    if (!id) {
                        continue;
                    }
                    const auto found = std::find_if(fields.begin(), fields.end(),
                                                    [&](const Field& f) { return f.id == *id; });
                    if (found != fields.end()) {
                        order.push_back(found->name);
                    }
                }
            }
        }
    }
    for (const Field& field : fields) {
        if (calculated(field) && std::find(order.begin(), order.end(), field.name) == order.end()) {
            order.push_back(field.name);
        }
    }
    return order;
}

bool any_calculated(const std::vector<Field>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const Field& field) {
        return field.calculate_script.has_value() ||
               (field.calculation && !std::holds_alternative<NoCalculation>(*field.calculation));
    });
}

Field* first_named(std::vector<Field>& fields, std::string_view name) {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
    return found == fields.end() ? nullptr : &*found;
}

Result<void> store_calculated_value(cos::Document& document, const Field& field,
                                    const std::string& value) {
    cos::Object changed = document.get_object(field.id.number)->clone();
    cos::Dictionary* dict = changed.as_dict();
    if (!dict && changed.as_stream()) {
        dict = &changed.as_stream()->dict;
    }
    if (!dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(field.id)));
    }
    dict_set_string(*dict, "V", cos::text_string(value).bytes, false);
    set_object(document, field.id, std::move(changed));
    // A value left on a widget below the field would be a second, stale value to readers that
    // list every dictionary with a V; the field's own entry is the one they should find.
    for (const Widget& widget : field.widgets) {
        if (widget.id == field.id) continue;
        cos::Object kid = document.get_object(widget.id.number)->clone();
        cos::Dictionary* kid_dict = kid.as_dict();
        if (kid_dict == nullptr || kid_dict->contains_key("T") || !kid_dict->contains_key("V"))
            continue;
        kid_dict->remove("V");
        set_object(document, widget.id, std::move(kid));
    }
    return {};
}

}  // namespace

std::optional<double> evaluate_field_notation(std::string_view expression,
                                              const ValueLookup& lookup) {
    const std::optional<std::vector<NotationToken>> tokens = notation_tokens(expression, lookup);
    if (!tokens || tokens->empty()) {
        return std::nullopt;
    }
    const std::optional<double> value = NotationParser(*tokens).whole();
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> evaluate_calculation(const Calculation& calculation,
                                                const ValueLookup& lookup) {
    if (const auto* simple = std::get_if<SimpleCalculation>(&calculation)) {
        return simple_result(*simple, lookup);
    }
    if (const auto* expression = std::get_if<ExpressionCalculation>(&calculation)) {
        const std::optional<double> value = evaluate_field_notation(expression->expression, lookup);
        return value ? std::optional<std::string>(number_text(*value)) : std::nullopt;
    }
    return std::nullopt;
}

Result<std::uint64_t> recalculate(cos::Document& document, FieldScriptRunner& runner) {
    // Whether anything calculates is told by the fields' scripts, not their values: long values
    // are read whole only for a form that calculates. A list with nothing cut is the whole one.
    constexpr std::size_t kLookBytes = 64 * 1024;
    std::vector<Field> working = fields(document, kLookBytes).fields;
    if (!any_calculated(working)) {
        return 0;
    }
    if (std::ranges::any_of(working, [](const Field& f) { return f.value_cut.has_value(); }))
        working = fields(document).fields;
    const std::vector<std::string> order = calculation_order(document, working);
    std::uint64_t stored = 0;
    for (const std::string& name : order) {
        const Field* current = first_named(working, name);
        if (!current) {
            continue;
        }
        const Field field = *current;
        const std::string old_value = field.value.empty() ? std::string() : field.value.front();
        std::optional<std::string> new_value;
        if (!field.calculate_script) {
            if (field.calculation) {
                new_value = evaluate_calculation(*field.calculation, [&](std::string_view n) {
                    return field_values_by_name(working, n);
                });
            }
        } else {
            EventOutcome outcome = runner.run_event(
                FieldEventKind::Calculate, *field.calculate_script, field, old_value, working);
            if (auto applied = apply_field_changes(document, outcome.changes, field.name);
                !applied) {
                return std::unexpected(applied.error());
            }
            if (!outcome.changes.empty()) {
                working = fields(document).fields;
            }
            if (outcome.accepted) {
                new_value = std::move(outcome.value);
            }
        }
        if (!new_value || *new_value == old_value ||
            (field.kind != FieldKind::Text && field.kind != FieldKind::Combo)) {
            continue;
        }
        if (auto written = store_calculated_value(document, field, *new_value); !written) {
            return std::unexpected(written.error());
        }
        if (auto refreshed = refresh_appearances(document, field, {*new_value}, runner);
            !refreshed) {
            return std::unexpected(refreshed.error());
        }
        if (Field* entry = first_named(working, name)) {
            entry->value = {*new_value};
        }
        ++stored;
    }
    return stored;
}

}  // namespace folionix::forms

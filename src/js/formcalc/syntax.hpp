#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folionix::js::formcalc {

// The syntax tree of a FormCalc script. Every node owns its children; only function
// definitions are shared, so that the evaluator can keep a function without copying its body.
// Names keep the case in which they were written; nodes keep no source positions.

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using Block = std::vector<Stmt>;

// The selector inside square brackets: [*], [expression], or [+n] / [-n].
struct IndexSelector {
    enum class Kind : std::uint8_t { All, Value, Relative };

    Kind kind = Kind::All;
    ExprPtr value;            // Value
    std::int64_t offset = 0;  // Relative
};

struct Expr {
    enum class Kind : std::uint8_t {
        Number,       // number: literals and the words nan, true, false, infinity
        Str,          // text
        Null,         // the word null
        Name,         // text
        Member,       // object "." text
        Index,        // object "[" index "]"
        Descendants,  // object ".." text
        Call,         // object "(" arguments ")"
        Neg,          // "-" object
        Not,          // "!" or "not" object
        Binary,       // object text right, text one of | & == <> < > <= >= + - * /
    };

    Kind kind = Kind::Null;
    double number = 0;
    std::string text;
    ExprPtr object;
    ExprPtr right;
    IndexSelector index;
    std::vector<ExprPtr> arguments;
};

struct FuncDef {
    std::vector<std::string> parameters;
    Block body;
};

struct Branch {
    ExprPtr condition;
    Block body;
};

struct Stmt {
    enum class Kind : std::uint8_t {
        Var,       // name, optional value
        Assign,    // target, value
        Expr,      // value
        If,        // branches, optional else_body; "do ... end" is one branch on the number 1
        While,     // condition, body
        For,       // name, start, end, optional step, upward, body
        Foreach,   // name, items, body
        Func,      // name, function
        Return,    // optional value
        Break,
        Continue,
        Exit,
        Throw,     // value
    };

    Kind kind = Kind::Expr;
    std::string name;
    ExprPtr value;
    ExprPtr target;
    ExprPtr condition;
    ExprPtr start;
    ExprPtr end;
    ExprPtr step;
    bool upward = true;
    std::vector<Branch> branches;
    std::optional<Block> else_body;
    Block body;
    std::vector<ExprPtr> items;
    std::shared_ptr<const FuncDef> function;
};

}  // namespace folionix::js::formcalc

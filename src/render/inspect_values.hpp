#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::render::inspect {

// Follows an indirect reference once; the document's resolver (cos::Document::resolve).
using Resolver = std::function<cos::SharedObject(const cos::Object&)>;

// The name of a value's kind as type errors show it ("Integer", "Reference", ...).
std::string_view kind_name(cos::Kind kind);

// A value of another kind than expected; the accessors build it and discard it.
struct TypeError {
    std::string expected;
    std::string_view found;
};

// The document's own resolver, for the accessors below.
Resolver resolver_of(const cos::Document& document);

// A finite number under `key` (an integer is converted), following a reference.
std::optional<float> number_entry(const cos::Dictionary& dict, const Resolver& resolve,
                                  std::string_view key);
// An integer, following a reference; nothing for any other kind.
std::optional<std::int64_t> integer_value(const Resolver& resolve, const cos::Object& value);
// A string's bytes, following a reference; nothing for any other kind.
std::optional<std::string> string_value(const Resolver& resolve, const cos::Object& value);

// Code of a page-transition style name, 0 Split to 11 Fade; 6 (replace) for every other name.
std::uint8_t transition_style(std::string_view name);

// A link target that is an action the inspection does not take apart.
struct OtherAction {
    std::string action;
};

// What a remote go-to action whose target could not be read is listed as.
OtherAction remote_go_to_summary();

}  // namespace folionix::render::inspect

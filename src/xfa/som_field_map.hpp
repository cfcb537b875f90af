#pragma once

#include <string>
#include <unordered_map>

#include "cos/document.hpp"

namespace folionix::xfa {

// The SOM expression each AcroForm field carries in FXSom -> the field's full name. Fields
// without a name of their own (widgets) never enter; a later field wins a shared expression.
// The walk stops 64 levels down and once the map holds over 100,000 entries, and enters each
// field object once, so Kids that repeat or loop cost nothing extra.
std::unordered_map<std::string, std::string> som_field_map(const cos::Document& document);

}  // namespace folionix::xfa

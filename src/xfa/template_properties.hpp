#pragma once

// Readers of the property elements every container shares. Each takes an element, or its
// absence, and returns a fully defaulted record; none fails or notes anything.

#include <optional>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

Edge read_edge(const Element& edge);
std::optional<Rgb> read_fill(const std::optional<Element>& fill);
// Also reads a rectangle value; none only when the element is absent.
std::optional<Border> read_border(const std::optional<Element>& border);
Font read_font(const std::optional<Element>& font);
Para read_para(const std::optional<Element>& para);
Margin read_margin(const std::optional<Element>& margin);
// The bind child's match and ref; an unknown match, or dataRef without a ref, binds once.
Bind read_bind(const std::optional<Element>& bind);
NodeCommon read_common(const Element& container);
// The scripts of the first 64 event children.
std::vector<Script> read_events(const Element& container);
Script read_script(const Element& script, std::string_view activity);
// The trimmed text of assist/toolTip; none when absent or empty.
std::optional<std::string> read_tooltip(const Element& container);
// The element text trimmed; none when empty.
std::optional<std::string> trimmed_text(const std::optional<Element>& element);

}  // namespace folionix::xfa

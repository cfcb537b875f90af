#pragma once

// A dynamic XFA form is laid out into static pages and fields when it is opened, so that it
// shows its form instead of the placeholder page such files carry.

#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

struct XfaOpenLayout {
    bool changed = false;            // the document now holds the laid-out pages
    std::vector<std::string> notes;  // for the user, a failure among them
};

// Lays the form out on a working copy, which replaces the document only when it succeeds;
// documents that need no layout are left alone.
XfaOpenLayout lay_out_xfa_on_open(cos::Document& document);

// Button addresses a laid-out form may open: those the link check accepts.
bool xfa_uri_allowed(std::string_view address);

}  // namespace folionix::engine

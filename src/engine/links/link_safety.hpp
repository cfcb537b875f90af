#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/links/link_uri_error.hpp"

namespace folionix::engine {

// Control, format and white-space characters other than the plain space: invisible in a prompt,
// so an address holding one could show the user something other than what opens.
bool is_hidden_char(char32_t c);
// ASCII letters, digits, "+", "-" and ".".
bool is_scheme_char(char32_t c);

// Accepts only complete http, https and mailto addresses; returns the address trimmed of
// surrounding white space.
std::expected<std::string, LinkUriError> check_link_uri(std::string_view address);

// What the confirmation prompt says about the host of a web address.
struct LinkHost {
    std::string host;  // as the URL parser serialises it (internationalised labels in xn-- form)
    bool internationalized = false;
    bool mixed_scripts = false;  // the Unicode form of the host can't be trusted
    bool operator==(const LinkHost&) const = default;
};

std::optional<LinkHost> link_host(std::string_view address);

// The authority of an http or https address written with "//", and the host inside it, as
// written (views into the argument).
std::optional<std::string_view> link_authority(std::string_view address);
std::optional<std::string_view> raw_link_host(std::string_view address);

// The checks of a mailto address's text after the colon, on its written form and on each
// successively percent-decoded form; check_mailto_text is one such pass.
std::optional<LinkUriError> check_mailto_body(std::string_view body);
std::optional<LinkUriError> check_mailto_text(std::string_view text);

}  // namespace folionix::engine

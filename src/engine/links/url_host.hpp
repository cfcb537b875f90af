#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folionix::engine {

// What the URL parser of the WHATWG URL Standard makes of an address, as far as the link checks
// need it: the lower-case scheme and the serialised host. Only the steps that can fail or that
// shape the host are carried out; paths, queries and fragments are accepted as they are.
struct ParsedUrl {
    std::string scheme;
    std::optional<std::string> host;  // absent for a URL without an authority
};

// Parses an absolute address; nothing when the standard's parser returns failure.
std::optional<ParsedUrl> parse_url(std::string_view input);

// The host parser for the special schemes: domains to ASCII by UTS #46, IPv4 in dotted decimal,
// IPv6 in brackets, compressed. Nothing on failure.
std::optional<std::string> parse_special_host(std::string_view input);

// The Unicode form of a host by UTS #46 ToUnicode with the same settings; nothing when the
// conversion reports any error.
std::optional<std::string> host_to_unicode(const std::string& host);

}  // namespace folionix::engine

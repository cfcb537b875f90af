#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::annot {

// One address found in page text. [start, end) counts characters (code points) of the input.
struct WebAddress {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string url;  // what a link opens: "http://" before "www.", "mailto:" before e-mail

    bool operator==(const WebAddress&) const = default;
};

// The web (http, https, www.) and e-mail addresses of one page's text, in text order and
// without overlaps. Linear in the text: each word's end is found once for all its positions.
std::vector<WebAddress> find_web_addresses(std::u32string_view text);

}  // namespace folionix::annot

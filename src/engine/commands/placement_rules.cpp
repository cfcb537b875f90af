/*
 * Decides whether form-data text is XFA data by moving one cursor over the prolog to the root
 * element, then comparing that element's local name with four excluded names. The text is scanned,
 * not parsed as XML, so whatever follows the root's name has no effect. Text that ends before a
 * root name, empty text included, gives false.
 */
#include "engine/commands/placement_rules.hpp"

#include <algorithm>

namespace folionix::engine {
namespace {

constexpr std::size_t kSniffBytes = 64 * 1024;
constexpr int kMaxPrologItems = 100;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_name_char(char c) {
    return !is_space(c) && c != '>' && c != '/' && c != '<' && c != '=' && c != '?' && c != '!';
}

}  // namespace

bool is_xfa_data(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kSniffBytes));
    std::size_t at = 0;
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    while (text.substr(at).starts_with(kBom)) at += kBom.size();
    auto skip_space = [&] {
        while (at < text.size() && is_space(text[at])) ++at;
    };
    for (int items = 0;; ++items) {
        skip_space();
        if (at >= text.size() || text[at] != '<') return false;
        const std::string_view rest = text.substr(at);
        std::string_view end;
        if (rest.starts_with("<?")) {
            end = "?>";
        } else if (rest.starts_with("<!--")) {
            end = "-->";
        } else if (rest.starts_with("<!")) {
            end = ">";
        } else {
            break;  // the root element
        }
        // Tested after the root check, so 100 prolog items followed by a root pass and a 101st
        // item gives false.
        if (items == kMaxPrologItems) return false;
        std::size_t from = at + 2;
        if (end == ">") {
            // A document type declaration may hold an internal subset with its own '>'s.
            const std::size_t open = text.find('[', from);
            const std::size_t first_close = text.find('>', from);
            // find returns npos, the largest value, when there is no '[', so the comparison then
            // fails. In <!DOCTYPE a [<!ENTITY b "c">]> the '[' comes first, and the search for '>'
            // resumes at the ']'.
            if (open < first_close) {
                const std::size_t subset_end = text.find(']', open);
                if (subset_end == std::string_view::npos) return false;
                from = subset_end;
            }
        }
        const std::size_t close = text.find(end, from);
        if (close == std::string_view::npos) return false;
        at = close + end.size();
    }
    std::size_t name_end = at + 1;
    while (name_end < text.size() && is_name_char(text[name_end])) ++name_end;
    std::string_view name = text.substr(at + 1, name_end - at - 1);
    if (name.empty()) return false;
    // The prefix is dropped, so <x:xfdf> counts as xfdf and gives false.
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos) {
        name = name.substr(colon + 1);
    }
    return name != "xfdf" && name != "html" && name != "body" && name != "fields";
}

}  // namespace folionix::engine

#include "ui/combine/totals.hpp"

#include <algorithm>
#include <set>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/menus/popup_rules.hpp"

namespace folionix::ui::combine {

namespace {

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
    if (n == 1)
        return std::string(i18n::tr(one));
    return i18n::fill_placeholders(i18n::tr(many), {{"n", std::to_string(n)}});
}

// A count in the language's own plural form ("5 файлов", "3 страницы").
std::string plural(std::uint64_t n, std::string_view one, std::string_view many) {
    return i18n::tr_plural(i18n::current_language(), n, one, many);
}

}  // namespace

std::string totals_text(std::span<const CombineEntry> files,
                        std::span<const CachedSelection> selections) {
    std::set<std::uint64_t> sources;
    std::uint64_t bytes = 0;
    for (const CombineEntry& entry : files) {
        if (sources.insert(entry.file_key).second)
            bytes += entry.size();
    }
    std::uint64_t pages = 0;
    for (const CachedSelection& selection : selections) {
        if (const auto* summary = std::get_if<SelectionSummary>(&selection))
            pages += summary->count;
    }
    return plural(sources.size(), "{n} file", "{n} files") + " \u00b7 " +
           plural(pages, "{n} page", "{n} pages") + " \u00b7 " +
           menus::attachment_size_text(bytes);
}

std::uint64_t files_needing_attention(std::span<const CombineEntry> files,
                                      std::span<const CachedSelection> selections) {
    std::set<std::uint64_t> sources;
    const std::size_t n = std::min(files.size(), selections.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (files[i].problem || std::holds_alternative<std::string>(selections[i]))
            sources.insert(files[i].file_key);
    }
    return sources.size();
}

std::string attention_text(std::uint64_t count) {
    return counted(count, "1 file needs attention", "{n} files need attention");
}

}  // namespace folionix::ui::combine

/*
 * Stateless helpers: one splits text into trimmed pieces, others turn image states and enums into
 * fixed English words, and one loads files whole. The header's formatters go through debug_print,
 * so changing a word here also changes log lines and automation replies. A failed file read comes
 * back as a message in the result.
 */
#include "ui/records/record_helpers.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "jobs/whole_file.hpp"
#include "platform/error.hpp"
#include "ui/automation/printed_names.hpp"

namespace folionix::ui {

namespace {

// Joins several lambdas into one visitor for std::visit; a variant alternative that no lambda
// accepts fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};


}  // namespace

std::vector<std::string> split_trimmed(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    auto keep = [&](std::string_view piece) {
        piece = base::trim_white_space(piece);
        if (!piece.empty())
            pieces.emplace_back(piece);
    };
    // An empty separator is found at every start without moving it on, so the loop below would
    // never end; the whole text counts as one piece instead.
    if (separator.empty()) {
        keep(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
         start = at + separator.size()) {
        keep(text.substr(start, at - start));
    }
    // The text after the last separator has no separator to end it, so "a, ,b" split at "," gives
    // "a" and "b" only with this call.
    keep(text.substr(start));
    return pieces;
}

std::string debug_print(const PageImageState& state) {
    return std::visit(
        Overloaded{
            [](const ImageNone&) { return std::string("None"); },
            [](const ImagePending&) { return std::string("Pending"); },
            [](const ImageReady& r) {
                return fmt::format("Ready {{ page: {}, width: {}, height: {} }}", r.page, r.width,
                                   r.height);
            },
            [](const ImageFailed& f) { return "Failed(" + debug_quoted(f.message) + ")"; },
        },
        state);
}

std::string_view debug_print(InitialViewPanel panel) {
    // Indexed by the enumerator's value, so the names must stay in the order of InitialViewPanel.
    constexpr std::string_view names[] = {"PageOnly", "Bookmarks", "Pages", "Attachments",
                                          "Layers"};
    return names[static_cast<std::size_t>(panel)];
}

std::string_view debug_print(Toggled toggled) {
    constexpr std::string_view names[] = {"False", "True", "Mixed"};
    return names[static_cast<std::size_t>(toggled)];
}

namespace files {

std::expected<std::vector<NamedBytes>, std::string> read_all(
    const std::vector<std::filesystem::path>& paths, std::uint64_t limit) {
    std::vector<NamedBytes> files;
    for (const auto& path : paths) {
        auto bytes = jobs::read_whole_file(path, limit);
        if (!bytes) {
            return std::unexpected(
                fmt::format("Couldn't read {}: {}", path.string(), bytes.error().to_string()));
        }
        // A path that ends in a slash has an empty file name, so the whole path stands in for it.
        std::string name = path.filename().string();
        if (name.empty()) name = path.string();
        files.push_back({std::move(name), std::move(*bytes)});
    }
    return files;
}

}  // namespace files

}  // namespace folionix::ui

// Saving an open document to a file the way the window's Save does, for tests of what is stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/session/detached_save.hpp"
#include "engine/session/engine.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::testing {

// Saves to `path` as the window's Save does: the bytes are made (anew when `rewrite`, else as
// an update wherever one can hold the changes) and read back on a copy of the document, stored
// whole by the atomic writer, then taken back as the document's state. A failure to make or
// store them leaves the document as it was and gives the failure's text.
inline engine::Result<void> save_to(engine::Engine& session, std::uint64_t id,
                                    const std::filesystem::path& path, bool rewrite = false) {
    auto copy = engine::begin_save(session, id);
    if (!copy) return std::unexpected(copy.error());
    // A session of a test that links no page renderer has no renderer to read the bytes back
    // with; the session's own reading of them still checks them.
    if (!copy->session.readable_check) {
        copy->session.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                          std::uint64_t) {
            return std::expected<void, engine::ReadableFailure>();
        };
    }
    auto bytes = copy->make_bytes(rewrite);
    if (bytes) {
        if (auto checked = copy->check_bytes(*bytes); !checked)
            bytes = std::unexpected(checked.error());
    }
    engine::Result<void> stored;
    if (!bytes) {
        stored = std::unexpected(bytes.error());
    } else if (auto written = platform::write_file_atomic(path, (*bytes)->bytes()); !written) {
        stored = std::unexpected(engine::Error::message(written.error().to_string()));
    }
    auto ended = engine::end_save(session, *copy, stored ? std::optional(*bytes) : std::nullopt,
                                  path.string());
    return stored ? ended : stored;
}

}  // namespace folionix::testing

// Helpers for session tests: reading corpus files and a change whose effect can be read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/session_commit.hpp"

namespace folionix::engine::testing {

using ::folionix::testing::have_corpus;
using ::folionix::testing::kCorpus;

// A saved file's bytes as a vector, to compare two saves.
inline std::vector<std::uint8_t> bytes_of(const cos::SharedBuffer& buffer) {
    return {buffer->bytes().begin(), buffer->bytes().end()};
}

// qpdf's view of a saved file: whether it is sound, and every object with its streams decoded.
inline folionix::testing::QpdfJson qpdf_objects(const cos::SharedBuffer& bytes) {
    return folionix::testing::qpdf_json(bytes->bytes(),
                                        "--json-stream-data=inline --decode-level=generalized");
}

inline cos::SharedBuffer read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

// Sets /FXMark in the catalog to `value`: a small change of one object.
inline folionix::testing::DocumentChange set_mark(std::int64_t value) {
    return [value](cos::Document& doc) -> Result<void> {
        const auto root = doc.root_id();
        if (!root) return std::unexpected(Error::message("no catalog"));
        auto catalog = doc.resolve_dict(cos::Object(*root));
        if (!catalog) return std::unexpected(Error::message("no catalog"));
        catalog->set("FXMark", cos::Object(value));
        doc.replace_object(root->number, root->generation, cos::Object(std::move(*catalog)));
        return {};
    };
}

// The catalog's /FXMark, none when absent.
inline std::optional<std::int64_t> mark_of(const cos::Document& doc) {
    const auto root = doc.root_id();
    if (!root) return std::nullopt;
    const auto catalog = doc.resolve_dict(cos::Object(*root));
    return catalog ? catalog->get_integer("FXMark") : std::nullopt;
}

inline std::optional<std::int64_t> mark_of(const Engine& engine, std::uint64_t id) {
    const OpenDocument* doc = engine.find(id);
    return doc && doc->document ? mark_of(*doc->document) : std::nullopt;
}

// A session whose clock stands still at a known moment.
inline Engine fixed_clock_engine() {
    Engine engine;
    engine.clock.now = [] { return std::int64_t{1'700'000'000}; };
    engine.clock.utc_offset = [] { return std::int64_t{0}; };
    return engine;
}

}  // namespace folionix::engine::testing

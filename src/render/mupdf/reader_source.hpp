#pragma once

#include <expected>
#include <optional>
#include <string>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"

namespace folionix::render::inspect {

// The document as the page parser's own object reader sees it, for a file the program's parser
// could read only by repairing it, or read differently from the page parser. Every object the
// reader finds is copied into a document of the program's object model under its own id, with
// strings and stream data already decrypted and streams still encoded, so the inspection walks
// it like any other document. The trailer keeps its Encrypt entry, which marks it encrypted.
class ReaderSource {
  public:
    // The reader's error text when it cannot load the bytes.
    static std::expected<ReaderSource, std::string> load(const cos::SharedBuffer& bytes,
                                                         const std::optional<std::string>& password);

    const cos::Document& document() const { return document_; }

  private:
    explicit ReaderSource(cos::Document document) : document_(std::move(document)) {}

    cos::Document document_;
};

}  // namespace folionix::render::inspect

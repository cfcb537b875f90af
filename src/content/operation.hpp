#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"

namespace folionix::content {

// An image written inline between BI and EI. The entries stay exactly as written (abbreviated
// keys are not expanded) so that writing it back changes nothing.
struct InlineImage {
    cos::Dictionary dict;
    cos::Bytes data;

    bool operator==(const InlineImage&) const = default;
};

// Byte offsets [start, end) in the bytes an operation was parsed from.
struct Span {
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    bool operator==(const Span&) const = default;
};

// One operator with its operands, or one inline image (operator "BI", no operands).
struct Operation {
    // The operator's bytes as written ("cm", "Tj", "'"); named `op` because `operator` is
    // reserved in C++.
    std::string op;
    std::vector<cos::Object> operands;
    std::optional<InlineImage> inline_image;
    Span span;

    // A new operation with no inline image and an empty span.
    static Operation make(std::string_view op, std::vector<cos::Object> operands);

    // Appends the operation in content syntax, ending with a line feed.
    void write_to(cos::Bytes& out) const;

    bool operator==(const Operation&) const = default;
};

// Every operation written in turn, nothing between them.
cos::Bytes write_operations(const std::vector<Operation>& operations);

}  // namespace folionix::content

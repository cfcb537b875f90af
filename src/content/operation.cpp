#include "content/operation.hpp"

#include "content/inline_image_length.hpp"
#include "cos/writer.hpp"

namespace folionix::content {
namespace {

// The most zero bytes added to a damaged inline image (see write_inline_image).
constexpr std::uint64_t kMostImagePadding = 1 << 20;

void append(cos::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void write_inline_image(const InlineImage& image, cos::Bytes& out) {
    append(out, "BI");
    for (const auto& entry : image.dict) {
        out.push_back(' ');
        cos::write_name(entry.key, out);
        out.push_back(' ');
        entry.value.write_to(out);
    }
    append(out, " ID ");
    out.insert(out.end(), image.data.begin(), image.data.end());
    // Data shorter than the entries declare is padded with zero bytes to that size: written
    // short, a reader that trusts the size (as ours does, since binary data may hold "EI")
    // could take the operations after the image for the rest of its data.
    if (const auto declared = inline_image_data_length(image.dict);
        declared && *declared > image.data.size() &&
        *declared - image.data.size() <= kMostImagePadding) {
        out.insert(out.end(), *declared - image.data.size(), std::uint8_t{0});
    }
    append(out, "\nEI\n");
}

}  // namespace

Operation Operation::make(std::string_view op, std::vector<cos::Object> operands) {
    return Operation{std::string(op), std::move(operands), std::nullopt, Span{}};
}

void Operation::write_to(cos::Bytes& out) const {
    if (inline_image) {
        write_inline_image(*inline_image, out);
        return;
    }
    for (const auto& operand : operands) {
        operand.write_to(out);
        out.push_back(' ');
    }
    append(out, op);
    out.push_back('\n');
}

cos::Bytes write_operations(const std::vector<Operation>& operations) {
    cos::Bytes out;
    for (const auto& operation : operations) {
        operation.write_to(out);
    }
    return out;
}

}  // namespace folionix::content

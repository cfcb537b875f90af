#include "content/operation.hpp"

#include "cos/writer.hpp"

namespace folionix::content {
namespace {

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

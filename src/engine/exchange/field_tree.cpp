#include "engine/exchange/field_tree.hpp"

#include <string_view>

namespace folionix::engine::exchange {

FieldNode field_tree(const std::vector<FieldData>& fields) {
    FieldNode root;
    for (const FieldData& field : fields) {
        FieldNode* node = &root;
        std::string_view rest = field.name;
        while (true) {
            const std::size_t dot = rest.find('.');
            const std::string_view part = rest.substr(0, dot);
            FieldNode* next = nullptr;
            for (const auto& child : node->children)
                if (child->part == part) next = child.get();
            if (next == nullptr) {
                node->children.push_back(std::make_unique<FieldNode>());
                next = node->children.back().get();
                next->part = std::string(part);
            }
            node = next;
            if (dot == std::string_view::npos) break;
            rest = rest.substr(dot + 1);
        }
        node->data = &field;  // a later field of the same name wins
    }
    return root;
}

}  // namespace folionix::engine::exchange

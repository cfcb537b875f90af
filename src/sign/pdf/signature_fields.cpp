#include "sign/pdf/signature_fields.hpp"

#include <unordered_set>

#include "cos/text_string.hpp"

namespace folionix::sign::pdf {
namespace {

// A field tree deeper or larger than this is not walked further.
constexpr std::size_t kMaxFieldDepth = 64;
constexpr std::size_t kMaxFields = 200'000;

struct FieldWalk {
    const cos::Document& document;
    std::unordered_set<cos::ObjectId> seen;
    std::vector<SignatureField> found;
};

void visit_field(FieldWalk& walk, const cos::Object& node, std::string parent_name,
                 bool parent_is_sig, std::size_t depth) {
    if (depth > kMaxFieldDepth || walk.seen.size() > kMaxFields) return;
    if (auto id = node.as_reference()) {
        if (!walk.seen.insert(*id).second) return;
    }
    const auto dict = walk.document.resolve_dict(node);
    if (!dict) return;
    std::string name = std::move(parent_name);
    if (const cos::Object* t = dict->get("T"); t && t->as_string()) {
        if (!name.empty()) name += '.';
        name += cos::decode_text_string(t->as_string()->bytes);
    }
    bool is_sig = parent_is_sig;
    if (auto ft = dict->get_name("FT")) is_sig = *ft == "Sig";
    const cos::Object* kids = dict->get("Kids");
    const auto resolved_kids = kids ? walk.document.resolve(*kids) : nullptr;
    const cos::Array* kid_list = resolved_kids ? resolved_kids->as_array() : nullptr;
    bool has_field_kids = false;
    if (kid_list) {
        for (const cos::Object& kid : *kid_list) {
            const auto kid_dict = walk.document.resolve_dict(kid);
            if (kid_dict && kid_dict->contains_key("T")) has_field_kids = true;
        }
    }
    if (has_field_kids) {
        for (const cos::Object& kid : *kid_list) visit_field(walk, kid, name, is_sig, depth + 1);
        return;
    }
    if (!is_sig) return;
    const cos::Object* value = dict->get("V");
    const bool is_signed = value && walk.document.resolve_dict(*value).has_value();
    walk.found.push_back(SignatureField{std::move(name), is_signed});
}

}  // namespace

std::vector<SignatureField> signature_fields(const cos::Document& document) {
    FieldWalk walk{document, {}, {}};
    const auto root = document.root_id();
    if (!root) return {};
    const auto catalog = document.resolve_dict(cos::Object(*root));
    if (!catalog) return {};
    const cos::Object* form = catalog->get("AcroForm");
    const auto form_dict = form ? document.resolve_dict(*form) : std::nullopt;
    const cos::Object* fields = form_dict ? form_dict->get("Fields") : nullptr;
    const auto list = fields ? document.resolve(*fields) : nullptr;
    if (!list || !list->as_array()) return {};
    for (const cos::Object& field : *list->as_array()) visit_field(walk, field, {}, false, 0);
    return std::move(walk.found);
}

}  // namespace folionix::sign::pdf

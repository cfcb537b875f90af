// The field values of an FDF file: /FDF << /F (file) /Fields [...] >>, partial names nested
// through /Kids.
#include <fmt/format.h>

#include <set>
#include <string_view>

#include "cos/text_string.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"
#include "base/try.hpp"
#include "forms/readers.hpp"

namespace folionix::engine::exchange {
namespace {

struct FieldWalk {
    const FdfFile& file;
    std::vector<FieldData> out;
    // Each field object is entered once, so kids that point back up or repeat themselves
    // cannot multiply the walk. Objects are known by number, as the file's objects are.
    std::set<std::uint32_t> entered;
    std::optional<Error> failed;

    void value_texts(const cos::Object& value, FieldData& data) {
        if (const auto name = value.as_name()) {
            data.values.push_back(forms::encode_name(*name));
            data.is_state = true;
        } else if (const cos::String* text = value.as_string()) {
            data.values.push_back(cos::decode_text_string(text->bytes));
        }
    }

    // Fields deeper than this are passed over; the visited set already ends any cycle.
    static constexpr std::size_t kMaxDepth = 32;

    void walk(const cos::Object& entry, const std::string& prefix, std::size_t depth) {
        if (failed || depth > kMaxDepth) return;
        if (out.size() >= kMaxDataFields) {
            failed = unreadable_data("it names too many fields");
            return;
        }
        if (const auto ref = entry.as_reference(); ref && !entered.insert(ref->number).second)
            return;
        const cos::Object* object = fdf_resolved(file, &entry);
        const cos::Dictionary* dict = object ? object->as_dict() : nullptr;
        if (dict == nullptr) return;
        // A field without a text partial name is no field: it is skipped with its kids.
        const cos::Object* t = fdf_resolved(file, dict->get("T"));
        if (t == nullptr || t->as_string() == nullptr) return;
        const std::string part = cos::decode_text_string(t->as_string()->bytes);
        const std::string name = prefix.empty() ? part : prefix + "." + part;
        // A /V naming a missing object reads as null: the field is listed with no value.
        if (const cos::Object* stated = dict->get("V")) {
            const cos::Object* v = fdf_resolved(file, stated);
            FieldData data{name, {}, false};
            const cos::Array* many = v ? v->as_array() : nullptr;
            if (many != nullptr) {
                for (const cos::Object& item : *many)
                    if (const cos::Object* one = fdf_resolved(file, &item); one && one->as_string())
                        value_texts(*one, data);
            } else if (v != nullptr) {
                value_texts(*v, data);
            }
            out.push_back(std::move(data));
        }
        if (const cos::Object* kids = fdf_resolved(file, dict->get("Kids")); kids && kids->as_array())
            for (const cos::Object& kid : *kids->as_array()) walk(kid, name, depth + 1);
    }
};

}  // namespace

Result<std::vector<FieldData>> read_fdf(cos::ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 1024));
    if (text.find("%FDF-") == std::string_view::npos)
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    const FdfFile file = scan_fdf(bytes);
    const cos::Dictionary* fdf = FOLIONIX_TRY(fdf_dictionary(file));
    FieldWalk walk{file, {}, {}, std::nullopt};
    if (const cos::Object* fields = fdf_resolved(file, fdf->get("Fields"));
        fields && fields->as_array()) {
        for (const cos::Object& entry : *fields->as_array()) walk.walk(entry, "", 0);
    }
    if (walk.failed) return std::unexpected(*walk.failed);
    return std::move(walk.out);
}

}  // namespace folionix::engine::exchange

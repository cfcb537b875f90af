/*
 * Builds the pieces shared by new annotations: the common dictionary, arrays of reals and the
 * stamp name. The dictionary builder uses the array helper for its Rect, and callers then add
 * their own entries to the result.
 */
#include "annot/comment_builders.hpp"

#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {

cos::Dictionary new_annot_dict(std::string_view subtype, const std::array<double, 4>& rect,
                               cos::ObjectId page, std::string_view contents,
                               std::string_view author, const EditContext& context) {
    cos::Dictionary dict;
    dict_set(dict, "Type", cos::Object::name("Annot"));
    dict_set(dict, "Subtype", cos::Object::name(subtype));
    dict_set(dict, "Rect", real_array({rect.begin(), rect.end()}));
    dict_set(dict, "Contents", cos::text_string(contents));
    if (!author.empty())
        dict_set(dict, "T", cos::text_string(author));
    if (context.date) {
        // One date serves both entries, so a new annotation starts with equal creation and
        // modification times; without a date, neither is written.
        dict_set(dict, "M", cos::Object::string(*context.date));
        dict_set(dict, "CreationDate", cos::Object::string(*context.date));
    }
    if (!context.name.empty())
        dict_set(dict, "NM", cos::text_string(context.name));
    dict_set(dict, "P", page);
    dict_set(dict, "F", 4);
    return dict;
}

cos::Object real_array(const std::vector<double>& values) {
    cos::Array array;
    array.reserve(values.size());
    for (const double v : values)
        array.emplace_back(v);
    return array;
}

std::string_view stamp_name(StandardStamp stamp) {
    // The stamp must be a valid table index, as the lookup throws for kNoStandardStamp.
    return stamp_info(stamp).name;
}

}  // namespace folionix::annot

// Entries of a file attachment comment, with its embedded file and file specification.
#include <unicode/uchar.h>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/kind_entries.hpp"
#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {
namespace {

constexpr std::array<std::string_view, 4> kAttachmentIcons = {"PushPin", "Paperclip", "Graph",
                                                              "Tag"};

// The text without Unicode White_Space at either end.
std::string trim_unicode_blanks(std::string_view text) {
    // Both walks step by whole UTF-8 characters, so a cut can't fall inside one. For " a b " begin
    // becomes 1, and last moves to 2 after the a and to 4 after the b, which leaves "a b". Text of
    // blanks alone ends with begin at the end and gives an empty string.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const auto step = cos::utf8::next(text, begin);
        if (!u_isUWhiteSpace(static_cast<UChar32>(step.code_point)))
            break;
        begin += step.length;
    }
    // Walk forward remembering the end of the last character that is not white space.
    std::size_t last = begin;
    for (std::size_t i = begin; i < end;) {
        const auto step = cos::utf8::next(text, i);
        i += step.length;
        if (!u_isUWhiteSpace(static_cast<UChar32>(step.code_point)))
            last = i;
    }
    return std::string(text.substr(begin, last - begin));
}

}  // namespace

// Adds two objects to the document, the embedded file and then the file specification that refers
// to it, and links the second from FS. This order is needed because each reference uses the number
// add_object has just returned. The name is checked first, so a refusal adds nothing. The request
// must hold a FileAttachment, otherwise std::get throws.
Result<void> write_attachment_entries(cos::Document& document, cos::Dictionary& dict,
                                      const NewComment& request, const EditContext& context) {
    const auto& attachment = std::get<tool::FileAttachment>(request.tool);
    const std::string name = trim_unicode_blanks(attachment.name);
    if (name.empty())
        return std::unexpected(AnnotError::message("the attached file needs a name"));
    dict_set(dict, "C", rgb_array(request.colour));
    // The enum value is used as an unchecked index, so it must lie in 0..3 and the table must keep
    // the order of the enum.
    dict_set(dict, "Name",
             cos::Object::name(kAttachmentIcons[static_cast<std::size_t>(attachment.icon)]));
    // 4 + 8 + 16: the comment prints, and neither zooms nor rotates with the page.
    dict_set(dict, "F", 28);

    cos::Dictionary params;
    // The length of the attached bytes themselves, not of the encoded stream.
    dict_set(params, "Size", static_cast<std::int64_t>(attachment.data.size()));
    if (context.date)
        dict_set_string(params, "ModDate", cos::String{*context.date, false});
    cos::Dictionary file_dict;
    dict_set(file_dict, "Type", cos::Object::name("EmbeddedFile"));
    dict_set(file_dict, "Params", cos::Object(std::move(params)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(attachment.data.data());
    cos::Stream file =
        cos::Stream::new_flate(std::move(file_dict), {bytes, attachment.data.size()});
    const std::uint32_t file_number = add_object(document, cos::Object(std::move(file)));

    cos::Dictionary spec;
    dict_set(spec, "Type", cos::Object::name("Filespec"));
    dict_set(spec, "F", cos::text_string(name));
    dict_set(spec, "UF", cos::text_string(name));
    cos::Dictionary ef;
    // Both keys refer to the same stream, so a reader finds the file whichever of them it looks
    // up.
    dict_set(ef, "F", cos::ObjectId{file_number, 0});
    dict_set(ef, "UF", cos::ObjectId{file_number, 0});
    dict_set(spec, "EF", cos::Object(std::move(ef)));
    const std::uint32_t spec_number = add_object(document, cos::Object(std::move(spec)));

    dict_set(dict, "FS", cos::ObjectId{spec_number, 0});
    if (request.contents.empty())
        dict_set(dict, "Contents", cos::text_string(name));
    return {};
}

}  // namespace folionix::annot

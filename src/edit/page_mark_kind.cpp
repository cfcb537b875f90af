/*
 * Maps mark kinds to and from the names and numbers that stand for them, and reads the tag back
 * from content elements.
 */
#include "edit/page_mark_kind.hpp"

#include "base/utf8.hpp"

namespace folionix::edit {

std::string_view mark_kind_name(PageMarkKind kind) {
    switch (kind) {
        case PageMarkKind::HeaderFooter:
            return "HeaderFooter";
        case PageMarkKind::Watermark:
            return "Watermark";
        case PageMarkKind::Background:
            return "Background";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::optional<PageMarkKind> mark_kind_from_number(std::uint8_t number) {
    // The bound is the last enumerator, Background, so a new kind needs it raised along with a
    // case above.
    if (number > 2)
        return std::nullopt;
    return static_cast<PageMarkKind>(number);
}

std::optional<std::string> read_mark_kind(const cos::Document& document,
                                          const cos::Object& element) {
    const auto dict = document.resolve_dict(element);
    if (!dict)
        return std::nullopt;
    const auto name = dict->get_name("FXMark");
    if (!name)
        return std::nullopt;
    // Another writer's name need not be UTF-8: it still reads as text, matching none of ours.
    return base::to_valid_utf8(*name);
}

bool is_wrap_mark(const cos::Document& document, const cos::Object& element) {
    // A missing tag is an empty optional, which equals no name and gives false.
    return read_mark_kind(document, element) == "Wrap";
}

}  // namespace folionix::edit

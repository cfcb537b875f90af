#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "annot/comment_list.hpp"
#include "ui/comments/comment_filter.hpp"

// The words the comments panel uses for comments: kind names, line endings, the search match
// and the author's initials.
namespace folionix::ui::comments {

// The English name of an annotation subtype ("Note" for Text, "Text box" for FreeText ...); an
// unknown subtype is its own name.
std::string_view subtype_label(std::string_view subtype);

// The English kind name of a comment: the intents FreeTextCallout, FreeTextTypeWriter and
// PolygonCloud decide first, whatever the subtype; then the subtype's name.
std::string_view kind_label(std::string_view subtype, std::string_view intent);
// The same for a comment as read from its page.
std::string_view kind_label(const annot::Comment& comment);

// A line-ending style (0 None ... 9 Slash) named in the interface language.
std::string line_ending_label(std::uint8_t style);

// Whether the author, the text or the English kind name contains the query, both lower-cased
// the Unicode way. The empty query matches every comment.
bool comment_matches(const CommentView& comment, std::string_view query);

// What the filter reads of a comment.
CommentView comment_view(const annot::Comment& comment);

// Up to two capital letters for an author's badge: the first letters of the first and last
// words ("Ana Lima" AL, "ana" A); empty without an author.
std::string author_initials(std::string_view author);

}  // namespace folionix::ui::comments

#pragma once

// The toolkit keeps characters in 16 bits: a character above U+FFFF (an emoji, a CJK Extension B
// ideograph) that reaches its input queue or its text field turns into U+FFFD. Our paragraph
// editor hands such characters to its field as stand-ins taken from the noncharacters
// U+FDD0..U+FDEF, which no text is meant to hold, and turns them back on the way out; the field
// then counts, moves over and deletes each as the one character it is.

#include <string>
#include <string_view>

struct ImGuiIO;

namespace folionix::ui::canvas {

// The stand-in of a character above U+FFFF, the same one while the character is in use (the 32
// stand-ins go round, the longest unused first); a character of 16 bits is itself.
char32_t field_character(char32_t c);

// The editor's text as its field holds it, and back.
std::string to_field_text(std::string_view text);
std::string from_field_text(std::string_view text);

// Typed characters meet the toolkit here: above U+FFFF as stand-ins while our editor is open
// (this frame or the one before), else as the toolkit takes them. Text comes as UTF-8, where a
// surrogate pair counts as the one character it encodes.
void welcome_wide_characters();
void queue_typed_character(ImGuiIO& io, char32_t c);
void queue_typed_text(ImGuiIO& io, std::string_view utf8);

// The clipboard meets the toolkit here too, around the platform's own clipboard functions set in
// `io`: pasted text reaches our editor's field with its wide characters as stand-ins, and text
// copied or cut from the field leaves with them turned back.
void install_wide_clipboard(ImGuiIO& io);

// While one is alive, the toolkit field being drawn is one of our editors' (a paste reaches it).
class WideField {
public:
    WideField();
    ~WideField();
    WideField(const WideField&) = delete;
    WideField& operator=(const WideField&) = delete;
};

}  // namespace folionix::ui::canvas

#include <gtest/gtest.h>

#include "ui/fill_sign/signature_editor.hpp"

namespace folionix::ui::fill_sign {
namespace {

std::string typed_text(const SignatureEditor& editor) {
    const auto* typed = std::get_if<settings::Typed>(&editor.mark);
    return typed ? typed->text : "<not typed>";
}

TEST(SignatureEditorOpen, SavedMarkElseASuggestionForTheName) {
    using Kind = SignatureEditor::Kind;
    const settings::SavedSignature drawn = settings::Drawn{{{{0, 0}, {1, 1}}}};
    const SignatureEditor saved = SignatureEditor::open(drawn, Kind::Initials, "Ann Lee");
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.kind, Kind::Initials);
    EXPECT_TRUE(std::holds_alternative<settings::Drawn>(saved.mark));

    struct Case {
        const char* name;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"Ann Lee", Kind::Signature, "Ann Lee"},
        {"  Ann Lee ", Kind::Signature, "Ann Lee"},
        {"Ann  Marie\tLee", Kind::Initials, "AML"},
        {"\xc3\x89mile Zola", Kind::Initials, "\xc3\x89Z"},  // a letter of two bytes kept whole
        {"", Kind::Initials, ""},
    };
    for (const Case& c : cases) {
        const SignatureEditor editor = SignatureEditor::open(std::nullopt, c.kind, c.name);
        EXPECT_FALSE(editor.saved) << c.name;
        EXPECT_EQ(typed_text(editor), c.text) << c.name;
    }
}

}  // namespace
}  // namespace folionix::ui::fill_sign

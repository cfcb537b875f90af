#include <gtest/gtest.h>

#include "i18n/interface_labels.hpp"
#include "i18n/language.hpp"
#include "i18n/locale.hpp"

namespace folionix::i18n {
namespace {

// Restores English after a test that switches the thread's language.
class InterfaceLabelsLanguage : public ::testing::Test {
  protected:
    void use(std::string_view tag) { set_current_language(*find_language(tag)); }
    void TearDown() override { set_current_language(english()); }
};

TEST_F(InterfaceLabelsLanguage, EnglishUndoAndRedoLabelsKeepTheirStepNames) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Undo Fill in Name", "Undo Fill in Name"},
        {"Redo Change Title", "Redo Change Title"},
        {"Undo", "Undo"},
        {"Undox", "Undox"},
        {"Undo ", "Undo "},
        {"Undo Delete 3 fields", "Undo Delete 3 fields"},
        {"Undo Delete 1 fields", "Undo Delete 1 field"},  // counted again: singular
        {"Undo Delete +7 fields", "Undo Delete 7 fields"},
        {"Undo Delete + fields", "Undo Delete + fields"},  // not a count: whole
        {"Undo Delete x fields", "Undo Delete x fields"},
        {"Undo Insert pages from ", "Undo Insert pages from "},
        {"Rotate pages", "Rotate pages"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(undo_redo_label(c.in), c.out) << c.in;
    }
}

TEST_F(InterfaceLabelsLanguage, CatalogueCommandLabelsOverrideTheTranslatedEnglishOne) {
    use("de");
    EXPECT_EQ(command_label("file.word_count", "Word count…"), "Wörter zählen…");
    // Without an override: the English label translated, Undo steps around their names.
    EXPECT_EQ(command_label("edit.undo", "Undo Fill in Name"), undo_redo_label("Undo Fill in Name"));
    use("en");
    EXPECT_EQ(command_label("file.word_count", "Word count…"), "Word count…");
}

TEST_F(InterfaceLabelsLanguage, CaseFollowsTheLanguage) {
    use("tr");
    EXPECT_EQ(lowercase_label("FILE"), "fıle");
    EXPECT_EQ(lowercase_label("İzmir"), "izmir");
    EXPECT_EQ(lowercase_label("ÇAY"), "çay");
    // An English text the Turkish catalogue does not translate is raised the standard way.
    EXPECT_EQ(tr_upper("zzz untranslated file"), "ZZZ UNTRANSLATED FILE");
    use("de");
    EXPECT_EQ(lowercase_label("Datei"), "Datei");
    use("en");
    EXPECT_EQ(lowercase_label("Straße ÄÖ"), "straße äö");
    EXPECT_EQ(tr_upper("straße"), "STRASSE");
}

TEST(SentenceStart, RaisesTheFirstLetterOnly) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"the document's security settings don't allow signing the document",
         "The document's security settings don't allow signing the document"},
        {"élan vital", "Élan vital"},  // a letter of two bytes
        {"Already a sentence", "Already a sentence"},
        {"42 pages", "42 pages"},
        {"", ""},
        {"\xFF" "broken", "\xFF" "broken"},  // no letter to raise
    };
    for (const auto& [text, sentence] : cases) EXPECT_EQ(sentence_start(text), sentence) << text;
}

}  // namespace
}  // namespace folionix::i18n

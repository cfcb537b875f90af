// How a paragraph's text joins a line ending in a hyphen: a word broken by hyphenation comes
// together, a compound word keeps its own hyphen, and so does a figure or a name after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/text_block_edit.hpp"
#include "spelling/installed.hpp"

namespace folionix::edit {
namespace {

std::optional<spelling::Dictionary> english() {
    const std::filesystem::path folder(spelling::kSystemFolder);
    auto loaded = spelling::Dictionary::load(folder / "en_US.aff", folder / "en_US.dic");
    if (!loaded)
        return std::nullopt;
    return std::move(*loaded);
}

TEST(LineEndHyphen, StaysInACompoundAndGoesFromAHyphenatedWord) {
    const auto dictionary = english();
    if (!dictionary)
        GTEST_SKIP() << "hunspell-en-us is not installed";
    struct Case {
        const char* before;
        const char* next;
        bool kept;        // judged with the English dictionary
        bool kept_alone;  // with no dictionary for the paragraph's language
    };
    const Case cases[] = {
        // Hyphenation: the joined word is a word.
        {"the idea of hyphen-", "ation is old", false, false},
        {"with excellent per-", "formance of the", false, false},
        {"We call such a se-", "quence of instructions", false, false},
        {"the village of Gran-", "ges at dusk", false, false},
        // A word and its prefix are both words, and so is the word they make: it joins.
        {"to re-", "cover from", false, false},
        // A word in capitals throughout, hyphenated: only the dictionary joins it.
        {"THE PERFOR-", "MANCE OF", false, true},
        // Compounds: the joined word is none, its halves are.
        {"Our system uses a mixed-", "mode execution", true, false},
        {"a (mixed-", "mode), then", true, false},
        {"a state-of-the-", "art system", true, false},
        {"a well\u2010", "known result", true, false},
        // A capital after the hyphen, in any language.
        {"The Trace-", "based compiler", true, false},
        {"im Land Baden-", "Württemberg gebaut", true, true},
        {"beim NATO-", "Gipfel in", true, true},
        {"the Rhine-", "Main area", true, true},
        // A word the dictionary does not know keeps its hyphen.
        {"the xqzzt-", "vroomp device", true, false},
        // Figures: ranges, names with figures, a minus sign alone at the line's end.
        {"(EV/EBIT: 10-", "12x, P/E", true, true},
        {"prospects in 2026-", "2027.", true, true},
        {"built for x86-", "64 machines", true, true},
        {"the COVID-", "19 crisis", true, true},
        {"(Q4 revenue: -", "23% y/y)", true, true},
        // A soft hyphen only ever breaks a word.
        {"a mixed\u00AD", "mode execution", false, false},
        {"in 2026\u00AD", "2027", false, false},
        // No word before the hyphen.
        {"a list: -", "mode", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.next);
        EXPECT_EQ(keeps_line_end_hyphen(c.before, c.next, &*dictionary), c.kept);
        EXPECT_EQ(keeps_line_end_hyphen(c.before, c.next, nullptr), c.kept_alone);
    }
}

TEST(LineEndHyphen, TheJoinerJudgesInTheParagraphsLanguage) {
    const auto dictionary = english();
    if (!dictionary)
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::span<const spelling::Dictionary> installed(&*dictionary, 1);
    const std::string english_text = "Our system uses a technique of mixed-";
    LineJoiner joiner(installed);
    EXPECT_EQ(joiner.join(english_text, "mode execution"), LineJoin::Compound);
    EXPECT_EQ(joiner.join("the generated machine code per-", "formance"), LineJoin::Hyphenated);
    EXPECT_EQ(joiner.join("the generated machine code", "of the system"), LineJoin::Space);
    EXPECT_EQ(joiner.join("村子坐落", "在山下"), LineJoin::Direct);
    // French, which no installed dictionary is for: the hyphen goes as before.
    LineJoiner french(installed);
    EXPECT_EQ(french.join("Les enfants racontaient des histoires pendant que leurs parents "
                          "préparaient le repas du soir, mixed-",
                          "mode"),
              LineJoin::Hyphenated);
    // German, which none is for either: a compound of names keeps its hyphen all the same.
    LineJoiner german(installed);
    EXPECT_EQ(german.join("Die Firma hat ihren Sitz in Stuttgart und baut Straßen in Baden-",
                          "Württemberg"),
              LineJoin::Compound);
    // A word one regional spelling knows whole ("programme", en_GB) joins, whichever of the
    // language's dictionaries the paragraph's first words chose; a compound stays one.
    const std::filesystem::path folder(spelling::kSystemFolder);
    if (auto british = spelling::Dictionary::load(folder / "en_GB.aff", folder / "en_GB.dic")) {
        std::vector<spelling::Dictionary> both;
        both.push_back(std::move(*english()));
        both.push_back(std::move(*british));
        // Words both spell alike, past the length that settles the choice: the first listed
        // of equals, en_US, is chosen.
        std::string alike;
        while (alike.size() < 2100)
            alike += "the council funded the whole scheme of works on the river ";
        LineJoiner regional(both);
        EXPECT_EQ(regional.join(alike + "pro-", "gramme in 2019"), LineJoin::Hyphenated);
        EXPECT_EQ(regional.join(english_text, "mode execution"), LineJoin::Compound);
        EXPECT_EQ(LineJoiner(installed).join("The research council funded the whole pro-",
                                             "gramme in 2019"),
                  LineJoin::Compound);
    }
    // No dictionary installed at all.
    LineJoiner none(std::span<const spelling::Dictionary>{});
    EXPECT_EQ(none.join(english_text, "mode execution"), LineJoin::Hyphenated);
    EXPECT_EQ(none.join("acceptable valuation (EV/EBIT: 10-", "12x, P/E: 10-12x)"),
              LineJoin::Compound);
}

// A German paragraph whose lines break at a compound's own hyphen ("Baden-" / "Württemberg"),
// with no German dictionary installed: edits that set its lines again keep the hyphen.
// One page of Helvetica rows (WinAnsi bytes) in a document whose language is German.
cos::Document german_page(const std::vector<std::string>& rows) {
    std::string content = "BT /F1 10 Tf 12 TL 36 700 Td\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        content += (i == 0 ? "(" : "T* (") + rows[i] + ") Tj\n";
    content += "ET\n";
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId font = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type1")},
        {"BaseFont", cos::Object::name("Helvetica")},
        {"Encoding", cos::Object::name("WinAnsiEncoding")}});
    const cos::ObjectId contents =
        doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end())));
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")},
        {"Parent", tree},
        {"MediaBox", cos::Array{0, 0, 612, 792}},
        {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}}},
        {"Contents", contents}});
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                             {"Kids", cos::Array{page}},
                                             {"Count", 1}});
    doc.replace_object(2, 0, cos::Dictionary{{"Type", cos::Object::name("Catalog")},
                                             {"Pages", tree},
                                             {"Lang", cos::Object::string("de-DE")}});
    return doc;
}

std::string paragraph_text(cos::Document& doc) {
    const auto runs = collect_text_runs(doc, 0);
    if (!runs) return {};
    const auto blocks = group_text_runs(*runs, true);
    return blocks.empty() ? std::string() : blocks.front().text;
}

TEST(GermanCompounds, KeepTheirHyphenWhenTheLinesAreSetAgain) {
    const std::vector<std::string> rows = {
        "Die Firma hat ihren Sitz in Stuttgart und baut Stra\xDF" "en im Land Baden-",
        "W\xFCrttemberg, wo sie seit vielen Jahren Maschinen f\xFCr die Industrie",
        "herstellt und an Kunden in ganz Europa liefert."};
    struct Case {
        const char* what;
        TextBlockEdit options;
    };
    TextBlockEdit larger;
    larger.font_size = 12;
    const Case cases[] = {{"words typed at the start", {}}, {"a larger size", larger}};
    for (const Case& c : cases) {
        cos::Document doc = german_page(rows);
        std::string text = paragraph_text(doc);
        ASSERT_NE(text.find("Baden-W\u00fcrttemberg"), std::string::npos) << text;
        text.insert(0, "Heute: ");
        ASSERT_TRUE(edit_text_block(doc, 0, 0, text, c.options)) << c.what;
        const std::string after = paragraph_text(doc);
        EXPECT_NE(after.find("Heute:"), std::string::npos) << c.what << ": " << after;
        EXPECT_NE(after.find("Baden-W\u00fcrttemberg"), std::string::npos) << c.what << ": " << after;
    }
}

}  // namespace
}  // namespace folionix::edit

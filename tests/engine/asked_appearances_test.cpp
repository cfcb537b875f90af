// A form that asks viewers to make its appearances (NeedAppearances) is shown drawn from its
// values as soon as it is open; the opening is no change of the user's, and the file on disk is
// not touched until the user saves a change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/output/optimize_document.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/page_ink.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

std::string mutool_text(const cos::SharedBuffer& bytes) {
    const folionix::testing::TempFile file(bytes->bytes(), "form.pdf");
    return folionix::testing::command_output("mutool draw -q -F txt -o - '" + file.path() +
                                             "' 1 2>/dev/null");
}

TEST(AskedAppearances, AFormAskingForAppearancesIsDrawnFromItsValuesOnOpening) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/need-appearances.pdf");
    // Other readers of the file itself draw nothing for the field without an appearance.
    ASSERT_EQ(mutool_text(file).find("salad"), std::string::npos);

    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("need-appearances.pdf", std::nullopt, file);
    ASSERT_TRUE(id) << id.error().to_string();
    const OpenDocument& doc = *engine.find(*id);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.file_bytes, file);
    EXPECT_FALSE(forms::need_appearances(*doc.document));

    // What the page renderer reads is the state shown: every field drawn from its value.
    const auto shown = doc.current_bytes();
    ASSERT_TRUE(shown);
    EXPECT_NE(mutool_text(*shown).find("salad"), std::string::npos) << mutool_text(*shown);
    EXPECT_NE(mutool_text(*shown).find("abc"), std::string::npos);
}

// "salad πʬ", the value of the corpus form's "text2", and the box its widget covers.
constexpr std::string_view kSalad = "salad \xCF\x80\xCA\xAC";
constexpr std::array<double, 4> kSaladBox{113.649, 260.151, 351.101, 278.099};

// Turns the installed faces off (or leaves them on) for one scope, and puts back what was set.
class SystemFonts {
  public:
    explicit SystemFonts(bool on) {
        if (const char* old = std::getenv(kName)) old_ = old;
        if (on) ::unsetenv(kName);
        else ::setenv(kName, "0", 1);
    }
    ~SystemFonts() {
        if (old_) ::setenv(kName, old_->c_str(), 1);
        else ::unsetenv(kName);
    }

  private:
    static constexpr const char* kName = "FOLIONIX_SYSTEM_FONTS";
    std::optional<std::string> old_;
};

// The line of a page's text where the field's value starts.
std::string salad_line(const std::string& text) {
    const std::size_t at = text.find("salad");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// The decoded normal appearance of a field's first widget.
std::string normal_appearance(const cos::Document& document, std::string_view name) {
    for (const forms::Field& field : forms::fields(document).fields) {
        if (field.name != name || field.widgets.empty()) continue;
        const cos::SharedObject widget = document.get_object(field.widgets.front().id.number);
        const auto ap = document.resolve_dict(*widget->as_dict()->get("AP"));
        const cos::SharedObject normal = document.resolve(*ap->get("N"));
        const auto data = normal->as_stream()->decode(cos::kFullDecodeLimit);
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
    return {};
}

Result<cos::SharedBuffer> reduced(Engine& engine, std::uint64_t id) {
    const optimize::ImageSettings images{150, 225, optimize::ImageCompression::Jpeg, 60, true};
    const optimize::Options settings{images, images, true, true, true, false, false, true, true, true};
    auto input = optimize_input(engine, id, settings, {});
    if (!input) return std::unexpected(input.error());
    auto result = optimize(std::move(*input), [](const OptimizeStage&) { return true; });
    if (!result) return std::unexpected(result.error());
    return result->bytes;
}

TEST(AskedAppearances, AFormSavedWithoutAChangeIsDrawnAsItsValuesRead) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    const auto original = cos::Document::open(file, cos::Credentials{});
    ASSERT_TRUE(original);
    const std::string untouched = normal_appearance(*original, "text2");
    // With installed faces "salad πʬ" is drawn whole and the form no longer leaves anything
    // to the reader; without them the field keeps the appearance it had, the flag with it, and
    // no "?" is written for the letters nothing here can draw.
    for (const bool faces : {true, false}) {
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(fmt::format("installed faces {}, {}", faces, reduce ? "reduced" : "saved"));
            const SystemFonts scope(faces);
            Engine engine = testing::fixed_clock_engine();
            const auto id = engine.open_bytes("field-types.pdf", std::nullopt, file);
            ASSERT_TRUE(id) << id.error().to_string();
            const auto saved = reduce ? reduced(engine, *id) : engine.write_document(*id);
            ASSERT_TRUE(saved) << saved.error().to_string();
            EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
            const auto back = cos::Document::open(*saved, cos::Credentials{});
            ASSERT_TRUE(back);
            const std::string mutool = mutool_text(*saved);
            if (!faces) {
                EXPECT_EQ(salad_line(mutool).find('?'), std::string::npos) << mutool;
                EXPECT_TRUE(forms::need_appearances(*back));
                EXPECT_EQ(normal_appearance(*back, "text2"), untouched);
                continue;
            }
            if (salad_line(mutool).empty()) GTEST_SKIP() << "no installed face draws Greek";
            EXPECT_FALSE(forms::need_appearances(*back));
            EXPECT_EQ(salad_line(mutool), kSalad) << mutool;
            // Poppler draws the same appearance: about as much ink in the box as mutool.
            const folionix::testing::TempFile written((*saved)->bytes(), "saved-form.pdf");
            // Every letter is drawn in an embedded face: no standard Helvetica stands in.
            const std::string fonts =
                folionix::testing::command_output("pdffonts '" + written.path() + "' 2>/dev/null");
            EXPECT_EQ(fonts.find("Helvetica"), std::string::npos) << fonts;
            const folionix::testing::TempFile flat((*saved)->bytes(), "saved-form-flat.pdf");
            folionix::testing::command_output("qpdf --flatten-annotations=all '" +
                                              written.path() + "' '" + flat.path() +
                                              "' 2>/dev/null");
            EXPECT_EQ(salad_line(folionix::testing::command_output("pdftotext '" + flat.path() +
                                                                   "' - 2>/dev/null")),
                      kSalad);
            const auto ink = folionix::testing::box_ink(written.path(), kSaladBox, 792);
            EXPECT_GT(ink.mutool, 40u);
            EXPECT_NEAR(static_cast<double>(ink.poppler), static_cast<double>(ink.mutool),
                        0.25 * static_cast<double>(ink.mutool));
        }
    }
}

TEST(AskedAppearances, AFieldLeftToOtherReadersIsShownWithItsValue) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    // Without installed faces nothing here draws "πʬ": the file keeps its appearance for the
    // field, yet the screen draws the rest of the value with "?" for what it can't, as poppler
    // draws the letters it has, and a change elsewhere keeps it so.
    const SystemFonts scope(false);
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt, file);
    ASSERT_TRUE(id) << id.error().to_string();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "after another field's change" : "as opened");
        if (changed) {
            ASSERT_TRUE(engine.apply_change(
                *id, EditOp{EditOp::FillField{"text", {FieldValue::Text{"Ann Author"}}}}));
        }
        const OpenDocument& doc = *engine.find(*id);
        const auto shown = doc.render_bytes();
        ASSERT_TRUE(shown) << shown.error().to_string();
        EXPECT_EQ(salad_line(mutool_text(*shown)), "salad ??") << mutool_text(*shown);
        const folionix::testing::TempFile drawn((*shown)->bytes(), "shown-form.pdf");
        EXPECT_GT(folionix::testing::box_ink(drawn.path(), kSaladBox, 792).mutool, 40u);
        // The document itself, and so a save, still leaves the field to other readers.
        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        EXPECT_TRUE(salad_line(mutool_text(*saved)).empty()) << mutool_text(*saved);
        EXPECT_TRUE(forms::need_appearances(*doc.document));
    }
}

TEST(AskedAppearances, AFormWhoseValuesItsFacesDrawNoLongerAsksForAppearances) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    const std::string xfdf =
        R"(<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/">)"
        R"(<fields><field name="text"><value>Ann Author</value></field></fields></xfdf>)";
    const auto fill = [](std::string text) {
        return EditOp{EditOp::FillField{"text", {FieldValue::Text{std::move(text)}}}};
    };
    // Every change of values that leaves no field undrawn gives the form its own appearances
    // back; the expected text is what mutool then reads in the field.
    const struct {
        const char* name;
        EditOp change;
        std::string shown;
    } cases[] = {
        {"fill", fill("Ann Author"), "Ann Author"},
        {"clear form", EditOp{EditOp::ClearForm{std::vector<std::string>{"text"}}}, ""},
        {"import form data",
         EditOp{EditOp::ImportFormData{"values.xfdf",
                                       share_bytes(std::vector<std::uint8_t>(xfdf.begin(), xfdf.end()))}},
         "Ann Author"},
        {"script", EditOp{EditOp::RunJavaScript{{js::FieldChange{"text", {{"Ann Author"}}}}}},
         "Ann Author"},
    };
    for (const auto& [name, change, shown] : cases) {
        SCOPED_TRACE(name);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("field-types.pdf", std::nullopt, file);
        ASSERT_TRUE(id) << id.error().to_string();
        // A private-use character no face draws leaves the form to the viewers again.
        ASSERT_TRUE(engine.apply_change(*id, fill("Ann \xF4\x8F\xBF\xBD")));
        ASSERT_TRUE(forms::need_appearances(*engine.find(*id)->document));
        const auto applied = engine.apply_change(*id, change);
        ASSERT_TRUE(applied) << applied.error().to_string();
        EXPECT_FALSE(forms::need_appearances(*engine.find(*id)->document));
        // Undo goes back to the form that asked.
        ASSERT_TRUE(engine.undo(*id));
        EXPECT_TRUE(forms::need_appearances(*engine.find(*id)->document));
        ASSERT_TRUE(engine.redo(*id));

        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
        const std::string mutool = mutool_text(*saved);
        EXPECT_EQ(mutool.find("Ann \xF4\x8F\xBF\xBD"), std::string::npos) << mutool;
        if (!shown.empty()) { EXPECT_NE(mutool.find(shown), std::string::npos) << mutool; }
        // Poppler draws the field's own appearance too rather than making one: as much ink.
        const std::array<double, 4> box{123.499, 689.901, 260.801, 704.699};
        const folionix::testing::TempFile written((*saved)->bytes(), "filled-form.pdf");
        const auto ink = folionix::testing::box_ink(written.path(), box, 792);
        if (!shown.empty()) { EXPECT_GT(ink.mutool, 40u); }
        EXPECT_NEAR(static_cast<double>(ink.poppler), static_cast<double>(ink.mutool),
                    0.25 * static_cast<double>(ink.mutool) + 2);
    }
}

}  // namespace
}  // namespace folionix::engine

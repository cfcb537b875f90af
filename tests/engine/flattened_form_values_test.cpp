// Flattening a form's fields (alone, or as part of removing hidden information or sanitizing)
// never leaves a field's box showing less than its value. A form that asks viewers to make its
// appearances may still hold the file's own empty ones; flattened as they are, the value would
// be gone for good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "edit/flatten/flatten.hpp"
#include "forms/appearance_refresh.hpp"
#include "redact/sanitize/remove.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/page_ink.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

// The box of the corpus form's "text2" widget, whose value is "salad πʬ".
constexpr std::array<double, 4> kText2Box{113.649, 260.151, 351.101, 278.099};
constexpr std::string_view kText2Value = "salad \xCF\x80\xCA\xAC";

// Turns the installed faces off (or leaves them on) for one scope, and puts back what was set.
class InstalledFaces {
  public:
    explicit InstalledFaces(bool on) {
        if (const char* old = std::getenv(kName)) old_ = old;
        if (on) ::unsetenv(kName);
        else ::setenv(kName, "0", 1);
    }
    ~InstalledFaces() {
        if (old_) ::setenv(kName, old_->c_str(), 1);
        else ::unsetenv(kName);
    }

  private:
    static constexpr const char* kName = "FOLIONIX_SYSTEM_FONTS";
    std::optional<std::string> old_;
};

std::string text_of_file(const std::string& path) {
    return folionix::testing::command_output("pdftotext '" + path + "' - 2>/dev/null");
}

TEST(FlattenedFormValues, AValueNoFaceDrawsWholeIsRefusedRatherThanFlattenedAway) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    const InstalledFaces off(false);
    const struct {
        const char* name;
        EditOp change;
    } cases[] = {
        {"sanitize", EditOp{EditOp::SanitizeDocument{}}},
        {"remove hidden form fields", EditOp{EditOp::RemoveHiddenInformation{{3}}}},
        {"remove all hidden information",
         EditOp{EditOp::RemoveHiddenInformation{{0, 1, 2, 3, 4, 5, 6, 7, 8}}}},
        {"flatten form fields", EditOp{EditOp::Flatten{false, true}}},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("field-types.pdf", std::nullopt, file);
        ASSERT_TRUE(id) << id.error().to_string();
        const auto applied = engine.apply_change(*id, change);
        ASSERT_FALSE(applied) << "the field's box would have been flattened empty";
        EXPECT_NE(applied.error().to_string().find(
                      "can't flatten a form field on page 1: it shows ? in place of \"\xCF\x80\" "
                      "(U+03C0), which its font can't draw, and flattening would make that "
                      "permanent (nothing was flattened); change or remove that text first"),
                  std::string::npos)
            << applied.error().to_string();
        const OpenDocument& doc = *engine.find(*id);
        EXPECT_FALSE(doc.modified);
        EXPECT_TRUE(doc.undo.empty());
        // The form still leaves that field to the viewers, which draw its value from it.
        EXPECT_TRUE(forms::need_appearances(*doc.document));
        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
        const folionix::testing::TempFile written((*saved)->bytes(), "refused-form.pdf");
        EXPECT_NE(text_of_file(written.path()).find("salad"), std::string::npos);
    }
}

// A form file read as it is, its fields' appearances never made from their values: what is
// flattened is drawn from the values, so the page itself says what the fields held.
TEST(FlattenedFormValues, AFormAskingForAppearancesIsFlattenedWithItsValuesDrawn) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    using redact::sanitize::HiddenCategory;
    const struct {
        const char* name;
        std::function<bool(cos::Document&)> run;
    } cases[] = {
        {"sanitize",
         [](cos::Document& d) { return redact::sanitize::sanitize_document(d).has_value(); }},
        {"remove hidden form fields",
         [](cos::Document& d) {
             const HiddenCategory fields[] = {HiddenCategory::FormFields};
             return redact::sanitize::remove_hidden_information(d, fields).has_value();
         }},
        {"flatten form fields",
         [](cos::Document& d) {
             return edit::flatten::flatten(d, {0}, edit::flatten::CommentScope::NoComments, true)
                 .has_value();
         }},
    };
    const InstalledFaces on(true);
    if (folionix::testing::command_output("fc-list ':charset=3c0 2ac' file 2>/dev/null").empty())
        GTEST_SKIP() << "no installed face draws the value";
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        auto document = cos::Document::open(file, cos::Credentials{});
        ASSERT_TRUE(document);
        ASSERT_TRUE(forms::need_appearances(*document));
        ASSERT_TRUE(run(*document));
        const auto bytes = document->write_full(cos::SaveOptions{});
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*bytes));
        const folionix::testing::TempFile written(*bytes, "flattened-form.pdf");
        const std::string text = text_of_file(written.path());
        EXPECT_NE(text.find(kText2Value), std::string::npos) << text;
        const auto ink = folionix::testing::box_ink(written.path(), kText2Box, 792);
        EXPECT_GT(ink.mutool, 40u);
        EXPECT_GT(ink.poppler, 40u);
    }
}

}  // namespace
}  // namespace folionix::engine

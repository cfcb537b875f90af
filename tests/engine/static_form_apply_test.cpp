// Converting an XFA form to its static form, and flattening the fields of one: both take the
// XFA out the same way, and a dynamic form that was never laid out keeps it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

// Applies the convert and flatten edits to forms from the corpus, saves them, and searches qpdf's
// JSON for what must be gone or still there. qpdf_json passes the saved bytes through a temporary
// file and returns the output as plain text, so the checks are substring searches that depend on
// how qpdf spells its keys. A form with static fields loses its XFA under either edit. One that
// was never laid out refuses conversion, while flattening succeeds but keeps the XFA and says so
// in the conversion notes.
std::string qpdf_json(const cos::SharedBuffer& bytes, const char* key) {
    const auto path = folionix::testing::unique_temp_path("folionix-static-form.pdf");
    {
        // The inner block closes the stream, so all bytes are on disk before qpdf opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->bytes().data()),
                  static_cast<std::streamsize>(bytes->bytes().size()));
    }
    std::string json = folionix::testing::command_output(
        fmt::format("qpdf --json=2 --json-key={} '{}' 2>/dev/null", key, path.string()));
    std::filesystem::remove(path);
    return json;
}

TEST(StaticFormEdits, ConvertAndFlattenTakeOutTheSamePackets) {
    const auto file = testing::kCorpus / "forms/xfa-static-with-acroform.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    for (const EditOp& op :
         {EditOp{EditOp::ConvertToStaticForm{}}, EditOp{EditOp::Flatten{false, true}}}) {
        const std::string what = op.action_name().text;
        // A new engine for each edit, so the second one also starts from the file with its XFA in
        // place and with no notes from the first.
        Engine engine;
        const auto id = engine.open_bytes("form.pdf", std::nullopt, testing::read_file(file));
        ASSERT_TRUE(id);
        const auto applied = engine.apply_change(*id, op);
        ASSERT_TRUE(applied) << what << ": " << applied.error().to_string();
        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved) << what;
        // The searches below look for absence, which empty output would satisfy too, so qpdf must
        // also accept the saved file.
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes())) << what;
        const std::string objects = qpdf_json(*saved, "qpdf");
        // In this file the packets are objects 1 to 8, one for each of the eight names in the note
        // below. The objects themselves must be gone, not merely the form's link to them.
        for (int packet = 1; packet <= 8; ++packet)
            EXPECT_EQ(objects.find(fmt::format("\"obj:{} 0 R\"", packet)), std::string::npos)
                << what << " " << packet;
        EXPECT_EQ(objects.find("/XFA"), std::string::npos) << what;
        const auto& notes = engine.find(*id)->conversion_notes;
        // Fatal because front() on an empty list is undefined.
        ASSERT_FALSE(notes.empty()) << what;
        EXPECT_EQ(notes.front(),
                  "XFA removed: The XFA was taken out of the form: its preamble, config, "
                  "template, localeSet, xmpmeta, form, datasets, postamble packet(s) are gone "
                  "from the saved file")
            << what;
    }
}

TEST(StaticFormEdits, FormsWithoutAStaticFormKeepTheirXfa) {
    // Its packets do not parse, so it is not laid out when opened, and it has no fields.
    const auto dynamic = testing::kCorpus / "forms/xfa-multi-page.pdf";
    const auto plain = testing::kCorpus / "forms/form-fields-and-annotations.pdf";
    if (!std::filesystem::exists(dynamic))
        GTEST_SKIP() << "corpus not present";
    Engine engine;
    const auto xfa = engine.open_bytes("xfa.pdf", std::nullopt, testing::read_file(dynamic));
    const auto acro = engine.open_bytes("plain.pdf", std::nullopt, testing::read_file(plain));
    ASSERT_TRUE(xfa && acro);
    // The same edit is refused for two different reasons: an XFA form without a layout, and a
    // document that has no XFA at all.
    for (const auto& [id, text] : {std::pair{*xfa,
                                             "this dynamic XFA form was not laid out, so "
                                             "there is no static form to keep"},
                                   std::pair{*acro, "this document is not an XFA form"}}) {
        const auto refused = engine.apply_change(id, EditOp{EditOp::ConvertToStaticForm{}});
        ASSERT_FALSE(refused) << text;
        EXPECT_EQ(refused.error().to_string(), text);
    }
    // Runs on the document that has just refused conversion: flattening is no error there, it only
    // leaves the XFA alone.
    ASSERT_TRUE(engine.apply_change(*xfa, EditOp{EditOp::Flatten{false, true}}));
    // The whole list is compared, so the refused conversion before it must not have left a note of
    // its own.
    EXPECT_EQ(engine.find(*xfa)->conversion_notes,
              std::vector<std::string>{"The XFA was kept: this dynamic form was not laid out, "
                                       "so its fields were not baked in"});
    const auto saved = engine.write_document(*xfa);
    ASSERT_TRUE(saved);
    EXPECT_NE(qpdf_json(*saved, "qpdf").find("/XFA"), std::string::npos);
}

TEST(StaticFormEdits, DynamicFormsAreLaidOutWhenOpenedAndCanThenBeMadeStatic) {
    Engine engine;
    const auto id = engine.open_bytes(
        "designer.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "forms/xfa-dynamic-designer.pdf"));
    ASSERT_TRUE(id);
    EXPECT_EQ(engine.find(*id)->page_count(), 1u);
    const auto opened = engine.write_document(*id);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*opened)->bytes()));
    // Saved before any edit, so this field and the layout entry checked next must come from
    // opening the file.
    EXPECT_NE(qpdf_json(*opened, "acroform").find("\"fullname\": \"TextField1_9\""),
              std::string::npos);
    EXPECT_NE(qpdf_json(*opened, "qpdf").find("/FXXfaLayout"), std::string::npos);

    // Accepted here, unlike for the form in the test above, because opening has already laid this
    // one out.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::ConvertToStaticForm{}}));
    const auto converted = engine.write_document(*id);
    ASSERT_TRUE(converted);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*converted)->bytes()));
    EXPECT_EQ(qpdf_json(*converted, "qpdf").find("/XFA "), std::string::npos);
    // Conversion must leave the form's fields in place; this one has to be listed still after the
    // change.
    EXPECT_NE(qpdf_json(*converted, "acroform").find("\"fullname\": \"EmailSubmitButton1\""),
              std::string::npos);
    // The template was read to lay the form out: a form without data has lost none.
    for (const std::string& note : engine.find(*id)->conversion_notes)
        EXPECT_EQ(note.find("template could not be read"), std::string::npos) << note;
}

}  // namespace
}  // namespace folionix::engine

// An XFA form through the session: a fill reaches the XFA data, the data exports as XDP and
// plain XML, an export imports into an unfilled copy, and undo gives the bytes back.
#include <gtest/gtest.h>

#include "cos/save_options.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "support/document_saving.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/data_exchange.hpp"

namespace folionix::engine {
namespace {

const std::filesystem::path kForm = testing::kCorpus / "forms/xfa-static-with-acroform.pdf";
// Serves both as the AcroForm field name and as the path into the XFA data, since this form uses
// the same spelling for the two.
constexpr std::string_view kListBox = "form1[0].#subform[0].ListBox1[0]";

// The name must be in the list, because the search result is dereferenced as it comes. The
// reference points into the vector passed in, so that vector has to outlive it.
const forms::Field& field_named(const std::vector<forms::Field>& fields, std::string_view name) {
    return *std::find_if(fields.begin(), fields.end(),
                         [&](const forms::Field& f) { return f.name == name; });
}

TEST(XfaFormData, FillExportImportAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("form.pdf", std::nullopt, testing::read_file(kForm));
    ASSERT_TRUE(id);
    // Kept from before the fill, as the bytes that undo has to give back at the end.
    const auto before = engine.find(*id)->current_bytes();
    ASSERT_TRUE(before);
    const auto fields = forms::fields(*engine.find(*id)->document).fields;
    const forms::Field& list = field_named(fields, kListBox);
    // The list offers no items of its own, so any value is the form's to take.
    const std::string chosen = list.options.empty() ? "Two" : list.options.front().export_value;
    // The fill goes through the engine as one edit, so the field and the XFA data change together
    // and a single undo takes both back.
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::FillField{std::string(kListBox), {FieldValue::Choice{{chosen}}}}}));

    const cos::Document& filled = *engine.find(*id)->document;
    const auto xdp = exchange::export_form_data(filled, exchange::DataFormat::Xdp, false, true, "form.pdf");
    ASSERT_TRUE(xdp) << xdp.error().to_string();
    const std::string text(xdp->begin(), xdp->end());
    // The line break inside the start tag is how the export spells it. The search is for that
    // exact text, so a change in its line breaks fails here even when the value is right.
    EXPECT_NE(text.find("<ListBox1\n>" + chosen + "</ListBox1>"), std::string::npos) << text;
    const auto xml = exchange::export_form_data(filled, exchange::DataFormat::Xml, false, true, "form.pdf");
    ASSERT_TRUE(xml);
    EXPECT_TRUE(std::string(xml->begin(), xml->end()).find("<form1") != std::string::npos);
    const auto saved = engine.find(*id)->current_bytes();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));

    // Into an unfilled copy: the data is replaced and the field shows it.
    const auto copy = engine.open_bytes("copy.pdf", std::nullopt, testing::read_file(kForm));
    ASSERT_TRUE(copy);
    // Imports the XDP bytes exported from the first document, which closes the round trip between
    // two separate open documents.
    ASSERT_TRUE(engine.apply_change(*copy, EditOp{EditOp::ImportFormData{"form.xdp", share_bytes(*xdp)}}));
    const auto imported = forms::fields(*engine.find(*copy)->document).fields;
    EXPECT_EQ(field_named(imported, kListBox).value, std::vector<std::string>{chosen});
    // Exports the copy as well, to show that the import reached its XFA data and not just the
    // field checked above.
    const auto exported_again =
        exchange::export_form_data(*engine.find(*copy)->document, exchange::DataFormat::Xdp, false, true, "form.pdf");
    ASSERT_TRUE(exported_again);
    EXPECT_NE(std::string(exported_again->begin(), exported_again->end()).find(">" + chosen + "</ListBox1>"),
              std::string::npos);

    ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.find(*id)->current_bytes();
    ASSERT_TRUE(undone);
    // With both ends given, std::equal also compares the lengths, so undone bytes with something
    // appended would fail.
    EXPECT_TRUE(std::equal((*undone)->bytes().begin(), (*undone)->bytes().end(),
                           (*before)->bytes().begin(), (*before)->bytes().end()));
}

// The corpus form with "Three" written into its data only, its field left empty.
cos::SharedBuffer form_with_data_value() {
    auto doc = cos::Document::open(testing::read_file(kForm), cos::PasswordCredentials{});
    const auto fields = forms::fields(*doc).fields;
    const forms::Field& list = field_named(fields, kListBox);
    // Writes through the xfa layer directly and not through an engine edit, which is why the field
    // stays behind and the two disagree when the file is opened.
    const auto written = xfa::write_field_values(
        *doc, nullptr, {{list.name, std::string("Three"), list.id}}, std::nullopt);
    EXPECT_TRUE(written && written->changed);
    auto bytes = doc->save(cos::SaveOptions{});
    return cos::make_buffer(std::move(*bytes));
}

TEST(XfaFormData, OpeningGivesTheFieldsTheDataValuesAndASaveKeepsThem) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("data.pdf", std::nullopt, form_with_data_value());
    ASSERT_TRUE(id);
    const OpenDocument& doc = *engine.find(*id);
    // The field was empty in the file, so Three can only have come from the data as the document
    // was opened.
    EXPECT_EQ(field_named(forms::fields(*doc.document).fields, kListBox).value,
              std::vector<std::string>{"Three"});
    // Taking the values over is part of opening and must not mark the document as changed.
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.xfa_dynamic, false);
    EXPECT_FALSE(doc.xfa_laid_out);

    const auto path = folionix::testing::unique_temp_path("xfa-data-values.pdf");
    ASSERT_TRUE(folionix::testing::save_to(engine, *id, path));
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(testing::read_file(path)->bytes()));
    // An outside reader that looks at the AcroForm fields shows that the value was written to the
    // field and not only held in the open document.
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    EXPECT_NE(dump.find(std::string("FieldName: ") + std::string(kListBox)), std::string::npos);
    EXPECT_NE(dump.find("FieldValue: Three"), std::string::npos) << dump;
    std::filesystem::remove(path);

    const auto dynamic = engine.open_bytes(
        "dynamic.pdf", std::nullopt, testing::read_file(testing::kCorpus / "forms/xfa-dynamic-designer.pdf"));
    ASSERT_TRUE(dynamic);
    EXPECT_EQ(engine.find(*dynamic)->xfa_dynamic, true);
    // Its pages are its own now, which the notes bar says instead of pointing at a placeholder.
    EXPECT_TRUE(engine.find(*dynamic)->xfa_laid_out);

    // A form whose fields already show its data opens as the file is.
    const auto plain = engine.open_bytes("plain.pdf", std::nullopt, testing::read_file(kForm));
    ASSERT_TRUE(plain);
    const auto bytes = engine.find(*plain)->current_bytes();
    ASSERT_TRUE(bytes);
    // Had opening rewritten anything, the current bytes would differ from the file; the sizes
    // stand in for a full comparison.
    EXPECT_EQ((*bytes)->bytes().size(), testing::read_file(kForm)->bytes().size());
}

TEST(XfaFormData, QueuedDataChangesShowAtOnceAndAreWrittenTogether) {
    FOLIONIX_REQUIRE_CORPUS();
    auto doc = cos::Document::open(testing::read_file(kForm), cos::PasswordCredentials{});
    ASSERT_TRUE(doc);
    XfaDataQueue queue;
    const std::vector<xfa::SomSegment> path = xfa::split_som("form1[0].ListBox2[0]");
    // Three values for one path: the last must win, yet each is kept as its own entry. With the
    // request below that makes the four pending changes counted further down.
    for (const char* value : {"a", "b", "c"}) queue.record(*doc, xfa::SetValue{path, value});
    // Asks for two Extra instances under form1. Indexes start at zero, so Extra[1], looked for
    // after the flush, is the second of them.
    queue.record(*doc, xfa::EnsureInstances{xfa::split_som("form1[0]"), "Extra", 2});
    // Read before any flush: the queue's view already includes changes that the document does not
    // hold yet.
    EXPECT_EQ(xfa::data_value_at(queue.data(*doc), path), "c");
    ASSERT_EQ(queue.pending().size(), 4u);

    const auto report = queue.flush(*doc, std::nullopt);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->changed);
    EXPECT_TRUE(queue.pending().empty());
    // Reads from the document and not from the queue, to prove that the flush wrote the changes
    // there.
    const auto reread = xfa::read_template_xml(*doc);
    ASSERT_TRUE(reread);
    EXPECT_EQ(xfa::data_value_at(*reread, path), "c");
    EXPECT_TRUE(xfa::data_value_at(*reread, xfa::split_som("form1[0].Extra[1]")));
    // With nothing pending, the queue's view and the document's data have to be the same text.
    EXPECT_EQ(queue.data(*doc), *reread);
    auto saved = doc->save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*saved));
}

}  // namespace
}  // namespace folionix::engine

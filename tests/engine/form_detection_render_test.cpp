// Detecting form fields on a drawn page and on the same form as a picture: the fields found,
// and the one step that adds them, read back by outside tools and undone to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/commands/detect_form_fields.hpp"
#include "engine/commands/form_field_candidates.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kDrawnForm = "tests/data/forms/drawn-form.pdf";

struct Expected {
    std::uint64_t page;
    std::uint64_t kind;
    std::uint64_t cells;
    std::string name;
    std::array<double, 4> rect;
    std::int64_t rotation = 0;
};

cos::SharedBuffer file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

class FormDetection : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = engine.open_bytes("drawn-form.pdf", std::nullopt, file_bytes(kDrawnForm));
        ASSERT_TRUE(opened.has_value());
        id = *opened;
    }

    Engine engine;
    std::uint64_t id = 0;
};

std::filesystem::path write_temp(const cos::SharedBuffer& bytes, std::string_view name) {
    const std::filesystem::path path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    return path;
}

std::string shell_quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST_F(FormDetection, DrawnAndPicturedFormsGiveTheirFieldsAndNoneOverAWidget) {
    using forms::kDetectedCheckBox, forms::kDetectedComb, forms::kDetectedText;
    // The picture has no text: its fields keep default names, made unique after page 1's.
    const Expected expected[] = {
        {0, kDetectedText, 0, "First name", {160, 699, 400, 715}},
        {0, kDetectedText, 0, "Last name", {160, 659, 400, 675}},
        {0, kDetectedText, 0, "Address", {161, 591, 459, 629}},
        {0, kDetectedComb, 6, "Zip code", {160, 540, 250, 560}},
        {0, kDetectedCheckBox, 0, "Subscribe", {160, 500, 172, 512}},
        {0, kDetectedText, 0, "Phone", {106.9, 457.8, 192.5, 473.2}},
        {1, kDetectedText, 0, "Text1", {160, 699.25, 400, 715.25}},
        {1, kDetectedText, 0, "Text 2", {160, 659.25, 400, 675.25}},
        {1, kDetectedText, 0, "Text 3", {161, 591, 459, 629}},
        {1, kDetectedComb, 6, "Text 4", {160, 540, 250, 560}},
        {1, kDetectedCheckBox, 0, "Check Box1", {160, 500, 172, 512}},
        {1, kDetectedText, 0, "Text 5", {110, 459.25, 250, 475.25}},
        // Turned a quarter, the rules stand upright and the cells lie on their side: only the
        // check box is left, found in the turned picture and placed back on the page.
        {2, kDetectedCheckBox, 0, "Check Box 2", {160, 500, 172, 512}, 90},
    };
    const std::vector<FieldCandidate> found =
        find_form_field_candidates(engine, id, {}, render::mupdf::mupdf_engine());
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FieldCandidate& c = found[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.page, e.page) << e.name;
        EXPECT_EQ(c.kind, e.kind) << e.name;
        EXPECT_EQ(c.comb_cells, e.cells) << e.name;
        EXPECT_EQ(c.rotation, e.rotation) << e.name;
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(c.rect[k], e.rect[k], 0.1) << e.name;
    }
    // Only the chosen pages, in the order given.
    const std::uint64_t second_then_first[] = {1, 0, 7};
    const auto chosen =
        find_form_field_candidates(engine, id, second_then_first, render::mupdf::mupdf_engine());
    ASSERT_EQ(chosen.size(), found.size() - 1);
    EXPECT_EQ(chosen.front().page, 1u);
    EXPECT_EQ(chosen.front().name, "Text1");
    EXPECT_TRUE(find_form_field_candidates(engine, 999, {}, render::mupdf::mupdf_engine()).empty());
}

// A scan of the drawn form, its labels in the picture only: the words text recognition reads
// beside each field name it as the drawn page's own text does.
TEST_F(FormDetection, FieldsOfAScannedFormAreNamedFromTheRecognisedWords) {
    const std::filesystem::path scan = folionix::testing::unique_temp_path("scanned-form.png");
    ASSERT_EQ(std::system(("mutool draw -r 150 -o " + shell_quoted(scan) + " " + kDrawnForm +
                           " 1 >/dev/null 2>&1")
                              .c_str()),
              0);
    const auto pdf = file_to_pdf("scanned-form.png", file_bytes(scan.c_str()), engine.clock);
    std::filesystem::remove(scan);
    ASSERT_TRUE(pdf.has_value()) << pdf.error().to_string();
    const auto scanned = engine.open_bytes("scanned-form.pdf", std::nullopt, pdf->bytes);
    ASSERT_TRUE(scanned.has_value());

    const std::uint64_t first_page[] = {0};
    const auto drawn = find_form_field_candidates(engine, id, first_page, render::mupdf::mupdf_engine());
    const auto found = find_form_field_candidates(engine, *scanned, {}, render::mupdf::mupdf_engine());
    ASSERT_EQ(drawn.size(), 6u);
    // The scan's shapes are found a little differently; each drawn field's place is named alike.
    for (const FieldCandidate& field : drawn) {
        const double x = (field.rect[0] + field.rect[2]) / 2, y = (field.rect[1] + field.rect[3]) / 2;
        const auto same_place = std::find_if(found.begin(), found.end(), [&](const FieldCandidate& c) {
            return c.rect[0] <= x && x <= c.rect[2] && c.rect[1] <= y && y <= c.rect[3];
        });
        ASSERT_NE(same_place, found.end()) << field.name;
        EXPECT_EQ(same_place->name, field.name);
    }
}

// A form whose labels are set small, scanned at 300 dpi: the words are read from a render at the
// recognition's own resolution, not from the coarser picture the shapes are found in, so each
// field is named as on the drawn page.
TEST(FormDetectionScan, SmallLabelsOfA300DpiScanNameTheirFields) {
    std::string drawn = "0 G 1 w 160 698 m 400 698 l S 160 658 m 400 658 l S "
                        "160 590 240 40 re S 160 500 12 12 re S ";
    // A check box is named by the text after it.
    const std::tuple<double, double, const char*> labels[] = {
        {120, 700, "Surname"}, {120, 660, "Birthday"}, {120, 605, "Address"}, {178, 502, "Member"}};
    for (const auto& [x, y, text] : labels)
        drawn += fmt::format("BT /F1 5 Tf {} {} Td ({}) Tj ET ", x, y, text);
    const std::string form = render::testing::make_pdf({render::testing::FixturePage(drawn)});
    const std::filesystem::path pdf = folionix::testing::unique_temp_path("small-labels.pdf");
    const std::filesystem::path scan = folionix::testing::unique_temp_path("small-labels.png");
    std::ofstream(pdf, std::ios::binary) << form;
    ASSERT_EQ(std::system(("mutool draw -r 300 -o " + shell_quoted(scan) + " " +
                           shell_quoted(pdf) + " 1 >/dev/null 2>&1")
                              .c_str()),
              0);
    Engine engine;
    const auto wrapped = file_to_pdf("small-labels.png", file_bytes(scan.c_str()), engine.clock);
    std::filesystem::remove(scan);
    std::filesystem::remove(pdf);
    ASSERT_TRUE(wrapped.has_value()) << wrapped.error().to_string();
    const auto id = engine.open_bytes("small-labels.pdf", std::nullopt, wrapped->bytes);
    ASSERT_TRUE(id.has_value());
    const auto found = find_form_field_candidates(engine, *id, {}, render::mupdf::mupdf_engine());
    std::vector<std::string> names;
    for (const FieldCandidate& field : found)
        names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Surname", "Birthday", "Address", "Member"}));
}

// Recognised words become labels one by one, their corners placed in the displayed page; specks
// read as letters (under 4 points tall there) and boxes that aren't numbers are not labels.
TEST(RecognisedLabels, EachWordTallEnoughIsALabelOfItsOwn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PageInfo upright;
    upright.x1 = upright.width = 612;
    upright.y1 = upright.height = 792;
    const RecognisedWord words[] = {{"Name", {10, 757, 40, 0, 0, 15}},
                                    {"speck", {60, 757, 5, 0, 0, 3.9}},
                                    {"four", {70, 757, 10, 0, 0, 4}},
                                    {"bad", {nan, 700, 40, 0, 0, 10}}};
    const auto labels = recognised_labels(words, upright);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "Name");
    EXPECT_EQ(labels[0].box, (std::array<double, 4>{10, 757, 50, 772}));
    EXPECT_EQ(labels[1].text, "four");

    // On a page turned a quarter, a word reading across the shown page runs up the user space:
    // it is 10 points tall as shown, though 40 points high in user space.
    PageInfo turned = upright;
    turned.rotation = 90;
    turned.width = 792;
    turned.height = 612;
    const RecognisedWord across[] = {{"Date", {100, 100, 0, 40, -10, 0}},
                                     {"dot", {100, 200, 0, 40, -3, 0}}};
    const auto shown = recognised_labels(across, turned);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Date");
    EXPECT_EQ(shown[0].box, (std::array<double, 4>{100, 512, 140, 522}));
}

TEST_F(FormDetection, OneUndoableStepThatOutsideReadersSee) {
    const cos::SharedBuffer before = *engine.write_document(id);
    const auto names = detect_form_fields(engine, id, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(names.has_value()) << names.error().to_string();
    ASSERT_EQ(names->size(), 13u);
    const OpenDocument* doc = engine.find(id);
    ASSERT_EQ(doc->undo.size(), 1u);
    EXPECT_EQ(doc->undo.back().label, "Detect form fields");

    const auto saved = write_temp(*engine.write_document(id), "detected-fields.pdf");
    EXPECT_EQ(std::system(("qpdf --check " + shell_quoted(saved) + " >/dev/null 2>&1").c_str()), 0);
    const std::string dump = folionix::testing::command_output(
        "pdftk " + shell_quoted(saved) + " dump_data_fields_utf8 2>/dev/null");
    for (const std::string& name : *names)
        EXPECT_NE(dump.find("FieldName: " + name + "\n"), std::string::npos) << name;
    EXPECT_NE(dump.find("FieldName: Address\nFieldFlags: 4096\n"), std::string::npos);
    EXPECT_NE(dump.find("FieldName: Zip code\nFieldFlags: 16777216\nFieldJustification: "
                        "Left\nFieldMaxLength: 6\n"),
              std::string::npos);
    EXPECT_NE(dump.find("FieldType: Button\nFieldName: Subscribe\n"), std::string::npos);

    // Every new widget is listed in the /Annots of the page it names as /P.
    // Read without exceptions and with checked lookups: a missing key must fail the test, not
    // reach nlohmann's unchecked const operator[].
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=qpdf " + shell_quoted(saved)),
        nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(json.contains("qpdf") && json.at("qpdf").size() > 1);
    const auto& objects = json.at("qpdf").at(1);
    std::size_t placed = 0;
    for (const auto& [key, object] : objects.items()) {
        if (!object.is_object() || !object.contains("value")) continue;
        const auto& value = object.at("value");
        if (!value.is_object() || !value.contains("/T") || !value.at("/T").is_string())
            continue;
        const std::string name = value.at("/T").get<std::string>().substr(2);
        if (std::find(names->begin(), names->end(), name) == names->end())
            continue;
        ASSERT_TRUE(value.contains("/P") && value.at("/P").is_string()) << name;
        const std::string page_key = "obj:" + value.at("/P").get<std::string>();
        ASSERT_TRUE(objects.contains(page_key)) << name;
        const auto annots =
            objects.at(page_key).at("value").value("/Annots", nlohmann::json::array());
        const std::string self = key.substr(4);
        EXPECT_NE(std::find(annots.begin(), annots.end(), self), annots.end()) << name;
        ++placed;
    }
    EXPECT_EQ(placed, names->size());

    ASSERT_TRUE(engine.undo(id).has_value());
    const auto undone = write_temp(*engine.write_document(id), "detected-fields-undone.pdf");
    const auto original = write_temp(before, "detected-fields-before.pdf");
    EXPECT_EQ(
        std::system(("cmp -s " + shell_quoted(original) + " " + shell_quoted(undone)).c_str()), 0);
    for (const auto& path : {saved, undone, original})
        std::filesystem::remove(path);
}

TEST(FormDetectionBlank, NothingFoundAddsNoStep) {
    Engine engine;
    const std::string blank = render::testing::make_pdf(
        {render::testing::FixturePage("BT /F1 12 Tf 72 700 Td (No form here) Tj ET")});
    const auto id = engine.open_bytes("blank.pdf", std::nullopt, render::testing::bytes_of(blank));
    ASSERT_TRUE(id.has_value());
    const auto names = detect_form_fields(engine, *id, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(names->empty());
    EXPECT_TRUE(engine.find(*id)->undo.empty());
}

}  // namespace
}  // namespace folionix::engine

// Flatten form fields, as the program does it to a document it opened, read back by qpdf and
// poppler: no field and no widget stays live, and the page shows what it showed before.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

struct ReadBack {
    bool sound = false;
    std::size_t fields = 0;
    std::size_t widgets = 0;  // on the pages' /Annots
    bool xfa = false;
};

ReadBack read_back(const folionix::testing::TempFile& file) {
    ReadBack out;
    out.sound =
        std::system(("qpdf --check " + quoted(file.path()) + " >/dev/null 2>&1").c_str()) == 0;
    const auto form =
        nlohmann::json::parse(folionix::testing::command_output(
                                  "qpdf --json=2 --json-key=acroform " + quoted(file.path())),
                              nullptr, false);
    if (!form.is_discarded() && form.contains("acroform"))
        out.fields = form.at("acroform").value("fields", nlohmann::json::array()).size();
    const auto all = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=pages --json-key=qpdf " +
                                          quoted(file.path())),
        nullptr, false);
    if (all.is_discarded() || !all.contains("qpdf") || all.at("qpdf").size() < 2)
        return out;
    const auto& objects = all.at("qpdf").at(1);
    const auto value_of = [&](const nlohmann::json& ref) -> nlohmann::json {
        if (!ref.is_string())
            return ref;
        const std::string key = "obj:" + ref.get<std::string>();
        return objects.contains(key) ? objects.at(key).value("value", nlohmann::json()) : ref;
    };
    for (const auto& page : all.value("pages", nlohmann::json::array())) {
        const nlohmann::json dict = value_of(page.value("object", nlohmann::json()));
        if (!dict.is_object() || !dict.contains("/Annots"))
            continue;
        for (const auto& annot : value_of(dict.at("/Annots"))) {
            const nlohmann::json a = value_of(annot);
            out.widgets += a.is_object() && a.value("/Subtype", "") == "/Widget";
        }
    }
    for (const auto& [key, object] : objects.items()) {
        const auto value = object.value("value", nlohmann::json());
        if (value.is_object() && value.contains("/Fields") && value.contains("/XFA"))
            out.xfa = true;
    }
    return out;
}

// Page 1 as poppler draws it, in grey at 72 dpi (PGM).
std::string drawn(const folionix::testing::TempFile& file) {
    return folionix::testing::command_output("pdftoppm -r 72 -gray -f 1 -l 1 " +
                                             quoted(file.path()) + " 2>/dev/null");
}

// Pixels (bytes past the header of two equal-sized PGMs) that differ by more than a shade.
std::size_t differing(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty())
        return std::string::npos;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += std::abs(int(static_cast<unsigned char>(a[i])) -
                          int(static_cast<unsigned char>(b[i]))) > 48;
    return count;
}

TEST(FlattenedFormsReadBack, EveryFieldIsBakedInAndThePageLooksTheSame) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "shared corpus not found";
    const struct {
        const char* file;
        std::size_t fields;
        std::size_t kept;  // fields with nothing to draw for their present state
    } cases[] = {
        // Four of its check boxes are off, and their appearances have no off state: they stay
        // as fields, which the change's note says.
        {"forms/sample-form-objstm.pdf", 17, 4},
        // A dynamic form laid out when opened: its widgets have no appearances of their own.
        {"forms/xfa-dynamic-designer.pdf", 10, 0},
    };
    for (const auto& c : cases) {
        Engine engine;
        const auto id = engine.open_bytes("form.pdf", std::nullopt,
                                          testing::read_file(testing::kCorpus / c.file));
        ASSERT_TRUE(id) << c.file;
        const folionix::testing::TempFile before((*engine.write_document(*id))->bytes());
        ASSERT_EQ(read_back(before).fields, c.fields) << c.file;
        // Twice: the second finds nothing left to do and must not bring anything back.
        for (int time = 1; time <= 2; ++time) {
            const auto flattened = engine.apply_change(*id, EditOp{EditOp::Flatten{false, true}});
            ASSERT_TRUE(flattened)
                << c.file << " " << time << ": " << flattened.error().to_string();
            const folionix::testing::TempFile after((*engine.write_document(*id))->bytes());
            const ReadBack read = read_back(after);
            EXPECT_TRUE(read.sound) << c.file << " " << time;
            EXPECT_EQ(read.fields, c.kept) << c.file << " " << time;
            EXPECT_EQ(read.widgets, c.kept) << c.file << " " << time;
            const std::vector<std::string>& notes = engine.find(*id)->conversion_notes;
            const std::string said = fmt::format(
                "{} form field boxes stayed as fields: they have no appearance for their "
                "present state to draw into the page",
                c.kept);
            EXPECT_EQ(std::ranges::count(notes, said), c.kept > 0 ? time : 0)
                << c.file << " " << time;
            EXPECT_FALSE(read.xfa) << c.file << " " << time;
            const std::string a = drawn(before), b = drawn(after);
            // Readers draw a field's own appearance and the page content of the same look a
            // little apart at the edges: a fraction of a percent of the page.
            EXPECT_LT(differing(a, b), a.size() / 200) << c.file << " " << time;
        }
    }
}

// The note counts the boxes that stayed in words that agree with the count.
TEST(FlattenedFormsReadBack, TheNoteOnBoxesThatStayedAgreesWithTheirCount) {
    const struct {
        std::size_t boxes;
        const char* note;
    } cases[] = {
        {1,
         "1 form field box stayed a field: it has no appearance for its present state to "
         "draw into the page"},
        {2,
         "2 form field boxes stayed as fields: they have no appearance for their present "
         "state to draw into the page"},
    };
    for (const auto& c : cases) {
        // Check boxes that are off, whose appearances draw only their on state.
        std::string refs;
        for (std::size_t i = 0; i < c.boxes; ++i)
            refs += std::to_string(4 + i) + " 0 R ";
        std::vector<std::string> objects{
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs + "] >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>"};
        const std::string on = std::to_string(4 + c.boxes);
        for (std::size_t i = 0; i < c.boxes; ++i)
            objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b" +
                              std::to_string(i) + ") /V /Off /AS /Off /Rect [10 " +
                              std::to_string(10 + 30 * i) + " 30 " + std::to_string(30 + 30 * i) +
                              "] /P 3 0 R /AP << /N << /Yes " + on + " 0 R >> >> >>");
        objects.push_back("<< /Length 12 >>\nstream\n0 0 1 1 re f\nendstream");
        const std::string pdf = folionix::testing::pdf_of(objects);
        Engine engine;
        const auto id = engine.open_bytes("form.pdf", std::nullopt,
                                          cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
        ASSERT_TRUE(id);
        ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::Flatten{false, true}}));
        EXPECT_EQ(engine.find(*id)->conversion_notes, std::vector<std::string>{c.note}) << c.boxes;
    }
}

}  // namespace
}  // namespace folionix::engine

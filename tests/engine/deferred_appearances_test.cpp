// A large form that asks viewers to make its appearances (NeedAppearances) shows its first page
// drawn at once and gets the rest later, on a thread; whatever comes first, a save writes every
// field's appearance as an opening that drew them all would have.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/session/detached_save.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

constexpr int kPages = 3;
constexpr int kFieldsPerPage = 3;

std::string value_of(int page, int field) { return fmt::format("page{}value{}", page + 1, field); }

// Text fields with values and no appearances, kFieldsPerPage to each of kPages pages.
cos::SharedBuffer form_file() {
    const int first_field = 5 + kPages;
    std::string fields, kids;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>", "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", ""};
    for (int p = 0; p < kPages; ++p) {
        kids += fmt::format("{} 0 R ", 5 + p);
        std::string annots;
        for (int f = 0; f < kFieldsPerPage; ++f) {
            annots += fmt::format("{} 0 R ", first_field + p * kFieldsPerPage + f);
        }
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>", annots));
        fields += annots;
    }
    for (int p = 0; p < kPages; ++p) {
        for (int f = 0; f < kFieldsPerPage; ++f) {
            const int top = 700 - 40 * f;
            objects.push_back(fmt::format(
                "<< /Type /Annot /Subtype /Widget /FT /Tx /T (p{}f{}) /V ({}) /DA (/Helv 10 Tf 0 g) "
                "/Rect [72 {} 300 {}] /P {} 0 R >>",
                p, f, value_of(p, f), top - 20, top, 5 + p));
        }
    }
    objects[1] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages);
    objects[3] = fmt::format("<< /Fields [{}] /NeedAppearances true /DA (/Helv 10 Tf 0 g) "
                             "/DR << /Font << /Helv 3 0 R >> >> >>",
                             fields);
    const std::string text = folionix::testing::pdf_of(objects);
    return cos::make_buffer(cos::Bytes(text.begin(), text.end()));
}

// Neither reader draws a field that has no appearance (the form's flag aside): the values read
// are those the appearances draw.
std::string mutool_text(const cos::SharedBuffer& bytes) {
    const folionix::testing::TempFile file(bytes->bytes(), "form.pdf");
    return folionix::testing::command_output("mutool draw -q -F txt -o - '" + file.path() +
                                             "' 2>/dev/null");
}

std::string poppler_text(const cos::SharedBuffer& bytes) {
    const folionix::testing::TempFile file(bytes->bytes(), "form.pdf");
    const folionix::testing::TempFile flat(bytes->bytes(), "form-flat.pdf");
    folionix::testing::command_output("qpdf --flatten-annotations=all '" + file.path() + "' '" +
                                      flat.path() + "' 2>/dev/null");
    return folionix::testing::command_output("pdftotext '" + flat.path() + "' - 2>/dev/null");
}

// The pages whose fields have a normal appearance.
std::vector<std::uint64_t> pages_drawn(const cos::Document& document) {
    std::vector<std::uint64_t> pages;
    for (const forms::Field& field : forms::fields(document).fields) {
        const forms::Widget& widget = field.widgets.front();
        const cos::SharedObject object = document.get_object(widget.id.number);
        const cos::Object* ap = object->as_dict()->get("AP");
        if (ap && widget.page && std::ranges::find(pages, *widget.page) == pages.end())
            pages.push_back(*widget.page);
    }
    return pages;
}

void expect_every_value(const std::string& text, const char* reader) {
    for (int p = 0; p < kPages; ++p)
        for (int f = 0; f < kFieldsPerPage; ++f)
            EXPECT_NE(text.find(value_of(p, f)), std::string::npos)
                << reader << " misses " << value_of(p, f) << " in:\n" << text;
}

// What a save writes holds every field's appearance and no longer asks other readers for one.
cos::SharedBuffer expect_saved_whole(Engine& engine, std::uint64_t id) {
    const auto saved = engine.write_document(id);
    if (!saved) {
        ADD_FAILURE() << saved.error().to_string();
        return nullptr;
    }
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
    expect_every_value(mutool_text(*saved), "mutool");
    expect_every_value(poppler_text(*saved), "pdftotext");
    const auto back = cos::Document::open(*saved, cos::Credentials{});
    EXPECT_TRUE(back && !forms::need_appearances(*back));
    return *saved;
}

// Lets the completions run to their end, as the window's frames do.
void complete(Engine& engine, std::uint64_t id) {
    engine.settle_appearances();
    while (const auto completion = engine.find(id)->appearance_completion) {
        completion->wait();
        engine.settle_appearances();
    }
}

std::uint64_t open_large(Engine& engine) {
    OpenOptions options = engine.open_options();
    options.fields_drawn_at_open = 0;  // every form with fields past its first page is large here
    auto opened = OpenDocument::open(options, "form.pdf", std::nullopt, form_file(), std::nullopt);
    EXPECT_TRUE(opened);
    return engine.add(std::move(*opened));
}

TEST(DeferredAppearances, TheFirstPageIsDrawnAtOnceAndASaveWritesEveryField) {
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "saved after the completion" : "saved before it");
        Engine engine = testing::fixed_clock_engine();
        const std::uint64_t id = open_large(engine);
        const OpenDocument& doc = *engine.find(id);
        EXPECT_FALSE(doc.modified);
        if (!completed) {
            // Opening drew the first page's fields only, the page the window shows first; the
            // form still asks for the others.
            EXPECT_EQ(pages_drawn(*doc.document), std::vector<std::uint64_t>{0});
            EXPECT_TRUE(forms::need_appearances(*doc.document));
            EXPECT_TRUE(doc.owes_appearances());
        } else {
            complete(engine, id);
            // The completed state is the opening's, not an edit of the user's.
            EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 1, 2}));
            EXPECT_FALSE(forms::need_appearances(*doc.document));
            EXPECT_FALSE(doc.owes_appearances());
            EXPECT_FALSE(doc.modified);
            EXPECT_TRUE(doc.undo.empty());
            const auto shown = doc.render_bytes();
            ASSERT_TRUE(shown);
            expect_every_value(mutool_text(*shown), "the screen");
        }
        const cos::SharedBuffer saved = expect_saved_whole(engine, id);
        // Once stored, the saved file holds them: nothing is owed any more.
        ASSERT_TRUE(engine.adopt_saved(id, saved, std::nullopt));
        EXPECT_FALSE(engine.find(id)->owes_appearances());
        EXPECT_EQ(pages_drawn(*engine.find(id)->document), (std::vector<std::uint64_t>{0, 1, 2}));
    }
}

TEST(DeferredAppearances, ASaveOnAWorkerTakesTheCompletionUnderWay) {
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_large(engine);
    engine.settle_appearances();
    ASSERT_TRUE(engine.find(id)->appearance_completion);
    auto save = begin_save(engine, id);
    ASSERT_TRUE(save) << save.error().to_string();
    // While the save runs the window's frames leave the state alone, finished completion or not.
    engine.find(id)->appearance_completion->wait();
    EXPECT_TRUE(engine.settle_appearances().empty());
    for (const bool rewrite : {false, true}) {
        const auto bytes = save->make_bytes(rewrite);
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*bytes)->bytes()));
        expect_every_value(mutool_text(*bytes), rewrite ? "mutool, rewritten" : "mutool");
    }
    const auto bytes = save->make_bytes(false);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(end_save(engine, *save, *bytes, std::nullopt));
    // The stored file holds every appearance: nothing is left to take in or to complete.
    EXPECT_TRUE(engine.settle_appearances().empty());
    const OpenDocument& doc = *engine.find(id);
    EXPECT_FALSE(doc.appearance_completion);
    EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_FALSE(forms::need_appearances(*doc.document));
}

TEST(DeferredAppearances, AnEditBeforeTheCompletionKeepsItsValueAndItsUndoStillOwes) {
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_large(engine);
    engine.settle_appearances();  // the completion of the opened state starts
    ASSERT_TRUE(engine.apply_change(
        id, EditOp{EditOp::FillField{"p1f0", {FieldValue::Text{"Ann Author"}}}}));
    complete(engine, id);
    const OpenDocument& doc = *engine.find(id);
    // The completion of the state before the edit was not taken; the edited one was completed.
    EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_FALSE(forms::need_appearances(*doc.document));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.undo.size(), 1u);
    const auto shown = doc.render_bytes();
    ASSERT_TRUE(shown);
    EXPECT_NE(mutool_text(*shown).find("Ann Author"), std::string::npos);
    // Undo goes back to the opened state, which still owes the rest; a save makes them.
    ASSERT_TRUE(engine.undo(id));
    EXPECT_TRUE(engine.find(id)->owes_appearances());
    (void)expect_saved_whole(engine, id);
}

}  // namespace
}  // namespace folionix::engine

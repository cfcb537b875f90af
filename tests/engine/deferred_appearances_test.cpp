// A large form that asks viewers to make its appearances (NeedAppearances) shows the page the
// window opens at drawn at once and gets the rest later, on a thread; whatever comes first, a
// save writes every field's appearance as an opening that drew them all would have.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <span>
#include <thread>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "engine/exchange/form_data_files.hpp"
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

// The shape of a generated form: its size, and the page its opening action shows (0-based).
struct FormShape {
    int pages = kPages;
    int fields_per_page = kFieldsPerPage;
    std::optional<int> open_page{};
};

// Text fields with values and no appearances, fields_per_page to each page.
cos::SharedBuffer form_file(const FormShape& shape = {}) {
    const int first_field = 5 + shape.pages;
    std::string fields, kids;
    const std::string open_action =
        shape.open_page ? fmt::format(" /OpenAction [{} 0 R /Fit]", 5 + *shape.open_page) : "";
    std::vector<std::string> objects = {
        fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R{} >>", open_action), "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", ""};
    for (int p = 0; p < shape.pages; ++p) {
        kids += fmt::format("{} 0 R ", 5 + p);
        std::string annots;
        for (int f = 0; f < shape.fields_per_page; ++f) {
            annots += fmt::format("{} 0 R ", first_field + p * shape.fields_per_page + f);
        }
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>", annots));
        fields += annots;
    }
    for (int p = 0; p < shape.pages; ++p) {
        for (int f = 0; f < shape.fields_per_page; ++f) {
            // Rows of four down the page: two hundred fields fill it without overlapping.
            const int top = 770 - 15 * (f / 4);
            const int left = 20 + 145 * (f % 4);
            objects.push_back(fmt::format(
                "<< /Type /Annot /Subtype /Widget /FT /Tx /T (p{}f{}) /V ({}) /DA (/Helv 10 Tf 0 g) "
                "/Rect [{} {} {} {}] /P {} 0 R >>",
                p, f, value_of(p, f), left, top - 14, left + 140, top, 5 + p));
        }
    }
    objects[1] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, shape.pages);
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

// The copy of `document` other readers see, told not to make appearances themselves: what
// they draw of the fields is the appearances the file holds.
cos::SharedBuffer without_need_appearances(const cos::Document& document) {
    cos::Document copy = document.clone();
    const cos::ObjectId form{4, 0};  // the generated form's AcroForm
    auto dict = copy.resolve_dict(cos::Object(form));
    EXPECT_TRUE(dict);
    if (!dict) return nullptr;
    dict->set("NeedAppearances", cos::Object(false));
    copy.replace_object(form.number, form.generation, cos::Object(std::move(*dict)));
    const auto saved = cos::save_shared(copy, cos::SaveOptions{});
    EXPECT_TRUE(saved);
    return saved ? *saved : nullptr;
}

// A form of ten thousand fields whose opening action shows its 40th page has that page's
// fields drawn at open, not the first page's.
TEST(DeferredAppearances, TheOpeningActionsPageIsTheOneDrawnAtOnce) {
    Engine engine = testing::fixed_clock_engine();
    auto opened = OpenDocument::open(engine.open_options(), "form.pdf", std::nullopt,
                                     form_file({50, 200, 39}), std::nullopt);
    ASSERT_TRUE(opened);
    EXPECT_EQ(pages_drawn(*opened->document), std::vector<std::uint64_t>{39});
    EXPECT_TRUE(opened->owes_appearances());
    const cos::SharedBuffer saved = without_need_appearances(*opened->document);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(saved->bytes()));
    const folionix::testing::TempFile copy(saved->bytes(), "form.pdf");
    const folionix::testing::TempFile flat(saved->bytes(), "form-flat.pdf");
    folionix::testing::command_output("qpdf --flatten-annotations=all '" + copy.path() + "' '" +
                                      flat.path() + "' 2>/dev/null");
    // MuPDF makes a widget's missing appearance itself: it reads the 40th page's as drawn.
    const std::string drawn = folionix::testing::command_output(
        fmt::format("mutool draw -q -F txt -o - '{}' 40 2>/dev/null", copy.path()));
    for (const int page : {40, 1}) {
        const std::string extracted = folionix::testing::command_output(fmt::format(
            "pdftotext -f {0} -l {0} '{1}' - 2>/dev/null", page, flat.path()));
        for (const int f : {0, 101, 199}) {
            if (page == 40) {
                EXPECT_NE(drawn.find(value_of(39, f)), std::string::npos) << "mutool:\n" << drawn;
            }
            // The first page's fields wait for the completion.
            EXPECT_EQ(extracted.find(value_of(page - 1, f)) != std::string::npos, page == 40)
                << "pdftotext, page " << page << ":\n" << extracted;
        }
    }
}

// The page the window asks for (a file of the last session goes back to its page) comes before
// the opening action's; one past the end is the last, where the window goes.
TEST(DeferredAppearances, ThePageTheWindowAsksForIsTheOneDrawnAtOnce) {
    const cos::SharedBuffer file = form_file({5, kFieldsPerPage, 2});
    const std::pair<std::optional<std::uint64_t>, std::uint64_t> cases[] = {
        {std::nullopt, 2}, {3, 3}, {90, 4}};
    for (const auto& [asked, drawn] : cases) {
        SCOPED_TRACE(asked ? fmt::format("asked for {}", *asked) : "nothing asked");
        OpenOptions options = testing::fixed_clock_engine().open_options();
        options.fields_drawn_at_open = 0;
        options.shown_page = asked;
        auto opened = OpenDocument::open(options, "form.pdf", std::nullopt, file, std::nullopt);
        ASSERT_TRUE(opened);
        EXPECT_EQ(pages_drawn(*opened->document), std::vector<std::uint64_t>{drawn});
    }
}


// What pdftotext reads on each of the 1-based `pages` of the state flattened, the form told
// not to make appearances: the fields it finds there are those the state draws itself.
std::vector<std::string> flattened_text(const cos::Document& document, std::span<const int> pages) {
    const cos::SharedBuffer saved = without_need_appearances(document);
    if (!saved) return {};
    const folionix::testing::TempFile copy(saved->bytes(), "form.pdf");
    const folionix::testing::TempFile flat(saved->bytes(), "form-flat.pdf");
    folionix::testing::command_output("qpdf --flatten-annotations=all '" + copy.path() + "' '" +
                                      flat.path() + "' 2>/dev/null");
    std::vector<std::string> texts;
    for (const int page : pages)
        texts.push_back(folionix::testing::command_output(
            fmt::format("pdftotext -f {0} -l {0} '{1}' - 2>/dev/null", page, flat.path())));
    return texts;
}

// Frames go on, as the window's do, until the page's fields are drawn in the state.
void settle_until_drawn(Engine& engine, std::uint64_t id, std::uint64_t page) {
    for (int frame = 0; frame < 2000; ++frame) {
        engine.settle_appearances();
        const std::vector<std::uint64_t> drawn = pages_drawn(*engine.find(id)->document);
        if (std::ranges::find(drawn, page) != drawn.end()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "page " << page << " was never drawn";
}

// A page scrolled to before the rest of the form has its appearances gets its own fields drawn
// first, not with the rest; the rest follow, and a save in between still writes every field.
TEST(DeferredAppearances, APageScrolledToEarlyIsDrawnBeforeTheRest) {
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_large(engine);
    // Shown before the window's first frame with the document: no completion has started.
    engine.note_shown_page(id, 2);
    settle_until_drawn(engine, id, 2);
    const OpenDocument& doc = *engine.find(id);
    EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 2}));
    EXPECT_TRUE(doc.owes_appearances());
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.undo.empty());
    const int pages[] = {3, 2};
    const std::vector<std::string> text = flattened_text(*doc.document, pages);
    ASSERT_EQ(text.size(), 2u);
    for (int f = 0; f < kFieldsPerPage; ++f) {
        EXPECT_NE(text[0].find(value_of(2, f)), std::string::npos) << text[0];
        EXPECT_EQ(text[1].find(value_of(1, f)), std::string::npos) << text[1];
    }
    (void)expect_saved_whole(engine, id);
    complete(engine, id);
    EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_FALSE(forms::need_appearances(*doc.document));
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.undo.empty());
}

// Scrolled to while the rest is being made (ten thousand fields take long enough): the page
// comes in first, and the completion under way still counts for the state it came into.
TEST(DeferredAppearances, APageScrolledToDuringTheCompletionComesFirst) {
    Engine engine = testing::fixed_clock_engine();
    auto opened = OpenDocument::open(engine.open_options(), "form.pdf", std::nullopt,
                                     form_file({50, 200, std::nullopt}), std::nullopt);
    ASSERT_TRUE(opened);
    const std::uint64_t id = engine.add(std::move(*opened));
    engine.settle_appearances();
    const auto completion = engine.find(id)->appearance_completion;
    ASSERT_TRUE(completion);
    engine.note_shown_page(id, 30);
    settle_until_drawn(engine, id, 30);
    const OpenDocument& doc = *engine.find(id);
    if (doc.owes_appearances()) {
        EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 30}));
        // Not started again: the one under way counts for the state the page came into.
        ASSERT_EQ(doc.appearance_completion, completion);
        EXPECT_TRUE(completion->made_from(*doc.document, doc.state));
    }
    complete(engine, id);
    EXPECT_EQ(pages_drawn(*doc.document).size(), 50u);
    EXPECT_FALSE(forms::need_appearances(*doc.document));
    EXPECT_FALSE(doc.modified);
}

// In a continuous view the pages above and below the shown one are on screen too: all of them
// get their fields before the rest of the form, noted before the first frame or scrolled to
// while the rest is being made.
TEST(DeferredAppearances, ThePagesInViewAreDrawnBeforeTheRest) {
    Engine engine = testing::fixed_clock_engine();
    auto opened = OpenDocument::open(engine.open_options(), "form.pdf", std::nullopt,
                                     form_file({50, 200, std::nullopt}), std::nullopt);
    ASSERT_TRUE(opened);
    const std::uint64_t id = engine.add(std::move(*opened));
    const std::uint64_t first_view[] = {29, 30, 31};
    engine.note_shown_page(id, 30, first_view);
    settle_until_drawn(engine, id, 30);
    const OpenDocument& doc = *engine.find(id);
    // Before the first frame no completion of the rest was under way: only these were made.
    EXPECT_EQ(pages_drawn(*doc.document), (std::vector<std::uint64_t>{0, 29, 30, 31}));
    EXPECT_FALSE(doc.modified);
    const int pages[] = {30, 31, 32, 33};
    const std::vector<std::string> text = flattened_text(*doc.document, pages);
    ASSERT_EQ(text.size(), 4u);
    for (int i = 0; i < 4; ++i)
        for (const int f : {0, 101, 199})
            EXPECT_EQ(text[i].find(value_of(pages[i] - 1, f)) != std::string::npos, i < 3)
                << "page " << pages[i] << ":\n" << text[i];

    // Scrolled on while the rest is made: the new view's neighbours come with its shown page.
    ASSERT_TRUE(doc.appearance_completion);
    const std::uint64_t second_view[] = {42, 40, 41};
    engine.note_shown_page(id, 41, second_view);
    settle_until_drawn(engine, id, 41);
    const std::vector<std::uint64_t> drawn = pages_drawn(*doc.document);
    for (const std::uint64_t page : second_view)
        EXPECT_NE(std::ranges::find(drawn, page), drawn.end()) << "page " << page;
    if (doc.owes_appearances()) {
        EXPECT_EQ(drawn, (std::vector<std::uint64_t>{0, 29, 30, 31, 40, 41, 42}));
    }
    complete(engine, id);
    EXPECT_EQ(pages_drawn(*doc.document).size(), 50u);
    EXPECT_FALSE(forms::need_appearances(*doc.document));
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.undo.empty());
}

// A view zoomed out over many pages: those nearest the shown page come first, the farthest in
// a later round.
TEST(DeferredAppearances, AWideViewGetsThePagesNearestTheShownOneFirst) {
    Engine engine = testing::fixed_clock_engine();
    OpenOptions options = engine.open_options();
    options.fields_drawn_at_open = 0;
    auto opened = OpenDocument::open(options, "form.pdf", std::nullopt, form_file({14}),
                                     std::nullopt);
    ASSERT_TRUE(opened);
    const std::uint64_t id = engine.add(std::move(*opened));
    std::vector<std::uint64_t> view(14);
    for (std::uint64_t page = 0; page < view.size(); ++page) view[page] = page;
    engine.note_shown_page(id, 3, view);
    settle_until_drawn(engine, id, 3);
    std::vector<std::uint64_t> drawn = pages_drawn(*engine.find(id)->document);
    std::ranges::sort(drawn);
    // The first page was drawn at opening; the eight nearest the shown page besides it came
    // together, the five farthest wait.
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    settle_until_drawn(engine, id, 13);
    complete(engine, id);
    EXPECT_EQ(pages_drawn(*engine.find(id)->document).size(), 14u);
}

// The field list of the state shown is read off the window's thread, by the opening and by the
// completions taken in, and is that state's own.
TEST(DeferredAppearances, TheStateShownComesWithItsFieldList) {
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_large(engine);
    const OpenDocument& doc = *engine.find(id);
    const auto expect_read_of_this_state = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(doc.fields_read);
        EXPECT_EQ(doc.fields_read_state, doc.state);
        EXPECT_EQ(doc.fields_read->fields, document_fields(*doc.document).fields);
        EXPECT_EQ(doc.fields_read->fields.size(), std::size_t{kPages * kFieldsPerPage});
    };
    expect_read_of_this_state("opened");
    engine.note_shown_page(id, 2);
    settle_until_drawn(engine, id, 2);
    expect_read_of_this_state("its shown page taken in");
    complete(engine, id);
    EXPECT_FALSE(doc.owes_appearances());
    expect_read_of_this_state("completed");
    // An edit's state is not the one read: the window reads its own.
    ASSERT_TRUE(engine.apply_change(
        id, EditOp{EditOp::FillField{"p1f0", {FieldValue::Text{"Ann Author"}}}}));
    EXPECT_NE(engine.find(id)->fields_read_state, engine.find(id)->state);
}

}  // namespace
}  // namespace folionix::engine

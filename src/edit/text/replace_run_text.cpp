/*
 * Swaps a run's show operations for new ones that draw other text at the place of the first. The
 * work happens on a clone: gaps are split, runs collected, a font chosen among the run's own, a
 * standard one and fallback faces, then the content stream and page object are rewritten. Run and
 * operation indexes refer to the page as the split left it, so the split has to come first. The
 * clone replaces the caller's document in the last step, so an error on the way leaves no
 * half-made edit.
 */
#include "edit/text/replace_run_text.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "edit/page_object.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/indic_order.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_encoder.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

// Works byte by byte, which UTF-8 allows because a line break byte never occurs inside a longer
// character. A CR LF pair becomes two spaces.
std::string line_breaks_to_spaces(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

content::Operation set_font(std::string_view resource, double size) {
    return content::Operation::make("Tf", {cos::Object::name(resource), content_number(size)});
}

content::Operation show(std::string bytes) {
    return content::Operation::make("Tj", {cos::Object::string(bytes)});
}

}  // namespace

Error error_page_content_changed() {
    return Error::message("the page's content changed");
}

std::optional<double> last_font_size_before(const std::vector<content::Operation>& operations,
                                            std::size_t index) {
    // The operation at index itself is not looked at, and an index past the end starts from the
    // last operation. The nearest Tf settles the answer: one with too few operands or a size that
    // is no number gives none, and no earlier Tf is tried.
    for (std::size_t i = std::min(index, operations.size()); i-- > 0;) {
        if (operations[i].op != "Tf")
            continue;
        if (operations[i].operands.size() >= 2)
            return operations[i].operands[1].as_number();
        return std::nullopt;
    }
    return std::nullopt;
}

Result<std::optional<std::string>> replace_run_text(cos::Document& document, std::size_t page_index,
                                                    std::size_t run_index,
                                                    std::string_view new_text) {
    return replace_run_text(document, page_index, run_index, new_text, builtin_fallback_faces());
}

Result<std::optional<std::string>> replace_run_text(cos::Document& document, std::size_t page_index,
                                                    std::size_t run_index,
                                                    std::string_view typed_text,
                                                    const FallbackFaces& faces) {
    cos::Document work = document.clone();
    // Runs must be collected after this: a split TJ becomes several operations, and run_index
    // counts the runs of the split page.
    FOLIONIX_TRY(prepare_page_text(work, page_index));
    const std::string new_text = line_breaks_to_spaces(typed_text);
    const std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(work, page_index));
    if (run_index >= runs.size())
        return std::unexpected(
            Error::message(fmt::format("page {} has no line {}", page_index + 1, run_index + 1)));
    const TextRun& run = runs[run_index];
    // Starts with the operations of the run's duplicates and then takes in the run's own, so that
    // no copy of the old text stays behind the new.
    OperationSet removal = duplicate_run_operations(runs, {&run});
    removal.insert(run.operations.begin(), run.operations.end());
    FOLIONIX_TRY_VOID(check_clip_text(runs, removal));

    const PageText page = FOLIONIX_TRY(read_page_text(work, page_index));
    cos::Dictionary resources = dictionary_or_empty(work, page.page.dict.get("Resources"));
    cos::Dictionary fonts = dictionary_or_empty(work, resources.get("Font"));
    // The run's indexes come from an earlier read than this page, so the first is checked before
    // it is used on these operations.
    if (run.operations.empty() || run.operations.front() >= page.operations.size())
        return std::unexpected(error_page_content_changed());
    const std::size_t replaced = run.operations.front();

    std::optional<fonts::PdfFont> source;
    std::optional<cos::Dictionary> source_dict;
    if (const cos::Object* value = fonts.get(run.font_resource)) {
        // source is set only when source_dict is, which lets the font test further down
        // dereference both after checking source alone.
        source_dict = dictionary_of(work, *value);
        if (source_dict)
            source = load_font_from_dictionary(work, *source_dict);
    }
    const bool indic = (source && source->indic) || run.indic;
    // Matras are reordered while the text is still in logical order; the turn to visual order
    // comes last.
    const std::string source_text =
        logical_to_visual(indic ? reorder_indic_matras(new_text) : new_text);

    // ' and " move to the next line (and " sets the spacing) before showing; the replacement
    // shows with Tj, so it restates those effects first.
    std::vector<content::Operation> ops = next_line_moves(page.operations[replaced]);
    std::optional<std::string> added_font;
    // The size in force at the run, not the lexically last Tf, which may belong to an earlier
    // q...Q or text object.
    const double size = run.state.font_resource ? run.state.font_size : run.font_size;
    if (source && font_draws_words(work, *source_dict, *source, source_text)) {
        const double space = space_advance(work, fonts, *source);
        auto shown = source_font_text_ops(*source, source_text, size, space, run.state.char_spacing,
                                          run.state.word_spacing);
        if (!shown)
            return std::unexpected(shown.error());
        ops.insert(ops.end(), shown->begin(), shown->end());
    } else {
        // Built from new_text again, without the matra reordering, which is applied only for the
        // run's own font.
        const std::string plain = logical_to_visual(new_text);
        if (!has_non_winansi_char(new_text)) {
            const StandardFontChoice face =
                substitute_face(run.font_name, run.font_flags, run.bold, run.italic);
            const std::string_view standard =
                standard_font_name(face.family, face.bold, face.italic);
            FOLIONIX_TRY_VOID(check_winansi_round_trip(new_text, plain, run.font_name, standard));
            const std::string resource = add_standard_font(work, fonts, standard);
            ops.push_back(set_font(resource, size));
            ops.push_back(show(fonts::winansi_text(plain)));
            // Puts the run's font back in force, as operations after this one may show text
            // without a Tf of their own.
            ops.push_back(set_font(run.font_resource, size));
            added_font = std::string(standard);
        } else {
            const FallbackFonts fallback =
                FOLIONIX_TRY(build_fallback_fonts(work, fonts, new_text, faces));
            const auto segments = encode_with_fallback(fallback, plain);
            if (!segments)
                return std::unexpected(Error::message(fmt::format(
                    "\"{}\" can't be shown by the {} fallback", new_text, fallback.family)));
            // One text may need several fonts. Each segment sets its own, and its Tj starts where
            // the one before it ended, so no moves are needed between them.
            for (const EncodedSegment& segment : *segments) {
                ops.push_back(set_font(segment.font_resource, size));
                ops.push_back(show(segment.bytes));
            }
            ops.push_back(set_font(run.font_resource, size));
            added_font = fallback.family + " Type3";
        }
    }

    // The replaced operation is one of the run's, so it is in the removal set: the new
    // operations take its place.
    const std::vector<cos::Bytes> streams =
        rewrite_replace_delete(page.joined, page.operations, replaced, ops, removal);
    cos::Object contents = store_content_stream(work, page.items, streams);
    // The added font is so far only in the local fonts dictionary. It reaches the page through
    // resources here and the Resources entry below; when no font was added, the page's resources
    // are left alone.
    if (added_font)
        resources.set("Font", std::move(fonts));
    auto page_object = editable_object(work, page.page.id);
    if (!page_object)
        return std::unexpected(page_object.error());
    dictionary_of(*page_object)->set("Contents", std::move(contents));
    if (added_font)
        dictionary_of(*page_object)->set("Resources", std::move(resources));
    // The page keeps its object number and generation, so references to it still lead to the page.
    work.replace_object(page.page.id.number, page.page.id.generation, std::move(*page_object));
    document = std::move(work);
    return added_font;
}

}  // namespace folionix::edit

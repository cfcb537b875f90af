/*
 * Joins selected pages of several PDFs into one new document, and separately tells which form
 * fields would be renamed by that. For combining, the three parallel lists are checked for equal
 * length, then each input's file is opened or reused, its page selection is resolved against that
 * file's page count, and the sources go together to the page-copying code, whose result is turned
 * into bytes. Expected failures travel as error results, while thrown ones are caught at the entry
 * point. The collision check opens its inputs itself and copies no pages.
 */
#include "engine/output/combine.hpp"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "base/try.hpp"
#include "engine/output/organize_error.hpp"
#include "engine/output/page_selection.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/other_pdf.hpp"
#include "organize/combine.hpp"
#include "organize/field_renames.hpp"
#include "organize/page_tree.hpp"

namespace folionix::engine {

namespace {

using SharedSource = std::shared_ptr<const cos::Document>;

// The opened document of an input's file, opened once per source id. A file that is protected
// against assembling its pages is refused unless its owner password was given.
Result<SharedSource> source_of(std::vector<std::pair<std::uint64_t, SharedSource>>& opened,
                               const CombineInput& input, std::uint64_t source_id,
                               const std::optional<std::string>& password) {
    // A match returns at once, so the bytes and password of a later input with the same source id
    // are not looked at.
    for (const auto& [id, source] : opened)
        if (id == source_id)
            return source;
    auto document = open_for_combine(input.bytes, password);
    // The input's name goes in front, since with several files the bare reason would not tell
    // which one failed.
    if (!document)
        return std::unexpected(
            Error::could_not_use(input.name + ": " + document.error().to_string()));
    // Shared and const, because several inputs may take pages from this one document.
    auto source = std::make_shared<const cos::Document>(std::move(*document));
    opened.emplace_back(source_id, source);
    return source;
}

Result<std::vector<std::uint64_t>> selected_pages(const CombineInput& input,
                                                  const cos::Document& source) {
    auto count = organize::page_count(source);
    if (!count)
        return std::unexpected(organize_error(count.error()));
    // A missing selection is parsed as an empty one, and the page count gives the parser the range
    // this file really has.
    auto pages = parse_page_selection(input.pages.value_or(""), *count);
    if (!pages)
        return std::unexpected(Error::message(input.name + ": " + pages.error().to_string()));
    return std::move(*pages);
}

Result<cos::SharedBuffer> combine(const Engine& engine, const std::vector<CombineInput>& inputs,
                                  std::span<const std::uint64_t> source_ids,
                                  std::span<const std::optional<std::string>> passwords) {
    std::vector<std::pair<std::uint64_t, SharedSource>> opened;
    std::vector<organize::import::CombineInput> sources;
    std::size_t page_total = 0;
    // One index reads all three lists, which relies on the length check in combine_files.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const SharedSource source =
            FOLIONIX_TRY(source_of(opened, inputs[i], source_ids[i], passwords[i]));
        std::vector<std::uint64_t> pages = FOLIONIX_TRY(selected_pages(inputs[i], *source));
        // Two inputs with source id 7 selecting "1-3" and "6" leave one document in opened, two
        // entries in sources and a total of 4.
        page_total += pages.size();
        sources.push_back(organize::import::CombineInput{inputs[i].name, source, source_ids[i],
                                                         std::move(pages)});
    }
    // Tested on the sum after the loop, so an input that adds no pages is accepted as long as
    // another adds some.
    if (page_total == 0)
        return std::unexpected(Error::message("there are no pages to combine"));
    // Same-named fields of two files are renamed apart, so that each stays its own field.
    auto combined = organize::import::combine_documents(sources, false);
    if (!combined)
        return std::unexpected(organize_error(combined.error()));
    return open_other_pdf(combined->document, document_save_options(engine.clock, 0),
                          engine.readable_check);
}

}  // namespace

Result<cos::SharedBuffer> combine_files(const Engine& engine,
                                        const std::vector<CombineInput>& inputs,
                                        std::span<const std::uint64_t> source_ids,
                                        std::span<const std::optional<std::string>> passwords) {
    // Must come before combine, which would otherwise index past the end of a shorter list.
    if (source_ids.size() != inputs.size() || passwords.size() != inputs.size())
        return std::unexpected(
            Error::message("every file to combine needs its own source id and password entry"));
    // Copying pages walks what hostile files hold; a failure thrown inside is reported.
    try {
        // Errors returned as results pass through here unchanged; the handlers below see only what
        // is thrown.
        return combine(engine, inputs, source_ids, passwords);
    } catch (const std::exception& e) {
        return std::unexpected(
            Error::message(fmt::format("combining failed unexpectedly ({})", e.what())));
    } catch (...) {
        // Catches thrown values that are not standard exceptions and so have no message to quote.
        return std::unexpected(Error::message("combining failed unexpectedly (unknown error)"));
    }
}

std::vector<std::vector<FieldNameCollision>> field_name_collisions(
    std::span<const FieldCheckInput> inputs) {
    std::vector<std::shared_ptr<const cos::Document>> documents;
    documents.reserve(inputs.size());
    for (const FieldCheckInput& input : inputs) {
        // A null entry holds the place of an input without bytes, because results are matched to
        // inputs by position: if the second of three is missing, the third must stay third.
        if (!input.bytes) {
            documents.push_back(nullptr);
            continue;
        }
        auto document = open_for_combine(input.bytes, input.password);
        // The reason a file fails to open is dropped here; it becomes a null entry like an input
        // without bytes, and the check goes on with the rest.
        documents.push_back(document ? std::make_shared<const cos::Document>(std::move(*document))
                                     : nullptr);
    }
    std::vector<std::vector<FieldNameCollision>> collisions;
    for (std::vector<organize::import::FieldRename>& plan :
         organize::import::plan_field_renames(documents)) {
        // Added even when the plan is empty, so that an input without collisions still has its own
        // list. The reference is used only within this round, as the next emplace_back may move
        // the lists.
        std::vector<FieldNameCollision>& renamed = collisions.emplace_back();
        for (organize::import::FieldRename& rename : plan)
            renamed.push_back({std::move(rename.old_name), std::move(rename.new_name)});
    }
    return collisions;
}

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "annot/comment_list.hpp"
#include "cos/document.hpp"
#include "engine/document/content_facts.hpp"
#include "engine/session/number_runs.hpp"

namespace folionix::engine {

// Pages whose annotations the window may read on the spot within a frame; a call that would
// read more goes to a thread of its own (see quick_to_answer).
inline constexpr std::size_t kPagesReadInAFrame = 256;

// What a document's pages hold (annotation counts, comments) and how many fields its form has,
// kept across states: the next state (a commit, undo or redo) reads again only the pages and the
// form whose objects differ from the state last asked about. Reading these of a large document
// walks hundreds of thousands of annotations, far more than an edit costs.
//
// Every call names the state it asks about and the page list of that state; the answers are
// those a fresh reading of that state would give. Safe to share between threads.
class ContentWatch {
  public:
    ContentFacts facts(const cos::Document& document, std::span<const cos::ObjectId> pages);
    // Every comment, as annot::list_comments orders them.
    std::vector<annot::Comment> comments(const cos::Document& document,
                                         std::span<const cos::ObjectId> pages);
    // The comments of one page, as annot::list_page_comments gives them.
    std::vector<annot::Comment> page_comments(const cos::Document& document,
                                              std::span<const cos::ObjectId> pages,
                                              std::size_t page);

    // The annotations that may lack an appearance to draw (every referenced one but links,
    // widgets and pop-ups), in page order, for annot::draw_missing_appearances.
    std::vector<cos::ObjectId> appearance_candidates(const cos::Document& document,
                                                     std::span<const cos::ObjectId> pages);

    // Whether a whole-document call now would be quick: no other call under way and at most
    // `limit` of the pages not read yet. Never waits.
    bool quick_to_answer(const cos::Document& document, std::span<const cos::ObjectId> pages,
                         std::size_t limit);

    // How many page entries still hold once caught up with `document`: the pages that neither
    // an edit since the last call touched nor were dropped (what the next call need not read).
    std::size_t kept_pages(const cos::Document& document);

  private:
    // What one page object holds: counts only, as a large file has one per page. The comments
    // are read when first asked (counts are all that menus and badges need) and kept apart, as
    // are the few pages' annotations that may lack an appearance.
    struct PageEntry {
        std::uint32_t comments = 0;
        std::uint32_t redaction_marks = 0;
        std::uint32_t file_attachments = 0;
        std::uint32_t widgets = 0;
    };
    // What the pages not kept hold, read ahead on several threads; see content_watch.cpp.
    struct ReadAhead;
    void catch_up(const cos::Document& document);
    // Reads the entries of the pages not kept, when there are many, with their objects read in
    // bulk; the entries are those entry_of would read one by one.
    void read_ahead(const cos::Document& document, std::span<const cos::ObjectId> pages);
    void forget_readers_of(std::uint32_t number);
    void forget_page(std::uint32_t page);
    PageEntry& entry_of(const cos::Document& document, std::uint32_t page,
                        const ReadAhead* ahead = nullptr);
    const std::vector<annot::Comment>& listed_of(const cos::Document& document,
                                                 std::span<const cos::ObjectId> pages,
                                                 std::size_t page);
    std::uint64_t form_fields(const cos::Document& document);
    void settle_readers();

    std::mutex mutex_;
    std::optional<cos::DocumentStamp> stamp_;  // the state the kept entries belong to
    std::unordered_map<std::uint32_t, PageEntry> pages_;
    // Of kept pages only, and only those that have any. drawable_: see appearance_candidates.
    std::unordered_map<std::uint32_t, std::vector<cos::ObjectId>> drawable_;
    std::unordered_map<std::uint32_t, std::vector<annot::Comment>> listed_;
    // (object number, page object number): the page's entry was read from that object. Pairs of
    // entries since dropped may stay (they only cause a needless reread).
    NumberRuns readers_;
    // Added since the last merge into readers_, settled at the end of each call; kept apart so
    // that an edit costs a merge of the few pages it touched, not a sort of every pair.
    NumberRuns recent_;
    std::optional<std::uint64_t> form_fields_;
    std::vector<std::uint32_t> form_reads_;  // sorted: what the field count was read from
};

}  // namespace folionix::engine

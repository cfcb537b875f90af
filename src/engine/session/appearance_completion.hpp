#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::forms {
struct FieldList;
}  // namespace folionix::forms

namespace folionix::engine {

// The appearances that the opening of a large form asking viewers to make them
// (NeedAppearances) left for later, made for one state of the document on a thread of its own
// while the window shows that state: all of them, or those of the fields on some pages only.
// Shared by the record, its copies and the thread.
class AppearanceCompletion {
  public:
    struct Made {
        // The state with every field's appearance; none when nothing changed (every field kept,
        // or the form could not be read).
        std::optional<cos::Document> document;
        std::vector<std::string> kept;  // fields whose values no installed face draws whole
        cos::SharedBuffer bytes;        // the completed state as file bytes; null when not made
        // Its field list, read on the completion's thread: the window's next frame would
        // otherwise read every field again (a large form's walk over all its pages).
        std::shared_ptr<const forms::FieldList> fields;
    };

    // Starts completing `state` (a clone of the state numbered `serial`) on a thread, or on
    // this one when no thread can be had: every field, or those with a widget on one of `pages`
    // (0-based) when some are given.
    static std::shared_ptr<AppearanceCompletion> start(cos::Document state, std::uint64_t serial,
                                                       std::vector<std::uint64_t> pages = {});

    // Whether this completes that very state: the same serial and the same objects.
    bool made_from(const cos::Document& document, std::uint64_t serial) const;
    // What it makes holds for this state as well: one that differs from the state it started
    // from only by appearances it makes too (those of a page taken in first).
    void also_for(const cos::Document& document, std::uint64_t serial);
    // What was made, once finished; null before.
    std::shared_ptr<const Made> finished() const;
    // What was made, waiting for it.
    std::shared_ptr<const Made> wait() const;

  private:
    AppearanceCompletion(const cos::Document& state, std::uint64_t serial);
    void finish(std::shared_ptr<const Made> made);

    std::uint64_t serial_ = 0;
    cos::DocumentStamp stamp_;  // the state it was started from
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::shared_ptr<const Made> made_;
};

// The appearances complete_appearances (UndrawnFields::Kept) gives `state`, as a completion
// makes them; with `pages`, those of the fields with a widget on one of them only.
AppearanceCompletion::Made complete_state_appearances(cos::Document state,
                                                      std::span<const std::uint64_t> pages = {});

}  // namespace folionix::engine

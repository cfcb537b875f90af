#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// The appearances that the opening of a large form asking viewers to make them
// (NeedAppearances) left for later, made for one state of the document on a thread of its own
// while the window shows that state. Shared by the record, its copies and the thread.
class AppearanceCompletion {
  public:
    struct Made {
        // The state with every field's appearance; none when nothing changed (every field kept,
        // or the form could not be read).
        std::optional<cos::Document> document;
        std::vector<std::string> kept;  // fields whose values no installed face draws whole
        cos::SharedBuffer bytes;        // the completed state as file bytes; null when not made
    };

    // Starts completing `state` (a clone of the state numbered `serial`) on a thread, or on
    // this one when no thread can be had.
    static std::shared_ptr<AppearanceCompletion> start(cos::Document state, std::uint64_t serial);

    // Whether this completes that very state: the same serial and the same objects.
    bool made_from(const cos::Document& document, std::uint64_t serial) const;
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
// makes them.
AppearanceCompletion::Made complete_state_appearances(cos::Document state);

}  // namespace folionix::engine

#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "annot/edit/missing_appearances.hpp"
#include "cos/document.hpp"
#include "engine/session/content_watch.hpp"

namespace folionix::engine {

// What drawing a state's missing appearances reads: a clone of the state (its caches are shared
// and locked), its pages, the document's content watch and the state's own bytes.
struct DrawingInput {
    cos::Document document;
    std::vector<cos::ObjectId> page_ids;
    std::shared_ptr<ContentWatch> watch;
    cos::SharedBuffer current;      // the state as file bytes
    cos::SharedBuffer file_bytes;   // the bytes last opened or saved, which the appearances key on
    std::uint64_t state = 0;
    std::vector<std::string> fields_left_to_readers;  // drawn from their values in the copy
};

// The bytes page renderers draw for one document state: its own bytes, or a copy in which every
// comment stored without an appearance has one, and fields left to other readers show their
// values. Finding those comments reads every page's
// annotations, far longer than a frame on a large file, so the drawing can run on a thread of
// its own while the window shows the state's own bytes. Shared by a record, its copies and the
// drawing threads; keeps the last state drawn.
class RenderDrawing : public std::enable_shared_from_this<RenderDrawing> {
  public:
    using MakeInput = std::function<DrawingInput()>;

    // The drawn bytes of `state` as made from `current`, once finished.
    std::optional<cos::SharedBuffer> finished(const cos::SharedBuffer& current,
                                              std::uint64_t state);
    // Whether `state` is being drawn from `current` right now.
    bool under_way(const cos::SharedBuffer& current, std::uint64_t state);
    // Starts drawing `state` on a thread of its own unless it is finished or under way.
    void start(const cos::SharedBuffer& current, std::uint64_t state, const MakeInput& make);
    // The drawn bytes of `state`: waits for a drawing under way, else draws on this thread.
    cos::SharedBuffer wait(const cos::SharedBuffer& current, std::uint64_t state,
                           const MakeInput& make);

  private:
    // The one drawing kept: of which state, from which bytes, and its result once done.
    struct Slot {
        std::uint64_t state = 0;
        std::weak_ptr<const cos::ByteBuffer> source;
        std::optional<cos::SharedBuffer> drawn;
        bool under_way = false;
    };
    bool holds(const cos::SharedBuffer& current, std::uint64_t state) const;
    // Claims the slot for a new drawing; false when it holds this state already.
    bool claim(const cos::SharedBuffer& current, std::uint64_t state);
    void finish(std::uint64_t state, const cos::SharedBuffer& current, cos::SharedBuffer drawn);
    cos::SharedBuffer draw(const DrawingInput& input);

    std::mutex mutex_;
    std::condition_variable finished_changed_;
    Slot slot_;
    // Drawn appearances are keyed by object id, so they are kept only for the base file they
    // were drawn for: a reload, revert or save starts them anew. One drawing uses them at a time.
    std::mutex appearance_mutex_;
    annot::AppearanceCache appearance_cache_;
    cos::SharedBuffer appearance_base_;
};

}  // namespace folionix::engine

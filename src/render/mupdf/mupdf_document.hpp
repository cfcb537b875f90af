#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/mupdf/layer_states.hpp"
#include "render/mupdf/mupdf_context.hpp"
#include "render/page_engine.hpp"
#include "render/page_space.hpp"

namespace folionix::render::mupdf {

// One reading of a document by MuPDF, in a context family of its own (its own locks, resource
// store and glyph cache). MuPDF's documents are not thread-safe, and a store shared between
// documents compares its keys across them, so each reading keeps to its own family and is used
// by one thread at a time (`mutex`, timed so that a job may wait a while before opening another).
struct MupdfReading {
    ContextLocks locks;  // for `root` and its clones; outlives both
    fz_context* root = nullptr;
    pdf_document* doc = nullptr;
    LayerStates layer_states;
    std::timed_mutex mutex;

    MupdfReading() = default;
    MupdfReading(const MupdfReading&) = delete;
    MupdfReading& operator=(const MupdfReading&) = delete;
    ~MupdfReading();
};

// A document parsed by MuPDF. Interpreting a page needs a reading to itself: the document keeps
// up to a few readings of the same bytes and lends one per job, so that workers interpret pages
// at the same time instead of queueing on one lock. Another reading is opened when every one is
// busy and either a job has waited about as long as opening one takes, or the jobs queued
// behind would keep the readings busy for longer than opening one saves; a job that merely
// overlaps another (a page and its text) waits rather than parse the whole file again.
class MupdfDocument : public ParsedDocument {
public:
    // A reading lent to one job. doc() and layer_states() are the job's until release(); ctx(),
    // a context of the reading's family made for this job, stays usable until the lease ends,
    // for drawing a display list made from the document while others interpret.
    class Lease {
    public:
        Lease(const MupdfDocument& owner, MupdfReading& reading,
              std::unique_lock<std::timed_mutex> lock);
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        fz_context* ctx() const { return ctx_; }
        MupdfReading& reading() const { return *reading_; }
        pdf_document* doc() const { return reading_->doc; }
        LayerStates& layer_states() const { return reading_->layer_states; }
        // Gives the reading back; only ctx() may be used after.
        void release();

    private:
        const MupdfDocument* owner_;
        std::chrono::steady_clock::time_point since_;
        MupdfReading* reading_;
        std::unique_lock<std::timed_mutex> lock_;
        fz_context* ctx_;
    };

    // What a display list of a page was interpreted with: lists of the same key draw the same.
    struct ListKey {
        std::size_t page = 0;
        bool annotations = true;
        bool hide_comments = false;
        std::vector<LayerOverride> layers;
        bool print_usage = false;

        bool operator==(const ListKey&) const = default;
    };

    // A page interpreted once, in its reading's coordinates (see place_page).
    struct PageList {
        fz_display_list* list = nullptr;
        PageSize size;
        fz_matrix fit = fz_identity;
        bool unreadable_content = false;  // the interpretation met content it could not read
    };

    // A kept list lent to one job, with a context of the reading family it belongs to: the list
    // holds that family's fonts and pictures and is drawn, kept and dropped with its contexts.
    class ListLoan {
    public:
        ListLoan(fz_context* ctx, PageList list) : ctx_(ctx), list_(list) {}
        ListLoan(ListLoan&& other) noexcept
            : ctx_(std::exchange(other.ctx_, nullptr)), list_(other.list_) {}
        ListLoan(const ListLoan&) = delete;
        ListLoan& operator=(const ListLoan&) = delete;
        ListLoan& operator=(ListLoan&&) = delete;
        ~ListLoan();

        fz_context* ctx() const { return ctx_; }
        const PageList& list() const { return list_; }

    private:
        fz_context* ctx_;
        PageList list_;
    };

    // What the first reading told of the document: how many readings it may have is set by
    // the machine and by the size of its cross-reference table, which every reading copies.
    struct FirstReading {
        std::size_t pages = 0;
        std::size_t objects = 0;
        std::chrono::nanoseconds parse_time{0};
    };

    MupdfDocument(std::unique_ptr<MupdfReading> first, cos::SharedBuffer bytes, std::string password,
                  FirstReading facts);
    ~MupdfDocument() override;
    MupdfDocument(const MupdfDocument&) = delete;
    MupdfDocument& operator=(const MupdfDocument&) = delete;

    std::size_t page_count() const override { return pages_; }
    // Waits for a free reading when all are busy and no more may be opened. `backlog`: jobs
    // queued behind this one that will want a reading too; `may_open`: false waits for a
    // reading in use rather than opening another.
    Lease lease(std::size_t backlog = 0, bool may_open = true) const;
    // As lease(), but gives up waiting once `*abort` (a job's cookie flag) is set: nothing then.
    std::optional<Lease> lease_unless(int* abort, std::size_t backlog = 0,
                                      bool may_open = true) const;
    // A reading no one holds, without waiting or opening one; nothing when all are busy.
    std::optional<Lease> lease_if_free() const;
    std::size_t readings() const;
    std::size_t most_readings() const;

    // The kept list of `key`, if any. Tiles of one page at one scale, and the same page at
    // another scale, are drawn from one interpretation.
    std::optional<ListLoan> find_list(const ListKey& key) const;
    // Keeps a list made with `lease`'s reading for later jobs (the newest few are kept).
    void keep_list(const ListKey& key, const Lease& lease, const PageList& list) const;
    std::size_t kept_lists() const;
    // The page interpreted ahead of its job (see PageEngine::prepare_page), from the lease to
    // the list kept: a job of the same key waits for that list instead of opening another
    // reading to interpret the page a second time.
    void begin_preparing(const ListKey& key) const;
    void end_preparing() const;
    bool preparing(const ListKey& key) const;

private:
    struct KeptList {
        ListKey key;
        MupdfReading* reading = nullptr;
        PageList list;
    };
    static void drop_kept(const KeptList& kept);
    std::optional<Lease> free_reading() const;  // call with readings_mutex_ held
    bool backlog_pays_for_reading(std::size_t backlog) const;  // likewise
    void note_held(std::chrono::nanoseconds held) const;

    cos::SharedBuffer bytes_;  // MuPDF reads from them for the document's whole life
    std::string password_;  // for the readings opened later
    std::size_t pages_;
    mutable std::mutex readings_mutex_;  // guards the list, not the readings in it
    mutable std::vector<std::unique_ptr<MupdfReading>> readings_;
    mutable std::size_t most_readings_;
    std::chrono::nanoseconds parse_time_;     // of the first reading
    std::chrono::nanoseconds open_patience_;  // how long a job waits before opening a reading
    mutable std::size_t opening_ = 0;         // readings being opened now
    // How long jobs held a reading, to weigh a queue of jobs against opening one more.
    mutable std::atomic<std::int64_t> held_nanoseconds_{0};
    mutable std::atomic<std::int64_t> held_jobs_{0};
    // Told each time a lease gives its reading back, for the jobs waiting for one.
    mutable std::condition_variable reading_freed_;
    mutable std::mutex lists_mutex_;
    mutable std::vector<KeptList> lists_;  // newest last
    mutable std::optional<ListKey> preparing_;  // guarded by lists_mutex_
};

enum class LoadErrorKind { Password, NoStructure, Unsupported };

struct LoadError {
    LoadErrorKind kind;
    std::string message;  // for Unsupported: the name of the encryption
};

std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_document(const cos::SharedBuffer& bytes,
                                                                       const std::string& password);
// The same, without a password, read from a file the session is still reading (see
// ArrivingFile): the document holds the session's bytes once they are handed over, and waits
// for them when the parse ends first. A hand-over refused is a load error like any other.
std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_arriving_document(
    const std::shared_ptr<ArrivingFile>& file);

// Where a page sits in page space: its displayed size and the transform from MuPDF's page
// coordinates onto it. Call with the reading held.
struct PagePlacement {
    PageSize size;
    fz_matrix to_page_space;  // from the page's user space
    fz_matrix from_shown;     // from MuPDF's page coordinates (rotated, y down)
};
PagePlacement place_page(fz_context* ctx, pdf_page* page);

// Readings a document of `objects` cross-reference entries may keep on a machine that allows
// `machine_most`: fewer for a large table, but two where the machine allows, so that a page and
// a thumbnail can still be interpreted at once.
std::size_t most_readings_for(std::size_t objects, std::size_t machine_most);

// Whether `backlog` jobs queued for `readings` readings (those open and being opened), each
// holding one for `mean_held`, are worth opening one more that takes `parse_time` to open.
bool queue_pays_for_reading(std::chrono::nanoseconds mean_held, std::size_t backlog,
                            std::size_t readings, std::chrono::nanoseconds parse_time);

}  // namespace folionix::render::mupdf

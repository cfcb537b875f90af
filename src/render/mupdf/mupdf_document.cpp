#include "render/mupdf/mupdf_document.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/free_memory.hpp"
#include "render/mupdf/arriving_stream.hpp"
#include "render/mupdf/piece_stream.hpp"

namespace folionix::render::mupdf {

namespace {

// The encryption name inside MuPDF's "unknown encryption handler: 'X'" message.
std::string encryption_name(const std::string& message) {
    const std::size_t colon = message.find(": ");
    if (colon == std::string::npos) return message;
    std::string name = message.substr(colon + 2);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

// A box entry that is missing or not an array has no area.
Box box_entry(fz_context* ctx, pdf_obj* array) {
    if (!pdf_is_array(ctx, array)) return Box{};
    const fz_rect r = pdf_to_rect(ctx, array);
    return Box{r.x0, r.y0, r.x1, r.y1};
}

}  // namespace

// MuPDF loads a page's links together with the page: for each link annotation it resolves the
// destination, which parses every object stream the destinations live in and walks the page
// tree, some 1 M instructions a link, a fifth of drawing a linked page. Nothing asks MuPDF for
// links (the document model reads them from the file), and MuPDF draws no link annotation, so
// pages load without them. The link step routes MuPDF's call here
// (--wrap=pdf_load_link_annots); MuPDF's own function is never called.
extern "C" fz_link* __wrap_pdf_load_link_annots(fz_context*, pdf_document*, pdf_page*, pdf_obj*,
                                                int, fz_matrix) {
    return nullptr;
}

namespace {

// The first reading's store has MuPDF's usual size; later ones, which only exist while several
// jobs run at once, a quarter of it each.
constexpr std::size_t first_store_bytes = FZ_STORE_DEFAULT;
constexpr std::size_t later_store_bytes = FZ_STORE_DEFAULT / 4;

// Readings of one document at most: enough for the workers of a renderer to interpret in
// parallel on most machines, without a copy of every cross-reference table per core.
std::size_t most_readings_for_machine() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores == 0 ? 1 : cores, 1, 4);
}

// Cross-reference entries the extra readings of one document may hold together, about 16 MiB:
// a file of 300,000 objects gets one extra reading, a usual one as many as the machine allows.
constexpr std::size_t extra_readings_objects = 400'000;

// A job waits for a busy reading at most this long before opening one; opening one of a small
// file takes a millisecond or two, so for those it is as good as not waiting.
constexpr auto most_open_patience = std::chrono::milliseconds(500);
// While it waits, it looks this often whether the queue behind it has come to pay for another
// reading: how long jobs hold a reading is known only once the first ones are done.
constexpr auto patience_step = std::chrono::milliseconds(5);

// The reading the calling thread leased last. A worker that keeps to one reading finds the fonts,
// glyphs and objects of the pages it drew already loaded there; hopping between readings would
// load them into each. Only compared, never followed: it may name a reading since dropped.
thread_local const MupdfReading* last_leased = nullptr;

// The walk of a page tree whose counts MuPDF could not use; kept apart from the function that
// runs MuPDF's calls, so that a jump out of MuPDF skips no destructor.
struct TreeWalk {
    std::vector<std::pair<pdf_obj*, int>> stack;  // kid lists and the next kid of each
    std::unordered_set<int> visited;
};

// Adds the page objects under `root` to `pages`, in document order, by the rules of the page
// list that the interface shows: only references are followed, each object once; a node is a
// page unless it is /Type /Pages, or has /Kids without being /Type /Page.
void collect_tree_pages(fz_context* ctx, pdf_obj* root, pdf_obj* pages, TreeWalk& walk) {
    walk.stack.emplace_back(root, 0);
    while (!walk.stack.empty()) {
        auto& [kids, next] = walk.stack.back();
        if (next >= pdf_array_len(ctx, kids)) {
            walk.stack.pop_back();
            continue;
        }
        if (walk.visited.size() >= 1'000'000) break;
        pdf_obj* kid = pdf_array_get(ctx, kids, next++);
        if (!pdf_is_indirect(ctx, kid) || !walk.visited.insert(pdf_to_num(ctx, kid)).second ||
            !pdf_is_dict(ctx, kid)) {
            continue;
        }
        pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
        pdf_obj* below = pdf_dict_get(ctx, kid, PDF_NAME(Kids));
        const bool node = pdf_name_eq(ctx, type, PDF_NAME(Pages)) ||
                          (below != nullptr && !pdf_name_eq(ctx, type, PDF_NAME(Page)));
        if (!node) {
            pdf_array_push(ctx, pages, kid);
        } else if (pdf_is_array(ctx, below)) {
            walk.stack.emplace_back(pdf_resolve_indirect(ctx, below), 0);
        }
    }
}

// MuPDF counts pages by the tree's /Count entries, and finds none in a tree whose counts are
// missing or wrong, though its /Kids lead to pages. Such a document gets, in memory only, a
// tree root of its own that lists those pages, so that every page of the page list can be
// drawn. Returns the pages MuPDF then counts; a failure leaves the document as it was.
int list_uncounted_pages(fz_context* ctx, pdf_document* doc, TreeWalk& walk) {
    int count = 0;
    pdf_obj* start = nullptr;
    pdf_obj* pages = nullptr;
    pdf_obj* tree = nullptr;
    fz_var(start);
    fz_var(pages);
    fz_var(tree);
    fz_var(count);
    fz_try(ctx) {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* root = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        if (pdf_is_dict(ctx, catalog) && root != nullptr) {
            start = pdf_new_array(ctx, doc, 1);
            pdf_array_push(ctx, start, root);
            pages = pdf_new_array(ctx, doc, 16);
            collect_tree_pages(ctx, start, pages, walk);
            if (pdf_array_len(ctx, pages) > 0) {
                tree = pdf_new_dict(ctx, doc, 3);
                pdf_dict_put(ctx, tree, PDF_NAME(Type), PDF_NAME(Pages));
                pdf_dict_put(ctx, tree, PDF_NAME(Kids), pages);
                pdf_dict_put_int(ctx, tree, PDF_NAME(Count), pdf_array_len(ctx, pages));
                pdf_dict_put_drop(ctx, catalog, PDF_NAME(Pages), pdf_add_object(ctx, doc, tree));
                count = pdf_count_pages(ctx, doc);
            }
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, tree);
        pdf_drop_obj(ctx, pages);
        pdf_drop_obj(ctx, start);
    }
    fz_catch(ctx) {
        count = 0;
    }
    return count;
}

struct OpenOutcome {
    int pages = 0;
    int objects = 0;
    int status = 0;  // 0 ok, 1 password, 2 thrown
    char message[256] = {0};
};

// Where a reading's bytes come from: bytes in memory, in one or more pieces, or a file the
// session is still reading.
struct ReadingSource {
    std::span<const cos::ByteView> pieces;
    const std::shared_ptr<ArrivingFile>* arriving = nullptr;
};

// Parses the bytes in the reading's context. Plain C state only: MuPDF unwinds with longjmp.
void parse_reading(MupdfReading& reading, ReadingSource source, const char* password,
                   OpenOutcome* out, TreeWalk* walk) {
    fz_context* ctx = reading.root;
    fz_stream* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) {
        const std::span<const cos::ByteView> pieces = source.pieces;
        if (source.arriving != nullptr) {
            stream = open_arriving(ctx, *source.arriving);
        } else if (pieces.size() == 1) {
            static const unsigned char empty = 0;
            const cos::ByteView whole = pieces.front();
            stream = fz_open_memory(ctx, whole.empty() ? &empty : whole.data(), whole.size());
        } else {
            stream = open_pieces(ctx, pieces);
        }
        reading.doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, reading.doc) &&
            !pdf_authenticate_password(ctx, reading.doc, password)) {
            out->status = 1;
        } else {
            out->pages = pdf_count_pages(ctx, reading.doc);
            if (out->pages == 0) out->pages = list_uncounted_pages(ctx, reading.doc, *walk);
            out->objects = pdf_xref_len(ctx, reading.doc);
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        out->status = 2;
        std::strncpy(out->message, fz_caught_message(ctx), sizeof out->message - 1);
    }
}

std::expected<std::unique_ptr<MupdfReading>, LoadError> open_reading(ReadingSource source,
                                                                      const std::string& password,
                                                                      std::size_t store_bytes,
                                                                      OpenOutcome* facts) {
    auto reading = std::make_unique<MupdfReading>();
    reading->root = new_root_context(reading->locks, store_bytes);
    if (reading->root == nullptr) {
        return std::unexpected(LoadError{LoadErrorKind::NoStructure, "out of memory"});
    }
    OpenOutcome outcome;
    TreeWalk walk;
    parse_reading(*reading, source, password.c_str(), &outcome, &walk);
    if (outcome.status == 1) return std::unexpected(LoadError{LoadErrorKind::Password, {}});
    if (outcome.status == 2) {
        const std::string text(outcome.message);
        if (text.find("encryption") != std::string::npos || text.find("crypt") != std::string::npos) {
            return std::unexpected(LoadError{LoadErrorKind::Unsupported, encryption_name(text)});
        }
        return std::unexpected(LoadError{LoadErrorKind::NoStructure, text});
    }
    *facts = outcome;
    return reading;
}

std::expected<std::unique_ptr<MupdfReading>, LoadError> open_reading(const cos::SharedBuffer& bytes,
                                                                      const std::string& password,
                                                                      std::size_t store_bytes,
                                                                      OpenOutcome* facts) {
    // An edited file arrives as the file and its update; MuPDF reads both where they lie.
    const std::vector<cos::ByteView> pieces =
        bytes ? bytes->pieces() : std::vector<cos::ByteView>{cos::ByteView{}};
    return open_reading(ReadingSource{pieces}, password, store_bytes, facts);
}

}  // namespace

MupdfReading::~MupdfReading() {
    if (root == nullptr) return;
    pdf_drop_document(root, doc);
    fz_drop_context(root);
}

MupdfDocument::Lease::Lease(const MupdfDocument& owner, MupdfReading& reading,
                            std::unique_lock<std::timed_mutex> lock)
    : owner_(&owner),
      since_(std::chrono::steady_clock::now()),
      reading_(&reading),
      lock_(std::move(lock)),
      ctx_(fz_clone_context(reading.root)) {
    if (ctx_ == nullptr) throw std::bad_alloc();
    last_leased = &reading;
}

MupdfDocument::Lease::Lease(Lease&& other) noexcept
    : owner_(other.owner_),
      since_(other.since_),
      reading_(other.reading_),
      lock_(std::move(other.lock_)),
      ctx_(other.ctx_) {
    other.ctx_ = nullptr;
}

void MupdfDocument::Lease::release() {
    if (!lock_.owns_lock()) return;
    owner_->note_held(std::chrono::steady_clock::now() - since_);
    lock_.unlock();
    owner_->reading_freed_.notify_all();
}

MupdfDocument::Lease::~Lease() {
    // The reading is given back first; the context only holds references into its family.
    release();
    if (ctx_) fz_drop_context(ctx_);
}

void MupdfDocument::note_held(std::chrono::nanoseconds held) const {
    held_nanoseconds_.fetch_add(held.count(), std::memory_order_relaxed);
    held_jobs_.fetch_add(1, std::memory_order_relaxed);
}

bool MupdfDocument::backlog_pays_for_reading(std::size_t backlog) const {
    const std::int64_t jobs = held_jobs_.load(std::memory_order_relaxed);
    if (jobs == 0) return false;
    const std::chrono::nanoseconds mean_held{held_nanoseconds_.load(std::memory_order_relaxed) /
                                             jobs};
    return queue_pays_for_reading(mean_held, backlog, readings_.size() + opening_, parse_time_);
}

bool queue_pays_for_reading(std::chrono::nanoseconds mean_held, std::size_t backlog,
                            std::size_t readings, std::chrono::nanoseconds parse_time) {
    if (readings == 0) return true;
    // The queue's work takes about work / r on r readings, and work / (r + 1) on one more once
    // it is parsed: the difference must outweigh the parse. So a whole document's pages open
    // every reading at once, while a few thumbnails beside a page of a large file open none.
    const double work = static_cast<double>(mean_held.count()) * static_cast<double>(backlog);
    const auto r = static_cast<double>(readings);
    return work / (r * (r + 1)) > static_cast<double>(parse_time.count());
}

std::size_t most_readings_for(std::size_t objects, std::size_t machine_most) {
    if (machine_most <= 1) return 1;
    const std::size_t extra = objects == 0 ? machine_most : extra_readings_objects / objects;
    return std::clamp<std::size_t>(1 + extra, 2, machine_most);
}

MupdfDocument::MupdfDocument(std::unique_ptr<MupdfReading> first, cos::SharedBuffer bytes,
                             std::string password, FirstReading facts)
    : bytes_(std::move(bytes)),
      password_(std::move(password)),
      pages_(facts.pages),
      most_readings_(most_readings_for(facts.objects, most_readings_for_machine())),
      parse_time_(facts.parse_time),
      open_patience_(std::min<std::chrono::nanoseconds>(facts.parse_time, most_open_patience)) {
    readings_.push_back(std::move(first));
}

MupdfDocument::~MupdfDocument() {
    // Lists hold resources of their readings' families: dropped while the readings still exist.
    for (const KeptList& kept : lists_) drop_kept(kept);
    lists_.clear();
    readings_.clear();
    // A reading of a large file leaves tens of megabytes free in the arenas of the threads that
    // parsed it: a replaced renderer's or a readable check's document is dropped here.
    base::give_back_free_memory();
}

MupdfDocument::ListLoan::~ListLoan() {
    if (ctx_ == nullptr) return;
    fz_drop_display_list(ctx_, list_.list);
    fz_drop_context(ctx_);
}

void MupdfDocument::drop_kept(const KeptList& kept) {
    fz_context* ctx = fz_clone_context(kept.reading->root);
    if (ctx == nullptr) return;  // out of memory: the list stays allocated rather than crash
    fz_drop_display_list(ctx, kept.list.list);
    fz_drop_context(ctx);
}

std::optional<MupdfDocument::ListLoan> MupdfDocument::find_list(const ListKey& key) const {
    std::lock_guard lock(lists_mutex_);
    for (const KeptList& kept : lists_) {
        if (!(kept.key == key)) continue;
        fz_context* ctx = fz_clone_context(kept.reading->root);
        if (ctx == nullptr) return std::nullopt;
        PageList lent = kept.list;
        lent.list = fz_keep_display_list(ctx, kept.list.list);
        return ListLoan(ctx, lent);
    }
    return std::nullopt;
}

void MupdfDocument::keep_list(const ListKey& key, const Lease& lease,
                              const PageList& list) const {
    // A few pages: the tiles on screen come from one or two pages at a time, and a list of a
    // heavy page can take many megabytes.
    constexpr std::size_t most_kept = 4;
    std::lock_guard lock(lists_mutex_);
    for (const KeptList& kept : lists_) {
        if (kept.key == key) return;  // another job kept the same page meanwhile
    }
    KeptList added{key, &lease.reading(), list};
    added.list.list = fz_keep_display_list(lease.ctx(), list.list);
    lists_.push_back(added);
    if (lists_.size() > most_kept) {
        drop_kept(lists_.front());
        lists_.erase(lists_.begin());
    }
}

std::size_t MupdfDocument::kept_lists() const {
    std::lock_guard lock(lists_mutex_);
    return lists_.size();
}

void MupdfDocument::begin_preparing(const ListKey& key) const {
    std::lock_guard lock(lists_mutex_);
    preparing_ = key;
}

void MupdfDocument::end_preparing() const {
    std::lock_guard lock(lists_mutex_);
    preparing_.reset();
}

bool MupdfDocument::preparing(const ListKey& key) const {
    std::lock_guard lock(lists_mutex_);
    return preparing_ && *preparing_ == key;
}

std::size_t MupdfDocument::readings() const {
    std::lock_guard lock(readings_mutex_);
    return readings_.size();
}

std::size_t MupdfDocument::most_readings() const {
    std::lock_guard lock(readings_mutex_);
    return most_readings_;
}

std::optional<MupdfDocument::Lease> MupdfDocument::lease_if_free() const {
    std::lock_guard list(readings_mutex_);
    return free_reading();
}

std::optional<MupdfDocument::Lease> MupdfDocument::free_reading() const {
    for (const auto& reading : readings_) {
        if (reading.get() != last_leased) continue;
        std::unique_lock lock(reading->mutex, std::try_to_lock);
        if (lock.owns_lock()) return Lease(*this, *reading, std::move(lock));
    }
    for (const auto& reading : readings_) {
        std::unique_lock lock(reading->mutex, std::try_to_lock);
        if (lock.owns_lock()) return Lease(*this, *reading, std::move(lock));
    }
    return std::nullopt;
}

MupdfDocument::Lease MupdfDocument::lease(std::size_t backlog, bool may_open_more) const {
    return *lease_unless(nullptr, backlog, may_open_more);
}

std::optional<MupdfDocument::Lease> MupdfDocument::lease_unless(int* abort,
                                                                std::size_t backlog,
                                                                bool may_open_more) const {
    const auto aborted = [abort] {
        return abort != nullptr &&
               std::atomic_ref<int>(*abort).load(std::memory_order_relaxed) != 0;
    };
    std::unique_lock list(readings_mutex_);
    const auto may_open = [&] {
        return may_open_more && readings_.size() + opening_ < most_readings_;
    };
    // All busy: a job that is nearly done frees its reading sooner than another could be
    // parsed, and each reading holds a copy of the cross-reference table for good; so a job
    // waits, unless the queue behind it pays for another reading. It waits for whichever
    // reading frees first: one of them may be held by a page that runs to its time limit.
    const auto patience_end = std::chrono::steady_clock::now() + open_patience_;
    for (;;) {
        if (auto free = free_reading()) return free;
        // A job let go while it waits gives its worker back instead of holding it.
        if (aborted()) return std::nullopt;
        const bool waited_enough = std::chrono::steady_clock::now() >= patience_end;
        if (may_open() && (waited_enough || backlog_pays_for_reading(backlog))) {
            // Parsing takes a while: others keep leasing (and opening, up to the most) meanwhile.
            ++opening_;
            list.unlock();
            OpenOutcome facts;
            auto opened = open_reading(bytes_, password_, later_store_bytes, &facts);
            list.lock();
            --opening_;
            if (opened && static_cast<std::size_t>(facts.pages) == pages_) {
                MupdfReading& reading = **opened;
                std::unique_lock lock(reading.mutex);  // not listed yet: free
                readings_.push_back(std::move(*opened));
                return Lease(*this, reading, std::move(lock));
            }
            // A reading that fails or disagrees would not fail the job: stay with those open
            // and those still opening.
            most_readings_ = readings_.size() + opening_;
            continue;
        }
        reading_freed_.wait_for(list, patience_step);
    }
}

namespace {

struct OpenedReading {
    std::unique_ptr<MupdfReading> reading;
    MupdfDocument::FirstReading facts;
};

// A document's first reading, with how long it took.
std::expected<OpenedReading, LoadError> first_reading(ReadingSource source,
                                                       const std::string& password) {
    OpenOutcome facts;
    const auto started = std::chrono::steady_clock::now();
    auto reading = open_reading(source, password, first_store_bytes, &facts);
    const auto parse_time = std::chrono::steady_clock::now() - started;
    // Reading the cross-reference sections and the page tree frees as much as it keeps.
    base::give_back_free_memory();
    if (!reading) return std::unexpected(std::move(reading.error()));
    return OpenedReading{std::move(*reading),
                        {static_cast<std::size_t>(std::max(facts.pages, 0)),
                         static_cast<std::size_t>(std::max(facts.objects, 0)), parse_time}};
}

}  // namespace

std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_document(
    const cos::SharedBuffer& bytes, const std::string& password) {
    const std::vector<cos::ByteView> pieces =
        bytes ? bytes->pieces() : std::vector<cos::ByteView>{cos::ByteView{}};
    auto first = first_reading(ReadingSource{pieces}, password);
    if (!first) return std::unexpected(std::move(first.error()));
    return std::make_shared<MupdfDocument>(std::move(first->reading), bytes, password,
                                           first->facts);
}

std::expected<std::shared_ptr<MupdfDocument>, LoadError> open_arriving_document(
    const std::shared_ptr<ArrivingFile>& file) {
    auto first = first_reading(ReadingSource{{}, &file}, std::string());
    if (!first) return std::unexpected(std::move(first.error()));
    // Later readings of the document read the session's bytes, as the first one does once
    // they are in.
    cos::SharedBuffer bytes = file->wait();
    if (!bytes) return std::unexpected(LoadError{LoadErrorKind::NoStructure, "the file changed"});
    return std::make_shared<MupdfDocument>(std::move(first->reading), std::move(bytes),
                                           std::string(), first->facts);
}

PagePlacement place_page(fz_context* ctx, pdf_page* page) {
    pdf_obj* obj = page->obj;
    PageBoxes boxes;
    boxes.media = box_entry(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(MediaBox)));
    pdf_obj* crop = pdf_dict_get_inheritable(ctx, obj, PDF_NAME(CropBox));
    boxes.crop = pdf_is_array(ctx, crop) ? box_entry(ctx, crop) : boxes.media;
    const float unit = pdf_dict_get_real(ctx, obj, PDF_NAME(UserUnit));
    boxes.user_unit = unit > 0 ? unit : 1;
    boxes.rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(Rotate)));
    const PageSize size = page_space_size(boxes);

    fz_rect mediabox;
    fz_matrix ctm;
    pdf_page_transform(ctx, page, &mediabox, &ctm);
    const fz_rect shown = fz_transform_rect(mediabox, ctm);
    const float w = shown.x1 - shown.x0;
    const float h = shown.y1 - shown.y0;
    const float sx = w > 0 ? size.width / w : 1;
    const float sy = h > 0 ? size.height / h : 1;
    const fz_matrix fit = fz_concat(fz_translate(-shown.x0, -shown.y0), fz_scale(sx, sy));
    return PagePlacement{size, fz_concat(ctm, fit), fit};
}

}  // namespace folionix::render::mupdf

/*
 * Runs the page pictures of the combine list one frame at a time. Views look pictures up with
 * cached_thumbnail, which marks them used, and leave requests in Thumbnails; schedule_thumbnails
 * then works through that shared state. It drops what is no longer wanted, turns finished jobs
 * into cached textures, starts new jobs and trims the cache. Renderers move from a job to the idle
 * list or are detached, and their threads count against one budget in all three places. The frame
 * number advances last, so marks made by the views still count as current during the trim.
 */
#include "ui/combine/thumbnails.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "ui/combine/combine_state.hpp"
#include "ui/combine/preview_page.hpp"

namespace folionix::ui::combine {

namespace {

// For each source, the pages the list shows and what they are made from.
struct WantedSource {
    const void* identity = nullptr;
    std::uint64_t revision = 0;
    std::set<std::uint64_t> pages;
};
struct Wanted {
    std::map<std::uint64_t, WantedSource> sources;
    std::optional<ThumbnailSource> preview;

    // The preview key has one exact source to match. For other keys the page must be wanted and
    // both the bytes' address and the revision must agree, so a changed file makes its old
    // pictures and jobs unwanted.
    bool wants(const ThumbnailKey& key, const ThumbnailSource& source) const {
        if (key == kPreviewKey) return preview == source;
        const auto found = sources.find(key.source);
        return found != sources.end() && found->second.pages.contains(key.page) &&
               source.page == key.page && found->second.identity == source.identity &&
               found->second.revision == source.revision;
    }
};

// An entry wants its first selected page, and all its selected pages while expanded. Entries with
// the same file key add to one page set.
Wanted wanted_pictures(CombineState& state, bool showing) {
    Wanted wanted;
    for (CombineEntry& entry : state.files) {
        const CachedSelection selection = page_range::cached_selection(entry);
        const auto* summary = std::get_if<SelectionSummary>(&selection);
        if (summary == nullptr || summary->count == 0) continue;
        WantedSource& source = wanted.sources[entry.file_key];
        source.identity = entry.bytes.get();
        source.revision = entry.revision;
        source.pages.insert(summary->first);
        if (!state.expanded.contains(entry.id)) continue;
        if (const auto pages = card_pages(state.card_pages_cache, entry))
            source.pages.insert(pages->sorted->begin(), pages->sorted->end());
    }
    // Closing the preview leaves wanted.preview empty, so the caller also drops the preview's
    // picture and job.
    if (!showing) {
        state.preview.reset();
    } else if (const auto shown = previewed_page(state)) {
        wanted.preview = ThumbnailSource{shown->entry->bytes.get(), shown->entry->revision, shown->page};
    }
    return wanted;
}

// The handles are kept because detached workers may still be running and must go on counting in
// running_threads.
void let_go(Thumbnails& thumbnails, std::unique_ptr<ThumbnailRenderer> renderer) {
    if (!renderer) return;
    std::vector<render::WorkerHandle> workers = renderer->detach();
    if (!workers.empty()) thumbnails.detached.push_back(std::move(workers));
}

// What a finished job leaves in the cache: its texture or why there is none.
CachedThumbnail finished_picture(const ThumbnailJob& job, std::optional<ThumbnailResult> result,
                                 canvas::TextureSink& sink, std::uint64_t frame) {
    // Source and size are filled in for failures too, so that the same request finds this entry
    // and isn't started again. A failure keeps bytes at 0.
    CachedThumbnail entry;
    entry.source = job.source;
    entry.size = job.size;
    entry.used_frame = frame;
    if (!result) {
        entry.error = "the page wasn't drawn";
        return entry;
    }
    if (result->error) {
        entry.error = std::move(result->error);
        return entry;
    }
    const std::uint32_t limit =
        std::min(job.key == kPreviewKey ? kPreviewSide : kThumbnailSide, sink.max_texture_side());
    const std::uint32_t w = result->width;
    const std::uint32_t h = result->height;
    if (w == 0 || h == 0 || w > limit || h > limit) {
        entry.error = fmt::format("the thumbnail came back {}\u00d7{} pixels", w, h);
        return entry;
    }
    // One 32-bit value per pixel: 100 by 50 needs 5000 values and counts as 20000 bytes in the
    // cache.
    if (result->pixels.size() != std::size_t{w} * h) {
        entry.error = "the thumbnail came back incomplete";
        return entry;
    }
    entry.texture =
        sink.create_texture(thumbnail_texture_name(job.key), std::move(result->pixels), w, h);
    entry.bytes = std::uint64_t{w} * h * 4;
    return entry;
}

struct Collected {
    std::size_t finished = 0;
    bool inline_taken = false;
};

// `i` advances only past jobs that stay, as erasing moves the next job into its place. The limits
// are tested before each job, so the last upload may pass the byte limit: one 1536 by 1536 picture
// is 9437184 bytes, above 8388608, and ends the round.
Collected collect_results(Thumbnails& thumbnails, canvas::TextureSink& sink) {
    Collected collected;
    std::uint64_t uploaded = 0;
    for (std::size_t i = 0; i < thumbnails.jobs.size();) {
        if (collected.finished >= kResultsPerFrame || uploaded >= kUploadBytesPerFrame) break;
        ThumbnailJob& job = thumbnails.jobs[i];
        // Taking an inline result renders on this thread, so at most one is taken per frame.
        const bool is_inline = job.renderer->is_inline();
        if (is_inline && collected.inline_taken) {
            ++i;
            continue;
        }
        std::optional<ThumbnailResult> result = job.renderer->take();
        if (is_inline) {
            collected.inline_taken = true;
            // An inline job has nothing more to wait for, so a result of another generation counts
            // as a failure.
            if (result && result->generation != job.generation) result.reset();
        } else {
            while (result && result->generation != job.generation) result = job.renderer->take();
            if (!result) {
                ++i;
                continue;
            }
        }
        const bool clean = result && !result->error;
        CachedThumbnail entry = finished_picture(job, std::move(result), sink, thumbnails.frame);
        uploaded += entry.bytes;
        thumbnails.cache[job.key] = std::move(entry);
        // Moved out before the erase, because the renderer and source are still needed below.
        ThumbnailJob done = std::move(job);
        thumbnails.jobs.erase(thumbnails.jobs.begin() + static_cast<std::ptrdiff_t>(i));
        ++collected.finished;
        // Only a renderer that gave a picture without error and runs at most one worker is kept,
        // and only while fewer than three are idle.
        if (clean && done.renderer->running_workers() < 2 &&
            thumbnails.idle.size() <= kIdleRenderers - 1) {
            thumbnails.idle.push_back(IdleRenderer{std::move(done.renderer), done.source.identity,
                                                   done.source.revision, sink.now_seconds()});
        } else {
            let_go(thumbnails, std::move(done.renderer));
        }
    }
    return collected;
}

std::size_t running_threads(Thumbnails& thumbnails) {
    std::size_t running = 0;
    for (std::vector<render::WorkerHandle>& workers : thumbnails.detached)
        running += render::reap_workers(workers);
    std::erase_if(thumbnails.detached, [](const auto& workers) { return workers.empty(); });
    for (const ThumbnailJob& job : thumbnails.jobs) running += job.renderer->running_workers();
    for (const IdleRenderer& idle : thumbnails.idle) running += idle.renderer->running_workers();
    return running;
}

bool inline_pending(const Thumbnails& thumbnails) {
    return std::ranges::any_of(thumbnails.jobs,
                               [](const ThumbnailJob& job) { return job.renderer->is_inline(); });
}

// Oldest unused thumbnails go first until the cache is within its budget; the preview's picture
// does not count and pictures used this frame stay.
void keep_within_budget(Thumbnails& thumbnails) {
    // Failures weigh nothing and are passed over. With 40 MiB held and the oldest unused pictures
    // at 6 and 4 MiB, both go and 30 MiB remain. If the pictures used this frame alone exceed the
    // budget, the total stays above it.
    std::uint64_t total = 0;
    for (const auto& [key, entry] : thumbnails.cache)
        if (key != kPreviewKey) total += entry.bytes;
    if (total <= kCacheBytes) return;
    std::vector<std::pair<std::uint64_t, ThumbnailKey>> candidates;
    for (const auto& [key, entry] : thumbnails.cache) {
        if (key != kPreviewKey && entry.used_frame != thumbnails.frame && entry.bytes > 0)
            candidates.emplace_back(entry.used_frame, key);
    }
    std::ranges::sort(candidates);
    for (const auto& [frame, key] : candidates) {
        if (total <= kCacheBytes) break;
        total -= thumbnails.cache[key].bytes;
        thumbnails.cache.erase(key);
    }
}

}  // namespace

std::string thumbnail_texture_name(const ThumbnailKey& key) {
    return fmt::format("combine-thumb-{}-{}", key.source, key.page);
}

ThumbnailLookup cached_thumbnail(Thumbnails& cache, const ThumbnailKey& key,
                                 const ThumbnailSource& source, PixelSize size) {
    const auto found = cache.cache.find(key);
    if (found == cache.cache.end() || found->second.source != source) return {};
    CachedThumbnail& entry = found->second;
    entry.used_frame = cache.frame;
    if (!entry.texture) return {LookupState::Failed, nullptr, entry.error.value_or("")};
    if (entry.size == size) return {LookupState::Ready, entry.texture, {}};
    return {LookupState::Missing, entry.texture, {}};
}

bool Thumbnails::pending(const ThumbnailKey& key) const {
    // The size is not compared, so a request for a new size waits until the key's running job is
    // done.
    return std::ranges::any_of(jobs, [&](const ThumbnailJob& job) { return job.key == key; });
}

std::optional<double> schedule_thumbnails(CombineState& state, bool showing,
                                          const MakeThumbnailRenderer& make_renderer,
                                          canvas::TextureSink& sink) {
    Thumbnails& thumbnails = state.thumbnails;
    const Wanted wanted = wanted_pictures(state, showing);
    // Unwanted pictures and jobs go before results are collected, so no upload is spent on them.
    std::erase_if(thumbnails.cache,
                  [&](const auto& item) { return !wanted.wants(item.first, item.second.source); });
    for (std::size_t i = 0; i < thumbnails.jobs.size();) {
        if (wanted.wants(thumbnails.jobs[i].key, thumbnails.jobs[i].source)) {
            ++i;
            continue;
        }
        let_go(thumbnails, std::move(thumbnails.jobs[i].renderer));
        thumbnails.jobs.erase(thumbnails.jobs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const double now = sink.now_seconds();
    for (std::size_t i = 0; i < thumbnails.idle.size();) {
        if (now - thumbnails.idle[i].since < kIdleSeconds) {
            ++i;
            continue;
        }
        let_go(thumbnails, std::move(thumbnails.idle[i].renderer));
        thumbnails.idle.erase(thumbnails.idle.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const Collected collected =
        thumbnails.jobs.empty() ? Collected{} : collect_results(thumbnails, sink);

    // The list is emptied whether or not a request gets started; one that has to wait must be
    // registered again in a later frame.
    std::vector<ThumbnailRequest> requests = std::exchange(thumbnails.requests, {});
    // The preview comes first, then visible cards, then the rest; the stable sort keeps
    // registration order within each group.
    std::ranges::stable_sort(requests, [](const ThumbnailRequest& a, const ThumbnailRequest& b) {
        const auto rank = [](const ThumbnailRequest& r) {
            return r.key == kPreviewKey ? 0 : r.visible ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    // Inline work, just taken or still pending, fills the whole budget, so no new renderer is made
    // this frame; an idle one can still be reused.
    std::size_t running = collected.inline_taken || inline_pending(thumbnails)
                              ? kThumbnailThreads
                              : running_threads(thumbnails);
    bool waiting = false;
    for (const ThumbnailRequest& request : requests) {
        if (!wanted.wants(request.key, request.source) || thumbnails.pending(request.key)) continue;
        const auto cached = thumbnails.cache.find(request.key);
        if (cached != thumbnails.cache.end() && cached->second.source == request.source &&
            cached->second.size == request.size)
            continue;
        const bool inline_busy = inline_pending(thumbnails);
        std::unique_ptr<ThumbnailRenderer> renderer;
        // An idle renderer for the same bytes and revision is reused without raising `running`.
        const auto reusable = std::ranges::find_if(thumbnails.idle, [&](const IdleRenderer& idle) {
            return idle.identity == request.source.identity &&
                   idle.revision == request.source.revision &&
                   (!idle.renderer->is_inline() || !inline_busy);
        });
        if (reusable != thumbnails.idle.end()) {
            renderer = std::move(reusable->renderer);
            thumbnails.idle.erase(reusable);
        } else if (running >= kThumbnailThreads) {
            // With the budget full, the longest idle renderer is let go to make room for a later
            // frame, and the remaining requests wait.
            const auto oldest = std::ranges::min_element(
                thumbnails.idle, {}, [](const IdleRenderer& idle) { return idle.since; });
            if (oldest != thumbnails.idle.end()) {
                let_go(thumbnails, std::move(oldest->renderer));
                thumbnails.idle.erase(oldest);
            }
            waiting = true;
            break;
        } else {
            renderer = make_renderer(request);
            if (!renderer) continue;
            ++running;
        }
        // The job records the number sent with the request, which is how collect_results
        // recognises its result.
        ++thumbnails.generation;
        renderer->send(request.source.page, thumbnails.generation, request.scale);
        if (renderer->is_inline()) running = kThumbnailThreads;
        thumbnails.jobs.push_back(ThumbnailJob{std::move(renderer), request.key, request.source,
                                               request.size, thumbnails.generation});
    }

    keep_within_budget(thumbnails);

    std::optional<double> repaint;
    // The first case that applies wins: at once after a finished job or for inline work, soon to
    // poll workers, later to retry for a free thread, and after the idle time to release
    // renderers.
    if (collected.finished > 0 || inline_pending(thumbnails)) {
        repaint = 0;
    } else if (!thumbnails.jobs.empty()) {
        repaint = 0.016;
    } else if (waiting) {
        repaint = 0.1;
    } else if (!thumbnails.idle.empty()) {
        repaint = kIdleSeconds;
    }
    ++thumbnails.frame;
    return repaint;
}

}  // namespace folionix::ui::combine

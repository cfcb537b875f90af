#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "render/renderer.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/canvas/render_intake.hpp"

// Page pictures of the combine-files workspace. Its files are not open documents, so each render
// job gets a renderer of its own over the entry's bytes; the cache belongs to a file (entries
// split from one file share it), and the large page preview keeps one picture of its own.
namespace folionix::ui::combine {

struct CombineState;

struct ThumbnailKey {
    std::uint64_t source = 0;
    std::uint64_t page = 0;  // 0-based
    auto operator<=>(const ThumbnailKey&) const = default;
};
// The page preview's one picture, beside the thumbnails.
inline constexpr ThumbnailKey kPreviewKey{std::numeric_limits<std::uint64_t>::max(), 0};

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

// What a picture was made from: the entry's bytes (their address), its revision and the page.
struct ThumbnailSource {
    const void* identity = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t page = 0;
    bool operator==(const ThumbnailSource&) const = default;
};

struct CachedThumbnail {
    canvas::TextureRef texture;  // none when it failed
    std::optional<std::string> error;
    ThumbnailSource source;
    PixelSize size;
    std::uint64_t used_frame = 0;
    std::uint64_t bytes = 0;  // width × height × 4 for a texture
};

// One picture a card or the preview misses this frame.
struct ThumbnailRequest {
    cos::SharedBuffer bytes;
    ThumbnailKey key;
    ThumbnailSource source;
    PixelSize size;
    std::shared_ptr<const std::string> password;
    float scale = 1;  // pixels per point of the page
    bool visible = false;
};

enum class LookupState : std::uint8_t { Ready, Failed, Missing };
struct ThumbnailLookup {
    LookupState state = LookupState::Missing;
    canvas::TextureRef texture;  // Ready, or Missing with a picture of another size to show
    std::string error;           // Failed
};

// What a thumbnail renderer hands back for its one request.
struct ThumbnailResult {
    std::uint64_t generation = 0;
    std::vector<std::uint32_t> pixels;  // RGBA, premultiplied, rows from the top
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::string> error;
};

// A renderer as the scheduler drives it: one request at a time.
class ThumbnailRenderer {
  public:
    virtual ~ThumbnailRenderer() = default;
    virtual void send(std::uint64_t page, std::uint64_t generation, float scale) = 0;
    virtual std::optional<ThumbnailResult> take() = 0;
    // Renders on the calling thread when its result is taken.
    virtual bool is_inline() const = 0;
    virtual std::size_t running_workers() const = 0;
    // Lets the renderer go without waiting; its workers, possibly still running.
    virtual std::vector<render::WorkerHandle> detach() = 0;
};
using MakeThumbnailRenderer =
    std::function<std::unique_ptr<ThumbnailRenderer>(const ThumbnailRequest&)>;

struct ThumbnailJob {
    std::unique_ptr<ThumbnailRenderer> renderer;
    ThumbnailKey key;
    ThumbnailSource source;
    PixelSize size;
    std::uint64_t generation = 0;
};

struct IdleRenderer {
    std::unique_ptr<ThumbnailRenderer> renderer;
    const void* identity = nullptr;
    std::uint64_t revision = 0;
    double since = 0;  // seconds of the interface clock
};

struct Thumbnails {
    std::map<ThumbnailKey, CachedThumbnail> cache;
    std::vector<ThumbnailJob> jobs;  // in start order
    std::vector<IdleRenderer> idle;
    std::vector<std::vector<render::WorkerHandle>> detached;
    std::vector<ThumbnailRequest> requests;  // registered by the views this frame
    std::uint64_t frame = 0;
    std::uint64_t generation = 0;

    // Whether a job for the key is running.
    bool pending(const ThumbnailKey& key) const;
};

// The cached picture of a key for the wanted source and size; marks the entry used in this
// frame. Failed answers at any size; Missing carries a picture of another size while the right
// one is made.
ThumbnailLookup cached_thumbnail(Thumbnails& cache, const ThumbnailKey& key,
                                 const ThumbnailSource& source, PixelSize size);

inline constexpr std::size_t kThumbnailThreads = 3;
inline constexpr std::size_t kIdleRenderers = 3;
inline constexpr double kIdleSeconds = 2;
inline constexpr std::size_t kResultsPerFrame = 4;
inline constexpr std::uint64_t kUploadBytesPerFrame = std::uint64_t{8} << 20;
inline constexpr std::uint64_t kCacheBytes = std::uint64_t{32} << 20;
inline constexpr std::uint32_t kThumbnailSide = 1536;
inline constexpr std::uint32_t kPreviewSide = 2048;

// One frame of the scheduler: drops what the list no longer wants, takes finished pictures as
// textures, starts jobs for this frame's requests within the thread budget and keeps the cache
// within its memory. `showing`: the workspace is what the window shows (else the preview
// closes). Returns when to draw the next frame (seconds), if at all.
std::optional<double> schedule_thumbnails(CombineState& state, bool showing,
                                          const MakeThumbnailRenderer& make_renderer,
                                          canvas::TextureSink& sink);

// The texture name of a picture: "combine-thumb-{source}-{page}".
std::string thumbnail_texture_name(const ThumbnailKey& key);

}  // namespace folionix::ui::combine

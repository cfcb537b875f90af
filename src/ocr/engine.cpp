// FOLIONIX_ALONE: a class of its header holds a type local to this file, which a unity batch
// would read as a header's own (GCC warns of its linkage there).
#include "ocr/engine.hpp"

#include <array>
#include <mutex>
#include <vector>

#include "base/utf8.hpp"
#include "ocr/tesseract_api.hpp"

namespace folionix::ocr {
namespace {

// One Tesseract instance, deleted through the library that made it.
struct ApiDeleter {
    // Null only in an empty Api, where unique_ptr does not call the deleter.
    const TesseractApi* api = nullptr;
    void operator()(TessBaseAPI* handle) const { api->destroy(handle); }
};
using Api = std::unique_ptr<TessBaseAPI, ApiDeleter>;

}  // namespace

// The mutex guards the list of idle instances only. A borrowed instance has left the list and
// belongs to one caller alone, so it is used without the lock.
struct OcrEngine::Pool {
    std::mutex mutex;
    std::vector<Api> idle;
};

namespace {

// Creates and initialises one instance from the model folder. On failure the handle goes out of
// scope and is destroyed through the library, so no half-started instance reaches the pool.
Result<Api> start_instance(const ModelPaths& paths) {
    auto library = tesseract_api();
    if (!library) return std::unexpected(library.error());
    const TesseractApi& tess = **library;
    Api api(tess.create(), ApiDeleter{&tess});
    // Tesseract writes its notes to stderr unless told where; the program has no use for them.
    char name[] = "debug_file";
    char value[] = "/dev/null";
    char* names[] = {name};
    char* values[] = {value};
    const std::string folder = paths.folder.string();
    // A null handle is caught before init is called, and init reports failure with a nonzero
    // value. The final false lets debug variables be set too; with true, Tesseract would skip
    // "debug_file".
    if (!api || tess.init(api.get(), folder.c_str(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                          names, values, 1, false) != 0) {
        return std::unexpected(Error::load(base::to_valid_utf8(paths.recognition.string()),
                                           "the language data could not be read"));
    }
    tess.set_page_seg_mode(api.get(), tesseract::PSM_AUTO);
    return api;
}

// The engine's lines: characters with a space between words, each line with its baseline and
// its paragraph's number.
std::vector<EngineLine> read_lines(const TesseractApi& tess, TessBaseAPI* api) {
    std::vector<EngineLine> lines;
    const std::unique_ptr<TessResultIterator, decltype(tess.iterator_delete)> it(
        tess.get_iterator(api), tess.iterator_delete);
    // Without an iterator there are no results to read, which counts as a picture without text,
    // not as an error.
    if (!it) return lines;
    // A view of the same iterator, not a second one: it moves along with `next` and must not be
    // deleted separately.
    const TessPageIterator* page = tess.page_iterator(it.get());
    constexpr auto kPara = tesseract::RIL_PARA;
    constexpr auto kLine = tesseract::RIL_TEXTLINE;
    constexpr auto kWord = tesseract::RIL_WORD;
    constexpr auto kSymbol = tesseract::RIL_SYMBOL;
    const auto box_of = [&](tesseract::PageIteratorLevel level, std::array<std::int32_t, 4>& box) {
        return tess.bounding_box(page, level, &box[0], &box[1], &box[2], &box[3]) != 0;
    };
    std::array<std::int32_t, 4> word_box{};
    std::uint32_t paragraph = 0;
    do {
        // No box: no symbol here (an empty word, a picture block).
        std::array<std::int32_t, 4> box{};
        // `continue` in a do-while goes to the condition, so the iterator still advances.
        if (!box_of(kSymbol, box)) continue;
        // Counted before the line is added, so that the line opening a paragraph carries the new
        // number. The first paragraph keeps 0, as no line exists yet.
        if (tess.is_at_beginning_of(page, kPara) && !lines.empty()) ++paragraph;
        // The test for an empty list also opens a line when the first symbol read is not at a
        // line's beginning; otherwise lines.back() below would have nothing to refer to.
        if (lines.empty() || tess.is_at_beginning_of(page, kLine)) {
            EngineLine& line = lines.emplace_back();
            line.paragraph = paragraph;
            std::array<std::int32_t, 4> base{};
            if (tess.baseline(page, kLine, &base[0], &base[1], &base[2], &base[3]) != 0)
                line.baseline = std::array<float, 4>{
                    static_cast<float>(base[0]), static_cast<float>(base[1]),
                    static_cast<float>(base[2]), static_cast<float>(base[3])};
        } else if (tess.is_at_beginning_of(page, kWord)) {
            // Only a word that does not open its line gets a space before it, so lines do not
            // begin with one.
            lines.back().chars.push_back({" ", {}});
        }
        if (tess.is_at_beginning_of(page, kWord)) box_of(kWord, word_box);
        // The text is allocated by the library for each symbol and has to be freed by the
        // library's own function.
        const std::unique_ptr<char, decltype(tess.delete_text)> text(tess.utf8_text(it.get(), kSymbol),
                                                                     tess.delete_text);
        if (!text) continue;
        // Characters of lines Tesseract reads sideways come without boxes of their own.
        if (box[2] <= box[0] || box[3] <= box[1]) box = word_box;
        lines.back().chars.push_back({text.get(), box});
    } while (tess.next(it.get(), kSymbol));
    return lines;
}

}  // namespace

OcrEngine::OcrEngine(ModelPaths paths) : paths_(std::move(paths)), pool_(std::make_unique<Pool>()) {}
OcrEngine::~OcrEngine() = default;

Result<SharedEngine> OcrEngine::build(ModelPaths paths) {
    Result<Api> first = start_instance(paths);
    if (!first) return std::unexpected(first.error());
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<OcrEngine> engine(new OcrEngine(std::move(paths)));
    // The instance that proved the model loads is kept, so the first recognition need not start
    // another.
    engine->pool_->idle.push_back(std::move(*first));
    return engine;
}

// Finding no model gives ModelsMissing; a model that was found but does not start gives the error
// from the start itself.
Result<SharedEngine> load_engine() {
    std::optional<ModelPaths> found = find_models_dir();
    if (!found) return std::unexpected(Error::models_missing());
    return OcrEngine::build(std::move(*found));
}

Result<OcrLines> recognize_image(const OcrEngine& engine, std::span<const std::uint8_t> pixels,
                                 std::uint32_t width, std::uint32_t height, std::uint32_t dpi) {
    // The zero checks also protect the division by `area` below.
    if (pixels.empty() || width == 0 || height == 0) return std::unexpected(Error::empty_image());
    // Widened before multiplying: 65536 by 65536 would come out as 0 in 32 bits.
    const std::uint64_t area = std::uint64_t{width} * height;
    // Declared outside the block because `pixels` may point into it until the recognition is over.
    std::vector<std::uint8_t> rgb;
    // Four samples per pixel are repacked as three. A 2 by 1 picture shrinks from 8 bytes to 6,
    // losing bytes 3 and 7.
    if (pixels.size() == area * 4) {
        rgb.resize(area * 3);
        for (std::uint64_t i = 0; i < area; ++i)
            for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels[i * 4 + c];
        pixels = rgb;
    }
    // For 100 pixels, 300 samples pass as three channels, while 250 are refused here and 200 by
    // the channel check.
    if (pixels.size() % area != 0)
        return std::unexpected(
            Error::recognition("data length is not a multiple of `width * height`"));
    const std::uint64_t channels = pixels.size() / area;
    if (channels != 1 && channels != 3 && channels != 4)
        return std::unexpected(Error::recognition("channel count is not 1, 3 or 4"));
    // Tesseract's image sizes and row steps are ints.
    if (width > 32767 || height > 32767)
        return std::unexpected(Error::recognition("the image is too large to recognise"));

    Api api;
    {
        // The lock covers only the taking of an instance. Starting one and recognising happen
        // outside it, so threads work in parallel and the pool grows with the number of
        // recognitions that overlap. The pool can change although the engine is const, as
        // constness does not pass through its unique_ptr.
        std::lock_guard lock(engine.pool_->mutex);
        if (!engine.pool_->idle.empty()) {
            api = std::move(engine.pool_->idle.back());
            engine.pool_->idle.pop_back();
        }
    }
    if (!api) {
        Result<Api> started = start_instance(engine.paths());
        // A failed start is reported as Recognition with the load error's text inside, so this
        // function keeps to its two kinds of error.
        if (!started) return std::unexpected(Error::recognition(started.error().to_string()));
        api = std::move(*started);
    }
    const TesseractApi& tess = *api.get_deleter().api;
    // Bytes per pixel, not bits; times the width it gives the row step, which means rows must
    // follow each other without padding.
    const int bpp = static_cast<int>(channels);
    tess.set_image(api.get(), pixels.data(), static_cast<int>(width), static_cast<int>(height), bpp,
                   static_cast<int>(width) * bpp);
    // Has to come after set_image, since the resolution belongs to the image that is set.
    tess.set_source_resolution(api.get(), dpi > 0 ? static_cast<int>(dpi) : 300);
    Result<OcrLines> result;
    if (tess.recognize(api.get(), nullptr) != 0) {
        result = std::unexpected(Error::recognition("the engine could not read the image"));
    } else {
        // The lines are copied out before `clear`, which discards the results the iterator walks
        // over.
        const std::vector<EngineLine> lines = read_lines(tess, api.get());
        result = collect_lines(lines);
    }
    // Runs after a failed recognition too, so an instance returns to the pool without the last
    // picture's data. The one returned last is borrowed first.
    tess.clear(api.get());
    std::lock_guard lock(engine.pool_->mutex);
    engine.pool_->idle.push_back(std::move(api));
    return result;
}

}  // namespace folionix::ocr

#include "ocr/engine.hpp"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <array>
#include <mutex>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::ocr {

struct OcrEngine::Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> idle;
};

namespace {

using Api = std::unique_ptr<tesseract::TessBaseAPI>;

Result<Api> start_instance(const ModelPaths& paths) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Tesseract writes its notes to stderr unless told where; the program has no use for them.
    const std::vector<std::string> names = {"debug_file"};
    const std::vector<std::string> values = {"/dev/null"};
    const std::string folder = paths.folder.string();
    if (api->Init(folder.c_str(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                  false) != 0) {
        return std::unexpected(Error::load(base::to_valid_utf8(paths.recognition.string()),
                                           "the language data could not be read"));
    }
    api->SetPageSegMode(tesseract::PSM_AUTO);
    return api;
}

// The engine's lines: characters with a space between words, one list per text line.
std::vector<EngineLine> read_lines(tesseract::TessBaseAPI& api) {
    std::vector<EngineLine> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return lines;
    constexpr auto kLine = tesseract::RIL_TEXTLINE;
    constexpr auto kWord = tesseract::RIL_WORD;
    constexpr auto kSymbol = tesseract::RIL_SYMBOL;
    std::array<std::int32_t, 4> word_box{};
    do {
        if (it->Empty(kSymbol)) continue;
        if (lines.empty() || it->IsAtBeginningOf(kLine)) {
            lines.emplace_back(std::vector<LineChar>{});
        } else if (it->IsAtBeginningOf(kWord)) {
            lines.back()->push_back({" ", {}});
        }
        if (it->IsAtBeginningOf(kWord))
            it->BoundingBox(kWord, &word_box[0], &word_box[1], &word_box[2], &word_box[3]);
        std::unique_ptr<char[]> text(it->GetUTF8Text(kSymbol));
        std::array<std::int32_t, 4> box{};
        if (!text || !it->BoundingBox(kSymbol, &box[0], &box[1], &box[2], &box[3])) continue;
        // Characters of lines Tesseract reads sideways come without boxes of their own.
        if (box[2] <= box[0] || box[3] <= box[1]) box = word_box;
        lines.back()->push_back({text.get(), box});
    } while (it->Next(kSymbol));
    return lines;
}

}  // namespace

OcrEngine::OcrEngine(ModelPaths paths) : paths_(std::move(paths)), pool_(std::make_unique<Pool>()) {}
OcrEngine::~OcrEngine() = default;

Result<SharedEngine> OcrEngine::build(ModelPaths paths) {
    Result<Api> first = start_instance(paths);
    if (!first) return std::unexpected(first.error());
    std::shared_ptr<OcrEngine> engine(new OcrEngine(std::move(paths)));
    engine->pool_->idle.push_back(std::move(*first));
    return engine;
}

Result<SharedEngine> load_engine() {
    std::optional<ModelPaths> found = find_models_dir();
    if (!found) return std::unexpected(Error::models_missing());
    return OcrEngine::build(std::move(*found));
}

Result<OcrLines> recognize_image(const OcrEngine& engine, std::span<const std::uint8_t> pixels,
                                 std::uint32_t width, std::uint32_t height, std::uint32_t dpi) {
    if (pixels.empty() || width == 0 || height == 0) return std::unexpected(Error::empty_image());
    const std::uint64_t area = std::uint64_t{width} * height;
    std::vector<std::uint8_t> rgb;
    if (pixels.size() == area * 4) {
        rgb.resize(area * 3);
        for (std::uint64_t i = 0; i < area; ++i)
            for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels[i * 4 + c];
        pixels = rgb;
    }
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
        std::lock_guard lock(engine.pool_->mutex);
        if (!engine.pool_->idle.empty()) {
            api = std::move(engine.pool_->idle.back());
            engine.pool_->idle.pop_back();
        }
    }
    if (!api) {
        Result<Api> started = start_instance(engine.paths());
        if (!started) return std::unexpected(Error::recognition(started.error().to_string()));
        api = std::move(*started);
    }
    const int bpp = static_cast<int>(channels);
    api->SetImage(pixels.data(), static_cast<int>(width), static_cast<int>(height), bpp,
                  static_cast<int>(width) * bpp);
    api->SetSourceResolution(dpi > 0 ? static_cast<int>(dpi) : 300);
    Result<OcrLines> result;
    if (api->Recognize(nullptr) != 0) {
        result = std::unexpected(Error::recognition("the engine could not read the image"));
    } else {
        const std::vector<EngineLine> lines = read_lines(*api);
        result = collect_lines(lines);
    }
    api->Clear();
    std::lock_guard lock(engine.pool_->mutex);
    engine.pool_->idle.push_back(std::move(api));
    return result;
}

}  // namespace folionix::ocr

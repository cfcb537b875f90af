#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ocr/error.hpp"
#include "ocr/lines.hpp"
#include "ocr/models.hpp"

namespace folionix::ocr {

// The built recogniser: Tesseract over the English model, LSTM only, automatic page layout.
// A Tesseract instance serves one thread at a time, so the engine keeps a pool of them: a
// recognition borrows one (starting a new one, 250-300 ms, when all are busy) and gives it back,
// so each worker thread in effect keeps its own. Shared read-only between threads.
class OcrEngine {
public:
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    const ModelPaths& paths() const { return paths_; }

    // Builds the engine from the model found, starting one instance to prove the model loads.
    static Result<std::shared_ptr<const OcrEngine>> build(ModelPaths paths);

    struct Pool;

private:
    explicit OcrEngine(ModelPaths paths);
    friend Result<OcrLines> recognize_image(const OcrEngine&, std::span<const std::uint8_t>,
                                            std::uint32_t, std::uint32_t, std::uint32_t);

    ModelPaths paths_;
    std::unique_ptr<Pool> pool_;
};

using SharedEngine = std::shared_ptr<const OcrEngine>;

// Searches for the model and builds the engine: ModelsMissing or Load.
Result<SharedEngine> load_engine();

// The words of a picture of 8-bit samples, rows from the top, samples of a pixel interleaved:
// grey, RGB or RGBA (alpha dropped, never composited). `dpi` tells the engine the picture's
// resolution (0: unknown, taken as 300). EmptyImage or Recognition on failure.
Result<OcrLines> recognize_image(const OcrEngine& engine, std::span<const std::uint8_t> pixels,
                                 std::uint32_t width, std::uint32_t height,
                                 std::uint32_t dpi = 0);

}  // namespace folionix::ocr

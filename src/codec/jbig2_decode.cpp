// JBIG2 pictures (the JBIG2Decode filter) through jbig2dec, embedded streams with their shared
// global segments, so that scanned pages can be copied and exported from their own samples.
extern "C" {
#include <jbig2.h>
}

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codec/decode.hpp"
#include "codec/limits.hpp"

namespace folionix::codec {
namespace {

// jbig2dec's allocations counted against the decode budget: a hostile page size fails an
// allocation instead of taking the memory. Each block carries its size in front of it.
struct Jbig2Budget {
    // Must stay the first member: jbig2dec passes back a pointer to base, and the callbacks cast
    // it to the whole Jbig2Budget.
    Jbig2Allocator base;
    // Sum of the sizes asked for by live blocks, headers not included. It stays at or below
    // kMaxDecodeMemory, so subtracting it from the limit can't wrap.
    std::size_t used = 0;
};
// A full max_align_t step rather than sizeof(size_t), so the address handed out keeps malloc's
// alignment.
constexpr std::size_t kJbig2Header = alignof(std::max_align_t);

void* jbig2_budget_alloc(Jbig2Allocator* allocator, std::size_t size) {
    auto* budget = reinterpret_cast<Jbig2Budget*>(allocator);
    // Comparing with what is left, instead of adding size to used, can't overflow for a huge size.
    // With a limit of 100 and 70 used, 30 passes and 31 fails.
    if (size > kMaxDecodeMemory - budget->used)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kJbig2Header));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget->used += size;
    return block + kJbig2Header;
}

void jbig2_budget_free(Jbig2Allocator* allocator, void* p) {
    if (!p)
        return;
    // p points just past the header; stepping back gives the address malloc returned and the size
    // to take off the budget.
    auto* block = static_cast<unsigned char*>(p) - kJbig2Header;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    reinterpret_cast<Jbig2Budget*>(allocator)->used -= size;
    std::free(block);
}

void* jbig2_budget_realloc(Jbig2Allocator* allocator, void* p, std::size_t size) {
    if (!p)
        return jbig2_budget_alloc(allocator, size);
    auto* budget = reinterpret_cast<Jbig2Budget*>(allocator);
    auto* block = static_cast<unsigned char*>(p) - kJbig2Header;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    // Only growth is checked: going from 40 to 60 needs 20 left in the budget, while shrinking
    // passes. On either null return the old block and used are unchanged, so the caller still owns
    // p.
    if (size > old && size - old > kMaxDecodeMemory - budget->used)
        return nullptr;
    auto* moved = static_cast<unsigned char*>(std::realloc(block, size + kJbig2Header));
    if (!moved)
        return nullptr;
    // realloc carried the old size along in the header; left there, a later free would take the
    // wrong amount off the budget.
    std::memcpy(moved, &size, sizeof size);
    budget->used = budget->used - old + size;
    return moved + kJbig2Header;
}

// Keeps only the first fatal message; lesser severities and later messages are ignored.
void jbig2_note_error(void* data, const char* message, Jbig2Severity severity, std::uint32_t) {
    auto* first = static_cast<std::string*>(data);
    if (severity == JBIG2_SEVERITY_FATAL && first->empty() && message)
        *first = message;
}

// Contexts freed whichever way decoding ends; the page context goes before the globals.
struct Jbig2Session {
    // Owned here until jbig2_make_global_ctx takes it over as globals, which is why the destructor
    // frees one of the two and not both.
    Jbig2Ctx* globals_reader = nullptr;
    Jbig2GlobalCtx* globals = nullptr;
    Jbig2Ctx* page_reader = nullptr;
    Jbig2Image* page = nullptr;
    ~Jbig2Session() {
        // The page image goes back to the context that produced it, so this has to happen before
        // that context is freed.
        if (page)
            jbig2_release_page(page_reader, page);
        if (page_reader)
            jbig2_ctx_free(page_reader);
        if (globals)
            jbig2_global_ctx_free(globals);
        else if (globals_reader)
            jbig2_ctx_free(globals_reader);
    }
};

}  // namespace

std::expected<Rgba, Error> decode_jbig2(std::span<const std::uint8_t> bytes,
                                        std::span<const std::uint8_t> globals) {
    // Declared before session, as is message, so both are still alive when the session's
    // destructor frees its contexts through the budget.
    Jbig2Budget budget{{jbig2_budget_alloc, jbig2_budget_free, jbig2_budget_realloc}};
    std::string message;
    // Prefers jbig2dec's own message, looked up when a step fails and not when the lambda is made.
    const auto failed = [&message](const char* fallback) {
        return std::unexpected(Error(Error::Kind::Decode, message.empty() ? fallback : message));
    };
    Jbig2Session session;
    if (!globals.empty()) {
        session.globals_reader = jbig2_ctx_new(&budget.base, JBIG2_OPTIONS_EMBEDDED, nullptr,
                                               jbig2_note_error, &message);
        if (!session.globals_reader ||
            jbig2_data_in(session.globals_reader, globals.data(), globals.size()) < 0)
            return failed("the JBIG2 global segments can't be read");
        session.globals = jbig2_make_global_ctx(session.globals_reader);
    }
    session.page_reader = jbig2_ctx_new(&budget.base, JBIG2_OPTIONS_EMBEDDED, session.globals,
                                        jbig2_note_error, &message);
    if (!session.page_reader)
        return failed("the JBIG2 decoder can't start");
    // An embedded stream need not carry an end-of-page segment, so the page is completed by hand
    // before it is fetched.
    if (jbig2_data_in(session.page_reader, bytes.data(), bytes.size()) < 0 ||
        jbig2_complete_page(session.page_reader) < 0)
        return failed("the JBIG2 picture can't be read");
    session.page = jbig2_page_out(session.page_reader);
    if (!session.page || !session.page->data)
        return failed("the JBIG2 picture holds no page");
    const Jbig2Image& page = *session.page;
    // The stream's page size is read only now; until here the budget alone held the memory. The
    // RGBA copy is not counted in that budget and takes 32 bits for each one-bit pixel, so it
    // needs this check.
    if (!within_decode_limits(page.width, page.height))
        return std::unexpected(Error(Error::Kind::TooLarge));
    Rgba out;
    out.width = page.width;
    out.height = page.height;
    out.pixels.resize(std::size_t{page.width} * page.height * 4);
    std::uint8_t* dst = out.pixels.data();
    // A set bit is black, which the samples give as 0.
    for (std::uint32_t y = 0; y < page.height; ++y) {
        // Rows are padded, so the step between them is stride and not width / 8.
        const std::uint8_t* row = page.data + std::size_t{y} * page.stride;
        for (std::uint32_t x = 0; x < page.width; ++x, dst += 4) {
            // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 shifted right by
            // 5.
            const std::uint8_t gray = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            dst[0] = dst[1] = dst[2] = gray;
            dst[3] = 255;
        }
    }
    return out;
}

}  // namespace folionix::codec

#include "engine/session/document_save_options.hpp"

#include "cos/pdf_date.hpp"

namespace folionix::engine {
namespace {

// Mixed with the save time and the document id into the identifier of a file that has none:
// a seed alone would give every new file the same identifier.
constexpr std::uint64_t kIdSeed = 0x466f'6c69'6f6e'6978;

// The modification date: the injected clock's time, else the system's; none before 1970 on
// the system clock, and then the information dictionary keeps its date.
std::optional<std::string> modification_date(const Clock& clock) {
    if (clock.now)
        return cos::format_pdf_date(clock.now());
    const std::int64_t now = clock.now_utc();
    if (now < 0)
        return std::nullopt;
    return cos::format_pdf_date(now);
}

}  // namespace

cos::SaveOptions document_save_options(const Clock& clock, std::uint64_t id) {
    cos::SaveOptions options;
    options.modification_date = modification_date(clock);
    options.id_seed = kIdSeed ^ static_cast<std::uint64_t>(clock.now_utc()) ^ (id << 32);
    return options;
}

}  // namespace folionix::engine

#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "spelling/dictionary.hpp"

namespace folionix::spelling {

// Where Debian's hunspell dictionaries are installed.
inline constexpr std::string_view kSystemFolder = "/usr/share/hunspell";

// The dictionaries of `folder`, each a .dic beside its .aff; one that doesn't load is left out,
// and so is a second name for a file already loaded. None for a folder that isn't there.
std::vector<Dictionary> load_folder(const std::filesystem::path& folder);

// The system's dictionaries, loaded once: by start_loading's thread when it ran, else by the
// first call (which then waits for them, some tens of milliseconds a dictionary).
std::span<const Dictionary> installed();
// Loads the system's dictionaries on a thread of its own, so that the first text that needs
// them needn't wait on the thread that asks.
void start_loading();

// The dictionary of the language `text` is written in: of those given, the one that knows the
// most of its first words, if it knows most of them; none when no dictionary does (a language
// none is installed for).
const Dictionary* dictionary_for(std::string_view text, std::span<const Dictionary> dictionaries);

}  // namespace folionix::spelling

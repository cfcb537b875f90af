#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "i18n/language.hpp"

namespace folionix::i18n {

// The translation of an English text in the thread's current language, or the argument itself.
// Allocates nothing: the result views the stored translation or the argument.
std::string_view tr(std::string_view english);

// As tr, but a translation under the context wins over the plain one.
std::string_view tr_ctx(std::string_view context, std::string_view english);

// A count phrase in the language with `{n}` filled in; `one` and `other` are the English forms.
// Other placeholders are left for the caller.
std::string tr_plural(const Language& language, std::uint64_t n, std::string_view one,
                      std::string_view other);

// How library code that renders its own messages asks for a translation.
using Translate = std::function<std::string_view(std::string_view english)>;

}  // namespace folionix::i18n

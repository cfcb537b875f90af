/*
 * Joins two reports list by list, moving the entries and leaving the source's lists empty.
 */
#include "engine/commands/script_report_append.hpp"

#include <iterator>

namespace folionix::engine::js {
namespace {

template <typename T>
void move_all(std::vector<T>& to, std::vector<T>& from) {
    // The two vectors must be different ones, since insert may not take iterators into the vector
    // it grows.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

}  // namespace

void append(ScriptReport& target, ScriptReport&& source) {
    move_all(target.alerts, source.alerts);
    move_all(target.messages, source.messages);
    move_all(target.effects, source.effects);
    move_all(target.errors, source.errors);
}

}  // namespace folionix::engine::js

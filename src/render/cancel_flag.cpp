#include "render/cancel_flag.hpp"

#include <algorithm>

namespace folionix::render {

namespace {

// The interpreter reads the word without synchronisation of its own; it is written once, from
// 0 to 1, as its documented use from another thread expects.
void raise(int* word) {
    std::atomic_ref<int>(*word).store(1, std::memory_order_relaxed);
}

}  // namespace

CancelFlag::Watch::Watch(CancelFlag* flag, int* word) : flag_(flag), word_(word) {
    if (flag_ == nullptr)
        return;
    std::lock_guard lock(flag_->mutex_);
    flag_->words_.push_back(word_);
    if (flag_->value_.load())
        raise(word_);
}

CancelFlag::Watch::~Watch() {
    if (flag_ == nullptr)
        return;
    std::lock_guard lock(flag_->mutex_);
    auto& words = flag_->words_;
    words.erase(std::find(words.begin(), words.end(), word_));
}

void CancelFlag::store(bool value) {
    std::lock_guard lock(mutex_);
    value_.store(value);
    if (value) {
        for (int* word : words_)
            raise(word);
    }
}

}  // namespace folionix::render

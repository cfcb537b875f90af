#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace folionix::render {

// The cancellation flag of one page job. The page interpreter does not read our flag: it polls
// an abort word of its own between operators and display-list entries. While a job runs, the
// interpreter's word is registered here, so that cancelling reaches it at once instead of at
// the next check of the job.
class CancelFlag {
  public:
    // Registration of an abort word; cancelling sets the word to 1 while the guard lives.
    class Watch {
      public:
        Watch(CancelFlag* flag, int* word);
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch();

      private:
        CancelFlag* flag_;
        int* word_;
    };

    void store(bool value);
    bool load() const { return value_.load(); }

    // Watches `word` (set to 1 at once when the flag is already set). A null flag watches
    // nothing.
    static Watch watch(CancelFlag* flag, int* word) { return Watch(flag, word); }

  private:
    std::atomic<bool> value_{false};
    std::mutex mutex_;
    std::vector<int*> words_;
};

using SharedCancel = std::shared_ptr<CancelFlag>;

inline SharedCancel make_cancel_flag() {
    return std::make_shared<CancelFlag>();
}

}  // namespace folionix::render

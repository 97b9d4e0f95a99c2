#pragma once

#include <atomic>

namespace ankora::cli {

// While alive, Ctrl+C (SIGINT) and SIGTERM only set Flag(): a long job polls
// it and ends cleanly, removing what it wrote so far. Standard C signals, so
// the same on Windows.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static std::atomic<bool>& Flag();

private:
    using Handler = void (*)(int);
    Handler previousInt_ = nullptr;
    Handler previousTerm_ = nullptr;
};

}  // namespace ankora::cli

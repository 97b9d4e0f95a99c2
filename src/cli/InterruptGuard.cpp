#include "cli/InterruptGuard.h"

#include <csignal>

namespace ankora::cli {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void Interrupted(int) { InterruptGuard::Flag().store(true); }

}  // namespace

std::atomic<bool>& InterruptGuard::Flag() {
    static std::atomic<bool> flag{false};
    return flag;
}

InterruptGuard::InterruptGuard() {
    Flag().store(false);
    previousInt_ = std::signal(SIGINT, Interrupted);
    previousTerm_ = std::signal(SIGTERM, Interrupted);
}

InterruptGuard::~InterruptGuard() {
    std::signal(SIGINT, previousInt_ == SIG_ERR ? SIG_DFL : previousInt_);
    std::signal(SIGTERM, previousTerm_ == SIG_ERR ? SIG_DFL : previousTerm_);
}

}  // namespace ankora::cli

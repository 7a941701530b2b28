// Fibers: stacks and context switches for the cooperative threads.
//
// A fiber owns an 8 MiB stack reserved with mmap (MAP_NORESERVE, so pages are committed only
// as the stack grows into them) with an inaccessible guard region below it, 64 KiB (which
// costs no memory): with the build's stack-clash protection, a frame of any size that runs
// off the stack faults in the guard instead of writing into a neighbouring mapping.
// Switches save and restore the C++ runtime's per-thread exception state, so a fiber that
// yields inside a catch block or a destructor during unwinding finds its own state when it
// runs again.
// Builds with IOT_ASAN_FIBERS tell AddressSanitizer about every switch.
#pragma once

#include <ucontext.h>
#include <cstddef>

namespace Fibers {

class Fiber {
public:
    using Entry = void (*)(void* arg);
    static constexpr std::size_t kDefaultStackBytes = std::size_t(8) << 20;
    static constexpr std::size_t kGuardBytes = std::size_t(64) << 10;

    // The fiber of the code running now, on the stack it already has.
    Fiber();
    // A new fiber that will run entry(arg) on its own stack when first switched to. The
    // entry must never return: it leaves by SwitchForGood. Throws std::bad_alloc when the
    // stack cannot be mapped.
    Fiber(Entry entry, void* arg, std::size_t stackBytes = kDefaultStackBytes);
    // Releases the stack. Never called for the fiber that is running.
    ~Fiber();

    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Leaves the running fiber `from` and resumes `to`; returns when some fiber switches
    // back to `from`.
    static void Switch(Fiber& from, Fiber& to);
    // Leaves `from` for the last time (its work is over; its stack may be released by the
    // next fiber that runs).
    [[noreturn]] static void SwitchForGood(Fiber& from, Fiber& to);

    std::size_t StackBytes() const { return stackBytes_; }
    // Stacks mapped now, over all fibers.
    static std::size_t MappedStacks();

private:
    static void Start(unsigned int high, unsigned int low);
    static void Arrive(Fiber& self);
    static void Leave(Fiber& from, Fiber& to, bool forGood);

    ucontext_t context_{};
    Entry entry_ = nullptr;
    void* arg_ = nullptr;
    void* mapping_ = nullptr;
    std::size_t mappingBytes_ = 0;
    const void* stackLow_ = nullptr;  // lowest usable address (above the guard)
    std::size_t stackBytes_ = 0;
    void* fakeStack_ = nullptr;  // AddressSanitizer's bookkeeping while switched out
    void* caughtExceptions_ = nullptr;
    unsigned int uncaughtExceptions_ = 0;
};

}  // namespace Fibers

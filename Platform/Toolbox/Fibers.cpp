/*
 * Runs each cooperative thread on its own mapped stack and moves control between stacks with
 * ucontext. A constructed fiber holds a context that begins in Start; Leave saves the outgoing
 * side and swaps, and Arrive completes the switch on whichever stack gains control. gSwitchingFrom
 * carries the outgoing fiber across that gap. The shared state is plain globals without locks, so
 * switches must not run on several OS threads at once.
 */
#include "Fibers.h"

#include <cxxabi.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if IOT_ASAN_FIBERS
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace Fibers {

namespace {

// The Itanium C++ ABI's per-thread exception record (libsupc++'s __cxa_eh_globals).
struct ExceptionGlobals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
#if defined(__ARM_EABI_UNWINDER__)
    void* propagatingExceptions;
#endif
};

// The runtime returns an opaque pointer, so this cast depends on ExceptionGlobals matching its
// layout field for field.
ExceptionGlobals& RuntimeExceptionGlobals()
{
    return *reinterpret_cast<ExceptionGlobals*>(abi::__cxa_get_globals());
}

// The fiber that handed control over in the switch now completing.
Fiber* gSwitchingFrom = nullptr;
std::size_t gMappedStacks = 0;

std::size_t PageBytes()
{
    static const std::size_t bytes = std::size_t(sysconf(_SC_PAGESIZE));
    return bytes;
}

[[noreturn]] void Fatal(const char* what)
{
    std::fprintf(stderr, "fibers: %s\n", what);
    std::abort();
}

#if IOT_ASAN_FIBERS
// Every switch is announced to AddressSanitizer below, so its own swapcontext wrapper (which
// guesses at stacks and warns that it may) is passed by: the C library's function is called.
int SwapContext(ucontext_t* from, ucontext_t* to)
{
    using Swap = int (*)(ucontext_t*, const ucontext_t*);
    static const Swap swap = [] {
        void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        void* symbol = libc != nullptr ? dlsym(libc, "swapcontext") : nullptr;
        return symbol != nullptr ? reinterpret_cast<Swap>(symbol) : &swapcontext;
    }();
    return swap(from, to);
}
#else
int SwapContext(ucontext_t* from, ucontext_t* to)
{
    return swapcontext(from, to);
}
#endif

}  // namespace

Fiber::Fiber() = default;

Fiber::Fiber(Entry entry, void* arg, std::size_t stackBytes) : entry_(entry), arg_(arg)
{
    const std::size_t page = PageBytes();
    // Rounds up to whole pages: with 4096-byte pages, 10000 becomes 12288.
    stackBytes_ = (stackBytes + page - 1) / page * page;
    const std::size_t guard = (kGuardBytes + page - 1) / page * page;
    mappingBytes_ = stackBytes_ + guard;
    void* mapping = mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // The stack grows downwards, so the guard takes the low end. The destructor does not run when
    // a constructor throws, hence the explicit munmap.
    if (mprotect(mapping, guard, PROT_NONE) != 0) {
        munmap(mapping, mappingBytes_);
        throw std::bad_alloc();
    }
    mapping_ = mapping;
    stackLow_ = static_cast<char*>(mapping) + guard;
    ++gMappedStacks;

    if (getcontext(&context_) != 0) {
        Fatal("getcontext failed");
    }
    context_.uc_stack.ss_sp = const_cast<void*>(stackLow_);
    context_.uc_stack.ss_size = stackBytes_;
    context_.uc_link = nullptr;
    // makecontext passes int arguments, so the address travels as two 32-bit halves:
    // 0x7F1234567890 becomes 0x7F12 and 0x34567890, which Start joins again. The object must
    // therefore stay at this address.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&context_, reinterpret_cast<void (*)()>(&Fiber::Start), 2, static_cast<unsigned int>(self >> 32),
                static_cast<unsigned int>(self));
}

Fiber::~Fiber()
{
    // A default-constructed fiber runs on a stack it did not map, so there is nothing to release
    // or count.
    if (mapping_ == nullptr) {
        return;
    }
#if IOT_ASAN_FIBERS
    // Frames abandoned on this stack leave poisoned shadow behind; a later mapping at the
    // same address must not inherit it.
    ASAN_UNPOISON_MEMORY_REGION(stackLow_, stackBytes_);
#endif
    munmap(mapping_, mappingBytes_);
    --gMappedStacks;
}

std::size_t Fiber::MappedStacks()
{
    return gMappedStacks;
}

void Fiber::Leave(Fiber& from, Fiber& to, bool forGood)
{
    // Must precede the swap, since the code that runs next already uses the incoming state. A new
    // fiber brings null and 0, meaning no exceptions in flight.
    ExceptionGlobals& globals = RuntimeExceptionGlobals();
    from.caughtExceptions_ = globals.caughtExceptions;
    from.uncaughtExceptions_ = globals.uncaughtExceptions;
    globals.caughtExceptions = to.caughtExceptions_;
    globals.uncaughtExceptions = to.uncaughtExceptions_;
    gSwitchingFrom = &from;
#if IOT_ASAN_FIBERS
    // A null save slot tells AddressSanitizer that the leaving fiber is finished and its fake
    // stack can be freed.
    __sanitizer_start_switch_fiber(forGood ? nullptr : &from.fakeStack_, to.stackLow_, to.stackBytes_);
#else
    (void)forGood;
#endif
    if (SwapContext(&from.context_, &to.context_) != 0) {
        Fatal("swapcontext failed");
    }
}

void Fiber::Arrive(Fiber& self)
{
#if IOT_ASAN_FIBERS
    const void* fromLow = nullptr;
    std::size_t fromBytes = 0;
    __sanitizer_finish_switch_fiber(self.fakeStack_, &fromLow, &fromBytes);
    // The process's own stack is learnt from the first switch away from it.
    if (gSwitchingFrom != nullptr && gSwitchingFrom->mapping_ == nullptr) {
        gSwitchingFrom->stackLow_ = fromLow;
        gSwitchingFrom->stackBytes_ = fromBytes;
    }
#else
    (void)self;
#endif
    gSwitchingFrom = nullptr;
}

void Fiber::Switch(Fiber& from, Fiber& to)
{
    Leave(from, to, false);
    // Control is back on the stack of `from` here, so that is the fiber arriving, not `to`.
    Arrive(from);
}

void Fiber::SwitchForGood(Fiber& from, Fiber& to)
{
    Leave(from, to, true);
    Fatal("a finished fiber was resumed");
}

void Fiber::Start(unsigned int high, unsigned int low)
{
    Fiber* self = reinterpret_cast<Fiber*>((std::uintptr_t(high) << 32) | std::uintptr_t(low));
    // A first run enters here instead of returning from swapcontext inside Leave, so Start has to
    // complete the switch itself.
    Arrive(*self);
    self->entry_(self->arg_);
    Fatal("a fiber's entry returned");
}

}  // namespace Fibers

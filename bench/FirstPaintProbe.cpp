// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's probe, preloaded (LD_PRELOAD) into every program that the benchmark
// starts: the wizard and the bare window alike. It tells the benchmark the moment that the
// first window's first frame has been handed to the window system, so that the programs need
// to read nothing and to know nothing of being measured.
//
// Qt Widgets hands every finished frame of a window to the window system through the public
// QBackingStore::flush of Qt GUI, a call from one library into another that the preloaded
// definition below takes over. The first call writes the time on CLOCK_MONOTONIC, in
// nanoseconds, as 8 bytes into file descriptor 3, which the benchmark leaves open as a pipe;
// then it goes on to Qt's own function. Without that pipe the probe does nothing but pass the
// call on. The probe links no Qt: it loads no library that the program would not load itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The pipe to the benchmark: inherited as descriptor 3.
constexpr int reportFd = 3;

int report = -1;

// Keeps the pipe to the benchmark out of the program's children, if it has any.
__attribute__((constructor)) void takePipe()
{
    struct stat st {};
    if (::fstat(reportFd, &st) == 0 && S_ISFIFO(st.st_mode)) {
        report = reportFd;
        ::fcntl(report, F_SETFD, FD_CLOEXEC);
    }
}

void reportFirstFrame()
{
    if (report < 0)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    [[maybe_unused]] const ssize_t written = ::write(report, &ns, sizeof ns);
    ::close(report);
    report = -1;
}

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&) by the Itanium C++ ABI: the
// object first, the references as pointers.
using Flush = void (*)(void* store, const void* region, void* window, const void* offset);
constexpr const char* flushName = "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint";

Flush qtFlush()
{
    static const Flush flush = [] {
        void* found = ::dlvsym(RTLD_NEXT, flushName, "Qt_6");
        if (!found)
            found = ::dlsym(RTLD_NEXT, flushName);
        return reinterpret_cast<Flush>(found);
    }();
    return flush;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* store, const void* region, void* window,
                                                      const void* offset)
{
    if (const Flush flush = qtFlush())
        flush(store, region, window, offset);
    reportFirstFrame();
}

// Entry point of mcell: a GUI application object without a display (fonts and painting need
// one), then the command line.
#include "McTool.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// A drawing of many objects grows the heap a page at a time, and each first touch of a 4 KiB page
// is a fault that costs more than the work done on it (a fifth to a third of reading 100,000
// entities). So the heap grows in steps of 128 MiB of address space (pages are still taken only
// when touched) and the first step is marked for transparent huge pages: 2 MiB per fault. Large
// blocks (a file read whole) come from the heap too, and freed memory stays for later blocks
// instead of going back to the system piece by piece. When a step fails, the default stays.
void growHeapInHugePages()
{
    constexpr std::size_t kStep = std::size_t(128) << 20;
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (!mallopt(M_MMAP_THRESHOLD, 32 << 20) || !mallopt(M_TRIM_THRESHOLD, 2 * kStep)
        || !mallopt(M_TOP_PAD, kStep))
        return;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Larger than what the heap has left, so that it grows by this block and the step.
    void* block = std::malloc(kHugePage);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(block);
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (block && after > start)
        madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
}
} // namespace

int main(int argc, char** argv)
{
    growHeapInHugePages();
    // Painting into images and SVG files needs no display, only the system fonts: the minimal
    // platform with fonts serves (and, unlike the offscreen one, frees its screen at the end).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    // Without a session (a build machine, a container) Qt warns that it has no runtime folder; a
    // private one for this run keeps standard error for our own messages.
    QTemporaryDir runtimeDir;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    // The application object must not see (and take away) our own arguments.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    McStreams streams{out, err};
    const int exitCode = McTool().run(arguments, streams);
    out.flush();
    err.flush();
    return exitCode;
}

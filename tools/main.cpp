// Entry point of mcell: a GUI application object without a display (fonts and painting need
// one), then the command line.
#include "McTool.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
const char kHugePageTunable[] = "glibc.malloc.hugetlb=1";

// A drawing of many objects grows the heap a page at a time, and each first touch of a 4 KiB page
// is a fault that costs more than the work done on it (a fifth of reading 100,000 entities). With
// transparent huge pages the heap grows in 2 MiB pages. The C library takes this setting only from
// the environment at start-up, so the program starts itself once more with it; when that fails it
// goes on as it is.
void restartWithHugePages(char** argv)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return;
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + kHugePageTunable
                                                    : std::string(kHugePageTunable);
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
}
} // namespace

int main(int argc, char** argv)
{
    restartWithHugePages(argv);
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

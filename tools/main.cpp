// Entry point of mcell: a GUI application object without a display (fonts and painting need
// one), then the command line.
#include "McTool.h"

#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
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

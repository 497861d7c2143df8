// The demo command.
#include "McDemoCommand.h"

#include "McDemoDrawing.h"
#include "McDrawingFile.h"
#include "McRenderer.h"

#include <QDir>

namespace
{
const QString kDrawingName = QStringLiteral("demo.dxf");
const QString kPictureName = QStringLiteral("demo.svg");
} // namespace

QString McDemoCommand::name() const
{
    return QStringLiteral("demo");
}

QString McDemoCommand::summary() const
{
    return QStringLiteral("write the sample drawing and its picture into a folder");
}

QString McDemoCommand::synopsis() const
{
    return QStringLiteral("DIR");
}

QString McDemoCommand::description() const
{
    return QStringLiteral(
               "Builds the sample drawing (an office plan: blocks DESK, CHAIR, DOOR, TAG and PLANT, some\n"
               "with attributes, inserted rotated, scaled and mirrored), writes it to DIR/%1 and its\n"
               "picture to DIR/%2, and prints the two paths. DIR is created when missing; files in it\n"
               "are replaced.\n"
               "\n"
               "Exit status: 0 success, 1 a file cannot be written, 2 usage error.")
        .arg(kDrawingName, kPictureName);
}

int McDemoCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    const QStringList& folders = arguments.positional();
    if (folders.size() != 1)
        return usage(streams, folders.isEmpty() ? QStringLiteral("missing DIR") : QStringLiteral("too many arguments"));
    const QDir folder(folders.first());
    if (!folder.mkpath(QStringLiteral(".")))
        return failure(streams, QStringLiteral("%1: cannot create the folder").arg(folders.first()));

    const OdDbDatabasePtr database = McDemoDrawing::build();
    const QString drawingPath = folder.filePath(kDrawingName);
    OdDbDrawingMessages messages;
    const bool written = McDrawingFile::write(database.get(), drawingPath, messages);
    for (const QString& line : McDrawingFile::lines(drawingPath, messages))
        note(streams, line);
    if (!written)
        return kMcFailure;

    const QString picturePath = folder.filePath(kPictureName);
    QString error;
    if (!McRenderer(database.get(), OdDbObjectId(), McRenderOptions()).writeSvg(picturePath, error))
        return failure(streams, error);
    streams.out << drawingPath << '\n' << picturePath << '\n';
    return kMcSuccess;
}

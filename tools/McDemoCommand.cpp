// The demo command.
#include "McDemoCommand.h"

#include "McDemoDrawing.h"
#include "McDemoSheet.h"
#include "McDrawingFile.h"
#include "McRenderer.h"

#include <QDir>

namespace
{
// The four output names are used in the help text through arg() and as the files written in DIR.
const QString kDrawingName = QStringLiteral("demo.dxf");
const QString kPictureName = QStringLiteral("demo.svg");
const QString kSheetName = QStringLiteral("blocks.dxf");
const QString kSheetPictureName = QStringLiteral("blocks.svg");

/// Writes database to folder/drawingName and its picture to folder/pictureName, adding their paths
/// to written; what the writers reported goes to notes (false: the last note says what failed).
bool writeWithPicture(OdDbDatabase* database, const QDir& folder, const QString& drawingName,
                      const QString& pictureName, QStringList& notes, QStringList& written)
{
    const QString drawingPath = folder.filePath(drawingName);
    OdDbDrawingMessages messages;
    const bool done = McDrawingFile::write(database, drawingPath, messages);
    // The writer's messages become notes even when the write succeeds, so warnings are shown too.
    notes << McDrawingFile::lines(drawingPath, messages);
    // After a failed drawing write, no picture is attempted, and the drawing's path is not added
    // to written.
    if (!done)
        return false;
    const QString picturePath = folder.filePath(pictureName);
    QString error;
    // Renders with a null object id and default options; a failure leaves its error text as the
    // last note.
    if (!McRenderer(database, OdDbObjectId(), McRenderOptions()).writeSvg(picturePath, error))
    {
        notes << error;
        return false;
    }
    // Both paths are added only after both files are written, so written grows by whole pairs.
    written << drawingPath << picturePath;
    return true;
}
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
               "picture to DIR/%2; then the sheet of customizable blocks (a door, a table, a fitting,\n"
               "a desk and an arm, each built from its description and inserted at several values,\n"
               "rotated and mirrored too) to DIR/%3 and its picture to DIR/%4. Prints the four paths.\n"
               "DIR is created when missing; files in it are replaced.\n"
               "\n"
               "Exit status: 0 success, 1 a file cannot be written, 2 usage error.")
        .arg(kDrawingName, kPictureName, kSheetName, kSheetPictureName);
}

int McDemoCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    const QStringList& folders = arguments.positional();
    if (folders.size() != 1)
        return usage(streams, folders.isEmpty() ? QStringLiteral("missing DIR") : QStringLiteral("too many arguments"));
    const QDir folder(folders.first());
    // mkpath(".") creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return failure(streams, QStringLiteral("%1: cannot create the folder").arg(folders.first()));

    QStringList notes;
    QStringList written;
    McDescriptionError error;
    // The sheet is built before anything is written; a null result leaves the reason in error.
    const OdDbDatabasePtr sheet = McDemoSheet::build(error);
    // Evaluation stops at the first failure: a failed drawing skips the sheet, and a null sheet
    // skips only the sheet's write, so demo.dxf and demo.svg can exist while the command still
    // fails.
    const bool done =
        writeWithPicture(McDemoDrawing::build().get(), folder, kDrawingName, kPictureName, notes, written) &&
        !sheet.isNull() && writeWithPicture(sheet.get(), folder, kSheetName, kSheetPictureName, notes, written);
    for (const QString& line : notes)
        note(streams, line);
    // A sheet that could not be built is reported after the notes, with exit code 1, even when the
    // plan was written.
    if (sheet.isNull())
        return failure(streams, error.text());
    // A failed write has already explained itself in the last note, so only exit code 1 remains to
    // give.
    if (!done)
        return kMcFailure;
    // The paths are printed only when all four files were written.
    for (const QString& path : written)
        streams.out << path << '\n';
    return kMcSuccess;
}

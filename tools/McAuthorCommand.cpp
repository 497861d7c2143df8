// The author command.
#include "McAuthorCommand.h"

#include "McBlockDescription.h"
#include "McDrawingFile.h"

#include <QFile>

QString McAuthorCommand::name() const
{
    return QStringLiteral("author");
}

QString McAuthorCommand::summary() const
{
    return QStringLiteral("build a customizable block from a JSON description");
}

QString McAuthorCommand::synopsis() const
{
    return QStringLiteral("DESCRIPTION.json -o DRAWING");
}

QString McAuthorCommand::description() const
{
    return QStringLiteral(
        "Reads the block description DESCRIPTION.json (entities, parameters with value sets and\n"
        "grips, actions with selection sets and frames, insertions with their values; see\n"
        "docs/block-descriptions.md) and writes a drawing holding the block as a customizable\n"
        "block and its insertions, each evaluated with its values, to DRAWING in the format its\n"
        "extension names (.dxf or .mcd).\n"
        "\n"
        "A description that cannot be used is reported once, with the JSON path of the offending\n"
        "item (\"$.actions[0].parameter: no parameter with the id 'width'\"), and no file is written.\n"
        "\n"
        "Exit status: 0 success, 1 the description cannot be read or used, or DRAWING cannot be\n"
        "written, 2 usage error (including an unknown DRAWING extension).");
}

QVector<McOptionSpec> McAuthorCommand::options() const
{
    return {{QStringLiteral("output"), QLatin1Char('o'), QStringLiteral("DRAWING"),
             QStringLiteral("the drawing to write (.dxf or .mcd)")}};
}

// The checks run in a fixed order: argument count, then -o, then the extension, then reading the
// file, then the description; the first that fails decides the status.
int McAuthorCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    const QStringList& files = arguments.positional();
    // Exactly one positional argument is allowed, the description; none and several give different
    // usage messages.
    if (files.size() != 1)
        return usage(streams, files.isEmpty() ? QStringLiteral("needs DESCRIPTION.json")
                                              : QStringLiteral("too many arguments"));
    const QString output = arguments.value(QStringLiteral("output"));
    if (output.isEmpty())
        return usage(streams, QStringLiteral("needs -o DRAWING"));
    McDrawingFile::Format format = McDrawingFile::kDxf;
    // The extension is checked before the description is opened, so a bad DRAWING name is a usage
    // error and no file is read.
    if (!McDrawingFile::formatOf(output, format))
        return usage(streams, QStringLiteral("%1: unknown drawing file extension (use %2)")
                                  .arg(output, McDrawingFile::knownExtensions()));
    QFile file(files[0]);
    if (!file.open(QIODevice::ReadOnly))
        return failure(streams, QStringLiteral("%1: cannot read (%2)").arg(files[0], file.errorString()));
    OdDbDatabasePtr database;
    McDescriptionError error;
    // On failure the error text carries the JSON path of the offending item, and nothing is
    // written.
    if (!McBlockDescription::build(file.readAll(), database, error))
        return failure(streams, QStringLiteral("%1: %2").arg(files[0], error.text()));
    OdDbDrawingMessages messages;
    // The messages from writing are printed whether or not the write succeeded, and the status is
    // chosen only after that.
    const bool written = McDrawingFile::write(database.get(), output, messages);
    for (const QString& line : McDrawingFile::lines(output, messages))
        note(streams, line);
    return written ? kMcSuccess : kMcFailure;
}

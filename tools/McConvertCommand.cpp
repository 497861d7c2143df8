// The convert command.
#include "McConvertCommand.h"

#include "McDrawingFile.h"

QString McConvertCommand::name() const
{
    return QStringLiteral("convert");
}

QString McConvertCommand::summary() const
{
    return QStringLiteral("convert a drawing between DXF and the native format");
}

QString McConvertCommand::synopsis() const
{
    return QStringLiteral("[--recover] IN OUT");
}

QString McConvertCommand::description() const
{
    return QStringLiteral(
        "Reads the drawing IN (DXF or the native format, told by its contents) and writes it to\n"
        "OUT in the format its extension names: .dxf ASCII DXF, .mcd the native binary format.\n"
        "OUT is replaced only once the new file is complete. What reading IN and writing OUT report\n"
        "(records kept as read, repairs, what was left out, the error that stopped it) goes to\n"
        "standard error, a line each: FILE:LINE: text (FILE: text when no line applies).\n"
        "\n") +
           McDrawingFile::recoverHelp() +
           QStringLiteral("\n"
        "Exit status: 0 success, 1 IN cannot be read or OUT cannot be written, 2 usage error\n"
        "(including an unknown OUT extension).");
}

QVector<McOptionSpec> McConvertCommand::options() const
{
    return {McDrawingFile::recoverOption()};
}

int McConvertCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    const QStringList& files = arguments.positional();
    if (files.size() != 2)
        return usage(streams, files.size() < 2 ? QStringLiteral("needs IN and OUT") : QStringLiteral("too many arguments"));
    // kDxf is only the starting value; formatOf() sets it from OUT's extension. An unknown
    // extension is a usage error (exit 2), caught before IN is read.
    McDrawingFile::Format format = McDrawingFile::kDxf;
    if (!McDrawingFile::formatOf(files[1], format))
        return usage(streams, QStringLiteral("%1: unknown drawing file extension (use %2)")
                                  .arg(files[1], McDrawingFile::knownExtensions()));
    OdDbDatabasePtr database;
    OdDbDrawingMessages readMessages;
    OdDbDrawingMessages writeMessages;
    // The && means write() runs only when read() succeeded; after a failed read, writeMessages
    // stays empty.
    const bool done = McDrawingFile::read(files[0], database, readMessages, nullptr, McDrawingFile::readMode(arguments)) &&
                      McDrawingFile::write(database.get(), files[1], writeMessages);
    // Every message from both steps is printed as a note, IN's first, whether or not the
    // conversion succeeded; the exit code alone tells success.
    for (const QString& line :
         McDrawingFile::lines(files[0], readMessages) + McDrawingFile::lines(files[1], writeMessages))
        note(streams, line);
    // Once the messages are printed, the database is passed on to keepUntilExit() rather than
    // dropped here.
    McDrawingFile::keepUntilExit(std::move(database));
    return done ? kMcSuccess : kMcFailure;
}

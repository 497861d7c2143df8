// The info command.
#include "McInfoCommand.h"

#include "McDrawingFile.h"
#include "McDrawingSummary.h"

QString McInfoCommand::name() const
{
    // The word that selects this command, as in "mcell info".
    return QStringLiteral("info");
}

QString McInfoCommand::summary() const
{
    // One-line summary of what the command prints.
    return QStringLiteral("list the blocks, insertions, entity counts and block parameters and actions of a drawing");
}

QString McInfoCommand::synopsis() const
{
    // Two optional flags and exactly one file; execute enforces the single file.
    return QStringLiteral("[--json] [--recover] FILE");
}

QString McInfoCommand::description() const
{
    // Help is built from three parts: this fixed description, McDrawingFile's text for the recover
    // option, and the exit statuses. The JSON member list here documents schema mcell-info/1, so
    // it has to match what McDrawingSummary::toJson writes; members may be added but existing ones
    // must keep their meaning.
    return QStringLiteral(
        "Reads the drawing FILE (DXF or the native format, told by its contents) and prints its\n"
        "blocks (model space, paper space, named and anonymous blocks, in table order) with their\n"
        "origin, entity counts by kind and the number of block references that insert each, then\n"
        "the totals. Kinds are DXF record names (LINE, INSERT, ATTRIB, ...). A customizable block also\n"
        "lists its parameters (points, grips, values with their value sets), its grips and its actions\n"
        "(the parameter and point they follow, their modifiers, their selection sets and frames) and\n"
        "its block instances (the anonymous blocks made from it for one set of values) with the\n"
        "number of block references of each; a block instance names its master.\n"
        "\n"
        "With --json the same as one JSON object (schema \"mcell-info/1\"; new members may be added,\n"
        "existing ones keep their meaning):\n"
        "  schema         \"mcell-info/1\"\n"
        "  file           FILE as given\n"
        "  format         \"dxf\" or \"native\"\n"
        "  blocks         array, in table order, of objects:\n"
        "    name           block name\n"
        "    kind           \"layout\" (model or paper space), \"anonymous\" or \"block\"\n"
        "    origin         [x, y, z] base point\n"
        "    entities       number of entities the block owns\n"
        "    entityCounts   {kind: count} of those entities, keys sorted\n"
        "    insertions     block references inserting this block directly\n"
        "    attributeTags  tags of its attribute definitions, in block order\n"
        "    graph          only for a customizable block, an object:\n"
        "      format         the graph's format version (\"1.5\")\n"
        "      parameters     array, in element id order, of objects:\n"
        "        id, name, kind   element id, name and class (\"BasePointParameter\")\n"
        "        points         [x, y, z] defined position of each point, in point order\n"
        "        grips          element id of each point's grip (0 = none)\n"
        "        values         array of objects: name, type (\"Distance\", \"Angle\", ...),\n"
        "                       limit (\"none\", \"increment\" or \"list\"), definition (the value\n"
        "                       with every point at its definition), minimum, maximum and\n"
        "                       increment (each null where it does not apply), list\n"
        "      grips          array, in element id order, of objects: id, name, kind, position\n"
        "                     [x, y, z] (where it is drawn in the definition), parameter and point\n"
        "                     (the parameter showing it at that point; 0 and 0 for none)\n"
        "      actions        array, in element id order, of objects: id, name, kind, parameter\n"
        "                     (the parameter it follows, 0 = none), point (the point driving it,\n"
        "                     null for kinds not driven by one), angleOffset (radians),\n"
        "                     distanceMultiplier and distanceType (\"both\", \"xOnly\" or \"yOnly\")\n"
        "                     or baseOffset [x, y, z] and independentBasePoint (each null where the\n"
        "                     kind has no such modifier), sets: array of objects: entities (count),\n"
        "                     stretched (those moving only their framed stretch points), elements\n"
        "                     (element ids), frame (\"none\", \"rectangle\" or \"polygon\") and\n"
        "                     framePoints\n"
        "      instances      array, in handle order, of objects: name (of the block instance)\n"
        "                     and references (block references inserting it directly)\n"
        "    master         only for a block instance: the name of its master\n"
        "  insertions     block references in the drawing\n"
        "  entities       entities of every block plus the attributes of block references\n"
        "  entityCounts   {kind: count} of those, keys sorted\n"
        "  messages       array, in the order reported, of what reading the file reported\n"
        "                 (also printed to standard error as FILE:LINE: text), objects:\n"
        "    kind           \"unknown-record\" (records of a kind not modelled, kept as read),\n"
        "                   \"unread-code\" (items a class did not read, left out),\n"
        "                   \"kept-as-read\" (a record its class cannot read, or a section),\n"
        "                   \"repaired\", \"left-out\", \"notice\" or \"fatal\"\n"
        "    line           1-based line of the DXF text (the first one for counted kinds),\n"
        "                   null when none applies\n"
        "    handle         handle of the record concerned (\"1F\"), null when none applies\n"
        "    text           the message for people; its wording may change\n"
        "\n") +
           McDrawingFile::recoverHelp() +
           QStringLiteral("\n"
        "Exit status: 0 success, 1 the file cannot be read, 2 usage error.");
}

QVector<McOptionSpec> McInfoCommand::options() const
{
    // The first entry declares --json with its help text; the second is the recover option exactly
    // as McDrawingFile defines it.
    return {{QStringLiteral("json"), QChar(), QString(), QStringLiteral("print JSON (schema mcell-info/1)")},
            McDrawingFile::recoverOption()};
}

int McInfoCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    // Exactly one positional argument is accepted; the usage message tells no argument apart from
    // too many, and the help text gives the exit status as 2.
    if (arguments.positional().size() != 1)
        return usage(streams, arguments.positional().isEmpty() ? QStringLiteral("missing FILE")
                                                               : QStringLiteral("too many arguments"));
    // The path is kept as given, since the JSON "file" member reports FILE as given.
    const QString path = arguments.positional().first();
    OdDbDatabasePtr database;
    OdDbDrawingMessages messages;
    McDrawingFile::Format format = McDrawingFile::kDxf;
    // read sets format from the file's contents, so kDxf is only a starting value; the read mode
    // is derived from the parsed arguments.
    const bool read = McDrawingFile::read(path, database, messages, &format, McDrawingFile::readMode(arguments));
    // Messages are printed before the success check, so a file that fails to read still reports
    // why.
    for (const QString& line : McDrawingFile::lines(path, messages))
        note(streams, line);
    // A failed read ends here with kMcFailure, exit status 1 in the help text, and prints no
    // summary.
    if (!read)
        return kMcFailure;
    const McDrawingSummary summary = McDrawingSummary::collect(database.get());
    const QString formatName = McDrawingFile::formatName(format);
    // Only the JSON form carries the messages again; the text form relies on the lines already
    // sent through note.
    streams.out << (arguments.isSet(QStringLiteral("json")) ? summary.toJson(path, formatName, messages)
                                                             : summary.toText(path, formatName));
    // The database is handed to keepUntilExit instead of being released at the end of this scope.
    McDrawingFile::keepUntilExit(std::move(database));
    return kMcSuccess;
}

// The render command.
#include "McRenderCommand.h"

#include "McDrawingFile.h"
#include "McRenderer.h"
#include "McTextCodes.h"
#include "McText.h"

#include "db/OdDbBlockTable.h"

#include <QFileInfo>

namespace
{
// Option names shared by options() and readOptions, so the declared and the read spellings cannot
// drift apart.
const QString kOutput = QStringLiteral("output");
const QString kBlock = QStringLiteral("block");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kMargin = QStringLiteral("margin");
const QString kBackground = QStringLiteral("background");
const QString kLineWidth = QStringLiteral("line-width");

/// A whole number in [minimum, 16384]; false otherwise.
bool readInt(const McArguments& arguments, const QString& option, int minimum, int& value, QString& error)
{
    // An unset option leaves value untouched, so it keeps the default McRenderOptions already
    // holds.
    if (!arguments.isSet(option))
        return true;
    bool ok = false;
    const int parsed = arguments.value(option).toInt(&ok);
    // For example, "--width 0" fails with minimum 1, "--margin 0" passes with minimum 0, and
    // "12px" fails toInt.
    if (!ok || parsed < minimum || parsed > 16384)
    {
        error = QStringLiteral("--%1 needs a whole number from %2 to 16384, not '%3'")
                    .arg(option)
                    .arg(minimum)
                    .arg(arguments.value(option));
        return false;
    }
    value = parsed;
    return true;
}

OdDbObjectId findBlock(OdDbDatabase* database, const QString& name)
{
    // A null id when the block table cannot be opened or holds no block by that name; execute
    // treats both as "no block named".
    OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject());
    return table.isNull() ? OdDbObjectId() : table->getAt(mcOdString(name));
}
} // namespace

QString McRenderCommand::name() const
{
    return QStringLiteral("render");
}

QString McRenderCommand::summary() const
{
    return QStringLiteral("draw a drawing's model space or a block as SVG or PNG");
}

QString McRenderCommand::synopsis() const
{
    return QStringLiteral("FILE -o OUT.svg|OUT.png [--block NAME] [options]");
}

QString McRenderCommand::description() const
{
    return QStringLiteral(
        "Reads the drawing FILE and draws the entities of its model space (or of the block NAME)\n"
        "as seen from above: block references with their blocks and attributes, curves, filled\n"
        "hatches, texts, in the entities' colours. The drawing's extents fill the picture less the\n"
        "margin, Y up. OUT's extension chooses the format: .svg (SVG 1.2 Tiny) or .png.\n"
        "\n") +
           McDrawingFile::recoverHelp() +
           QStringLiteral("\n"
        "Exit status: 0 success, 1 FILE cannot be read, has no such block, or OUT cannot be\n"
        "written, 2 usage error.");
}

QVector<McOptionSpec> McRenderCommand::options() const
{
    return {
        {kOutput, QLatin1Char('o'), QStringLiteral("OUT"), QStringLiteral("the picture to write (.svg or .png)")},
        {kBlock, QLatin1Char('b'), QStringLiteral("NAME"), QStringLiteral("draw this block instead of model space")},
        {kWidth, QChar(), QStringLiteral("PIXELS"), QStringLiteral("picture width (default 1024)")},
        {kHeight, QChar(), QStringLiteral("PIXELS"), QStringLiteral("picture height (default: the drawing's proportions)")},
        {kMargin, QChar(), QStringLiteral("PIXELS"), QStringLiteral("free border (default 16)")},
        {kBackground, QChar(), QStringLiteral("COLOR"), QStringLiteral("background, #rrggbb or an SVG colour name (default white)")},
        {kLineWidth, QChar(), QStringLiteral("PIXELS"), QStringLiteral("line width (default 1)")},
        McDrawingFile::recoverOption(),
    };
}

bool McRenderCommand::readOptions(const McArguments& arguments, McRenderOptions& options, QString& error)
{
    // Short-circuits, so only the first bad option among width, height and margin is reported and
    // the rest go unchecked.
    if (!readInt(arguments, kWidth, 1, options.width, error) || !readInt(arguments, kHeight, 1, options.height, error) ||
        !readInt(arguments, kMargin, 0, options.margin, error))
        return false;
    if (arguments.isSet(kBackground))
    {
        const QString color = arguments.value(kBackground);
        // QColor's check accepts "#rrggbb" and SVG colour names, matching the option's help.
        if (!QColor::isValidColor(color))
        {
            error = QStringLiteral("--background: unknown colour '%1'").arg(color);
            return false;
        }
        options.background = QColor(color);
    }
    if (arguments.isSet(kLineWidth))
    {
        bool ok = false;
        const double width = arguments.value(kLineWidth).toDouble(&ok);
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected along with 0, negatives and values above 100.
        if (!ok || !(width > 0.0 && width <= 100.0))
        {
            error = QStringLiteral("--line-width needs a number above 0 and up to 100, not '%1'")
                        .arg(arguments.value(kLineWidth));
            return false;
        }
        options.lineWidth = width;
    }
    return true;
}

int McRenderCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    const QStringList& files = arguments.positional();
    // Every usage check, including the option values, runs before the drawing is read, so a usage
    // error never costs a read.
    if (files.size() != 1)
        return usage(streams, files.isEmpty() ? QStringLiteral("missing FILE") : QStringLiteral("too many arguments"));
    if (!arguments.isSet(kOutput))
        return usage(streams, QStringLiteral("missing -o OUT"));
    const QString output = arguments.value(kOutput);
    // Lower-cased, so "OUT.PNG" is accepted. QFileInfo takes the text after the last dot, so
    // "a.tar.svg" gives "svg".
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
        return usage(streams, QStringLiteral("%1: unknown picture extension (use .svg or .png)").arg(output));
    McRenderOptions options;
    QString error;
    if (!readOptions(arguments, options, error))
        return usage(streams, error);

    OdDbDatabasePtr database;
    OdDbDrawingMessages messages;
    const bool read = McDrawingFile::read(files[0], database, messages, nullptr, McDrawingFile::readMode(arguments));
    for (const QString& line : McDrawingFile::lines(files[0], messages))
        note(streams, line);
    if (!read)
        return kMcFailure;
    OdDbObjectId blockId;
    // Without --block, blockId stays null and is passed as such, which is the model-space case the
    // description names.
    if (arguments.isSet(kBlock))
    {
        blockId = findBlock(database.get(), arguments.value(kBlock));
        if (blockId.isNull())
            return failure(streams, QStringLiteral("%1: no block named '%2'").arg(files[0], arguments.value(kBlock)));
    }
    const McRenderer renderer(database.get(), blockId, options);
    // Cut texts only raise a note. The picture is still written and the exit status stays 0 if
    // writing succeeds.
    if (renderer.cutTextCount() > 0)
        note(streams, QStringLiteral("%1: %2 text(s) longer than %3 characters drawn up to that length")
                          .arg(files[0])
                          .arg(renderer.cutTextCount())
                          .arg(McTextCodes::kMaxDrawnCharacters));
    // The writer is chosen from the already validated suffix. On failure the writer's error is
    // reported and the command exits with status 1.
    const bool written = suffix == QLatin1String("svg") ? renderer.writeSvg(output, error) : renderer.writePng(output, error);
    return written ? kMcSuccess : failure(streams, error);
}

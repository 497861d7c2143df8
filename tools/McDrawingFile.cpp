// Drawing file reading and writing for mcell, over the SDK's drawing file functions.
#include "McDrawingFile.h"

#include "McText.h"

#include "base/OdError.h"
#include "dxf/OdDbDrawingFile.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace
{
const QByteArray kNativeMagic("MCELLDB\x1a", 8);

// An error without a message of its own gets one, so that every failure says why.
void ensureReason(OdResult result, const char* doing, OdDbDrawingMessages& messages)
{
    if (result != eOk && (messages.empty() || messages.back().kind != OdDbDrawingMessage::kFatal))
        messages.push_back(OdDbDrawingMessage::make(OdDbDrawingMessage::kFatal, 0,
                                                    OdString(doing) + L" (" + OdString(OdError::description(result)) +
                                                        L")"));
}

/// Whether the file at path starts like a native drawing file (a file that cannot be read counts
/// as DXF: reading it reports the error).
bool looksNative(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kNativeMagic.size()) == kNativeMagic;
}
} // namespace

bool McDrawingFile::formatOf(const QString& path, Format& format)
{
    OdDbDrawingFormat drawingFormat = OdDbDrawingFormat::kDxf;
    if (!odDrawingFormatOf(mcOdString(path), drawingFormat))
        return false;
    format = drawingFormat == OdDbDrawingFormat::kDxf ? kDxf : kNative;
    return true;
}

QString McDrawingFile::knownExtensions()
{
    return QStringLiteral(".dxf or .mcd");
}

QString McDrawingFile::formatName(Format format)
{
    return format == kDxf ? QStringLiteral("dxf") : QStringLiteral("native");
}

bool McDrawingFile::read(const QString& path, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                         Format* format, OdDbDrawingReadMode mode)
{
    if (format)
        *format = looksNative(path) ? kNative : kDxf;
    const OdResult result = odReadDrawing(mcOdString(path), database, messages, mode);
    ensureReason(result, "cannot read the drawing", messages);
    return result == eOk;
}

McOptionSpec McDrawingFile::recoverOption()
{
    return {QStringLiteral("recover"), QChar(), QString(),
            QStringLiteral("read a DXF file cut short as far as it goes instead of refusing it")};
}

OdDbDrawingReadMode McDrawingFile::readMode(const McArguments& arguments)
{
    return arguments.isSet(recoverOption().longName) ? OdDbDrawingReadMode::kRecover : OdDbDrawingReadMode::kStrict;
}

QString McDrawingFile::recoverHelp()
{
    return QStringLiteral(
        "A DXF file that ends before its EOF record (empty, or cut at or inside a section) is\n"
        "refused with the line where it ends (exit 1). With --recover it is read as far as it\n"
        "goes, and the cut is reported as repaired.\n");
}

void McDrawingFile::keepUntilExit(OdDbDatabasePtr database)
{
    // Never freed on purpose (see the header): a static pointer keeps the drawings reachable.
    static auto* const kept = new std::vector<OdDbDatabasePtr>;
    kept->push_back(std::move(database));
}

bool McDrawingFile::write(OdDbDatabase* database, const QString& path, OdDbDrawingMessages& messages)
{
    const OdResult result = odWriteDrawing(database, mcOdString(path), &messages);
    ensureReason(result, "cannot write the drawing", messages);
    return result == eOk;
}

QStringList McDrawingFile::lines(const QString& path, const OdDbDrawingMessages& messages)
{
    const OdString fileName = mcOdString(path);
    QStringList lines;
    for (const OdDbDrawingMessage& message : messages)
        lines.append(mcQString(message.format(fileName)));
    return lines;
}

// Drawing file reading and writing for mcell, over the SDK's drawing file functions.
#include "McDrawingFile.h"

#include "McText.h"

#include "base/OdError.h"
#include "dxf/OdDbDrawingFile.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const QByteArray kNativeMagic("MCELLDB\x1a", 8);

void appendMessages(const QString& path, const OdDbDrawingMessages& notes, QStringList& messages)
{
    const OdString fileName = mcOdString(path);
    for (const OdDbDrawingMessage& note : notes)
        messages.append(mcQString(note.format(fileName)));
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

bool McDrawingFile::read(const QString& path, OdDbDatabasePtr& database, QStringList& messages, Format* format)
{
    if (format)
        *format = looksNative(path) ? kNative : kDxf;
    OdDbDrawingMessages notes;
    const OdResult result = odReadDrawing(mcOdString(path), database, notes);
    appendMessages(path, notes, messages);
    if (result == eOk)
        return true;
    if (notes.empty())
        messages.append(QStringLiteral("%1: cannot read the drawing (%2)").arg(path, QString::fromUtf8(OdError::description(result))));
    return false;
}

bool McDrawingFile::write(OdDbDatabase* database, const QString& path, QStringList& messages)
{
    OdDbDrawingMessages notes;
    const OdResult result = odWriteDrawing(database, mcOdString(path), &notes);
    appendMessages(path, notes, messages);
    if (result == eOk)
        return true;
    if (notes.empty())
        messages.append(QStringLiteral("%1: cannot write the drawing (%2)").arg(path, QString::fromUtf8(OdError::description(result))));
    return false;
}

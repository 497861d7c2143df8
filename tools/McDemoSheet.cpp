// The demo sheet of customizable blocks: the descriptions kept as resources, built one below the
// other into one drawing.
#include "McDemoSheet.h"

#include "McBlockDescription.h"
#include "McDemoBuilder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// Resources of a static library are registered by name, outside any namespace.
static void initBlockResources()
{
    Q_INIT_RESOURCE(blocks);
}

namespace
{
/// Rows are this far apart, clear of the tallest block at its largest value.
constexpr double kRowPitch = 40.0;
constexpr double kLabelHeight = 2.5;
} // namespace

QStringList McDemoSheet::descriptionNames()
{
    return {QStringLiteral("door"), QStringLiteral("table"), QStringLiteral("fitting"), QStringLiteral("desk"),
            QStringLiteral("arm")};
}

QByteArray McDemoSheet::description(const QString& name)
{
    initBlockResources();
    QFile file(QStringLiteral(":/blocks/%1.json").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

OdDbDatabasePtr McDemoSheet::build(McDescriptionError& error)
{
    McDemoBuilder builder;
    double y = 0.0;
    for (const QString& name : descriptionNames())
    {
        const QByteArray json = description(name);
        if (json.isEmpty())
        {
            error = {QStringLiteral("$"), QStringLiteral("%1: the description is missing").arg(name)};
            return OdDbDatabasePtr();
        }
        if (!McBlockDescription::buildInto(json, builder, OdGeVector3d(0, y, 0), error))
        {
            error.message = name + QStringLiteral(".json: ") + error.message;
            return OdDbDatabasePtr();
        }
        const QString block = QJsonDocument::fromJson(json).object().value(QStringLiteral("block")).toString();
        OdDbEntityPtr label = McDemoBuilder::text(OdGePoint2d(-25.0, y), kLabelHeight, OdString(block.toStdWString()),
                                                  McDemoBuilder::kByLayer);
        builder.addToModelSpace(label.get());
        y -= kRowPitch;
    }
    return builder.database();
}

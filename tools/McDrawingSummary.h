// What a drawing holds, as `mcell info` reports it: its blocks, their insertions, and entity counts
// by kind.
#pragma once

#include "McBlockGraphSummary.h"

#include "dxf/OdDbDrawingMessage.h"
#include "ge/OdGePoint3d.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class OdDbDatabase;
class OdDbEntity;
class OdRxClass;

/// One block table record.
struct McBlockSummary
{
    enum Kind
    {
        kLayout,    ///< model space or paper space
        kAnonymous, ///< "*U12" and the like
        kNamed
    };

    QString name;
    Kind kind = kNamed;
    OdGePoint3d origin;
    /// Entities the block owns (not erased), by kind.
    QMap<QString, int> entityCounts;
    /// Block references that insert this block directly (not erased).
    int insertions = 0;
    /// Tags of the block's attribute definitions, in block order.
    QStringList attributeTags;
    /// The parameters and grips of a customizable block, with its block instances.
    std::optional<McBlockGraphSummary> graph;
    /// For a block instance, the name of its master (empty otherwise).
    QString master;

    int entityCount() const;
    QString kindName() const;
};

/// The summary of a whole drawing. Kinds are DXF record names ("LINE", "INSERT", "ATTRIB").
class McDrawingSummary
{
public:
    /// Walks the block table of database. A database without one has no blocks.
    static McDrawingSummary collect(OdDbDatabase* database);
    /// The kind of an entity: the DXF record name it is written under, else its class name.
    static QString kindOf(const OdDbEntity* entity);
    /// The kind of the entities of a class (not those kept from a file without a class of their
    /// own, which keep their record name).
    static QString kindOf(const OdRxClass* cls);

    /// Every block table record, in table order.
    QVector<McBlockSummary> blocks;
    /// Entities of every block plus the attributes their references own, by kind.
    QMap<QString, int> entityCounts;

    int insertionCount() const;

    /// The report for people (see McInfoCommand's help).
    QString toText(const QString& fileName, const QString& formatName) const;
    /// The report as JSON, schema "mcell-info/1" (see McInfoCommand's help), with what reading the
    /// file reported.
    QString toJson(const QString& fileName, const QString& formatName, const OdDbDrawingMessages& messages) const;
};

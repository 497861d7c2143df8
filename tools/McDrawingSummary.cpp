// Collection and reporting of a drawing's blocks, insertions and entity counts.
#include "McDrawingSummary.h"

#include "McJsonWriter.h"
#include "McText.h"

#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDbSymbolTableIterator.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "rx/OdRxClass.h"

#include <QHash>

namespace
{
// The layout test comes first, so a layout block is reported as a layout even if it is also
// anonymous.
McBlockSummary::Kind blockKind(const OdDbBlockTableRecord* block)
{
    if (block->isLayout())
        return McBlockSummary::kLayout;
    return block->isAnonymous() ? McBlockSummary::kAnonymous : McBlockSummary::kNamed;
}

/// Counts entities by kind. Entities of a class of their own are counted by class and named once
/// per class at the end: naming every entity was most of the cost of a large block.
class KindCounts
{
public:
    // Holds a reference to the caller's map, which must outlive this object because the destructor
    // writes into it.
    explicit KindCounts(QMap<QString, int>& counts) : m_counts(counts) {}
    // Per-class tallies reach the map only here. The counts are therefore complete only once the
    // KindCounts object is destroyed.
    ~KindCounts()
    {
        for (auto it = m_byClass.cbegin(); it != m_byClass.cend(); ++it)
            m_counts[McDrawingSummary::kindOf(it.key())] += it.value();
    }
    // Entities kept from an unknown DXF record all share one class but differ by record name. They
    // are named one by one; all others are tallied by class pointer.
    void add(const OdDbEntity* entity)
    {
        if (OdDbDxfUnknownEntity::cast(entity).isNull())
            ++m_byClass[entity->isA()];
        else
            ++m_counts[McDrawingSummary::kindOf(entity)];
    }

private:
    QMap<QString, int>& m_counts;
    // Keyed by class pointer; each key is turned into a kind name only once, in the destructor.
    QHash<const OdRxClass*, int> m_byClass;
};

/// Counts the entities of block, and the attributes of its references into attributeCounts.
void countEntities(const OdDbBlockTableRecord* block, McBlockSummary& summary, QMap<QString, int>& attributeCounts)
{
    // Both counters are destroyed when this function returns, which flushes summary.entityCounts
    // and attributeCounts before the caller reads them.
    KindCounts entities(summary.entityCounts);
    KindCounts attributes(attributeCounts);
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    {
        // An entity the iterator cannot open is skipped and counted nowhere.
        OdDbEntityPtr entity = it->entity();
        if (entity.isNull())
            continue;
        entities.add(entity.get());
        if (OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity))
            summary.attributeTags.append(mcQString(definition->tag()));
        // Attributes belong to the reference, not to the block that owns it. They go into the
        // drawing-wide attributeCounts: three references with one ATTRIB each add 3 ATTRIB to the
        // drawing totals and none to the block.
        if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity))
            for (OdDbObjectIteratorPtr attribute = reference->attributeIterator(); !attribute->done(); attribute->step())
                if (OdDbEntityPtr attributeEntity = attribute->entity())
                    attributes.add(attributeEntity.get());
    }
}

McBlockSummary summarizeBlock(const OdDbBlockTableRecord* block, QMap<QString, int>& attributeCounts,
                              const QMap<OdUInt64, McBlockGraphSummary>& graphs)
{
    McBlockSummary summary;
    summary.name = mcQString(block->getName());
    summary.kind = blockKind(block);
    summary.origin = block->origin();
    OdDbObjectIdArray references;
    // The true argument limits the count to direct references, as the header's insertions field
    // describes. If the call fails, insertions stays 0.
    if (block->getBlockReferenceIds(references, true) == eOk)
        summary.insertions = static_cast<int>(references.size());
    countEntities(block, summary, attributeCounts);
    // Graphs are keyed by the handle of the block record, so only a block with a collected graph
    // gets one.
    const auto graph = graphs.constFind(block->objectId().getHandle());
    if (graph != graphs.cend())
        summary.graph = *graph;
    return summary;
}

/// Names its master on every block instance that a master of blocks lists.
void nameMasters(QVector<McBlockSummary>& blocks)
{
    // The first pass maps each instance name to its master's name. If two masters list the same
    // instance, the later one in table order wins, because insert replaces the earlier entry. The
    // second pass gives unlisted blocks an empty master.
    QMap<QString, QString> masters;
    for (const McBlockSummary& block : blocks)
        if (block.graph)
            for (const McBlockInstanceSummary& instance : block.graph->instances)
                masters.insert(instance.name, block.name);
    for (McBlockSummary& block : blocks)
        block.master = masters.value(block.name);
}

void addCounts(QMap<QString, int>& total, const QMap<QString, int>& counts)
{
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        total[it.key()] += it.value();
}

int sum(const QMap<QString, int>& counts)
{
    int total = 0;
    for (int count : counts)
        total += count;
    return total;
}

QString number(double value)
{
    return QString::fromStdString(OdNumberText::doubleToText(value));
}

// Entries come out in the map's key order: {LINE: 2, ARC: 1} gives "1 ARC, 2 LINE", and an empty
// map gives "none".
QString countsText(const QMap<QString, int>& counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QStringLiteral("%1 %2").arg(it.value()).arg(it.key()));
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

void writeCounts(McJsonWriter& json, const QMap<QString, int>& counts)
{
    json.beginObject();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    {
        json.key(it.key());
        json.value(static_cast<OdInt64>(it.value()));
    }
    json.endObject();
}

// The graph and master keys are written only when they are present, so consumers must treat both
// as optional.
void writeBlock(McJsonWriter& json, const McBlockSummary& block)
{
    json.beginObject();
    json.key(QStringLiteral("name"));
    json.value(block.name);
    json.key(QStringLiteral("kind"));
    json.value(block.kindName());
    json.key(QStringLiteral("origin"));
    json.beginArray(true);
    json.value(block.origin.x);
    json.value(block.origin.y);
    json.value(block.origin.z);
    json.endArray();
    json.key(QStringLiteral("entities"));
    json.value(static_cast<OdInt64>(block.entityCount()));
    json.key(QStringLiteral("entityCounts"));
    writeCounts(json, block.entityCounts);
    json.key(QStringLiteral("insertions"));
    json.value(static_cast<OdInt64>(block.insertions));
    json.key(QStringLiteral("attributeTags"));
    json.beginArray(true);
    for (const QString& tag : block.attributeTags)
        json.value(tag);
    json.endArray();
    if (block.graph)
    {
        json.key(QStringLiteral("graph"));
        block.graph->writeJson(json);
    }
    if (!block.master.isEmpty())
    {
        json.key(QStringLiteral("master"));
        json.value(block.master);
    }
    json.endObject();
}

// One message of reading the file: its kind, line and handle as data, and its text.
void writeMessage(McJsonWriter& json, const OdDbDrawingMessage& message)
{
    json.beginObject();
    json.key(QStringLiteral("kind"));
    json.value(QString::fromLatin1(OdDbDrawingMessage::kindName(message.kind)));
    json.key(QStringLiteral("line"));
    // A line of 0 means no line applies, and it is written as null.
    if (message.line == 0)
        json.nullValue();
    else
        json.value(static_cast<OdInt64>(message.line));
    json.key(QStringLiteral("handle"));
    if (message.handle.isNull())
        json.nullValue();
    else
        json.value(mcQString(message.handle.ascii()));
    json.key(QStringLiteral("text"));
    json.value(mcQString(message.text()));
    json.endObject();
}
} // namespace

// Recomputed by summing on every call; nothing is cached.
int McBlockSummary::entityCount() const
{
    return sum(entityCounts);
}

QString McBlockSummary::kindName() const
{
    switch (kind)
    {
    case kLayout: return QStringLiteral("layout");
    case kAnonymous: return QStringLiteral("anonymous");
    // kNamed, like any value not handled above, falls through to "block".
    case kNamed: break;
    }
    return QStringLiteral("block");
}

McDrawingSummary McDrawingSummary::collect(OdDbDatabase* database)
{
    McDrawingSummary summary;
    // A database whose block table cannot be opened yields an empty summary rather than an error.
    OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject());
    if (table.isNull())
        return summary;
    QMap<QString, int> attributeCounts;
    const QMap<OdUInt64, McBlockGraphSummary> graphs = McBlockGraphSummary::collect(database);
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
        if (block.isNull())
            continue;
        summary.blocks.append(summarizeBlock(block.get(), attributeCounts, graphs));
        addCounts(summary.entityCounts, summary.blocks.last().entityCounts);
    }
    // Attribute counts are added once, after all blocks, because they were gathered across every
    // block's references.
    addCounts(summary.entityCounts, attributeCounts);
    // Runs only after the whole table is read, since a block instance can come before its master
    // in table order.
    nameMasters(summary.blocks);
    return summary;
}

QString McDrawingSummary::kindOf(const OdDbEntity* entity)
{
    // Entities kept from a DXF file without a class of their own keep their record name.
    if (const OdDbDxfUnknownEntity* kept = OdDbDxfUnknownEntity::cast(entity).get())
        return mcQString(kept->dxfName());
    return kindOf(entity->isA());
}

QString McDrawingSummary::kindOf(const OdRxClass* cls)
{
    // An empty DXF name falls back to the class's own name.
    return mcQString(cls->dxfName().isEmpty() ? cls->name() : cls->dxfName());
}

int McDrawingSummary::insertionCount() const
{
    int total = 0;
    for (const McBlockSummary& block : blocks)
        total += block.insertions;
    return total;
}

QString McDrawingSummary::toText(const QString& fileName, const QString& formatName) const
{
    QString text = QStringLiteral("%1 (%2)\n").arg(fileName, formatName);
    text += QStringLiteral("blocks: %1\n").arg(blocks.size());
    for (const McBlockSummary& block : blocks)
    {
        text += QStringLiteral("  %1 [%2] origin (%3, %4, %5): %6 entities, %7 insertions\n")
                    .arg(block.name, block.kindName(), number(block.origin.x), number(block.origin.y),
                         number(block.origin.z))
                    .arg(block.entityCount())
                    .arg(block.insertions);
        // The per-kind line is skipped for a block with no entities, so it never reads "none".
        if (block.entityCount() > 0)
            text += QStringLiteral("    entities: %1\n").arg(countsText(block.entityCounts));
        if (!block.attributeTags.isEmpty())
            text += QStringLiteral("    attribute tags: %1\n").arg(block.attributeTags.join(QStringLiteral(", ")));
        if (!block.master.isEmpty())
            text += QStringLiteral("    block instance of %1\n").arg(block.master);
        if (block.graph)
            text += block.graph->toText();
    }
    text += QStringLiteral("insertions: %1\n").arg(insertionCount());
    text += QStringLiteral("entities: %1 (%2)\n").arg(sum(entityCounts)).arg(countsText(entityCounts));
    return text;
}

// The top-level keys always appear in the same order; messages holds whatever the reader reported,
// and is empty when it reported nothing.
QString McDrawingSummary::toJson(const QString& fileName, const QString& formatName,
                                 const OdDbDrawingMessages& messages) const
{
    McJsonWriter json;
    json.beginObject();
    json.key(QStringLiteral("schema"));
    json.value(QStringLiteral("mcell-info/1"));
    json.key(QStringLiteral("file"));
    json.value(fileName);
    json.key(QStringLiteral("format"));
    json.value(formatName);
    json.key(QStringLiteral("blocks"));
    json.beginArray();
    for (const McBlockSummary& block : blocks)
        writeBlock(json, block);
    json.endArray();
    json.key(QStringLiteral("insertions"));
    json.value(static_cast<OdInt64>(insertionCount()));
    json.key(QStringLiteral("entities"));
    json.value(static_cast<OdInt64>(sum(entityCounts)));
    json.key(QStringLiteral("entityCounts"));
    writeCounts(json, entityCounts);
    json.key(QStringLiteral("messages"));
    json.beginArray();
    for (const OdDbDrawingMessage& message : messages)
        writeMessage(json, message);
    json.endArray();
    json.endObject();
    return json.text();
}

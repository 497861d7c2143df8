// Collection and reporting of the parameters, grips and actions of a drawing's customizable blocks.
#include "McBlockGraphSummary.h"

#include "McJsonWriter.h"
#include "McText.h"

#include "FxCustBlockClasses.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockElement.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "base/OdNumberText.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

namespace
{
QString number(double value)
{
    // Every number in the text report goes through this function, so all of them are formatted the
    // same way.
    return QString::fromStdString(OdNumberText::doubleToText(value));
}

QString pointText(const OdGePoint3d& point)
{
    // Always prints three coordinates, including z.
    return QStringLiteral("(%1, %2, %3)").arg(number(point.x), number(point.y), number(point.z));
}

/// The run-time class name without the module's prefix.
QString kindOf(const CFxCustBlockElement* element)
{
    // For example, "CFxCustBlockLinearParameter" becomes "LinearParameter"; a class name without
    // the prefix is kept whole.
    QString name = mcQString(element->isA()->name());
    const QString prefix = QStringLiteral("CFxCustBlock");
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

QString limitName(int limitType)
{
    // Any limit type other than increment or list is reported as "none".
    switch (limitType)
    {
    case CFxCustBlockParameterValueInfo::kLimitIncrement: return QStringLiteral("increment");
    case CFxCustBlockParameterValueInfo::kLimitList: return QStringLiteral("list");
    default: return QStringLiteral("none");
    }
}

// Each optional field is filled only when the module reports it. The getters return true and write
// through their out parameter, so the shared variable bound is read only after a successful call.
// The definition value is kept only when its result buffer holds a double.
McValueSummary summarizeValue(CFxCustBlockParameter* parameter, unsigned int index)
{
    const CFxCustBlockParameterValueInfo* info = parameter->GetValueInfo(index);
    McValueSummary value;
    value.name = mcQString(info->GetName());
    value.type = info->GetValueTypeName().ToQString();
    value.limit = limitName(info->GetLimitType());
    const OdResBufPtr definition = parameter->GetDefinitionValue(index);
    if (!definition.isNull() && definition->kind() == OdResBuf::Kind::kDouble)
        value.definition = definition->getDouble();
    double bound = 0.0;
    if (info->GetMimimum(bound))
        value.minimum = bound;
    if (info->GetMaximum(bound))
        value.maximum = bound;
    if (info->GetIncrement(bound))
        value.increment = bound;
    OdArray<double> list;
    if (info->GetList(list))
        value.list = QVector<double>(list.begin(), list.end());
    return value;
}

McParameterSummary summarizeParameter(CFxCustBlockParameter* parameter)
{
    McParameterSummary summary;
    summary.id = parameter->GetElementId();
    summary.name = mcQString(parameter->GetName());
    summary.kind = kindOf(parameter);
    // Positions and grips are appended in step, so grips[i] belongs to points[i]. Both toText and
    // writeJson rely on this index match.
    for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
    {
        summary.points.append(parameter->GetDefinedPosition(i));
        summary.grips.append(parameter->GetGrip(i));
    }
    // One value summary is built for each value info of the parameter, in index order.
    for (unsigned int i = 0; i < parameter->GetValueInfoCount(); ++i)
        summary.values.append(summarizeValue(parameter, i));
    return summary;
}

McGripSummary summarizeGrip(const CFxCustBlockGrip* grip)
{
    McGripSummary summary;
    summary.id = grip->GetElementId();
    summary.name = mcQString(grip->GetName());
    summary.kind = kindOf(grip);
    // The reported position is the grip's defined position plus its definition offset.
    summary.position = grip->GetDefindedPosition() + grip->GetDefinitionOffset();
    unsigned int point = 0;
    summary.parameter = grip->GetParameter(&point);
    // When the grip has no parameter (id 0), the point is reported as 0 whatever GetParameter left
    // in the out value.
    summary.point = summary.parameter ? static_cast<int>(point) : 0;
    return summary;
}

QString distanceTypeName(CFxCustBlockAction::DistanceType type)
{
    // Any distance type other than x-only or y-only is reported as "both".
    switch (type)
    {
    case CFxCustBlockAction::kDistanceXOnly: return QStringLiteral("xOnly");
    case CFxCustBlockAction::kDistanceYOnly: return QStringLiteral("yOnly");
    default: return QStringLiteral("both");
    }
}

// entities is the number of entities in selection set index. stretched counts the entities whose
// point-index list is not empty; for example, lists [], [0, 1] and [2] give 3 entities and 2
// stretched. A polygon frame is tested before a rectangle frame. The frame points are copied
// whatever the frame kind.
McSelectionSummary summarizeSet(const CFxCustBlockAction* action, unsigned int index)
{
    McSelectionSummary set;
    OdArray<OdArray<int>> indices;
    set.entities = static_cast<int>(action->GetEntities(index, &indices).size());
    for (const OdArray<int>& points : indices)
        set.stretched += points.isEmpty() ? 0 : 1;
    for (int element : action->GetElements(index))
        set.elements.append(element);
    set.frame = action->IsPolygonSelection(index)     ? QStringLiteral("polygon")
                : action->IsRectangleSelection(index) ? QStringLiteral("rectangle")
                                                      : QStringLiteral("none");
    for (const OdGePoint3d& point : action->GetSelectionDefinition(index))
        set.framePoints.append(point);
    return set;
}

McActionSummary summarizeAction(const CFxCustBlockAction* action)
{
    McActionSummary summary;
    summary.id = action->GetElementId();
    summary.name = mcQString(action->GetName());
    summary.kind = kindOf(action);
    summary.parameter = action->GetParameter();
    // The point stays empty when the action has no parameter point index.
    if (action->HasParameterPointIndex())
        summary.point = static_cast<int>(action->GetParameterPointIndex());
    double multiplier = 0.0;
    double angle = 0.0;
    CFxCustBlockAction::DistanceType type = CFxCustBlockAction::kDistanceBoth;
    // The angle offset, distance multiplier and distance type are set together or not at all. The
    // text and JSON output rely on this when they dereference the multiplier and read the type
    // only if angleOffset is present.
    if (action->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type))
    {
        summary.angleOffset = angle;
        summary.distanceMultiplier = multiplier;
        summary.distanceType = distanceTypeName(type);
    }
    OdGeVector3d offset;
    bool relative = true;
    // The base offset is stored as a point measured from the origin. A base offset that is not
    // relative is reported as an independent base point.
    if (action->HasBaseOffset(&offset, &relative))
    {
        summary.baseOffset = OdGePoint3d::kOrigin + offset;
        summary.independentBasePoint = !relative;
    }
    // One set summary is built for each required selection set, in index order.
    for (unsigned int i = 0; i < action->GetRequiredSelectionSetCount(); ++i)
        summary.sets.append(summarizeSet(action, i));
    return summary;
}

McBlockGraphSummary summarizeGraph(const CFxDbCustBlockGraph* graph)
{
    McBlockGraphSummary summary;
    // For example, major version 2 and minor version 1 give the format "2.1".
    summary.format = QStringLiteral("%1.%2").arg(graph->GetMajorVersion()).arg(graph->GetMinorVersion());
    // Nodes are sorted into the three lists in the order GetAllNodeIds returns them. The casts are
    // tried parameter first, then grip, then action, and nodes of any other kind are skipped.
    for (int id : graph->GetAllNodeIds())
    {
        const CFxCustBlockElementPtr element = graph->GetNode(id);
        if (const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(element))
            summary.parameters.append(summarizeParameter(parameter));
        else if (const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(element))
            summary.grips.append(summarizeGrip(grip));
        else if (const CFxCustBlockActionPtr action = CFxCustBlockAction::cast(element))
            summary.actions.append(summarizeAction(action));
    }
    return summary;
}

// The limits appear in a fixed order: increment, minimum, maximum, then the list. The list is
// printed only when the limit type is "list", even if entries were read. Lines are indented eight
// spaces to sit under their parameter.
QString valueText(const McValueSummary& value)
{
    QString text = QStringLiteral("        value %1 (%2)").arg(value.name, value.type);
    if (value.definition)
        text += QStringLiteral(" = ") + number(*value.definition);
    QStringList limits;
    if (value.increment)
        limits.append(QStringLiteral("increment ") + number(*value.increment));
    if (value.minimum)
        limits.append(QStringLiteral("minimum ") + number(*value.minimum));
    if (value.maximum)
        limits.append(QStringLiteral("maximum ") + number(*value.maximum));
    if (value.limit == QLatin1String("list"))
    {
        QStringList entries;
        for (double entry : value.list)
            entries.append(number(entry));
        limits.append(QStringLiteral("list ") + entries.join(QStringLiteral(", ")));
    }
    if (!limits.isEmpty())
        text += QStringLiteral(": ") + limits.join(QStringLiteral(", "));
    return text + QLatin1Char('\n');
}

QString actionText(const McActionSummary& action)
{
    QString text = QStringLiteral("      action #%1 %2 (%3)").arg(action.id).arg(action.name, action.kind);
    // A parameter id of 0 means the action has no parameter, so the " for #" part is left out.
    if (action.parameter)
        text += QStringLiteral(" for #%1").arg(action.parameter);
    if (action.point)
        text += QStringLiteral(" point %1").arg(*action.point);
    QStringList modifiers;
    if (action.angleOffset)
    {
        modifiers.append(QStringLiteral("angle offset ") + number(*action.angleOffset));
        modifiers.append(QStringLiteral("distance multiplier ") + number(*action.distanceMultiplier));
        // The default "both" is not printed; only xOnly or yOnly is added.
        if (action.distanceType != QLatin1String("both"))
            modifiers.append(action.distanceType);
    }
    if (action.baseOffset)
        modifiers.append(QStringLiteral("base offset ") + pointText(*action.baseOffset) +
                         (action.independentBasePoint ? QStringLiteral(" independent") : QString()));
    if (!modifiers.isEmpty())
        text += QStringLiteral(": ") + modifiers.join(QStringLiteral(", "));
    text += QLatin1Char('\n');
    // Sets are numbered from 0 in the order summarizeAction stored them.
    for (int i = 0; i < action.sets.size(); ++i)
    {
        const McSelectionSummary& set = action.sets[i];
        text += QStringLiteral("        set %1: %2 entities").arg(i).arg(set.entities);
        if (set.stretched)
            text += QStringLiteral(" (%1 stretched)").arg(set.stretched);
        if (!set.elements.isEmpty())
        {
            QStringList elements;
            for (int element : set.elements)
                elements.append(QStringLiteral("#%1").arg(element));
            text += QStringLiteral(", elements ") + elements.join(QStringLiteral(" "));
        }
        // Frame points are printed only when there is a frame, although summarizeSet copies them
        // in every case.
        if (set.frame != QLatin1String("none"))
        {
            QStringList points;
            for (const OdGePoint3d& point : set.framePoints)
                points.append(pointText(point));
            text += QStringLiteral(", %1 frame ").arg(set.frame) + points.join(QStringLiteral(", "));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// An absent value is still written, as the key followed by null, so every object carries the same
// keys whether or not the module reported the value.
void writeOptional(McJsonWriter& json, const QString& key, const std::optional<double>& value)
{
    json.key(key);
    if (value)
        json.value(*value);
    else
        json.nullValue();
}

void writePoint(McJsonWriter& json, const OdGePoint3d& point)
{
    // A point is always written as a three-element array, z included.
    json.beginArray(true);
    json.value(point.x);
    json.value(point.y);
    json.value(point.z);
    json.endArray();
}
// Every key is written for every action. distanceType is null when there is no angle offset,
// matching the text report. independentBasePoint is written even without a base offset, and in
// that case it stays at its default.
void writeAction(McJsonWriter& json, const McActionSummary& action)
{
    json.beginObject();
    json.key(QStringLiteral("id"));
    json.value(static_cast<OdInt64>(action.id));
    json.key(QStringLiteral("name"));
    json.value(action.name);
    json.key(QStringLiteral("kind"));
    json.value(action.kind);
    json.key(QStringLiteral("parameter"));
    json.value(static_cast<OdInt64>(action.parameter));
    json.key(QStringLiteral("point"));
    if (action.point)
        json.value(static_cast<OdInt64>(*action.point));
    else
        json.nullValue();
    writeOptional(json, QStringLiteral("angleOffset"), action.angleOffset);
    writeOptional(json, QStringLiteral("distanceMultiplier"), action.distanceMultiplier);
    json.key(QStringLiteral("distanceType"));
    if (action.angleOffset)
        json.value(action.distanceType);
    else
        json.nullValue();
    json.key(QStringLiteral("baseOffset"));
    if (action.baseOffset)
        writePoint(json, *action.baseOffset);
    else
        json.nullValue();
    json.key(QStringLiteral("independentBasePoint"));
    json.value(action.independentBasePoint);
    json.key(QStringLiteral("sets"));
    json.beginArray();
    for (const McSelectionSummary& set : action.sets)
    {
        json.beginObject();
        json.key(QStringLiteral("entities"));
        json.value(static_cast<OdInt64>(set.entities));
        json.key(QStringLiteral("stretched"));
        json.value(static_cast<OdInt64>(set.stretched));
        json.key(QStringLiteral("elements"));
        json.beginArray(true);
        for (int element : set.elements)
            json.value(static_cast<OdInt64>(element));
        json.endArray();
        json.key(QStringLiteral("frame"));
        json.value(set.frame);
        json.key(QStringLiteral("framePoints"));
        json.beginArray();
        for (const OdGePoint3d& point : set.framePoints)
            writePoint(json, point);
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

/// The block instances of every master among graphs, with their references, from the drawing's
/// block storage.
void collectInstances(OdDbDatabase* database, QMap<OdUInt64, McBlockGraphSummary>& graphs)
{
    // When this returns a null storage, no graph gets any instances.
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(database, OdDb::kForRead, false);
    if (storage.isNull())
        return;
    for (auto graph = graphs.begin(); graph != graphs.end(); ++graph)
    {
        OdArray<OdDbObjectId> instances;
        // The map key is the handle of the block definition set by collect(). It is turned back
        // into an object id to ask the storage for that master's instances.
        storage->GetAllBlockInstancesForMasterBlock(database->getOdDbObjectId(OdDbHandle(graph.key())), instances);
        for (const OdDbObjectId& instanceId : instances)
        {
            // An instance that does not open as a block table record is skipped.
            const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(instanceId.openObject());
            if (block.isNull())
                continue;
            McBlockInstanceSummary instance;
            instance.name = mcQString(block->getName());
            OdDbObjectIdArray references;
            // When the reference ids cannot be read, references keeps its default value.
            if (block->getBlockReferenceIds(references, true) == eOk)
                instance.references = static_cast<int>(references.size());
            graph->instances.append(instance);
        }
    }
}
} // namespace

// Registers the module's classes only when the element class has no descriptor yet, so calling
// this more than once does not register them twice.
void McBlockGraphSummary::registerModuleClasses()
{
    if (!CFxCustBlockElement::desc())
        FxCustBlockClasses::RegisterAll();
}

// Returns an empty map until the graph class is registered, so registerModuleClasses() must come
// first. Each graph is keyed by the handle of its block definition; insert replaces an earlier
// entry, so with two graphs for one definition the later handle wins. Instances are added only
// after every graph has been collected.
QMap<OdUInt64, McBlockGraphSummary> McBlockGraphSummary::collect(OdDbDatabase* database)
{
    QMap<OdUInt64, McBlockGraphSummary> graphs;
    if (!CFxDbCustBlockGraph::desc())
        return graphs;
    // Graphs are found by walking the handles: they live in OBJECTS, owned by the drawing's block
    // storage or by nobody.
    const OdUInt64 seed = database->handseed();
    // The handle seed is the next handle to be assigned, so every existing handle is below it.
    // Handle 0 is never a valid object and is skipped.
    for (OdUInt64 handle = 1; handle < seed; ++handle)
    {
        const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(handle));
        if (id.isNull())
            continue;
        const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(id.openObject(OdDb::kForRead));
        // Objects that are not graphs, and graphs not tied to any block definition, are left out.
        if (graph.isNull() || graph->GetBlockDefinitionId().isNull())
            continue;
        graphs.insert(graph->GetBlockDefinitionId().getHandle(), summarizeGraph(graph));
    }
    collectInstances(database, graphs);
    return graphs;
}

QString McBlockGraphSummary::toText() const
{
    // The header is indented four spaces; the parameters, grips, actions and instances are
    // indented six beneath it.
    QString text = QStringLiteral("    graph (format %1): %2 parameters, %3 grips").arg(format).arg(parameters.size()).arg(grips.size());
    // The line reads as before for graphs without actions.
    if (!actions.isEmpty())
        text += QStringLiteral(", %1 actions").arg(actions.size());
    text += QLatin1Char('\n');
    for (const McParameterSummary& parameter : parameters)
    {
        QStringList points;
        for (int i = 0; i < parameter.points.size(); ++i)
        {
            QString point = pointText(parameter.points[i]);
            // A grip id of 0 means the point has no grip. This relies on grips having the same
            // length as points, as summarizeParameter builds them.
            if (parameter.grips[i])
                point += QStringLiteral(" grip #%1").arg(parameter.grips[i]);
            points.append(point);
        }
        text += QStringLiteral("      parameter #%1 %2 (%3): %4\n")
                    .arg(parameter.id)
                    .arg(parameter.name, parameter.kind, points.join(QStringLiteral(", ")));
        for (const McValueSummary& value : parameter.values)
            text += valueText(value);
    }
    for (const McGripSummary& grip : grips)
    {
        text += QStringLiteral("      grip #%1 %2 (%3) at %4").arg(grip.id).arg(grip.name, grip.kind, pointText(grip.position));
        // A grip tied to no parameter (id 0) is printed without the " for #" part.
        if (grip.parameter)
            text += QStringLiteral(" for #%1 point %2").arg(grip.parameter).arg(grip.point);
        text += QLatin1Char('\n');
    }
    for (const McActionSummary& action : actions)
        text += actionText(action);
    // Instances exist only for graphs that collect() filled through the drawing's block storage.
    for (const McBlockInstanceSummary& instance : instances)
        text += QStringLiteral("      block instance %1: %2 references\n").arg(instance.name).arg(instance.references);
    return text;
}

// Writes the same content as toText in the same order. Empty lists are written as empty arrays and
// absent optional values as null, so the shape of the output is always the same. An unattached
// grip is written with parameter 0 and point 0.
void McBlockGraphSummary::writeJson(McJsonWriter& json) const
{
    json.beginObject();
    json.key(QStringLiteral("format"));
    json.value(format);
    json.key(QStringLiteral("parameters"));
    json.beginArray();
    for (const McParameterSummary& parameter : parameters)
    {
        json.beginObject();
        json.key(QStringLiteral("id"));
        json.value(static_cast<OdInt64>(parameter.id));
        json.key(QStringLiteral("name"));
        json.value(parameter.name);
        json.key(QStringLiteral("kind"));
        json.value(parameter.kind);
        json.key(QStringLiteral("points"));
        json.beginArray();
        for (const OdGePoint3d& point : parameter.points)
            writePoint(json, point);
        json.endArray();
        json.key(QStringLiteral("grips"));
        json.beginArray(true);
        for (int grip : parameter.grips)
            json.value(static_cast<OdInt64>(grip));
        json.endArray();
        json.key(QStringLiteral("values"));
        json.beginArray();
        for (const McValueSummary& value : parameter.values)
        {
            json.beginObject();
            json.key(QStringLiteral("name"));
            json.value(value.name);
            json.key(QStringLiteral("type"));
            json.value(value.type);
            json.key(QStringLiteral("limit"));
            json.value(value.limit);
            writeOptional(json, QStringLiteral("definition"), value.definition);
            writeOptional(json, QStringLiteral("minimum"), value.minimum);
            writeOptional(json, QStringLiteral("maximum"), value.maximum);
            writeOptional(json, QStringLiteral("increment"), value.increment);
            json.key(QStringLiteral("list"));
            json.beginArray(true);
            for (double entry : value.list)
                json.value(entry);
            json.endArray();
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key(QStringLiteral("grips"));
    json.beginArray();
    for (const McGripSummary& grip : grips)
    {
        json.beginObject();
        json.key(QStringLiteral("id"));
        json.value(static_cast<OdInt64>(grip.id));
        json.key(QStringLiteral("name"));
        json.value(grip.name);
        json.key(QStringLiteral("kind"));
        json.value(grip.kind);
        json.key(QStringLiteral("position"));
        writePoint(json, grip.position);
        json.key(QStringLiteral("parameter"));
        // A grip without a parameter writes 0 here, the same id that toText treats as "none".
        json.value(static_cast<OdInt64>(grip.parameter));
        json.key(QStringLiteral("point"));
        json.value(static_cast<OdInt64>(grip.point));
        json.endObject();
    }
    json.endArray();
    json.key(QStringLiteral("actions"));
    json.beginArray();
    for (const McActionSummary& action : actions)
        writeAction(json, action);
    json.endArray();
    json.key(QStringLiteral("instances"));
    json.beginArray();
    for (const McBlockInstanceSummary& instance : instances)
    {
        json.beginObject();
        json.key(QStringLiteral("name"));
        json.value(instance.name);
        json.key(QStringLiteral("references"));
        json.value(static_cast<OdInt64>(instance.references));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

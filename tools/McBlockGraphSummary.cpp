// Collection and reporting of the parameters and grips of a drawing's customizable blocks.
#include "McBlockGraphSummary.h"

#include "McJsonWriter.h"
#include "McText.h"

#include "FxCustBlockClasses.h"
#include "database/FxCustBlockElement.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxDbCustBlockGraph.h"

#include "base/OdNumberText.h"
#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

namespace
{
QString number(double value)
{
    return QString::fromStdString(OdNumberText::doubleToText(value));
}

QString pointText(const OdGePoint3d& point)
{
    return QStringLiteral("(%1, %2, %3)").arg(number(point.x), number(point.y), number(point.z));
}

/// The run-time class name without the module's prefix.
QString kindOf(const CFxCustBlockElement* element)
{
    QString name = mcQString(element->isA()->name());
    const QString prefix = QStringLiteral("CFxCustBlock");
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

QString limitName(int limitType)
{
    switch (limitType)
    {
    case CFxCustBlockParameterValueInfo::kLimitIncrement: return QStringLiteral("increment");
    case CFxCustBlockParameterValueInfo::kLimitList: return QStringLiteral("list");
    default: return QStringLiteral("none");
    }
}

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
    for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
    {
        summary.points.append(parameter->GetDefinedPosition(i));
        summary.grips.append(parameter->GetGrip(i));
    }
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
    summary.position = grip->GetDefindedPosition() + grip->GetDefinitionOffset();
    unsigned int point = 0;
    summary.parameter = grip->GetParameter(&point);
    summary.point = summary.parameter ? static_cast<int>(point) : 0;
    return summary;
}

McBlockGraphSummary summarizeGraph(const CFxDbCustBlockGraph* graph)
{
    McBlockGraphSummary summary;
    summary.format = QStringLiteral("%1.%2").arg(graph->GetMajorVersion()).arg(graph->GetMinorVersion());
    for (int id : graph->GetAllNodeIds())
    {
        const CFxCustBlockElementPtr element = graph->GetNode(id);
        if (const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(element))
            summary.parameters.append(summarizeParameter(parameter));
        else if (const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(element))
            summary.grips.append(summarizeGrip(grip));
    }
    return summary;
}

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
    json.beginArray(true);
    json.value(point.x);
    json.value(point.y);
    json.value(point.z);
    json.endArray();
}
} // namespace

void McBlockGraphSummary::registerModuleClasses()
{
    if (!CFxCustBlockElement::desc())
        FxCustBlockClasses::RegisterAll();
}

QMap<OdUInt64, McBlockGraphSummary> McBlockGraphSummary::collect(OdDbDatabase* database)
{
    QMap<OdUInt64, McBlockGraphSummary> graphs;
    if (!CFxDbCustBlockGraph::desc())
        return graphs;
    // Graphs are found by walking the handles: they live in OBJECTS, owned by the drawing's block
    // storage or by nobody.
    const OdUInt64 seed = database->handseed();
    for (OdUInt64 handle = 1; handle < seed; ++handle)
    {
        const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(handle));
        if (id.isNull())
            continue;
        const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(id.openObject(OdDb::kForRead));
        if (graph.isNull() || graph->GetBlockDefinitionId().isNull())
            continue;
        graphs.insert(graph->GetBlockDefinitionId().getHandle(), summarizeGraph(graph));
    }
    return graphs;
}

QString McBlockGraphSummary::toText() const
{
    QString text = QStringLiteral("    graph (format %1): %2 parameters, %3 grips\n")
                       .arg(format)
                       .arg(parameters.size())
                       .arg(grips.size());
    for (const McParameterSummary& parameter : parameters)
    {
        QStringList points;
        for (int i = 0; i < parameter.points.size(); ++i)
        {
            QString point = pointText(parameter.points[i]);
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
        if (grip.parameter)
            text += QStringLiteral(" for #%1 point %2").arg(grip.parameter).arg(grip.point);
        text += QLatin1Char('\n');
    }
    return text;
}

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
        json.value(static_cast<OdInt64>(grip.parameter));
        json.key(QStringLiteral("point"));
        json.value(static_cast<OdInt64>(grip.point));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

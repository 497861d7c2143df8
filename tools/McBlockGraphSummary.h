// What the customizable blocks of a drawing carry, as `mcell info` reports it: per block, the
// parameters of its graph with their points and value sets, the grips with where they stand and the
// actions with their parameter, modifiers and selection sets.
#pragma once

#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class McJsonWriter;
class OdDbDatabase;

/// One value description of a parameter.
struct McValueSummary
{
    QString name;
    /// The value type's name ("Distance", "Angle", ...).
    QString type;
    /// "none", "increment" or "list".
    QString limit;
    /// The parameter's value with every point at its definition, when it is a number.
    std::optional<double> definition;
    /// The bounds and the step (not for lists; the maximum only when one is set).
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> increment;
    QVector<double> list;
};

/// One parameter of a graph.
struct McParameterSummary
{
    int id = 0;
    QString name;
    /// The run-time class without the module's prefix ("BasePointParameter").
    QString kind;
    /// Defined positions, in point order, and the grip element id of each point (0 = none).
    QVector<OdGePoint3d> points;
    QVector<int> grips;
    QVector<McValueSummary> values;
};

/// One grip of a graph.
struct McGripSummary
{
    int id = 0;
    QString name;
    QString kind;
    /// Where the grip is drawn in the definition: its defined position plus its offset.
    OdGePoint3d position;
    /// The parameter showing it and the point (0 and 0 when it shows for none).
    int parameter = 0;
    int point = 0;
};

/// One selection set of an action.
struct McSelectionSummary
{
    /// The entities of the block definition in the set, and how many of them are stretched (move
    /// only the stretch points inside the frame).
    int entities = 0;
    int stretched = 0;
    /// The element ids of the other elements the set moves.
    QVector<int> elements;
    /// "none", "rectangle" or "polygon", with the frame's points.
    QString frame;
    QVector<OdGePoint3d> framePoints;
};

/// One action of a graph.
struct McActionSummary
{
    int id = 0;
    QString name;
    QString kind;
    /// The parameter it follows (0 = none) and the point that drives it (for kinds driven by one).
    int parameter = 0;
    std::optional<int> point;
    /// Move-like kinds: the angle offset (radians), the distance multiplier and the distance type
    /// ("both", "xOnly", "yOnly").
    std::optional<double> angleOffset;
    std::optional<double> distanceMultiplier;
    QString distanceType;
    /// Scale and rotate kinds: the base offset, a point of block space when independent.
    std::optional<OdGePoint3d> baseOffset;
    bool independentBasePoint = false;
    QVector<McSelectionSummary> sets;
};

/// One block instance of a master: an anonymous block made from it for one set of values.
struct McBlockInstanceSummary
{
    QString name;
    /// Block references that insert it directly.
    int references = 0;
};

/// The graph of one block.
struct McBlockGraphSummary
{
    /// The graph's format version ("1.5").
    QString format;
    QVector<McParameterSummary> parameters;
    QVector<McGripSummary> grips;
    QVector<McActionSummary> actions;
    /// The block instances the drawing's block storage knows for the block, in handle order (none
    /// for a graph the storage does not know as a master's).
    QVector<McBlockInstanceSummary> instances;

    /// Registers the customizable-block module's classes once per process, so that drawings read
    /// afterwards bring their graphs as graphs.
    static void registerModuleClasses();
    /// The graphs of database by the handle of their block definition, with the block instances of
    /// each master.
    static QMap<OdUInt64, McBlockGraphSummary> collect(OdDbDatabase* database);

    /// Lines for the text report: the graph indented by four spaces, its elements by six.
    QString toText() const;
    /// The "graph" member of a block (see McInfoCommand's help).
    void writeJson(McJsonWriter& json) const;
};

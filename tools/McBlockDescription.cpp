// The block-description reader: JSON walked item by item (each error names its path), the block
// built through the module's exported classes in the order the block editor builds one.
#include "McBlockDescription.h"

#include "McDemoBuilder.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockMoveAction.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockPolarStretchAction.h"
#include "database/FxCustBlockRotateAction.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockScaleAction.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGe.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <map>
#include <vector>

namespace
{
// Factor from degrees to radians: a description angle of 90 becomes 90 · π/180 = π/2 in the block.
constexpr double kDegree = OdaPI / 180.0;

/// A value of a parameter kind as descriptions name it: its description index and whether it is an
/// angle (degrees in the description, radians in the block).
struct ValueName
{
    // The key a description uses for this value inside "values" and in an insertion's values.
    const char* name;
    // The value index passed to the parameter's value-info and SetValue calls.
    unsigned int index;
    // When true, numbers for this value are multiplied by kDegree before they reach the block.
    bool angle;
};

/// What a description needs to know of a parameter kind.
struct ParameterKind
{
    const char* name;
    // Makes an empty parameter of this kind, and createGrip makes the grip type that addGrips
    // attaches to each of its points.
    CFxCustBlockParameterPtr (*create)();
    CFxCustBlockGripPtr (*createGrip)();
    // The value names this kind accepts; valueOf rejects any other.
    std::vector<ValueName> values;
};

// The three templates turn each class's createObject into a plain function pointer, so the kind
// tables can hold them.
template <class T> CFxCustBlockParameterPtr createParameter()
{
    return T::createObject();
}

template <class T> CFxCustBlockGripPtr createGrip()
{
    return T::createObject();
}

template <class T> CFxCustBlockActionPtr createAction()
{
    return T::createObject();
}

// Matched by kindOf on the description's "type" string. The value indices differ per kind: "x" is
// index 1 for a point parameter but index 0 for an xy parameter.
const ParameterKind kParameterKinds[] = {
    {"linear",
     &createParameter<CFxCustBlockLinearParameter>,
     &createGrip<CFxCustBlockLinearGrip>,
     {{"distance", 0, false}}},
    {"point",
     &createParameter<CFxCustBlockPointParameter>,
     &createGrip<CFxCustBlockXYGrip>,
     {{"x", 1, false}, {"y", 2, false}}},
    {"xy",
     &createParameter<CFxCustBlockXYParameter>,
     &createGrip<CFxCustBlockXYGrip>,
     {{"x", 0, false}, {"y", 1, false}}},
    {"polar",
     &createParameter<CFxCustBlockPolarParameter>,
     &createGrip<CFxCustBlockPolarGrip>,
     {{"distance", 0, false}, {"angle", 1, true}}},
    {"rotation",
     &createParameter<CFxCustBlockRotationParameter>,
     &createGrip<CFxCustBlockRotationGrip>,
     {{"angle", 0, true}}},
};

// Maps an action's "type" string to the factory for its class.
struct ActionKind
{
    const char* name;
    CFxCustBlockActionPtr (*create)();
};

const ActionKind kActionKinds[] = {
    {"move", &createAction<CFxCustBlockMoveAction>},
    {"scale", &createAction<CFxCustBlockScaleAction>},
    {"rotate", &createAction<CFxCustBlockRotateAction>},
    {"stretch", &createAction<CFxCustBlockStretchAction>},
    {"polarStretch", &createAction<CFxCustBlockPolarStretchAction>},
};

/// The kind named by item (one of the names of kinds).
template <class Kind, std::size_t N> const Kind& kindOf(const McJsonItem& item, const Kind (&kinds)[N])
{
    // The first kind whose name equals the string wins; the error lists every accepted name in
    // table order.
    const QString name = item.string();
    for (const Kind& kind : kinds)
    {
        if (name == QLatin1String(kind.name))
            return kind;
    }
    QStringList names;
    for (const Kind& kind : kinds)
        names.append(QLatin1String(kind.name));
    item.fail(QStringLiteral("unknown type '%1' (expected one of: %2)")
                  .arg(name, names.join(QStringLiteral(", "))));
}

OdString odText(const QString& text)
{
    // Converts through a wide std::wstring into OdString.
    return OdString(text.toStdWString());
}

/// An item of the description that others refer to by its id.
struct Named
{
    // The object id of an entity; it stays null for parameters and actions.
    OdDbObjectId entity;
    /// The element id of a parameter or action (0 for an entity).
    int element = 0;
    // Set only for parameters; lookUp uses it to tell a parameter from an action, and link and
    // applyValues read the kind's name and values through it.
    const ParameterKind* parameterKind = nullptr;
};

/// Builds one description into a new drawing; every failure throws McDescriptionError.
class Builder
{
public:
    // shift is added to every insertion position; build passes a zero vector.
    Builder(McDemoBuilder& demo, const OdGeVector3d& shift) : m_demo(demo), m_shift(shift) {}

    void build(const McJsonItem& root)
    {
        // The keys the top-level object may have.
        root.requireKeys({"block", "entities", "parameters", "actions", "insertions"});
        m_blockName = odText(root.required("block").string());
        // Entities come first: defining the block gives m_blockId, which the storage needs before
        // the block can become a master block.
        readEntities(root.required("entities"));
        CFxDbCustBlockStoragePtr storage =
            CFxDbCustBlockStorage::GetStorage(m_demo.database(), OdDb::kForWrite, true);
        if (storage.isNull() || !storage->AppendMasterBlock(m_blockId, OdDbObjectId()) ||
            !storage->GetMasterBlockGraphId(m_blockId, m_graphId))
            root.required("block").fail(QStringLiteral("the block cannot be made customizable"));
        storage.release();
        {
            // The graph stays open while the block editor fills it, and is closed before insertions.
            m_graph = CFxDbCustBlockGraph::cast(m_graphId.openObject(OdDb::kForWrite));
            // Parameters are all read before any action, so an action can name a parameter listed
            // anywhere in "parameters".
            const McJsonItem parameters = root.member("parameters");
            if (parameters.exists())
                for (const McJsonItem& item : parameters.elements())
                    readParameter(item);
            const McJsonItem actions = root.member("actions");
            if (actions.exists())
                for (const McJsonItem& item : actions.elements())
                    readAction(item);
            m_graph.release();
        }
        const McJsonItem insertions = root.member("insertions");
        if (insertions.exists())
            for (const McJsonItem& item : insertions.elements())
                readInsertion(item);
    }

private:
    // ---- ids ------------------------------------------------------------------------------------

    void declare(const McJsonItem& idItem, const Named& named)
    {
        const QString id = idItem.string();
        // emplace leaves the map unchanged when the id is taken, so one id space is shared by
        // entities, parameters and actions, and a repeat of any of them is refused.
        if (!m_named.emplace(id, named).second)
            idItem.fail(QStringLiteral("the id '%1' is taken by another item").arg(id));
    }

    /// The item idItem refers to, which must be of the kind wanted ("entity", "parameter", "element").
    const Named& lookUp(const McJsonItem& idItem, const QString& wanted) const
    {
        // wanted selects the test: "entity" needs element 0; "parameter" needs a parameter kind;
        // "element" accepts any parameter or action, but no entity.
        const QString id = idItem.string();
        const auto found = m_named.find(id);
        const bool entity = found != m_named.end() && found->second.element == 0;
        const bool parameter = found != m_named.end() && found->second.parameterKind;
        if (found == m_named.end() || (wanted == QLatin1String("entity")) != entity ||
            (wanted == QLatin1String("parameter") && !parameter))
            idItem.fail(QStringLiteral("no %1 with the id '%2'").arg(wanted, id));
        return found->second;
    }

    // ---- entities -------------------------------------------------------------------------------

    void readEntities(const McJsonItem& list)
    {
        // All entities are built before any id is declared, and the ids are declared only after
        // defineBlock, once the entities are in the block and have object ids.
        std::vector<OdDbEntityPtr> entities;
        const std::vector<McJsonItem> items = list.elements();
        for (const McJsonItem& item : items)
            entities.push_back(readEntity(item));
        m_blockId = m_demo.defineBlock(m_blockName, OdGePoint3d::kOrigin, entities);
        for (std::size_t i = 0; i < items.size(); ++i)
            declare(items[i].required("id"), Named{entities[i]->objectId()});
    }

    // Points are read as 3D and flattened to their x and y.
    static OdDbEntityPtr readEntity(const McJsonItem& item)
    {
        const QString type = item.required("type").string();
        const auto at = [&item](const char* key)
        {
            const OdGePoint3d point = item.required(key).point();
            return OdGePoint2d(point.x, point.y);
        };
        const auto radius = [&item]()
        {
            const McJsonItem radiusItem = item.required("radius");
            const double value = radiusItem.number();
            if (value <= 0.0)
                radiusItem.fail(QStringLiteral("out of range: a radius must be greater than 0"));
            return value;
        };
        if (type == QLatin1String("line"))
        {
            item.requireKeys({"id", "type", "start", "end"});
            return McDemoBuilder::line(at("start"), at("end"));
        }
        if (type == QLatin1String("circle"))
        {
            item.requireKeys({"id", "type", "center", "radius"});
            return McDemoBuilder::circle(at("center"), radius());
        }
        if (type == QLatin1String("arc"))
        {
            item.requireKeys({"id", "type", "center", "radius", "startAngle", "endAngle"});
            // Both arc angles are given in degrees and converted: startAngle 0 and endAngle 180
            // become 0 and π.
            return McDemoBuilder::arc(at("center"), radius(), item.required("startAngle").number() * kDegree,
                                      item.required("endAngle").number() * kDegree);
        }
        if (type == QLatin1String("polyline"))
        {
            item.requireKeys({"id", "type", "points", "closed"});
            std::vector<OdGePoint2d> points;
            for (const OdGePoint3d& point : item.required("points").points())
                points.emplace_back(point.x, point.y);
            // A polyline needs at least two points; "closed" defaults to false when it is absent.
            if (points.size() < 2)
                item.required("points").fail(QStringLiteral("a polyline needs at least two points"));
            return McDemoBuilder::polyline(points, item.member("closed").boolean(false));
        }
        item.required("type").fail(
            QStringLiteral("unknown type '%1' (expected one of: line, circle, arc, polyline)").arg(type));
    }

    // ---- parameters -----------------------------------------------------------------------------

    void readParameter(const McJsonItem& item)
    {
        // The keys a parameter object may have; "anchor", "values" and "grips" are optional.
        item.requireKeys({"id", "type", "points", "anchor", "values", "grips"});
        const ParameterKind& kind = kindOf(item.required("type"), kParameterKinds);
        const CFxCustBlockParameterPtr parameter = kind.create();
        // The node is appended to the graph before it is named, because ValidateName checks the
        // name against m_graph.
        m_graph->AppendNode(parameter);
        name(parameter, item.required("id"));
        const McJsonItem pointsItem = item.required("points");
        const std::vector<OdGePoint3d> points = pointsItem.points();
        // The number of points must equal the count the parameter class requires, and each point
        // is set at its index.
        if (points.size() != parameter->GetRequiredDefinitionPointCount())
            pointsItem.fail(QStringLiteral("a %1 parameter needs %2 points")
                                .arg(QLatin1String(kind.name))
                                .arg(parameter->GetRequiredDefinitionPointCount()));
        for (unsigned int i = 0; i < points.size(); ++i)
            parameter->SetDefinedPosition(i, points[i]);
        const McJsonItem anchor = item.member("anchor");
        // Only a linear parameter may have an anchor; choice maps "start" to 0 and "middle" to 1,
        // and 0 is the default when the key is absent, so only "middle" changes the base position.
        if (anchor.exists() && qstrcmp(kind.name, "linear") != 0)
            anchor.fail(QStringLiteral("only a linear parameter has an anchor"));
        if (anchor.choice({"start", "middle"}, 0) == 1)
            CFxCustBlockLinearParameter::cast(parameter)->SetBasePosition(
                CFxCustBlockLinearParameter::kMiddle);
        const McJsonItem values = item.member("values");
        if (values.exists())
            readValueSets(values, kind, parameter);
        // Grips are added unless "grips" is false.
        if (item.member("grips").boolean(true))
            addGrips(kind, parameter);
        // The parameter is declared last, with its element id and kind, so that actions and
        // insertions can refer to it.
        declare(item.required("id"), Named{OdDbObjectId(), parameter->GetElementId(), &kind});
    }

    /// Names element after its id, which must be usable as an element name.
    void name(CFxCustBlockElement* element, const McJsonItem& idItem)
    {
        const OdString id = odText(idItem.string());
        // The element is passed so that the name check does not count the element against itself.
        if (!CFxCustBlockElement::ValidateName(id, m_graph, element))
            idItem.fail(QStringLiteral("cannot name an element"));
        element->SetName(id);
    }

    static const ValueName& valueOf(const McJsonItem& item, const QString& key, const ParameterKind& kind)
    {
        for (const ValueName& value : kind.values)
        {
            if (key == QLatin1String(value.name))
                return value;
        }
        QStringList names;
        for (const ValueName& value : kind.values)
            names.append(QLatin1String(value.name));
        item.fail(QStringLiteral("a %1 parameter has no value '%2' (it has: %3)")
                      .arg(QLatin1String(kind.name), key, names.join(QStringLiteral(", "))));
    }

    // All four value names are allowed as keys here, and valueOf then rejects the ones this kind
    // lacks: "angle" on a linear parameter fails with the list "distance".
    static void readValueSets(const McJsonItem& values, const ParameterKind& kind,
                              const CFxCustBlockParameterPtr& parameter)
    {
        values.requireKeys({"distance", "angle", "x", "y"});
        for (const char* key : {"distance", "angle", "x", "y"})
        {
            const McJsonItem set = values.member(key);
            if (set.exists())
                readValueSet(set, valueOf(set, QLatin1String(key), kind), parameter);
        }
    }

    static void readValueSet(const McJsonItem& set, const ValueName& value,
                             const CFxCustBlockParameterPtr& parameter)
    {
        // A set is either a list or any mix of increment, minimum and maximum, in description
        // units (degrees for angles).
        set.requireKeys({"increment", "minimum", "maximum", "list"});
        CFxCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(value.index);
        const double unit = value.angle ? kDegree : 1.0;
        const McJsonItem list = set.member("list");
        if (list.exists())
        {
            if (set.member("increment").exists() || set.member("minimum").exists() ||
                set.member("maximum").exists())
                list.fail(QStringLiteral("a list takes no increment, minimum or maximum"));
            OdArray<double> entries;
            for (const McJsonItem& entry : list.elements())
                entries.append(entry.number() * unit);
            if (entries.isEmpty())
                list.fail(QStringLiteral("a list needs at least one value"));
            info->SetList(entries, parameter);
            return;
        }
        const McJsonItem increment = set.member("increment");
        if (increment.exists())
        {
            if (increment.number() <= 0.0)
                increment.fail(QStringLiteral("out of range: an increment must be greater than 0"));
            info->SetIncrement(increment.number() * unit, parameter);
        }
        const McJsonItem minimum = set.member("minimum");
        const McJsonItem maximum = set.member("maximum");
        // The bounds are compared before conversion, which gives the same result because both are
        // scaled by the same unit; equal bounds are accepted.
        if (minimum.exists() && maximum.exists() && minimum.number() > maximum.number())
            maximum.fail(QStringLiteral("out of range: the maximum is below the minimum"));
        if (minimum.exists())
            info->SetMinimum(minimum.number() * unit, parameter);
        if (maximum.exists())
        {
            // SetMaximum takes its bound by pointer, so the converted value is held in a local
            // first.
            const double bound = maximum.number() * unit;
            info->SetMaximum(&bound, parameter);
        }
    }

    void addGrips(const ParameterKind& kind, const CFxCustBlockParameterPtr& parameter)
    {
        // One grip of the kind's grip type is made per point of the parameter, placed at that
        // point and linked to it by its element id.
        for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
        {
            const CFxCustBlockGripPtr grip = kind.createGrip();
            m_graph->AppendNode(grip);
            grip->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grip->GetElementId());
        }
    }

    // ---- actions --------------------------------------------------------------------------------

    void readAction(const McJsonItem& item)
    {
        // The keys an action object may have; readModifiers then rejects the modifier keys that do
        // not fit the action's kind.
        item.requireKeys({"id", "type", "parameter", "point", "multiplier", "angleOffset", "distanceType",
                          "baseOffset", "independentBase", "selection"});
        const ActionKind& kind = kindOf(item.required("type"), kActionKinds);
        const CFxCustBlockActionPtr action = kind.create();
        m_graph->AppendNode(action);
        name(action, item.required("id"));
        link(item, action);
        readModifiers(item, action);
        const McJsonItem selection = item.required("selection");
        const std::vector<McJsonItem> sets = selection.elements();
        // A selection may hold from one set up to the count the action requires; the loop fills
        // sets 0 to n-1.
        if (sets.empty() || sets.size() > action->GetRequiredSelectionSetCount())
            selection.fail(QStringLiteral("a %1 action takes 1 to %2 selection sets")
                               .arg(QLatin1String(kind.name))
                               .arg(action->GetRequiredSelectionSetCount()));
        // The action is declared before its selection sets are read, so when a set names the
        // action itself, lookUp finds it and the "cannot move itself" message is given.
        declare(item.required("id"), Named{OdDbObjectId(), action->GetElementId(), nullptr});
        for (unsigned int i = 0; i < sets.size(); ++i)
            readSelectionSet(sets[i], i, action);
        // Run once all sets are filled, with the required set count and a zero vector.
        action->RecalculateSelectionSetByDefinition(action->GetRequiredSelectionSetCount(), OdGeVector3d());
    }

    /// The parameter the action follows and the point that drives it.
    void link(const McJsonItem& item, const CFxCustBlockActionPtr& action) const
    {
        const McJsonItem parameterItem = item.required("parameter");
        const Named& parameter = lookUp(parameterItem, QStringLiteral("parameter"));
        CFxCustBlockAction::ValidationErrorReason reason = CFxCustBlockAction::kReasonNone;
        // The action decides whether the parameter, which lookUp has already confirmed is a
        // parameter, may drive it; reason is filled in but not reported.
        if (!action->ValidateParameter(m_graphId, parameter.element, reason))
            parameterItem.fail(QStringLiteral("a %1 parameter cannot drive this action")
                                   .arg(QLatin1String(parameter.parameterKind->name)));
        action->SetParameter(parameter.element);
        const McJsonItem point = item.member("point");
        if (!point.exists())
            return;
        // "point" is accepted only where the action has a settable point index; it must lie from 0
        // to the parameter's point count minus one.
        if (!action->HasParameterPointIndex() || action->IsParameterPointIndexReadOnly())
            point.fail(QStringLiteral("this action is not driven by a point of its parameter"));
        const CFxCustBlockParameterPtr followed =
            CFxCustBlockParameter::cast(m_graph->GetNode(parameter.element));
        action->SetParameterPointIndex(
            static_cast<unsigned int>(point.integer(0, static_cast<int>(followed->GetPointCount()) - 1)));
    }

    static void readModifiers(const McJsonItem& item, const CFxCustBlockActionPtr& action)
    {
        // Actions of this modifier kind take multiplier, angleOffset and distanceType; all others
        // take baseOffset and independentBase, and each group rejects the other's keys.
        const bool moveLike =
            action->GetModifierKind() == CFxCustBlockAction::kAngleOffsetAndDistanceMultiplier;
        // Named arrays: the array behind a braced list chosen by ?: would end with the full
        // expression, before the loop reads it.
        static const std::vector<const char*> kBaseOffsetKeys = {"baseOffset", "independentBase"};
        static const std::vector<const char*> kMoveKeys = {"multiplier", "angleOffset", "distanceType"};
        for (const char* key : moveLike ? kBaseOffsetKeys : kMoveKeys)
        {
            const McJsonItem unused = item.member(key);
            if (unused.exists())
                unused.fail(QStringLiteral("not a modifier of this action"));
        }
        if (moveLike)
        {
            // "both", "x" and "y" give 0, 1 and 2, cast to the distance type; the default is
            // "both".
            const int type = item.member("distanceType").choice({"both", "x", "y"}, 0);
            // The defaults are multiplier 1 and angleOffset 0; the offset is given in degrees, so
            // 45 becomes π/4.
            action->SetAngleOffsetAndDistanceMultiplier(item.member("multiplier").number(1.0),
                                                        item.member("angleOffset").number(0.0) * kDegree,
                                                        static_cast<CFxCustBlockAction::DistanceType>(type));
            return;
        }
        const McJsonItem offset = item.member("baseOffset");
        // A missing baseOffset gives a zero vector; the flag passed is the negation of
        // "independentBase", which defaults to false, so the flag defaults to true.
        action->SetBaseOffset(offset.exists() ? offset.point().asVector() : OdGeVector3d(),
                              !item.member("independentBase").boolean(false));
    }

    void readSelectionSet(const McJsonItem& set, unsigned int index,
                          const CFxCustBlockActionPtr& action) const
    {
        // Set index lines up with the action's selection sets; "entities" names entity ids and
        // "elements" names parameter or action ids.
        set.requireKeys({"entities", "elements", "frame"});
        OdArray<OdDbObjectId> entities;
        const McJsonItem entityList = set.member("entities");
        if (entityList.exists())
            for (const McJsonItem& id : entityList.elements())
                entities.append(lookUp(id, QStringLiteral("entity")).entity);
        action->SetEntities(index, entities);
        OdArray<int> elements;
        const McJsonItem elementList = set.member("elements");
        if (elementList.exists())
            for (const McJsonItem& id : elementList.elements())
            {
                const int element = lookUp(id, QStringLiteral("element")).element;
                if (element == action->GetElementId())
                    id.fail(QStringLiteral("an action cannot move itself"));
                elements.append(element);
            }
        action->SetElements(index, elements);
        const McJsonItem frame = set.member("frame");
        if (frame.exists())
            readFrame(frame, index, action);
    }

    static void readFrame(const McJsonItem& frame, unsigned int index, const CFxCustBlockActionPtr& action)
    {
        frame.requireKeys({"rectangle", "polygon"});
        if (!action->IsAreaRequired(index))
            frame.fail(QStringLiteral("this selection set takes no frame"));
        const McJsonItem rectangle = frame.member("rectangle");
        const McJsonItem polygon = frame.member("polygon");
        // Exactly one of rectangle and polygon must be given: both or neither fails.
        if (rectangle.exists() == polygon.exists())
            frame.fail(QStringLiteral("expected either a rectangle or a polygon"));
        const McJsonItem& shape = polygon.exists() ? polygon : rectangle;
        const std::vector<OdGePoint3d> points = shape.points();
        if (polygon.exists() && points.size() < 3)
            shape.fail(QStringLiteral("a polygon frame needs at least three points"));
        if (rectangle.exists() && points.size() != 2)
            shape.fail(QStringLiteral("a rectangle frame takes two opposite corners"));
        OdArray<OdGePoint3d> corners;
        for (const OdGePoint3d& point : points)
            corners.append(point);
        // The last argument is true for a polygon and false for a rectangle given by two corners.
        if (!action->SetSelectionDefinition(index, &corners, polygon.exists()))
            shape.fail(QStringLiteral("the frame encloses no area, or its edges cross"));
    }

    // ---- insertions -----------------------------------------------------------------------------

    void readInsertion(const McJsonItem& item)
    {
        // Every key of an insertion is optional: position defaults to the origin, rotation to 0
        // degrees and scale to the default factors.
        item.requireKeys({"position", "rotation", "scale", "values"});
        const McJsonItem position = item.member("position");
        // The shift is added to the description's position, so with a shift of (100, 0, 0) a
        // position of (5, 5) is placed at (105, 5).
        McPlacement placement((position.exists() ? position.point() : OdGePoint3d::kOrigin) + m_shift,
                              item.member("rotation").number(0.0) * kDegree, readScale(item.member("scale")));
        const OdDbObjectId referenceId = m_demo.insert(m_blockName, placement);
        const McJsonItem values = item.member("values");
        if (values.exists())
            setValues(values, referenceId);
    }

    static OdGeScale3d readScale(const McJsonItem& scale)
    {
        if (!scale.exists())
            return OdGeScale3d();
        OdGeScale3d factors;
        // Exactly two factors, x then y; a zero factor is refused, while negative factors pass.
        if (scale.elements().size() != 2)
            scale.fail(QStringLiteral("expected [x, y] scale factors"));
        factors.sx = scale.elements()[0].number();
        factors.sy = scale.elements()[1].number();
        for (const McJsonItem& factor : scale.elements())
            if (factor.number() == 0.0)
                factor.fail(QStringLiteral("out of range: a scale factor cannot be 0"));
        return factors;
    }

    /// What an edit of the reference does: a block instance of its own, the master's graph with its
    /// values, the values set, evaluated on the instance and the values stored.
    void setValues(const McJsonItem& values, const OdDbObjectId& referenceId) const
    {
        // The storage is fetched with false here, unlike build, where true is passed.
        CFxDbCustBlockStoragePtr storage =
            CFxDbCustBlockStorage::GetStorage(m_demo.database(), OdDb::kForWrite, false);
        OdDbObjectId instanceId;
        // The steps must keep this order: the reference is repointed to the new instance block,
        // then the graph is fetched for that instance, the values are set, the graph is evaluated
        // on the instance, and the instance data is saved.
        if (!storage->CreateBlockInstance(m_blockId, instanceId))
            values.fail(QStringLiteral("the block cannot take values"));
        OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite))->setBlockTableRecord(instanceId);
        CFxDbCustBlockGraphPtr graph;
        if (!storage->GetUpdatedGraph(instanceId, graph))
            values.fail(QStringLiteral("the block cannot take values"));
        applyValues(values, graph);
        if (!graph->Evaluate(instanceId, true, true))
            values.fail(QStringLiteral("the values cannot be evaluated"));
        CFxDbCustBlockGraphInstanceContext context(m_demo.database(), 0);
        storage->SetCustomData(instanceId, graph->SaveInstance(&context));
    }

    /// Each value of values ({parameter id: {value name: number}}) set on its parameter in graph;
    /// a value outside the parameter's value set is refused rather than snapped.
    void applyValues(const McJsonItem& values, const CFxDbCustBlockGraphPtr& graph) const
    {
        for (const McJsonItem& parameterValues : values.members())
        {
            // The parameter id is a member key, not a value, so it is wrapped in an item carrying
            // the member's path, letting lookUp report errors at that place.
            const Named& named = lookUp(McJsonItem(QJsonValue(parameterValues.key()), parameterValues.path()),
                                        QStringLiteral("parameter"));
            const CFxCustBlockParameterPtr parameter =
                CFxCustBlockParameter::cast(graph->GetNode(named.element));
            for (const McJsonItem& valueItem : parameterValues.members())
            {
                const ValueName& value = valueOf(valueItem, valueItem.key(), *named.parameterKind);
                const double number = valueItem.number() * (value.angle ? kDegree : 1.0);
                // Each value is checked against the value set before SetValue, so an out-of-range
                // number fails here and is not snapped.
                if (!isInValueSet(parameter->GetValueInfo(value.index), number))
                    valueItem.fail(QStringLiteral("out of range: not a value of the parameter's value set"));
                if (!parameter->SetValue(value.index, OdResBuf::newRb(OdResBuf::kRtDouble, number)))
                    valueItem.fail(QStringLiteral("the parameter refuses this value"));
            }
        }
    }

    static bool isInValueSet(const CFxCustBlockParameterValueInfo* info, double value)
    {
        // The tolerance lets numbers that went through the degree conversion still match: with a
        // minimum of 10, a value of 10 - 5e-11 passes.
        constexpr double kTolerance = 1e-10;
        OdArray<double> list;
        // A list, when present, decides alone: the value must match an entry within the tolerance,
        // and minimum and maximum are not consulted.
        if (info->GetList(list))
        {
            for (double entry : list)
                if (std::fabs(entry - value) <= kTolerance)
                    return true;
            return false;
        }
        double bound = 0.0;
        if (info->GetMimimum(bound) && value < bound - kTolerance)
            return false;
        // Each missing bound leaves that side open.
        return !info->GetMaximum(bound) || value <= bound + kTolerance;
    }

    McDemoBuilder& m_demo;
    const OdGeVector3d m_shift;
    OdString m_blockName;
    OdDbObjectId m_blockId;
    OdDbObjectId m_graphId;
    CFxDbCustBlockGraphPtr m_graph;
    // Ids from the description mapped to what they name; a std::map keeps the lookups in lookUp
    // and declare by string.
    std::map<QString, Named> m_named;
};
} // namespace

namespace
{
/// The description's top-level object, or the error that it is none.
bool parse(const QByteArray& json, QJsonObject& root, McDescriptionError& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Parse errors are reported at the root path "$" with Qt's message and byte offset.
    if (parseError.error != QJsonParseError::NoError)
    {
        error = {QStringLiteral("$"),
                 QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)};
        return false;
    }
    // A valid JSON array or scalar at the top is refused, because the description must be an
    // object.
    if (!document.isObject())
    {
        error = {QStringLiteral("$"), QStringLiteral("expected an object")};
        return false;
    }
    root = document.object();
    return true;
}
} // namespace

bool McBlockDescription::build(const QByteArray& json, OdDbDatabasePtr& database, McDescriptionError& error)
{
    // The out-parameter is cleared first, so on any failure the caller is left with no database.
    database.release();
    McDemoBuilder builder;
    // build places insertions unshifted; buildInto lets other callers add a shift to each
    // insertion position.
    if (!buildInto(json, builder, OdGeVector3d(), error))
        return false;
    database = builder.database();
    return true;
}

bool McBlockDescription::buildInto(const QByteArray& json, McDemoBuilder& builder, const OdGeVector3d& shift,
                                   McDescriptionError& error)
{
    QJsonObject root;
    if (!parse(json, root, error))
        return false;
    try
    {
        // The root item's path is "$", and nested items extend it, which gives paths like
        // "$.actions[0].parameter" in errors.
        Builder(builder, shift).build(McJsonItem(root, QStringLiteral("$")));
        return true;
    }
    catch (const McDescriptionError& failure)
    {
        // The first failure ends the build, so a description reports one error, and the builder's
        // drawing stays partly built.
        error = failure;
        return false;
    }
}

// Building demonstration drawings: blocks with attribute definitions, references to them placed,
// rotated, scaled and mirrored in model space, and the entities that fill them.
#pragma once

#include "db/OdDbDatabase.h"
#include "db/OdDbEntity.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"

#include <map>
#include <vector>

/// Where a block reference goes: position, rotation (radians, counter-clockwise) and scale factors
/// (a negative X factor mirrors).
struct McPlacement
{
    McPlacement(const OdGePoint3d& position = OdGePoint3d::kOrigin, double rotation = 0.0,
                const OdGeScale3d& scale = OdGeScale3d())
        : position(position), rotation(rotation), scale(scale)
    {
    }

    OdGePoint3d position;
    double rotation;
    OdGeScale3d scale;
};

/// Makes a new database and fills it. Entity makers take a palette colour index (256 "by layer",
/// 0 "by block": entities of a block drawn in the colour of each reference).
class McDemoBuilder
{
public:
    static constexpr OdUInt16 kByLayer = 256;
    static constexpr OdUInt16 kByBlock = 0;

    McDemoBuilder();

    OdDbDatabasePtr database() const { return m_database; }

    /// Adds the block name with its base point at origin holding entities (in order); answers its id.
    OdDbObjectId defineBlock(const OdString& name, const OdGePoint3d& origin, const std::vector<OdDbEntityPtr>& entities);
    /// Appends entity to model space; answers its id.
    OdDbObjectId addToModelSpace(OdDbEntity* entity);
    /// Inserts the block blockName into model space with colour, and gives the reference one
    /// attribute per non-constant attribute definition of the block, placed from the definition;
    /// values (by tag) replace the default texts. Answers the reference's id; null when there is no
    /// such block.
    OdDbObjectId insert(const OdString& blockName, const McPlacement& placement,
                        const std::map<OdString, OdString>& values = {}, OdUInt16 color = kByLayer);
    /// The same into the block ownerName (nested blocks); null when either block is missing.
    OdDbObjectId insertInto(const OdString& ownerName, const OdString& blockName, const McPlacement& placement,
                            const std::map<OdString, OdString>& values = {}, OdUInt16 color = kByBlock);

    // ---- entity makers ----------------------------------------------------------------------------

    static OdDbEntityPtr line(const OdGePoint2d& start, const OdGePoint2d& end, OdUInt16 color = kByBlock);
    static OdDbEntityPtr circle(const OdGePoint2d& center, double radius, OdUInt16 color = kByBlock);
    /// Angles in radians, counter-clockwise from start to end.
    static OdDbEntityPtr arc(const OdGePoint2d& center, double radius, double startAngle, double endAngle,
                             OdUInt16 color = kByBlock);
    /// A lightweight polyline through points; bulges (optional) per vertex.
    static OdDbEntityPtr polyline(const std::vector<OdGePoint2d>& points, bool closed, OdUInt16 color = kByBlock,
                                  const std::vector<double>& bulges = {});
    /// A solid-filled hatch with one boundary loop.
    static OdDbEntityPtr solidHatch(const std::vector<OdGePoint2d>& boundary, OdUInt16 color = kByBlock);
    static OdDbEntityPtr text(const OdGePoint2d& position, double height, const OdString& text,
                              OdUInt16 color = kByBlock);
    /// An attribute definition whose default text is defaultText.
    static OdDbEntityPtr attributeDefinition(const OdString& tag, const OdString& prompt, const OdString& defaultText,
                                             const OdGePoint2d& position, double height, OdUInt16 color = kByBlock);

private:
    OdDbObjectId blockId(const OdString& name) const;
    OdDbObjectId insertIntoBlock(const OdDbObjectId& ownerId, const OdString& blockName, const McPlacement& placement,
                            const std::map<OdString, OdString>& values, OdUInt16 color);

    OdDbDatabasePtr m_database;
};

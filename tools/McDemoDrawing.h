// The sample drawing of `mcell demo`: a small office plan made of blocks with attributes, inserted
// rotated, scaled and mirrored.
#pragma once

#include "db/OdDbDatabase.h"

class McDemoBuilder;

/// Builds the sample drawing. Blocks: DESK (attribute NAME), CHAIR, DOOR (customizable: a base point
/// at the hinge and an alignment along the wall, each with its grip), TAG (attribute NUMBER) and
/// PLANT (a solid hatch); model space holds the room, a title and the references.
class McDemoDrawing
{
public:
    static OdDbDatabasePtr build();

private:
    static void defineBlocks(McDemoBuilder& builder);
    static void customizeDoor(OdDbDatabase* database, const OdDbObjectId& doorId);
    static void drawRoom(McDemoBuilder& builder);
    static void placeFurniture(McDemoBuilder& builder);
};

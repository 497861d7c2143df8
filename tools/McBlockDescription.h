// Customizable blocks described in JSON (docs/block-descriptions.md): the reader that builds the
// block, its graph and a few insertions into a new drawing, through the module's classes, as the
// block editor and the edit of a reference would.
#pragma once

#include "McBlockDescriptionJson.h"

#include "ge/OdGeVector3d.h"

#include "db/OdDbDatabase.h"

#include <QByteArray>

/// Reads block descriptions.
class McDemoBuilder;

class McBlockDescription
{
public:
    /// Builds the drawing json describes: the block with its entities, made a master block whose
    /// graph holds the parameters (with value sets and grips) and the actions (with selection sets
    /// and frames), then the insertions, each given its values through a block instance of its own.
    /// True with the new drawing in database; false with the first error (the JSON path of the
    /// offending item and what is wrong with it), database then being null.
    static bool build(const QByteArray& json, OdDbDatabasePtr& database, McDescriptionError& error);
    /// The same into the drawing of builder, every insertion moved by shift (for a sheet of several
    /// blocks). On failure the drawing keeps what was built before the error.
    static bool buildInto(const QByteArray& json, McDemoBuilder& builder, const OdGeVector3d& shift,
                          McDescriptionError& error);
};

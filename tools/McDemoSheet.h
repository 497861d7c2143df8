// The sheet of `mcell demo` that shows the customizable blocks of tools/blocks side by side.
#pragma once

#include "McBlockDescriptionJson.h"

#include "db/OdDbDatabase.h"

#include <QByteArray>

/// Builds the sheet: one row per block description (door, table, fitting, desk, arm), each a label
/// and the description's insertions at their values, rotated and mirrored ones among them.
class McDemoSheet
{
public:
    /// The names of the descriptions, in row order.
    static QStringList descriptionNames();
    /// The JSON text of the description name ("door"); empty when there is none.
    static QByteArray description(const QString& name);
    /// The sheet; null with error when a description cannot be built.
    static OdDbDatabasePtr build(McDescriptionError& error);
};

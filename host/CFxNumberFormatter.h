// The number formatter of a drawing database: how numbers appear in texts the host generates
// (for example the running number appended to a generated name).
#pragma once

#include "CFxString.h"

#include "base/OdTypes.h"

#include <memory>

class OdDbDatabase;

/// Renders numbers as text for one database. The default renders integers as plain decimal digits
/// ("-" for negatives, no grouping, no locale); the host may install its own for a database.
class CFxNumberFormatter
{
public:
    virtual ~CFxNumberFormatter() = default;

    /// The formatter of db: the one installed for it, else the default (also for a null db).
    /// The reference stays valid until another formatter is installed for db.
    static CFxNumberFormatter& Get(const OdDbDatabase* db);
    /// Installs formatter for db (null removes it, so db uses the default again) and answers the
    /// previous one. Whoever creates a database's formatter removes it when the database goes away.
    static std::shared_ptr<CFxNumberFormatter> Install(const OdDbDatabase* db,
                                                       std::shared_ptr<CFxNumberFormatter> formatter);

    /// The integer as text.
    virtual CFxString FormatInteger(OdInt64 value) const;
};

// The customizable block references of a drawing with their properties: what mcell props lists
// and mcell set changes.
#pragma once

#include "database/FxDbCustBlockReferenceProperty.h"

#include "db/OdDbDatabase.h"

#include <QString>
#include <QVector>

#include <memory>

class CFxCustBlockUtilsImpl;

/// One customizable block reference and its properties (as CFxDbCustBlockReference lists them).
struct McReference
{
    OdDbObjectId id;
    QString handle;    ///< hexadecimal ("2A")
    QString master;    ///< the name of the customizable block it inserts
    QString block;     ///< the name of the block it shows (the master or a block instance)
    OdDbObjectId blockId; ///< the block it shows
    QString layout;    ///< the name of the layout block holding it
    OdArray<CFxDbCustBlockReferencePropertyPtr> properties;

    /// The property named name (case ignored), or null.
    CFxDbCustBlockReferencePropertyPtr find(const QString& name) const;
    /// The property names, in order, for messages.
    QString names() const;
};

/// Finding customizable block references.
class McReferenceProperties
{
public:
    /// While alive, the module's utilities service is installed (the reference interfaces reach the
    /// drawing through it): the one already installed, else one of its own.
    class ServiceScope
    {
    public:
        ServiceScope();
        ~ServiceScope();
        ServiceScope(const ServiceScope&) = delete;
        ServiceScope& operator=(const ServiceScope&) = delete;
        CFxCustBlockUtilsImpl* service() const { return m_service; }

    private:
        std::unique_ptr<CFxCustBlockUtilsImpl> m_own;
        CFxCustBlockUtilsImpl* m_service = nullptr;
    };

    /// Every customizable block reference of the layouts (model space, paper spaces) of database,
    /// layouts in table order, references in drawing order.
    static QVector<McReference> collect(OdDbDatabase* database);
    /// The reference with the hexadecimal handle: false with error set when handle is not a
    /// handle, names no object, names an object that is not a block reference, or a reference of
    /// a block that is not customizable.
    static bool find(OdDbDatabase* database, const QString& handle, McReference& reference, QString& error);
    /// Whether database holds the storage of customizable blocks.
    static bool hasStorage(OdDbDatabase* database);

private:
    static McReference describe(const OdDbObjectId& referenceId, const QString& layout);
};

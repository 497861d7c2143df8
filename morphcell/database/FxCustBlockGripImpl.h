// The data common to every grip element.
#pragma once

#include "database/FxCustBlockElementImpl.h"

#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

/// Element data plus the fields every grip has.
class CFxCustBlockGripImpl : public CFxCustBlockElementImpl
{
public:
    CFxCustBlockGripImpl();
    ~CFxCustBlockGripImpl() override;

    /// Where the grip is drawn relative to its key point, as defined (filed).
    OdGeVector3d m_definitionOffset;
    /// The direction of the grip's arrow, as defined (filed).
    OdGeVector3d m_definitionDirection;
    /// The key point in the definition (filed).
    OdGePoint3d m_definedPosition;
    OdGeVector3d m_currentOffset;
    OdGeVector3d m_currentDirection;
    /// The key point at the start of the evaluation.
    OdGePoint3d m_currentPosition;
    /// Where the user dragged the key point to (the current position when nothing was dragged).
    OdGePoint3d m_updatedPosition;
    /// Filed from graph format 0.3 on.
    bool m_bInsertionPointCyclingEnabled = true;
    /// Always 0; filed.
    OdInt32 m_reserved = 0;
};

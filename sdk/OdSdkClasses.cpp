// The SDK's run-time classes of the database layer, registered when the library is loaded, in this
// fixed order (parents first). They stay registered for the life of the process.
#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbField.h"
#include "db/OdDbIdMapping.h"
#include "db/OdDbObjectReactor.h"
#include "db/OdDbProxyObject.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "ed/OdEdCommandStack.h"
#include "ed/OdEditorImpl.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "db/OdDbEntity.h"
#include "entities/OdDbCurve.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbPoint.h"
#include "entities/OdDbFace.h"
#include "entities/OdDbSolid.h"
#include "entities/OdDbSpline.h"
#include "entities/OdDbLeader.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDb3dPolyline.h"
#include "entities/OdDbMInsertBlock.h"
#include "entities/OdDbHatch.h"
#include "entities/OdDbDimension.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbRotatedDimension.h"
#include "entities/OdDb3PointAngularDimension.h"
#include "entities/OdDbMline.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbMText.h"
#include "grip/OdDbGripPointsPE.h"
#include "rx/OdRxDynamicLinker.h"
#include "rx/OdRxEvent.h"

namespace
{
using SdkClass = void (*)();

// Each class becomes a lambda without captures, turned into a plain function pointer, so the table
// holds only calls to T::rxInit.
template <class T> constexpr SdkClass sdkClass()
{
    return [] { T::rxInit(); };
}

// Entries run from top to bottom, and each class is placed after the classes it builds on. For
// example, OdDbEntity comes before OdDbCurve, which comes before OdDbLine. OdDbVertexPolyline
// comes before both OdDb2dPolyline and OdDb3dPolyline. A new class goes below its parents. Classes
// whose headers are not included here, such as OdDbText or OdRxModule, reach this file through the
// other headers.
const SdkClass kSdkClasses[] = {
    sdkClass<OdResBuf>(),
    sdkClass<OdDbDatabase>(),
    sdkClass<OdDbObject>(),
    sdkClass<OdDbObjectReactor>(),
    sdkClass<OdDbDictionary>(),
    sdkClass<OdDbXrecord>(),
    sdkClass<OdDbProxyObject>(),
    sdkClass<OdDbSymbolTable>(),
    sdkClass<OdDbSymbolTableRecord>(),
    sdkClass<OdDbRegAppTable>(),
    sdkClass<OdDbRegAppTableRecord>(),
    sdkClass<OdDbEntity>(),
    sdkClass<OdDbCurve>(),
    sdkClass<OdDbLine>(),
    sdkClass<OdDbArc>(),
    sdkClass<OdDbCircle>(),
    sdkClass<OdDbEllipse>(),
    sdkClass<OdDbPolyline>(),
    sdkClass<OdDbPoint>(),
    sdkClass<OdDbFace>(),
    sdkClass<OdDbSolid>(),
    sdkClass<OdDbSpline>(),
    sdkClass<OdDbLeader>(),
    sdkClass<OdDbVertexPolyline>(),
    sdkClass<OdDb2dPolyline>(),
    sdkClass<OdDb3dPolyline>(),
    sdkClass<OdDbHatch>(),
    sdkClass<OdDbDimension>(),
    sdkClass<OdDbAlignedDimension>(),
    sdkClass<OdDbRotatedDimension>(),
    sdkClass<OdDb3PointAngularDimension>(),
    sdkClass<OdDbMline>(),
    sdkClass<OdDbGripPointsPE>(),
    sdkClass<OdRxEventReactor>(),
    sdkClass<OdRxEvent>(),
    sdkClass<OdDbIdMapping>(),
    sdkClass<OdDbIdMappingIter>(),
    sdkClass<OdRxModule>(),
    sdkClass<OdRxDynamicLinker>(),
    sdkClass<OdEdCommandContext>(),
    sdkClass<OdEdCommand>(),
    sdkClass<OdEdCommandStackReactor>(),
    sdkClass<OdEdCommandStack>(),
    sdkClass<OdEditorReactor>(),
    sdkClass<OdEditorImpl>(),
    sdkClass<OdDbBlockTable>(),
    sdkClass<OdDbBlockTableRecord>(),
    sdkClass<OdDbField>(),
    sdkClass<OdDbText>(),
    sdkClass<OdDbAttributeDefinition>(),
    sdkClass<OdDbAttribute>(),
    sdkClass<OdDbMText>(),
    sdkClass<OdDbBlockReference>(),
    sdkClass<OdDbMInsertBlock>(),
    sdkClass<OdDbDxfUnknownObject>(),
    sdkClass<OdDbDxfUnknownEntity>(),
    sdkClass<OdDbDxfTable>(),
    sdkClass<OdDbDxfTableRecord>(),
    sdkClass<OdDbDxfFileData>(),
};

// Exists only so that its constructor can run the whole table once, in array order.
struct SdkClassRegistration
{
    SdkClassRegistration()
    {
        for (SdkClass registerClass : kSdkClasses)
            registerClass();
    }
};

// A namespace-scope object, so its constructor runs during static initialization of this library.
// It comes after kSdkClasses in the same file, so the table is already filled in. Nothing in its
// destruction undoes the registration.
const SdkClassRegistration g_registration;
} // namespace

// Fixed DWG object types of the drawing format, by class name (classes are looked up when asked,
// so entries of classes registered later or not at all are harmless).
#include "db/OdDbDwgClassTypes.h"

#include "rx/OdRxClass.h"

namespace
{
struct DwgClassType
{
    int type;
    const wchar_t* className;
};

const DwgClassType kDwgClassTypes[] = {
    {1, L"OdDbText"},
    {2, L"OdDbAttribute"},
    {3, L"OdDbAttributeDefinition"},
    {7, L"OdDbBlockReference"},
    {8, L"OdDbMInsertBlock"},
    {15, L"OdDb2dPolyline"},
    {16, L"OdDb3dPolyline"},
    {17, L"OdDbArc"},
    {18, L"OdDbCircle"},
    {19, L"OdDbLine"},
    {21, L"OdDbRotatedDimension"},
    {22, L"OdDbAlignedDimension"},
    {23, L"OdDb3PointAngularDimension"},
    {27, L"OdDbPoint"},
    {28, L"OdDbFace"},
    {31, L"OdDbSolid"},
    {35, L"OdDbEllipse"},
    {36, L"OdDbSpline"},
    {42, L"OdDbDictionary"},
    {44, L"OdDbMText"},
    {45, L"OdDbLeader"},
    {47, L"OdDbMline"},
    {48, L"OdDbBlockTable"},
    {49, L"OdDbBlockTableRecord"},
    {66, L"OdDbRegAppTable"},
    {67, L"OdDbRegAppTableRecord"},
    {77, L"OdDbPolyline"},
    {78, L"OdDbHatch"},
    {79, L"OdDbXrecord"},
};
} // namespace

OdRxClass* odrxGetClassForDwgType(int dwgType)
{
    for (const DwgClassType& entry : kDwgClassTypes)
    {
        if (entry.type == dwgType)
            return odrxGetClass(entry.className);
    }
    return nullptr;
}

int odrxGetDwgTypeForClass(const OdRxClass* cls)
{
    if (!cls)
        return 0;
    for (const DwgClassType& entry : kDwgClassTypes)
    {
        if (cls->name() == entry.className)
            return entry.type;
    }
    return 0;
}

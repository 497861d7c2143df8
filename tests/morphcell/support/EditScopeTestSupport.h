// A drawing for the tests of the edit scope and the reference interfaces: the storage's door block
// with a width (a linear parameter whose grip stretches the leaf and moves the handle) and a look
// (a visibility parameter with the states A, B and C; B hides the handle), plus the host's pieces
// those tests set up: the utilities service, a solver that answers as told, recorded warnings and
// the drawing saved as text. Included by one test file per executable.
#pragma once

#include "StorageTestSupport.h"

#include "FxCustBlockEditorHelper.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockVisibilityParameter.h"

#include "AssertionRecorder.h"
#include "FxAssocNetworkUtils.h"
#include "FxSystemServices.h"

#include "db/OdDbSymbolTableIterator.h"
#include "dxf/OdDbDxfFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editscopetest
{
using namespace storagetest;

/// DOOR with a width stretching its leaf and moving its handle, and a look whose state B hides the
/// handle.
struct PanelDrawing : DoorDrawing
{
    int widthId = 0;
    int lookId = 0;

    PanelDrawing()
    {
        CFxDbCustBlockGraphPtr g = graph();
        CFxCustBlockLinearParameterPtr width = CFxCustBlockLinearParameter::createObject();
        g->AppendNode(width);
        width->SetName(L"Width");
        width->GetValueInfoForModify(0)->SetName(L"Width", width);
        width->SetDefinedPosition(0, OdGePoint3d(0, 0, 0));
        width->SetDefinedPosition(1, OdGePoint3d(10, 0, 0));
        CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
        g->AppendNode(grip);
        grip->SetDefindedPosition(OdGePoint3d(10, 0, 0));
        width->SetGrip(1, grip->GetElementId());
        widthId = width->GetElementId();

        CFxCustBlockStretchActionPtr stretch = CFxCustBlockStretchAction::createObject();
        g->AppendNode(stretch);
        stretch->SetParameter(widthId);
        stretch->SetParameterPointIndex(1);
        stretch->SetEntities(0, OdArray<OdDbObjectId>{leafId, handleId});
        const OdArray<OdGePoint3d> frame{OdGePoint3d(8, -1, 0), OdGePoint3d(12, 2, 0)};
        stretch->SetSelectionDefinition(0, &frame, false);
        stretch->RecalculateSelectionSetByDefinition(stretch->GetRequiredSelectionSetCount(), OdGeVector3d());

        CFxCustBlockVisibilityParameterPtr look = CFxCustBlockVisibilityParameter::createObject();
        g->AppendNode(look);
        look->SetName(L"Look");
        look->GetValueInfoForModify(0)->SetName(L"Look", look);
        CFxCustBlockVisibilityGripPtr lookGrip = CFxCustBlockVisibilityGrip::createObject();
        g->AppendNode(lookGrip);
        look->SetGrip(0, lookGrip->GetElementId());
        look->SetAssociatedEntities(OdArray<OdDbObjectId>{handleId});
        look->AddState(L"A", {}, {});
        look->AddState(L"B", OdArray<OdDbObjectId>{handleId}, {});
        look->AddState(L"C", {}, {});
        lookId = look->GetElementId();
    }

    /// The x of the leaf's end in blockId (the width the block shows).
    double widthOf(const OdDbObjectId& blockId) const { return leafLength(blockId); }

    /// The number of block table records.
    int blockCount() const
    {
        int count = 0;
        for (OdDbSymbolTableIteratorPtr it = open<OdDbBlockTable>(db->getBlockTableId())->newIterator(); !it->done(); it->step())
            ++count;
        return count;
    }

    /// Writes value into the parameter elementId (value 0) of reference through one edit scope;
    /// the answer of the scope's end, false (scope cancelled) when the graph or the value was refused.
    bool write(const OdDbObjectId& referenceId, int elementId, const OdResBufPtr& value) const
    {
        OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId, OdDb::kForWrite);
        std::unique_ptr<CFxCustBlockEditorHelper> scope = CFxCustBlockUtilsImpl::Get()->CreateEditorHelper(reference);
        CFxDbCustBlockGraphPtr copy;
        if (!scope->GetGraph(copy, OdDb::kForWrite) ||
            !CFxCustBlockParameter::cast(copy->GetNode(elementId))->SetValue(0, value))
        {
            scope->Cancel();
            return false;
        }
        return scope->End();
    }

    bool setWidth(const OdDbObjectId& referenceId, double width) const
    {
        return write(referenceId, widthId, OdResBuf::newRb(OdResBuf::kRtDouble, width));
    }

    /// The drawing as DXF text.
    std::string saved() const
    {
        std::string text;
        EXPECT_EQ(OdDbDxfFile::write(db, text), eOk);
        return text;
    }
};

/// The host's constraint solver answering as told, for the life of the object.
struct Solver
{
    bool answer = true;
    int calls = 0;
    CFxAssocNetworkUtils::Solver previous = CFxAssocNetworkUtils::SetSolver(
        [this](OdDbDatabase*, const OdDbObjectId&, const OdArray<OdGeomConstraint*>*, const OdArray<OdDbFullSubentPath>*) {
            ++calls;
            return answer;
        });
    ~Solver() { CFxAssocNetworkUtils::SetSolver(previous); }
};

/// System services without a user interface, installed for the life of the object.
struct RecordedWarnings
{
    CFxSystemServices services;
    CFxSystemServices* previous = CFxSystemServices::Set(&services);
    ~RecordedWarnings() { CFxSystemServices::Set(previous); }

    std::vector<CFxString> texts() const { return services.GetRecordedWarnings(); }
};

/// The drawing with the host's system services (recording warnings), the module's service, and a
/// solver.
struct EditScopeTest : ::testing::Test
{
    PanelDrawing drawing;
    RecordedWarnings warnings;
    CFxCustBlockUtilsImpl service;
    Solver solver;
};
} // namespace editscopetest

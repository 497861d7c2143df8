// The module's block utilities service: installation as the host's service, warnings per drawing
// and the evaluating-graph mark.
#include "FxCustBlockUtilsImpl.h"

#include <gtest/gtest.h>

TEST(CustBlockUtilsImpl, TheServiceIsInstalledWhileItLives)
{
    // Both accessors are null before the service exists; the service installs itself for its
    // lifetime and removes itself when destroyed.
    EXPECT_EQ(CFxCustBlockUtils::Get(), nullptr);
    EXPECT_EQ(CFxCustBlockUtilsImpl::Get(), nullptr);
    {
        CFxCustBlockUtilsImpl service;
        EXPECT_EQ(CFxCustBlockUtils::Get(), &service);
        EXPECT_EQ(CFxCustBlockUtilsImpl::Get(), &service);
    }
    EXPECT_EQ(CFxCustBlockUtils::Get(), nullptr);
}

TEST(CustBlockUtilsImpl, WarningBitsAreCollectedPerDrawing)
{
    CFxCustBlockUtilsImpl service;
    OdDbDatabase* first = reinterpret_cast<OdDbDatabase*>(0x10);
    OdDbDatabase* second = reinterpret_cast<OdDbDatabase*>(0x20);
    // The bits for one drawing combine by OR, so 1 and then 4 read back as 5. A null drawing keeps
    // nothing and reads 0, like a drawing that was never set.
    service.SetWarning(first, 1);
    service.SetWarning(first, 4);
    service.SetWarning(nullptr, 1);
    EXPECT_EQ(service.GetWarning(first), 5u);
    EXPECT_EQ(service.GetWarning(second), 0u);
    EXPECT_EQ(service.GetWarning(nullptr), 0u);
}

TEST(CustBlockUtilsImpl, TheEvaluatingGraphIsASingleSlot)
{
    CFxCustBlockUtilsImpl service;
    EXPECT_EQ(service.GetEvaluatingGraph(), nullptr);
    CFxDbCustBlockGraph* graph = reinterpret_cast<CFxDbCustBlockGraph*>(0x30);
    // The slot holds a single pointer: setting replaces it, and setting null empties it.
    service.SetEvaluatingGraph(graph);
    EXPECT_EQ(service.GetEvaluatingGraph(), graph);
    service.SetEvaluatingGraph(nullptr);
    EXPECT_EQ(service.GetEvaluatingGraph(), nullptr);
}

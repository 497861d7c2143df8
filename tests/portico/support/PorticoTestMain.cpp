// Test main of the portico suites: an application object for the event loop, an empty
// system configuration folder, and a quiet event log.
#include "PorticoTestSupport.h"

#include "kvEventLog.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
QString s_configRoot;
} // namespace

namespace porticotest
{
QString emptyConfigRoot()
{
    return s_configRoot;
}
} // namespace porticotest

int main(int argc, char** argv)
{
    // Settings built in this process must not read a configuration installed on the machine.
    QTemporaryDir configRoot;
    s_configRoot = configRoot.path();
    qputenv("XDG_CONFIG_DIRS", s_configRoot.toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    kvEventLog::setSink([](const QString&, kvEventLog::MessageType) {});
    return RUN_ALL_TESTS();
}

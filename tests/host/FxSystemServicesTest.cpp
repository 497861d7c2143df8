// The host's system services: the slot, alerts recorded and printed without a user interface, and
// alerts in a message box with one.
#include "FxSystemServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

// Qt's offscreen platform plugin, which the box tests show their widgets on, never frees the screen
// it makes; the leak checker of the sanitizer build is told so. Full stacks are needed for the
// plugin's name to appear in them.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

namespace
{
/// Services whose message box is only written down.
class BoxRecorder : public CFxSystemServices
{
public:
    using CFxSystemServices::CFxSystemServices;
    std::vector<std::pair<CFxString, CFxString>> boxes;
    std::vector<std::pair<CFxString, CFxString>> warningBoxes;

protected:
    void ShowMessageBox(const CFxString& title, const CFxString& text) override { boxes.emplace_back(title, text); }
    void ShowWarningBox(const CFxString& title, const CFxString& text) override { warningBoxes.emplace_back(title, text); }
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "host_FxSystemServicesTest";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
} // namespace

TEST(SystemServices, TheSlotHoldsOneAndForgetsServicesThatGoAway)
{
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    CFxSystemServices first;
    {
        CFxSystemServices second;
        EXPECT_EQ(CFxSystemServices::Set(&first), nullptr);
        EXPECT_EQ(CFxSystemServices::Set(&second), &first);
        EXPECT_EQ(GetFxSystemServices(), &second);
    }
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    CFxSystemServices::Set(&first);
    EXPECT_EQ(CFxSystemServices::Set(nullptr), &first);
}

// Rows: with or without a user interface, with or without a QApplication. A box is shown only with
// both; otherwise the alert is recorded (and printed), never blocking.
TEST(SystemServices, AnAlertIsABoxOnlyWithAUserInterfaceAndWidgets)
{
    struct Case
    {
        bool userInterface;
        bool widgets;
        bool box;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "user interface " << c.userInterface << ", widgets " << c.widgets);
        if (c.widgets)
            application();
        if (!c.widgets && QCoreApplication::instance())
            continue; // the application cannot be taken back once made; its rows come last
        BoxRecorder services(c.userInterface, CFxString(L"Quillane"));
        services.Alert(CFxString(L"Number of reset blocks: 2."));
        EXPECT_EQ(services.boxes.size(), c.box ? 1u : 0u);
        EXPECT_EQ(services.GetRecordedAlerts().size(), c.box ? 0u : 1u);
        if (c.box)
        {
            EXPECT_EQ(services.boxes[0].first, L"Quillane");
            EXPECT_EQ(services.boxes[0].second, L"Number of reset blocks: 2.");
        }
        services.ClearRecordedAlerts();
        EXPECT_TRUE(services.GetRecordedAlerts().empty());
    }
}

TEST(SystemServices, TheDefaultBoxIsAModalInformationBoxWithTheTitle)
{
    application();
    QString seenTitle;
    QString seenText;
    // The box is modal: a timer inside its event loop reads and closes it.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        box->accept();
    });
    CFxSystemServices services(true, CFxString(L"Korvel"));
    services.Alert(CFxString(L"Hello"));
    EXPECT_EQ(seenTitle, QStringLiteral("Korvel"));
    EXPECT_EQ(seenText, QStringLiteral("Hello"));
    EXPECT_TRUE(services.GetRecordedAlerts().empty());
}

TEST(SystemServices, WarningsAreRecordedWithoutAUserInterfaceAndShownInABoxWithOne)
{
    CFxSystemServices headless;
    headless.ShowWarning(L"newer drawing");
    headless.Alert(L"about a document", nullptr);
    EXPECT_EQ(headless.GetRecordedWarnings(), std::vector<CFxString>{L"newer drawing"});
    EXPECT_EQ(headless.GetRecordedAlerts(), std::vector<CFxString>{L"about a document"});
    headless.ClearRecordedWarnings();
    EXPECT_TRUE(headless.GetRecordedWarnings().empty());

    application();
    BoxRecorder withBoxes(true, L"Host");
    withBoxes.ShowWarning(L"newer drawing");
    EXPECT_TRUE(withBoxes.GetRecordedWarnings().empty());
    ASSERT_EQ(withBoxes.warningBoxes.size(), 1u);
    EXPECT_EQ(withBoxes.warningBoxes[0].first, CFxString(L"Host"));
    EXPECT_EQ(withBoxes.warningBoxes[0].second, CFxString(L"newer drawing"));
}

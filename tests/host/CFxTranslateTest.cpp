// Translation by named context through Qt's translators, with and without an application object.
#include "CFxTranslate.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Translates "Element" in context "custblock_element" only.
class ElementTranslator : public QTranslator
{
public:
    // The disambiguation and plural arguments are ignored. Any other context or text gets a null
    // QString, and the test shows the source text then comes back instead.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (std::strcmp(context, "custblock_element") == 0 && std::strcmp(sourceText, "Element") == 0)
            return QString::fromUtf8("\xC3\x89l\xC3\xA9ment \xF0\x9D\x84\x9E");
        return QString();
    }
    // Overridden so the translator does not report itself as empty, even though it has loaded no
    // file.
    bool isEmpty() const override { return false; }
};
} // namespace

TEST(CFxTranslate, WithoutApplicationAnswersTheText)
{
    // The test needs no application object to exist yet. The application in the next test is local
    // and is gone once that test ends.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(CFxTranslate::Tr("custblock_element", "Element"), L"Element");
    EXPECT_EQ(CFxTranslate::Tr("value_type", "Visibility State"), L"Visibility State");
    EXPECT_EQ(CFxTranslate::Tr("value_type", "\xC3\xA9t\xC3\xA9"), L"\u00E9t\u00E9"); // UTF-8 source text
    // A null source text gives an empty result rather than a crash.
    EXPECT_TRUE(CFxTranslate::Tr("value_type", nullptr).IsEmpty());
}

TEST(CFxTranslate, InstalledTranslatorAnswersWithinItsContext)
{
    int argc = 1;
    char name[] = "CFxTranslateTest";
    char* argv[] = {name, nullptr};
    // argc and argv must outlive the application. Both are locals of this test, as is the
    // application itself.
    QCoreApplication app(argc, argv);
    ElementTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(CFxTranslate::Tr("custblock_element", "Element"), L"\u00C9l\u00E9ment \U0001D11E");
    EXPECT_EQ(CFxTranslate::TrOd("custblock_element", "Element"), OdString(L"\u00C9l\u00E9ment \U0001D11E"));
    // The same text in another context is not translated, so the source text comes back.
    EXPECT_EQ(CFxTranslate::Tr("value_type", "Element"), L"Element");
    // The translator is removed before it is destroyed, because locals are destroyed in reverse
    // order and the translator goes first.
    QCoreApplication::removeTranslator(&translator);
}

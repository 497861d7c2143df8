// The editor's modeless-operation events: reactors hear them in order with the operation's name.
#include "ed/OdEditorImpl.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Logs each event with the reactor's name, so the order across reactors shows in one list.
class Recorder : public OdStaticRxObject<OdEditorReactor>
{
public:
    Recorder(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void modelessOperationWillStart(const OdString& text) override { m_log.push_back(m_name + " start " + text.toUtf8()); }
    void modelessOperationEnded(const OdString& text) override { m_log.push_back(m_name + " ended " + text.toUtf8()); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(EditorImplTest, ModelessOperationEventsReachTheReactorsInOrder)
{
    std::vector<std::string> log;
    Recorder a(log, "a"), b(log, "b");
    // The fire methods belong to the implementation class, so the global editor must cast to it.
    OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor());
    ASSERT_FALSE(editor.isNull());
    // b is added first and is expected to hear first; after its removal only a hears the end, and
    // once both are gone the last event reaches no one.
    editor->addReactor(&b);
    editor->addReactor(&a);
    editor->fireModelessOperationWillStart(L"_GRIP_EDIT");
    editor->removeReactor(&b);
    editor->fireModelessOperationEnded(L"_GRIP_EDIT");
    editor->removeReactor(&a);
    editor->fireModelessOperationEnded(L"_GRIP_EDIT");
    EXPECT_EQ(log, (std::vector<std::string>{"b start _GRIP_EDIT", "a start _GRIP_EDIT", "a ended _GRIP_EDIT"}));
}
} // namespace

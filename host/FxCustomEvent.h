// The host's custom event: a type and two pointer payloads, posted so that work runs once control
// is back in the event loop.
#pragma once

#include <QEvent>

/// An event the host's document manager handles. Type kCloseDocumentLater with a document as first
/// payload closes that document, outside any notification of the document itself.
class CFxCustomEvent : public QEvent
{
public:
    /// Close the document of the first payload.
    static constexpr int kCloseDocumentLater = 1283;

    CFxCustomEvent(int type, void* first, void* second = nullptr)
        : QEvent(static_cast<QEvent::Type>(type)), m_first(first), m_second(second)
    {
    }

    void* GetFirst() const { return m_first; }
    void* GetSecond() const { return m_second; }

private:
    void* m_first;
    void* m_second;
};

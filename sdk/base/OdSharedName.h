// Names that many objects carry with few distinct values (the layer and linetype of entities):
// one copy of each text for the whole process.
#pragma once

#include "base/OdString.h"

/// A text shared by every holder of an equal text: a pointer wide, copied without allocating.
/// The distinct texts are kept until the process ends (drawings hold a few dozen such names).
class OdSharedName
{
public:
    /// The empty text.
    OdSharedName();
    explicit OdSharedName(const OdString& text) : m_text(&intern(text)) {}

    OdSharedName& operator=(const OdString& text)
    {
        m_text = &intern(text);
        return *this;
    }

    const OdString& str() const { return *m_text; }
    operator const OdString&() const { return *m_text; }
    bool isEmpty() const { return m_text->isEmpty(); }

private:
    /// The one kept copy equal to text (safe from any thread).
    static const OdString& intern(const OdString& text);

    const OdString* m_text;
};

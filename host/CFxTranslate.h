// Translation of user-visible texts through Qt's translators, by named context.
#pragma once

#include "CFxString.h"

/// Translation of the module's user-visible texts.
class CFxTranslate
{
public:
    /// The translation of text (UTF-8) in context (for example "custblock_element") by the
    /// translators installed in the application; text itself when there is no translation or no
    /// application object. A null text answers an empty string.
    static CFxString Tr(const char* context, const char* text);
    /// As Tr, as an OdString.
    static OdString TrOd(const char* context, const char* text) { return Tr(context, text).ToOdString(); }
};

// Translation through QCoreApplication::translate, which needs no application object.
#include "CFxTranslate.h"

#include <QCoreApplication>

CFxString CFxTranslate::Tr(const char* context, const char* text)
{
    if (!text)
        return CFxString();
    return CFxString(QCoreApplication::translate(context, text));
}

// Instance context: the virtual destructor's home.
#include "database/FxDbCustBlockGraphInstanceContext.h"

CFxDbCustBlockGraphInstanceContext::~CFxDbCustBlockGraphInstanceContext() = default;

// The registered creator of user-defined values.
#include "FxCustBlockUserDefinedValueCreator.h"

CFxCustBlockUserDefinedValueCreator* CFxCustBlockUserDefinedValueCreator::m_pUserDefinedCreator = nullptr;

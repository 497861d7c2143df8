// The module's block utilities service: installation, warnings and the evaluating-graph mark.
#include "FxCustBlockUtilsImpl.h"

CFxCustBlockUtilsImpl::CFxCustBlockUtilsImpl()
{
    CFxCustBlockUtils::Set(this);
}

CFxCustBlockUtilsImpl::~CFxCustBlockUtilsImpl()
{
    if (CFxCustBlockUtils::Get() == this)
        CFxCustBlockUtils::Set(nullptr);
}

CFxCustBlockUtilsImpl* CFxCustBlockUtilsImpl::Get()
{
    return dynamic_cast<CFxCustBlockUtilsImpl*>(CFxCustBlockUtils::Get());
}

void CFxCustBlockUtilsImpl::SetWarning(OdDbDatabase* database, unsigned int bits)
{
    if (database)
        m_warnings[database] |= bits;
}

unsigned int CFxCustBlockUtilsImpl::GetWarning(OdDbDatabase* database) const
{
    const auto found = m_warnings.find(database);
    return found == m_warnings.end() ? 0 : found->second;
}

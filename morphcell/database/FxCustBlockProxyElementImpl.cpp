// Proxy element data: constructors' home.
#include "database/FxCustBlockProxyElementImpl.h"

CFxCustBlockProxyElementImpl::CFxCustBlockProxyElementImpl() = default;
CFxCustBlockProxyElementImpl::~CFxCustBlockProxyElementImpl() = default;

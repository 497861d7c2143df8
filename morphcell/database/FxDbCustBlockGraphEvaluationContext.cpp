// Evaluation context: the virtual destructor's home.
#include "database/FxDbCustBlockGraphEvaluationContext.h"

CFxDbCustBlockGraphEvaluationContext::~CFxDbCustBlockGraphEvaluationContext() = default;

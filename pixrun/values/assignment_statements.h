// The two statements that act on variables directly: C (compute) and D (dimension).
#pragma once

#include "pixrun/values/expression.h"

namespace pixrun {

// C:target=expression;target=expression;... with the cursor after the colon. Earlier
// assignments stay done when a later one fails.
void RunCompute(Expression& expression);

// D:name(size), name$(size), ... (commas optional). `paragraph_aligned` (modifier X)
// starts string storage on a 16-byte boundary.
void RunDimension(Expression& expression, bool paragraph_aligned);

}  // namespace pixrun

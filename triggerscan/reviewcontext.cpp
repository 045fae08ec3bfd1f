/*
 * Hands out the one process-wide context, a function-local static built on first use, so every
 * caller shares the same fields.
 */
#include "triggerscan/reviewcontext.h"

RapReviewContext& rapContext() {
    static RapReviewContext context;
    return context;
}


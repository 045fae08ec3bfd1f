#pragma once
// The library-wide values through which the entry points hand the trigger
// rules (and, later, the review window and its save) what one review works
// on. One set per process, shared by every mdsRAPs instance; each entry point
// overwrites only the fields it sets. The library borrows what it is handed
// and never closes or releases it.
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <memory>

struct RapReviewContext {
    // Item collection whose values the trigger rules test: the caller's, or
    // the one the library loaded itself, kept until an entry point replaces it.
    std::shared_ptr<MDSVarCollection> MDSVars;

    QString apppath;          // application folder, ending in the separator
    QString rugs_progid;      // grouper class name for the save's RUG run
    QString userid;
    bool viewOnly = false;
    bool displayWarnings = false;
    bool trackingEnabled = false;
    QString currentcase;      // qid
    QString reabstraction;    // reabstra
};

RapReviewContext& rapContext();

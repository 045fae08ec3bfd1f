#pragma once
// The interface of the test plug-in's class.
#include "platform/com/com.h"

#include <QString>

class IGreeter : public virtual com::Object {
public:
    virtual QString Greet(const QString& name) = 0;
    // Counts live greeters, so tests see when an object is released.
    virtual int LiveCount() = 0;
};

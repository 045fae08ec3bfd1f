#pragma once
// The grouper interface: one MDS record in, its RUG-III group out. A
// grouper is created by class name (default "tierscore.rug512") and used
// only through this interface, so another implementation can take its
// place.
//
// Each property has a getter and, where it can be assigned, an overload of
// the same name taking the assigned value. Assignments convert the value
// (text, 16-bit integer, 32-bit floating point) and fail with the runtime's
// conversion error (13, 6, 94) when they cannot; an assignment only
// stores, except that assigning the record also cuts its items.
//
// Usage: assign MdsRecord, CalcType ("Mcare", "Hier" or "Index", any case),
// QuarterlyFlag (0 or 1) and CmiArray, call RugCalc, then read Error
// before Rugs: 0 means a group; 1 calculation type, 2 all-zero CMI set,
// 3 quarterly flag, 4 assessment type not classifiable.
#include "platform/com/com.h"
#include "platform/runtime/variant.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace com {

class _Rug512 : public virtual Object {
public:
    // The CMI set: 50 entries indexed 0 to 49; entry 0 is never read.
    virtual QList<float> CmiArray() const = 0;
    // Entries 1 to 49 take elements 1 to 49 of `values` in order (element 0
    // and elements beyond 49 are not read). Fails with 9 when elements are
    // missing; entries copied before a failing element keep their values.
    virtual void CmiArray(const QList<rt::Variant>& values) = 0;

    virtual QString MdsRecord() const = 0;
    virtual void MdsRecord(const rt::Variant& value) = 0;

    virtual void RugCalc() = 0;

    // As assigned, not normalised.
    virtual QString CalcType() const = 0;
    virtual void CalcType(const rt::Variant& value) = 0;

    virtual int16_t QuarterlyFlag() const = 0;
    virtual void QuarterlyFlag(const rt::Variant& value) = 0;

    // Results of the last RugCalc.
    virtual QString Rugs() const = 0;
    virtual float CmiValue() const = 0;
    virtual int16_t AdlSum() const = 0;
    virtual int16_t CpsSum() const = 0;
    virtual int16_t Error() const = 0;

    // Constants: the code suffix appended to every stored group, and the
    // grouper's own version.
    virtual QString RugsVersion() const = 0;
    virtual QString DllVersion() const = 0;
};

}  // namespace com

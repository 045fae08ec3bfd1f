#pragma once
// The grouper object. All objects of the process share one grouper state,
// and creating an object starts that state afresh.
#include "platform/com/rug512.h"

namespace tierscore {

class Rug512 : public com::_Rug512 {
public:
    Rug512();

    QList<float> CmiArray() const override;
    void CmiArray(const QList<rt::Variant>& values) override;
    QString MdsRecord() const override;
    void MdsRecord(const rt::Variant& value) override;
    void RugCalc() override;
    QString CalcType() const override;
    void CalcType(const rt::Variant& value) override;
    int16_t QuarterlyFlag() const override;
    void QuarterlyFlag(const rt::Variant& value) override;
    QString Rugs() const override;
    QString RugsVersion() const override;
    float CmiValue() const override;
    int16_t AdlSum() const override;
    int16_t CpsSum() const override;
    QString DllVersion() const override;
    int16_t Error() const override;
};

}  // namespace tierscore

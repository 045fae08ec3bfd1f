// The grouper as its callers see it: loaded from the program folder by
// class name and used only through the grouper interface.
#include "platform/com/com.h"
#include "platform/com/rug512.h"
#include "platform/runtime/error.h"
#include "tierscore/tests/record.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tierscore::test {
namespace {

TEST(GrouperPlugin, CreatedByClassNameWithoutRegardToCase) {
    const char* bin = std::getenv("MDS_BIN_DIR");
    if (!bin) GTEST_SKIP() << "MDS_BIN_DIR is not set";
    com::SetPluginFolder(QString::fromLocal8Bit(bin));

    std::shared_ptr<com::_Rug512> rug = com::CreateObjectAs<com::_Rug512>("TierScore.RUG512");
    ASSERT_TRUE(rug);
    EXPECT_EQ(rug->RugsVersion(), "07");
    EXPECT_EQ(rug->DllVersion(), "1.11");

    QList<rt::Variant> cmi;
    for (int k = 0; k <= 49; ++k) cmi.append(rt::Variant(double(k)));
    rug->MdsRecord(Rec().adl(5, 5, 5, 3).set("i1z", "1").text());
    rug->CalcType("mcare");
    rug->QuarterlyFlag(0);
    rug->CmiArray(cmi);
    rug->RugCalc();
    EXPECT_EQ(rug->Error(), 0);
    // Special care at ADL 18 (SSC, entry 18) outranks PE1 (entry 36) only
    // in the hierarchy; by index PE1 wins.
    EXPECT_EQ(rug->Rugs(), "PE1");
    EXPECT_EQ(rug->CmiValue(), 36.0f);
    EXPECT_EQ(rug->AdlSum(), 18);

    std::shared_ptr<com::_Rug512> again = com::CreateObjectAs<com::_Rug512>("tierscore.rug512");
    ASSERT_TRUE(again);
    again->MdsRecord(Rec().adl(5, 5, 5, 3).set("i1z", "1").text());
    again->CalcType("HIER");
    again->RugCalc();
    EXPECT_EQ(again->Rugs(), "SSC");

    try {
        com::CreateObject("tierscore.rug513");
        ADD_FAILURE() << "created an unknown class";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::err::CannotCreateObject);
    }
}

}  // namespace
}  // namespace tierscore::test

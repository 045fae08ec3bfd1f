// Entry point of the grouper plug-in: makes its class creatable by name.
#include "platform/com/com.h"
#include "tierscore/rug512.h"

extern "C" __attribute__((visibility("default"))) void mds_com_register() {
    com::RegisterClass(QStringLiteral("tierscore.rug512"),
                       [] { return std::static_pointer_cast<com::Object>(std::make_shared<tierscore::Rug512>()); });
}

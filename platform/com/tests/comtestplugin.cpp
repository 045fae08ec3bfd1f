// A plug-in for the component tests: registers "comtestplugin.Greeter"
// and a class that implements no interface the tests ask for.
#include "platform/com/com.h"
#include "platform/com/tests/greeter.h"

namespace {

int live = 0;

class Greeter : public IGreeter {
public:
    Greeter() { ++live; }
    ~Greeter() override { --live; }
    QString Greet(const QString& name) override { return "Hello, " + name; }
    int LiveCount() override { return live; }
};

class Plain : public com::Object {};

}  // namespace

extern "C" __attribute__((visibility("default"))) void mds_com_register() {
    com::RegisterClass("comtestplugin.Greeter", [] { return std::make_shared<Greeter>(); });
    com::RegisterClass("comtestplugin.Plain", [] { return std::make_shared<Plain>(); });
}

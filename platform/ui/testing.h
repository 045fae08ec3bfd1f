#pragma once
// GoogleTest helper: installs a fresh scripted prompter for the scope and
// fails the test, at the end of the scope, on every prompt that was not
// expected and every expectation left unused.
//
//   ui::testing::ScriptedPrompterGuard prompts;
//   prompts->expectBox("Delete this resident?", ui::vbNo);
//   ... code under test ...
//   EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Question);
#include "platform/ui/scriptedprompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui::testing {

class ScriptedPrompterGuard {
public:
    ScriptedPrompterGuard() : prompter_(std::make_shared<ScriptedPrompter>()) {
        previous_ = setPrompter(prompter_);
    }
    ~ScriptedPrompterGuard() {
        setPrompter(previous_);
        for (const QString& f : prompter_->failures()) ADD_FAILURE() << f.toStdString();
        for (const QString& e : prompter_->unusedExpectations())
            ADD_FAILURE() << "Expected prompt never shown: " << e.toStdString();
    }
    ScriptedPrompterGuard(const ScriptedPrompterGuard&) = delete;
    ScriptedPrompterGuard& operator=(const ScriptedPrompterGuard&) = delete;

    ScriptedPrompter* operator->() const { return prompter_.get(); }
    ScriptedPrompter& operator*() const { return *prompter_; }
    ScriptedPrompter& prompter() const { return *prompter_; }

private:
    std::shared_ptr<ScriptedPrompter> prompter_;
    std::shared_ptr<Prompter> previous_;
};

}  // namespace ui::testing

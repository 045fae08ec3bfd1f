/*
 * Tests how message-box style flags are decoded, and the scripted prompter that answers prompts
 * from a queue of expectations during tests. BarePrompter and ui::testing::ScriptedPrompterGuard
 * both install a ui::ScriptedPrompter through ui::setPrompter and put the previous prompter back
 * when they go out of scope; the guard also reports problems to gtest, while BarePrompter leaves
 * them for the test to inspect. A prompt that does not match the next expectation throws rt::Error
 * with UnexpectedPromptError, is still recorded, and adds one message to failures() and to the
 * failure hook. errorOf turns that throw into its error number so a case can compare it.
 */
#include "platform/ui/msgbox.h"
#include "platform/ui/scriptedprompter.h"
#include "platform/ui/testing.h"

#include "platform/runtime/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Installs a bare scripted prompter (no gtest guard), so the tests can
// look at its failures without failing themselves.
class BarePrompter {
public:
    // The prompter that was installed is kept so the destructor can restore it, so each loop
    // iteration in a table test starts from the same state.
    BarePrompter() : p(std::make_shared<ui::ScriptedPrompter>()) { previous = ui::setPrompter(p); }
    ~BarePrompter() { ui::setPrompter(previous); }
    std::shared_ptr<ui::ScriptedPrompter> p;

private:
    std::shared_ptr<ui::Prompter> previous;
};

// Returns the rt::Error number that f throws, or 0 when f returns normally; exceptions of other
// types are not caught and propagate.
long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Each row lists a style and what it should decode to; for example vbYesNoCancel |
// vbDefaultButton2 gives default button 2, which answers vbNo. The last row keeps defaultButton at
// 3, but the answer falls back to the first button, OK.
TEST(MsgBoxStyle, FlagsGiveButtonsIconAndDefault) {
    struct Case {
        int style;
        ui::Buttons buttons;
        ui::Icon icon;
        int defaultButton;
        int defaultAnswer;
    };
    const Case cases[] = {
        {ui::vbOKOnly, ui::Buttons::OKOnly, ui::Icon::None, 1, ui::vbOK},
        {ui::vbOKCancel | ui::vbCritical, ui::Buttons::OKCancel, ui::Icon::Critical, 1, ui::vbOK},
        {ui::vbAbortRetryIgnore | ui::vbDefaultButton3, ui::Buttons::AbortRetryIgnore, ui::Icon::None, 3,
         ui::vbIgnore},
        {ui::vbYesNoCancel | ui::vbExclamation | ui::vbDefaultButton2, ui::Buttons::YesNoCancel,
         ui::Icon::Exclamation, 2, ui::vbNo},
        {ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::Buttons::YesNo, ui::Icon::Question, 2, ui::vbNo},
        {ui::vbRetryCancel | ui::vbInformation, ui::Buttons::RetryCancel, ui::Icon::Information, 1, ui::vbRetry},
        // A default beyond the last button is the first button.
        {ui::vbOKOnly | ui::vbDefaultButton3, ui::Buttons::OKOnly, ui::Icon::None, 3, ui::vbOK},
    };
    for (const Case& c : cases) {
        const ui::Box box = ui::MakeBox("t", c.style, "T");
        // The style is streamed into each expectation so that a failing row can be identified.
        EXPECT_EQ(box.buttons, c.buttons) << c.style;
        EXPECT_EQ(box.icon, c.icon) << c.style;
        EXPECT_EQ(box.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(box.defaultAnswer(), c.defaultAnswer) << c.style;
    }
    // The original's answer numbers.
    EXPECT_EQ(ui::vbOK, 1);
    EXPECT_EQ(ui::vbYes, 6);
    EXPECT_EQ(ui::vbNo, 7);
}

TEST(ScriptedPrompter, YesNoBoxAnsweredNoIsRecorded) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Sets the program title so the first box, which is shown without a title, takes "Assessments"
    // as its title.
    ui::SetAppTitle("Assessments");
    prompts->expectBox("Delete this resident?", ui::vbNo);
    // expectBoxContaining matches on a substring, so the second box's longer text satisfies it.
    prompts->expectBoxContaining("locked", ui::vbRetry);

    EXPECT_EQ(ui::MsgBox("Delete this resident?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("The file is locked by another user.", ui::vbRetryCancel | ui::vbCritical, "Backup"),
              ui::vbRetry);

    // boxes() lists only the message boxes that were shown, in the order they were shown.
    const std::vector<ui::Box> boxes = prompts->boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Delete this resident?");
    EXPECT_EQ(boxes[0].title, "Assessments") << "an empty title is the program's title";
    EXPECT_EQ(boxes[0].icon, ui::Icon::Question);
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(boxes[0].defaultButton, 2);
    // Format: icon, buttons, default button, quoted title, then the text; failure messages reuse
    // this form.
    EXPECT_EQ(boxes[0].toString(), "[Question YesNo default=2] \"Assessments\": Delete this resident?");
    EXPECT_EQ(boxes[1].title, "Backup");
    EXPECT_EQ(prompts->boxTexts(),
              (QStringList{"Delete this resident?", "The file is locked by another user."}));
    // Resets the title so later tests do not inherit it.
    ui::SetAppTitle(QString());
}

// Each row is one way a prompt can fall outside the script: nothing left to expect, different
// text, substring not found, a different kind of prompt, an answer with no matching button (No on
// an OK-only box), or an unexpected file dialog.
TEST(ScriptedPrompter, PromptsOutsideTheScriptAreFailures) {
    struct Case {
        const char* name;
        std::function<void(ui::ScriptedPrompter&)> script;
        std::function<void()> shown;
    };
    const Case cases[] = {
        {"no expectation left", [](ui::ScriptedPrompter&) {}, [] { ui::MsgBox("Surprise"); }},
        {"another text", [](ui::ScriptedPrompter& s) { s.expectBox("Save changes?", ui::vbYes); },
         [] { ui::MsgBox("Discard changes?", ui::vbYesNo); }},
        {"text not contained", [](ui::ScriptedPrompter& s) { s.expectBoxContaining("locked", ui::vbOK); },
         [] { ui::MsgBox("Done."); }},
        {"another kind", [](ui::ScriptedPrompter& s) { s.expectInput("x"); }, [] { ui::MsgBox("Done."); }},
        {"answer the box has no button for", [](ui::ScriptedPrompter& s) { s.expectBox(ui::vbNo); },
         [] { ui::MsgBox("Done.", ui::vbOKOnly); }},
        {"dialog not expected", [](ui::ScriptedPrompter&) {}, [] { ui::ShowOpen({}); }},
    };
    for (const Case& c : cases) {
        BarePrompter bare;
        QStringList hooked;
        bare.p->setFailureHook([&hooked](const QString& m) { hooked << m; });
        // The script is applied before the prompt is shown, so the mismatch is detected when the
        // prompt is shown.
        c.script(*bare.p);
        EXPECT_EQ(errorOf(c.shown), ui::ScriptedPrompter::UnexpectedPromptError) << c.name;
        ASSERT_EQ(bare.p->failures().size(), 1) << c.name;
        EXPECT_EQ(hooked, bare.p->failures()) << c.name;
        // The prompt is recorded even though it failed.
        EXPECT_EQ(bare.p->prompts().size(), 1u) << c.name;
    }
}

TEST(ScriptedPrompter, FailureMessageNamesTheBoxAndWhatWasExpected) {
    BarePrompter bare;
    bare.p->expectBox("Save changes?", ui::vbYes);
    // The thrown error is discarded because only the recorded message is checked here.
    errorOf([] { ui::MsgBox("Discard changes?", ui::vbYesNo | ui::vbQuestion, "Edit"); });
    ASSERT_EQ(bare.p->failures().size(), 1);
    // The message is "Unexpected ", then the box's toString(), then the description of the waiting
    // expectation in parentheses.
    EXPECT_EQ(bare.p->failures()[0],
              "Unexpected [Question YesNo default=1] \"Edit\": Discard changes? "
              "(expected message box with text \"Save changes?\" answered Yes)");
    // A failing prompt consumes nothing: the expectation is still waiting.
    EXPECT_EQ(bare.p->unusedExpectations(), QStringList{"message box with text \"Save changes?\" answered Yes"});
}

TEST(ScriptedPrompterGuard, ReportsUnexpectedPromptsAndUnusedExpectations) {
    // The address of the current prompter is saved so the test can check at the end that the guard
    // restored it.
    ui::Prompter* before = &ui::prompter();

    // EXPECT_NONFATAL_FAILURE catches the nonfatal gtest failure that the guard raises inside the
    // block, so this test itself still passes.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScriptedPrompterGuard prompts;
            try {
                // The unexpected box throws rt::Error; the catch lets the block finish, so the
                // check is made on the guard's reported failure.
                ui::MsgBox("Not in the script");
            } catch (const rt::Error&) {
            }
        },
        "Unexpected [NoIcon OKOnly default=1]");
    // Nothing is shown in this block, so the failure can only come from the guard when it goes out
    // of scope with an expectation still unused.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScriptedPrompterGuard prompts;
            prompts->expectBox("Never shown", ui::vbOK);
        },
        "Expected prompt never shown: message box with text \"Never shown\" answered OK");

    // The prompter installed before the guard is back.
    EXPECT_EQ(&ui::prompter(), before);
}

TEST(ScriptedPrompter, InputBoxAndDialogsAnswerFromTheScript) {
    ui::testing::ScriptedPrompterGuard prompts;
    ui::SetAppTitle("Assessments");
    // Each expect call returns the prompter so the calls can be chained. The ui calls below
    // consume the expectations in this order; expectInputCancel makes InputBox return empty text,
    // and expectPrinter(std::nullopt) makes ShowPrinter return no value.
    prompts->expectInput("Smith")
        .expectInputCancel()
        .expectOpenFile("/data/in.txt")
        .expectSaveFile("")
        .expectFolder("/backup")
        .expectPrinter(ui::PrintChoice{"Office", 2})
        .expectPrinter(std::nullopt)
        .expectColor(QColor(Qt::red));

    EXPECT_EQ(ui::InputBox("Last name:", QString(), "Doe"), "Smith");
    EXPECT_EQ(ui::InputBox("Last name:"), "") << "Cancel gives an empty text";
    EXPECT_EQ(ui::ShowOpen({"Import", "Text (*.txt)|*.txt"}), "/data/in.txt");
    EXPECT_EQ(ui::ShowSave({"Export"}), "");
    EXPECT_EQ(ui::ShowFolder("Backup folder"), "/backup");
    EXPECT_EQ(ui::ShowPrinter(), (ui::PrintChoice{"Office", 2}));
    EXPECT_FALSE(ui::ShowPrinter().has_value());
    EXPECT_EQ(ui::ShowColor(), QColor(Qt::red));

    // prompts() records every kind of prompt; the first is the InputBox, and its defaultText holds
    // the third argument passed to InputBox.
    const auto& first = prompts->prompts().front();
    EXPECT_EQ(first.kind, ui::ScriptedPrompter::Kind::InputBox);
    EXPECT_EQ(first.box.text, "Last name:");
    EXPECT_EQ(first.box.title, "Assessments");
    EXPECT_EQ(first.defaultText, "Doe");
    // Eight prompts were shown, but none of them was a message box.
    EXPECT_TRUE(prompts->boxes().empty());
    ui::SetAppTitle(QString());
}

TEST(ShowHelp, ShowsAnExistingPageAndReportsAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath("raps.hlp"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Writes a page with an anchor named "12", the topic requested below.
    page.write("<html><body><a name=\"12\">Topic</a></body></html>");
    page.close();

    ui::testing::ScriptedPrompterGuard prompts;
    // Found whatever the letter case of the name.
    EXPECT_TRUE(ui::ShowHelp(dir.filePath("RAPS.HLP"), "12"));
    // helps() records each help page shown: box.text holds the file path and defaultText holds the
    // topic.
    ASSERT_EQ(prompts->helps().size(), 1u);
    EXPECT_EQ(prompts->helps()[0].box.text, dir.filePath("raps.hlp"));
    EXPECT_EQ(prompts->helps()[0].defaultText, "12");

    // For a missing file with a custom message, the box shows that message and ShowHelp returns
    // false.
    prompts->expectBox("The RAPs help file could not be found.", ui::vbOK);
    EXPECT_FALSE(ui::ShowHelp(dir.filePath("missing.hlp"), "1", "The RAPs help file could not be found."));
    prompts->expectBoxContaining("missing.hlp", ui::vbOK);
    EXPECT_FALSE(ui::ShowHelp(dir.filePath("missing.hlp")));
    EXPECT_EQ(prompts->boxes().back().icon, ui::Icon::Exclamation);
}

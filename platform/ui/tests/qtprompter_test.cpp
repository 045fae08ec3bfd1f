/*
 * Drives the real Qt dialogs through the ui functions and checks how styles, keys and answers map.
 * whenShown arms a polling timer before the blocking call; the dialog's own exec loop fires it,
 * and the callback inspects or answers the dialog. The fixture installs a QtPrompter for each test
 * and restores the previous prompter afterwards.
 */
#include "platform/ui/msgbox.h"
#include "platform/ui/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the first modal window of type W once it is shown.
template <class W>
void whenShown(std::function<void(W*)> act) {
    // Unparented and deleted by itself with deleteLater; it checks every 10 ms and gives up after
    // 500 checks, about five seconds, without calling act.
    auto* timer = new QTimer;
    // The counter sits in a shared_ptr because the non-mutable lambda cannot change a captured
    // int, but it can change the int the pointer points to.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

class QtPrompterTest : public ::testing::Test {
protected:
    void SetUp() override { previous = ui::setPrompter(std::make_shared<ui::QtPrompter>()); }
    void TearDown() override { ui::setPrompter(previous); }
    std::shared_ptr<ui::Prompter> previous;
};

}  // namespace

TEST_F(QtPrompterTest, RealBoxShowsTheStyleAndAnswersTheClickedButton) {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    // Runs inside MsgBox's modal loop, so the captured locals are still alive when it writes them.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        noButton->click();
    });
    const int answer = ui::MsgBox("Delete this resident?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                  "Residents");
    EXPECT_EQ(answer, ui::vbNo);
    EXPECT_EQ(text, "Delete this resident?");
    EXPECT_EQ(title, "Residents");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(defaultButton, noButton) << "the second button is the default";
}

TEST_F(QtPrompterTest, EscapeAnswersCancelWhereThereIsOne) {
    struct Case {
        int style;
        int answer;
    };
    const Case cases[] = {
        {ui::vbYesNoCancel, ui::vbCancel},
        {ui::vbOKCancel | ui::vbDefaultButton1, ui::vbCancel},
        {ui::vbOKOnly | ui::vbInformation, ui::vbOK},
    };
    for (const Case& c : cases) {
        // A new watcher is armed for each case because each one fires once and then deletes
        // itself.
        whenShown<QMessageBox>([](QMessageBox* box) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
        });
        EXPECT_EQ(ui::MsgBox("Continue?", c.style, "T"), c.answer) << c.style;
    }
}

TEST_F(QtPrompterTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    whenShown<QInputDialog>([](QInputDialog* d) {
        d->setTextValue("Smith");
        d->accept();
    });
    EXPECT_EQ(ui::InputBox("Last name:", "Search", "Doe"), "Smith");

    whenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    // A rejected dialog comes back from the prompter as nullopt and from InputBox as "", the same
    // value an accepted empty text would give.
    EXPECT_EQ(ui::InputBox("Last name:", "Search", "Doe"), "");
}

TEST(QtFilter, CommonDialogFiltersBecomeQtFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*", "Text files (*.txt);;All files (*.*)"},
        {"MDS files|*.mds;*.txt", "MDS files (*.mds *.txt)"},
        {"", ""},
    };
    // The empty filter has no description and pattern pair, so it gives an empty Qt filter.
    for (const auto& [in, out] : cases) EXPECT_EQ(ui::QtFilter(in), out) << in;
}

/*
 * Tests the alert and save dialog calls from the program's side down to the presenter that shows
 * them. Most tests install a fake presenter, which records each request and returns a prepared
 * answer; a hook lets a test act while an alert is still open. With it they check how parameters
 * are translated, how the modal state begins and ends, and how cooperative threads run or wait
 * around an open alert. The last two tests use real Qt dialogs instead, answered by timers that
 * are queued before the blocking call.
 */
#include "Dialogs.h"

#include "Files.h"
#include "HostApp.h"
#include "HostDialogs.h"
#include "HostModal.h"
#include "LThread.h"
#include "LambdaThread.h"
#include "UNavServicesDialogs.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the person: records what is shown and answers as the test says.
class FakePresenter : public Host::DialogPresenter {
public:
    // The request is stored before the hook runs, so a hook can tell from alerts.size() which
    // alert it is in. The modal state is noted here because it has ended by the time the test gets
    // control back.
    SInt16 PresentAlert(const Host::AlertRequest& request) override
    {
        alerts.push_back(request);
        modalDuringAlert = Host::ModalActive();
        if (duringAlert) duringAlert();
        return alertAnswer;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest& request) override
    {
        saves.push_back(request);
        modalDuringSave = Host::ModalActive();
        return saveAnswer;
    }

    std::vector<Host::AlertRequest> alerts;
    std::vector<Host::SaveRequest> saves;
    SInt16 alertAnswer = kAlertStdAlertOKButton;
    std::optional<std::string> saveAnswer;
    // Runs inside PresentAlert, so the alert stays open until it returns. Left empty, the alert is
    // answered at once.
    std::function<void()> duringAlert;
    bool modalDuringAlert = false;
    bool modalDuringSave = false;
};

class DialogsTest : public ::testing::Test {
protected:
    // Only the address is handed over and the presenter is a member of the fixture, so TearDown
    // has to withdraw it before the fixture is destroyed.
    void SetUp() override { Host::SetDialogPresenter(&presenter); }
    void TearDown() override { Host::SetDialogPresenter(nullptr); }

    // The record the program's alerts pass: one "OK" button, centred on the parent.
    static AlertStdAlertParamRec ProgramParams()
    {
        // The cancel item is named although the cancel text is null. It is the text that makes a
        // button, so the request is expected to carry cancel item 0.
        return AlertStdAlertParamRec{false,
                                     false,
                                     nullptr,
                                     reinterpret_cast<ConstStringPtr>("\x02OK"),
                                     nullptr,
                                     nullptr,
                                     kAlertStdAlertOKButton,
                                     kAlertStdAlertCancelButton,
                                     kWindowCenterOnParentWindow};
    }
    // The literal's first byte is its length and isn't checked here: "\x0dTest running." counts 13
    // characters. A hex escape swallows any hex digits that follow, so text beginning with a to f
    // needs a literal of its own: "\x05alert" would begin with the byte 0x5a.
    static ConstStr255Param P(const char* counted) { return reinterpret_cast<ConstStr255Param>(counted); }

    FakePresenter presenter;
};

TEST_F(DialogsTest, PlainAlertShowsItsTextsWithOneOkButton)
{
    const AlertStdAlertParamRec params = ProgramParams();
    // Starts at a value that is no button, so the call must have written the answer.
    SInt16 item = -1;
    EXPECT_EQ(StandardAlert(kAlertPlainAlert, P("\x0dTest running."), P("\x0eStop it first."), &params, &item), noErr);
    EXPECT_EQ(item, kAlertStdAlertOKButton);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    const Host::AlertRequest& a = presenter.alerts[0];
    EXPECT_EQ(a.type, kAlertPlainAlert);
    EXPECT_EQ(a.message, "Test running.");
    EXPECT_EQ(a.explanation, "Stop it first.");
    EXPECT_EQ(a.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(a.defaultItem, kAlertStdAlertOKButton);
    EXPECT_EQ(a.cancelItem, 0) << "no cancel button was asked for";
    EXPECT_EQ(a.position, 0xA80A);
    EXPECT_FALSE(a.movable);
    EXPECT_TRUE(presenter.modalDuringAlert);
    EXPECT_FALSE(Host::ModalActive()) << "the modal state ends with the alert";
}

TEST_F(DialogsTest, AlertButtonsFollowTheirTexts)
{
    AlertStdAlertParamRec params = ProgramParams();
    // These two constants ask for the standard labels, "OK" and "Cancel"; the third button has a
    // text of its own.
    params.defaultText = kAlertDefaultOKText;
    params.cancelText = kAlertDefaultCancelText;
    params.otherText = P("\x04Skip");
    presenter.alertAnswer = kAlertStdAlertOtherButton;
    SInt16 item = 0;
    StandardAlert(kAlertCautionAlert, P("\x01M"), nullptr, &params, &item);
    EXPECT_EQ(item, kAlertStdAlertOtherButton);
    const Host::AlertRequest& a = presenter.alerts.at(0);
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"OK", "Cancel", "Skip"}));
    EXPECT_EQ(a.items, (std::vector<SInt16>{1, 2, 3}));
    EXPECT_EQ(a.cancelItem, kAlertStdAlertCancelButton);
    EXPECT_EQ(a.explanation, "");

    // Without a parameter record there is one OK button, and the caller may also pass null for the
    // item.
    StandardAlert(kAlertNoteAlert, P("\x01N"), nullptr, nullptr, nullptr);
    EXPECT_EQ(presenter.alerts.at(1).buttons, std::vector<std::string>{"OK"});
}

TEST_F(DialogsTest, NoModalDialogOpensInsideAnother)
{
    // Each result starts as the opposite of what is expected, so a call that leaves it alone fails
    // the test.
    OSErr innerAlert = noErr;
    SInt16 innerItem = -1;
    bool innerSave = true;
    // With a path ready, a save dialog that did open would return true; false therefore means
    // refused, not cancelled.
    presenter.saveAnswer = "/tmp/never-used.log";
    presenter.duringAlert = [&] {
        // Called from within the outer alert on the same thread. Waiting for a turn would never
        // end here, as the outer alert can't close before this hook returns, so an error comes
        // back at once.
        innerAlert = StandardAlert(kAlertPlainAlert, P("\x05inner"), nullptr, nullptr, &innerItem);
        UNavServicesDialogs::LFileDesignator designator;
        innerSave = designator.AskDesignateFile(P("\x00"));
    };
    const AlertStdAlertParamRec params = ProgramParams();
    EXPECT_EQ(StandardAlert(kAlertPlainAlert, P("\x05outer"), nullptr, &params, nullptr), noErr);
    EXPECT_EQ(innerAlert, modalDialogActiveErr);
    EXPECT_EQ(innerItem, 0);
    EXPECT_FALSE(innerSave);
    EXPECT_EQ(presenter.alerts.size(), 1u) << "the inner alert was never shown";
    EXPECT_TRUE(presenter.saves.empty());
}

// The person takes their time: the presenter's own event loop runs until `done` (or a
// few seconds pass), as a dialog's loop runs until it is answered.
void WaitLikeAPerson(const std::function<bool()>& done)
{
    Host::EnsureApplication();
    QEventLoop loop;
    QTimer poll;
    // Tied to poll as its sender, so the connection ends with this function and the captured
    // references aren't used afterwards.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(2);
    // Upper limit of 3 seconds: if `done` never holds, the caller's expectation fails instead of
    // the test hanging.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
}

// A worker's transfers go on while an alert is up: its figures are the storage's alone.
TEST_F(DialogsTest, AWorkerKeepsRunningWhileAnAlertIsUp)
{
    // Plain variables are enough, since cooperative threads change over only where they give up
    // control. They are captured by reference, so the worker must have ended before the test
    // returns.
    int turns = 0;
    bool stop = false;
    bool done = false;
    StartThread([&] {
        while (!stop) {
            ++turns;
            LThread::Yield();
        }
        done = true;
    });
    int turnsWhileUp = 0;
    presenter.duringAlert = [&] {
        const int before = turns;
        // The hook never yields by itself, so these 50 turns can only come about through the event
        // loop it runs.
        WaitLikeAPerson([&] { return turns - before >= 50; });
        turnsWhileUp = turns - before;
    };
    const AlertStdAlertParamRec params = ProgramParams();
    EXPECT_EQ(StandardAlert(kAlertPlainAlert,
                            P("\x05"
                              "alert"),
                            nullptr, &params, nullptr),
              noErr);
    EXPECT_GE(turnsWhileUp, 50);
    stop = true;
    // Lets the worker see `stop` and leave its loop while the captured locals still exist.
    ThreadScheduler::RunUntil([&] { return done; });
    EXPECT_TRUE(done);
}

// An alert of a cooperative thread (the timer thread, a worker) also lets the workers run;
// the event loop's thread waits meanwhile, and a second thread's alert waits for the first
// to close instead of being lost.
TEST_F(DialogsTest, AThreadsAlertHoldsTheEventLoopAndASecondAlertWaitsItsTurn)
{
    int turns = 0;
    bool stop = false;
    int finished = 0;
    bool mainBack = false;
    // Starts as true, so the test passes only if the hook ran and found the main thread still
    // waiting.
    bool mainBackWhileUp = true;
    bool secondAsked = false;
    int turnsWhileUp = 0;
    // 1 stands for "not returned yet"; the wait further down relies on it, as success is noErr.
    OSErr firstResult = 1, secondResult = 1;
    presenter.duringAlert = [&] {
        // The second alert comes through the same hook with two requests recorded, and is answered
        // straight away.
        if (presenter.alerts.size() != 1) return;
        const int before = turns;
        // `secondAsked` is set right before the second StandardAlert with no yield between. Once
        // it can be seen here, that thread has already given up control inside its call, so the
        // two alerts really overlap.
        WaitLikeAPerson([&] { return secondAsked && turns - before >= 50; });
        turnsWhileUp = turns - before;
        mainBackWhileUp = mainBack;
    };
    const AlertStdAlertParamRec params = ProgramParams();
    StartThread([&] {
        firstResult = StandardAlert(kAlertPlainAlert,
                                    P("\x05"
                                      "first"),
                                    nullptr, &params, nullptr);
        ++finished;
    });
    StartThread([&] {
        while (!stop) {
            ++turns;
            LThread::Yield();
        }
        ++finished;
    });
    StartThread([&] {
        while (presenter.alerts.empty()) LThread::Yield();
        // Reached only after the first alert has been recorded, which fixes the order of the two
        // messages checked below.
        secondAsked = true;
        secondResult = StandardAlert(kAlertPlainAlert, P("\x06second"), nullptr, &params, nullptr);
        ++finished;
    });
    // Hands control to the new threads. If this came back while the first alert was open,
    // `mainBack` would be true when the hook samples it.
    LThread::Yield();
    mainBack = true;
    // The counting worker is stopped only after both alerts have returned, since the first one
    // waits for its turns.
    ThreadScheduler::RunUntil([&] { return firstResult != 1 && secondResult != 1; });
    stop = true;
    // All three threads must be finished before the locals they refer to go out of scope.
    ThreadScheduler::RunUntil([&] { return finished == 3; });
    EXPECT_EQ(finished, 3);
    EXPECT_GE(turnsWhileUp, 50);
    EXPECT_FALSE(mainBackWhileUp) << "the event loop's thread ran inside another thread's dialog";
    EXPECT_EQ(firstResult, noErr);
    EXPECT_EQ(secondResult, noErr);
    ASSERT_EQ(presenter.alerts.size(), 2u);
    EXPECT_EQ(presenter.alerts[0].message, "first");
    EXPECT_EQ(presenter.alerts[1].message, "second");
}

TEST_F(DialogsTest, SaveDialogAnswersWithThePathOrCancels)
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType('TEXT');
    // Points at the designator's own options, so changes made before asking show up in the
    // request.
    NavDialogOptions* options = designator.GetDialogOptions();
    ASSERT_NE(options, nullptr);
    options->dialogOptionFlags = kNavNoTypePopup;
    // 0x21 is 33, the number of characters in the title. The copy also takes the closing zero
    // byte, which the length leaves out.
    const char title[] = "\x21Select Log File Name and Location";
    std::memcpy(options->windowTitle, title, sizeof title);

    // No path means the person cancelled: the call returns false and no chosen path is kept.
    presenter.saveAnswer = std::nullopt;
    EXPECT_FALSE(designator.AskDesignateFile(P("\x00")));
    EXPECT_TRUE(designator.GetChosenPath().empty());

    presenter.saveAnswer = "/srv/logs/run 1.log";
    EXPECT_TRUE(
        designator.AskDesignateFile(P("\x07"
                                      "run.log")));
    EXPECT_EQ(designator.GetChosenPath(), "/srv/logs/run 1.log");

    ASSERT_EQ(presenter.saves.size(), 2u);
    const Host::SaveRequest& s = presenter.saves[1];
    EXPECT_EQ(s.windowTitle, "Select Log File Name and Location");
    EXPECT_EQ(s.defaultName, "run.log");
    EXPECT_EQ(s.fileType, FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(s.optionFlags, kNavNoTypePopup);
    EXPECT_EQ(presenter.saves[0].defaultName, "");
    EXPECT_TRUE(presenter.modalDuringSave);
    EXPECT_FALSE(Host::ModalActive());
}

TEST_F(DialogsTest, ChosenFileComesBackAsAnFSSpecOfItsFolderAndName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    // An FSSpec holds a name of at most 63 characters, so the row with 64 is one too long.
    const struct {
        std::string chosen;
        const char* name;  // the FSSpec's name; null: an empty FSSpec
    } cases[] = {
        {dir + "/new run.log", "new run.log"},        // not there yet
        {dir + "/a:b.log", "a/b.log"},                // a ":" in a POSIX name is "/" here
        {dir + "/" + std::string(64, 'x'), nullptr},  // longer than an FSSpec holds
        {dir + "/gone/x.log", nullptr},               // its folder does not exist
    };
    for (const auto& c : cases) {
        presenter.saveAnswer = c.chosen;
        UNavServicesDialogs::LFileDesignator designator;
        // True even for the rows without a usable FSSpec: the choice itself succeeded, and only
        // its conversion yields an empty record.
        ASSERT_TRUE(designator.AskDesignateFile(P("\x00")));
        FSSpec spec;
        // Filled with a pattern so that a zero vRefNum must have been written by GetFileSpec;
        // untouched, it would read 0x5555.
        std::memset(&spec, 0x55, sizeof spec);
        designator.GetFileSpec(spec);
        const std::string name(reinterpret_cast<const char*>(spec.name) + 1, spec.name[0]);
        if (c.name == nullptr) {
            EXPECT_EQ(spec.vRefNum, 0) << c.chosen;
            EXPECT_EQ(name, "") << c.chosen;
            continue;
        }
        EXPECT_EQ(name, c.name);
        EXPECT_NE(spec.vRefNum, 0);
        // The way back must restore the POSIX name, so "a/b.log" turns into "a:b.log" again.
        EXPECT_EQ(Files::POSIXPathOfSpec(spec), c.chosen);
    }
}

}  // namespace

#include "HostApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

// Qt's own presenter, answered by a timer the way a person would click.
TEST(QtDialogs, AlertRunsModallyAndReportsTheButtonClicked)
{
    Host::EnsureApplication();
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    parent.show();
    QString shownText;
    bool modalWhileUp = false;
    QWidget* boxParent = nullptr;
    // Queued first, because StandardAlert blocks; it fires once the alert's own event loop is
    // running. The click then closes the box and lets the call return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text() + "|" + box->informativeText();
        modalWhileUp = Host::ModalActive();
        boxParent = box->parentWidget();
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    const AlertStdAlertParamRec params{false,
                                       false,
                                       nullptr,
                                       reinterpret_cast<ConstStringPtr>("\x02OK"),
                                       nullptr,
                                       nullptr,
                                       1,
                                       2,
                                       kWindowCenterOnParentWindow};
    SInt16 item = 0;
    EXPECT_EQ(StandardAlert(kAlertPlainAlert, reinterpret_cast<ConstStr255Param>("\x04Main"),
                            reinterpret_cast<ConstStr255Param>("\x07"
                                                               "Details"),
                            &params, &item),
              noErr);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(shownText, "Main|Details");
    EXPECT_TRUE(modalWhileUp);
    EXPECT_EQ(boxParent, &parent) << "the alert belongs to the front window";
}

TEST(QtDialogs, SaveDialogReturnsTheChosenPathOrFalseOnCancel)
{
    // The file dialog remembers its state in the user's settings: keep them out of it.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Kept so that the variable can be put back at the end; later tests in this process share the
    // environment.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Host::EnsureApplication();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType('TEXT');
    EXPECT_FALSE(designator.AskDesignateFile(reinterpret_cast<ConstStr255Param>("\x00")));

    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // Otherwise an existing file of that name would bring up a question that nobody answers.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectFile(QStringLiteral("/tmp/iot-save-test.log"));
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs
        // the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    const char t[] = "\x05Title";
    std::memcpy(designator.GetDialogOptions()->windowTitle, t, sizeof t);
    EXPECT_TRUE(designator.AskDesignateFile(reinterpret_cast<ConstStr255Param>("\x00")));
    EXPECT_EQ(designator.GetChosenPath(), "/tmp/iot-save-test.log");
    EXPECT_EQ(title, "Title");
    if (savedConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace

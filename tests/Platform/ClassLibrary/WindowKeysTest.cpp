/*
 * Sends Qt key events to a window's content widget and compares the event records that arrive at
 * the window's keyboard target. Each row gives one Qt key press and the records expected from it,
 * in order. The recorder has to be made the target before the event is sent.
 */
#include <gtest/gtest.h>

#include "Events.h"
#include "HostTesting.h"
#include "LCommander.h"
#include "LWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

namespace {

// The window's keyboard target: keeps every key record it gets.
class KeyRecorder : public LCommander {
public:
    explicit KeyRecorder(LCommander* super) : LCommander(super) {}
    Boolean HandleKeyPress(const EventRecord& event) override
    {
        events.push_back(event);
        // Reports the key as handled.
        return true;
    }
    std::vector<EventRecord> events;
};

// A record as the target should see it. The kind defaults to keyDown, so only the auto-repeat row
// has to name another.
struct Expected {
    UInt8 charCode;
    UInt8 keyCode;
    EventModifiers modifiers;
    EventKind what = keyDown;
};

// The text is what Qt would deliver with the key, in UTF-8. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool autoRepeat;
    std::vector<Expected> records;
};

// A key pressed in a window reaches its target as the key-down records of the platform:
// named keys with their character and key codes, Ctrl as the command key, typed text one
// record per UTF-8 byte.
class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, ReachTheTargetAsKeyRecords)
{
    const KeyCase& row = GetParam();
    auto* window = new LWindow(SWindowInfo(), nullptr);
    auto* target = new KeyRecorder(window);
    window->Show();
    LCommander::SwitchTarget(target);
    QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString::fromUtf8(row.text), row.autoRepeat);
    // sendEvent returns only after the event has been handled, so the event can live on the stack
    // and the records are complete on the next line.
    QCoreApplication::sendEvent(Host::GetContentWidget(window), &press);
    // Stops the test on a wrong count, because the loop indexes the received records by the
    // expected number.
    ASSERT_EQ(target->events.size(), row.records.size());
    for (size_t i = 0; i < row.records.size(); ++i) {
        const EventRecord& got = target->events[i];
        const Expected& want = row.records[i];
        EXPECT_EQ(got.what, want.what) << i;
        EXPECT_EQ(UInt8(got.message & charCodeMask), want.charCode) << i;
        // The message holds the character code in its low byte and the key code in the byte above,
        // hence the shift: 0x2400 becomes 0x24.
        EXPECT_EQ(UInt8((got.message & keyCodeMask) >> 8), want.keyCode) << i;
        EXPECT_EQ(got.modifiers, want.modifiers) << i;
    }
    EXPECT_TRUE(press.isAccepted());
    delete window;
}

// With Ctrl, Qt's text for J is the control character 0x0A, yet the record must carry 'j', or 'J'
// with Shift. Return and Enter have the same text and differ only by Qt key. The two UTF-8 bytes
// of one accented letter become two records with equal modifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    testing::Values(
        KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r", false, {{kReturnCharCode, vkey_Return, 0}}},
        KeyCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", false, {{kEnterCharCode, vkey_Enter, 0}}},
        KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, {{kEscapeCharCode, vkey_Escape, 0}}},
        KeyCase{"Clear", Qt::Key_Clear, Qt::NoModifier, "", false, {{kClearCharCode, vkey_Clear, 0}}},
        KeyCase{"ShiftHome", Qt::Key_Home, Qt::ShiftModifier, "", false, {{kHomeCharCode, vkey_Home, shiftKey}}},
        KeyCase{"ForwardDelete", Qt::Key_Delete, Qt::NoModifier, "", false, {{kDeleteCharCode, vkey_FwdDelete, 0}}},
        KeyCase{"LeftArrow", Qt::Key_Left, Qt::NoModifier, "", false, {{kLeftArrowCharCode, vkey_Left, 0}}},
        KeyCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", false, {{kPageDownCharCode, vkey_PageDown, 0}}},
        KeyCase{"CtrlPeriod", Qt::Key_Period, Qt::ControlModifier, ".", false, {{'.', vkey_Period, cmdKey}}},
        KeyCase{"CtrlLetter", Qt::Key_J, Qt::ControlModifier, "\x0a", false, {{'j', 0, cmdKey}}},
        KeyCase{"CtrlShiftLetter",
                Qt::Key_J,
                Qt::ControlModifier | Qt::ShiftModifier,
                "\x0a",
                false,
                {{'J', 0, EventModifiers(cmdKey | shiftKey)}}},
        KeyCase{"MetaLetter", Qt::Key_J, Qt::MetaModifier, "j", false, {{'j', 0, controlKey}}},
        KeyCase{"AltTextByBytes",
                Qt::Key_E,
                Qt::AltModifier,
                "\xc3\xa9",
                false,
                {{0xC3, 0, optionKey}, {0xA9, 0, optionKey}}},
        KeyCase{"AutoRepeat", Qt::Key_K, Qt::NoModifier, "k", true, {{'k', 0, 0, autoKey}}}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

}  // namespace

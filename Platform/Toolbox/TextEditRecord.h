// The text-edit record behind TextEdit: the text, the selection, line layout, key handling
// and the undoable typing action. Plain C++, no drawing: the TextEdit calls and the
// text-edit view draw it through QuickDraw.
//
// Offsets are byte offsets into the text. The text is UTF-8; the caret moves, and backspace
// and forward delete remove, whole characters (a lead byte with its continuation bytes).
// Lines end at a carriage return (0x0D) or a line feed; with a wrap width, long lines also
// break after the last blank that fits.
#pragma once

#include "MacTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextEditRecord {
public:
    // The pixel width of a run of text in the record's font.
    using Measure = std::function<SInt32(std::string_view)>;

    // The longest text a record holds (the offsets are 16-bit).
    static constexpr SInt32 kMaxLength = 32767;

    // Key codes the record acts on; every other character code is typed.
    enum : UInt8 {
        kHome = 0x01,
        kEnd = 0x04,
        kBackspace = 0x08,
        kLeftArrow = 0x1C,
        kRightArrow = 0x1D,
        kUpArrow = 0x1E,
        kDownArrow = 0x1F,
    };

    TextEditRecord();

    const std::string& Text() const { return mText; }
    SInt32 Length() const { return SInt32(mText.size()); }
    SInt32 SelStart() const { return mSelStart; }
    SInt32 SelEnd() const { return mSelEnd; }

    // Replaces the whole text (cut at kMaxLength on a character boundary); the insertion
    // point goes to the end. Not undoable; it forgets the last typing action.
    void SetText(std::string_view text);
    // Selects [start, end) after putting the ends in order and within the text.
    void SetSelect(SInt32 start, SInt32 end);
    void SelectAll() { SetSelect(0, Length()); }

    // One typed key: a character replaces the selection; backspace deletes the selection
    // or the character before the insertion point; the arrows move the insertion point,
    // Home and End to the start and end of its line. Typing and backspace are part of the
    // open typing action. A character of several UTF-8 bytes comes one byte a key: it is
    // typed only when the whole character fits, so the text never holds a broken one.
    void Key(UInt8 charCode);
    // Whether typing the first byte of `typed` keeps the text within limit bytes and whole
    // characters (a continuation byte fits only after the lead byte it belongs to).
    bool CharacterFits(std::string_view typed, SInt32 limit) const;
    // Deletes the selection (nothing when it is empty), as part of the typing action.
    void Delete();
    // Forward delete: the selection, or the character after the insertion point.
    void ForwardDelete();
    // Replaces the selection with the text (paste; cut at the limit on a character
    // boundary); its own undoable step.
    void Replace(std::string_view text);
    // The selected text.
    std::string SelectedText() const { return mText.substr(mSelStart, mSelEnd - mSelStart); }

    // Undo of the last typing action; undoing again redoes it.
    bool CanUndo() const { return mUndo.valid; }
    bool UndoIsRedo() const { return mUndo.undone; }
    void Undo();

    // Line layout. A wrap width of 0 breaks lines at line ends only.
    void SetLayout(SInt32 wrapWidth, Measure measure);
    SInt32 LineCount() const { return SInt32(mLineStarts.size()); }
    SInt32 LineStart(SInt32 line) const { return mLineStarts[line]; }
    // End of a line's text, line-end character excluded.
    SInt32 LineEnd(SInt32 line) const;
    SInt32 LineOfOffset(SInt32 offset) const;
    // Horizontal position of an offset within its line, in pixels.
    SInt32 OffsetX(SInt32 offset) const;
    // The offset nearest to position x on the line.
    SInt32 OffsetAtX(SInt32 line, SInt32 x) const;
    // The widest line, in pixels.
    SInt32 WidestLine() const;

    // Mouse selection: a click puts the insertion point at the offset (extending from the
    // anchor when extend is set); a drag extends from the anchor of the last click.
    void Click(SInt32 offset, bool extend);
    // A double click: selects the word at the offset (or the one character there that is
    // not part of a word).
    void SelectWord(SInt32 offset);
    void DragTo(SInt32 offset);

private:
    struct State {
        std::string text;
        SInt32 selStart = 0;
        SInt32 selEnd = 0;
    };
    struct UndoStep {
        bool valid = false;
        bool undone = false;
        State other;  // the state Undo brings back
    };

    void BeginTyping();
    void EndTyping() { mTypingOpen = false; }
    void ReplaceRange(SInt32 start, SInt32 end, std::string_view text);
    SInt32 PrevChar(SInt32 offset) const;
    SInt32 NextChar(SInt32 offset) const;
    SInt32 Boundary(SInt32 offset) const;
    SInt32 RoomForTyping() const;
    bool ContinuesCharacter() const;
    void Relayout();
    void MoveVertically(int direction);

    std::string mText;
    SInt32 mSelStart = 0;
    SInt32 mSelEnd = 0;
    SInt32 mAnchor = 0;
    SInt32 mGoalX = -1;  // the column kept by up and down arrows
    bool mTypingOpen = false;
    UndoStep mUndo;
    SInt32 mWrapWidth = 0;
    Measure mMeasure;
    std::vector<SInt32> mLineStarts;
};

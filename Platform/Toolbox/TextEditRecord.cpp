/*
 * Keeps an editable UTF-8 text with its selection, one undo state and the start offset of each
 * line. Offsets count bytes, and Boundary, PrevChar and NextChar keep them on character
 * boundaries. Edits go through ReplaceRange, which limits the length, collapses the selection
 * behind the new text and calls Relayout, on whose line starts the position queries depend.
 * BeginTyping has to run before an edit, as it stores the state that Undo swaps back in. mAnchor
 * is the fixed end for extending a selection, and mGoalX the horizontal position kept across up
 * and down moves.
 */
#include "TextEditRecord.h"

#include <algorithm>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The bytes of the character a UTF-8 lead byte begins (1 for any other byte).
SInt32 SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The longest start of text no longer than limit bytes that ends on a character boundary.
std::string_view CutAtCharacter(std::string_view text, size_t limit)
{
    if (text.size() <= limit) {
        return text;
    }
    size_t n = limit;
    // text[n] is the first byte left out; if it is a continuation byte, the cut would split a
    // character. For the bytes 61 C3 A9 and a limit of 2, n goes back to 1 and only "a" is kept.
    while (n > 0 && IsContinuation(static_cast<unsigned char>(text[n]))) {
        --n;
    }
    return text.substr(0, n);
}

// Letters, digits and every byte of a character beyond ASCII make words.
bool IsWordByte(unsigned char c)
{
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

TextEditRecord::TextEditRecord()
{
    // Counts bytes until SetLayout supplies a real measure, so positions can be asked for from the
    // start.
    mMeasure = [](std::string_view run) { return SInt32(run.size()); };
    Relayout();
}

// Clamps an offset to the text and moves it back to the start of the character it falls in. The
// end of the text counts as a boundary.
SInt32 TextEditRecord::Boundary(SInt32 offset) const
{
    offset = std::clamp<SInt32>(offset, 0, Length());
    while (offset > 0 && offset < Length() && IsContinuation(mText[offset])) {
        --offset;
    }
    return offset;
}

SInt32 TextEditRecord::PrevChar(SInt32 offset) const
{
    if (offset <= 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && IsContinuation(mText[offset])) {
        --offset;
    }
    return offset;
}

SInt32 TextEditRecord::NextChar(SInt32 offset) const
{
    if (offset >= Length()) {
        return Length();
    }
    ++offset;
    while (offset < Length() && IsContinuation(mText[offset])) {
        ++offset;
    }
    return offset;
}

void TextEditRecord::SetText(std::string_view text)
{
    EndTyping();
    // The stored state belongs to the old text, so it is dropped.
    mUndo = {};
    mText.assign(CutAtCharacter(text, size_t(kMaxLength)));
    mSelStart = mSelEnd = mAnchor = Length();
    mGoalX = -1;
    Relayout();
}

void TextEditRecord::SetSelect(SInt32 start, SInt32 end)
{
    EndTyping();
    start = Boundary(start);
    end = Boundary(end);
    if (start > end) {
        std::swap(start, end);
    }
    mSelStart = start;
    mSelEnd = end;
    // A later extending click grows the selection from its start.
    mAnchor = start;
    mGoalX = -1;
}

void TextEditRecord::BeginTyping()
{
    // While mTypingOpen is set the first snapshot is kept, so a run of keys is undone in one step.
    if (!mTypingOpen) {
        mUndo.valid = true;
        mUndo.undone = false;
        mUndo.other = State{mText, mSelStart, mSelEnd};
        mTypingOpen = true;
    }
}

void TextEditRecord::ReplaceRange(SInt32 start, SInt32 end, std::string_view text)
{
    // The bytes being replaced count as free: with a limit of 100, 98 bytes of text and 5
    // replaced, room is 7. The subtraction cannot wrap, because SetText and this method keep the
    // text within kMaxLength.
    const size_t room = size_t(kMaxLength) - (mText.size() - size_t(end - start));
    text = CutAtCharacter(text, room);
    mText.replace(size_t(start), size_t(end - start), text);
    mSelStart = mSelEnd = mAnchor = start + SInt32(text.size());
    mGoalX = -1;
    Relayout();
}

void TextEditRecord::Key(UInt8 charCode)
{
    switch (charCode) {
    case kBackspace:
        if (mSelStart != mSelEnd) {
            BeginTyping();
            ReplaceRange(mSelStart, mSelEnd, {});
        } else if (mSelStart > 0) {
            BeginTyping();
            ReplaceRange(PrevChar(mSelStart), mSelStart, {});
        }
        return;
    case kLeftArrow:
        EndTyping();
        // With a selection, the arrow only collapses it to its left end; the insertion point moves
        // by a character only when nothing is selected.
        mSelStart = mSelEnd = mAnchor = (mSelStart != mSelEnd) ? mSelStart : PrevChar(mSelStart);
        mGoalX = -1;
        return;
    case kRightArrow:
        EndTyping();
        mSelStart = mSelEnd = mAnchor = (mSelStart != mSelEnd) ? mSelEnd : NextChar(mSelEnd);
        mGoalX = -1;
        return;
    case kUpArrow:
        EndTyping();
        MoveVertically(-1);
        return;
    case kDownArrow:
        EndTyping();
        MoveVertically(1);
        return;
    case kHome:
        EndTyping();
        mSelStart = mSelEnd = mAnchor = LineStart(LineOfOffset(mSelStart));
        mGoalX = -1;
        return;
    case kEnd:
        EndTyping();
        mSelStart = mSelEnd = mAnchor = LineEnd(LineOfOffset(mSelEnd));
        mGoalX = -1;
        return;
    default:
        break;
    }
    // A character of several bytes arrives one byte a key: its lead byte goes in only with
    // room for the whole character, and a continuation byte only after its lead.
    if (IsContinuation(charCode) ? !ContinuesCharacter() : size_t(RoomForTyping()) < size_t(SequenceLength(charCode))) {
        return;
    }
    BeginTyping();
    const char c = char(charCode);
    ReplaceRange(mSelStart, mSelEnd, std::string_view(&c, 1));
}

// The selected bytes count as free, since typing replaces them.
SInt32 TextEditRecord::RoomForTyping() const
{
    return kMaxLength - (Length() - (mSelEnd - mSelStart));
}

bool TextEditRecord::ContinuesCharacter() const
{
    if (mSelStart != mSelEnd || mSelStart == 0) {
        return false;
    }
    // Compares the bytes already typed with the length the lead byte announces. After C3 one of
    // two bytes is present, so A9 is accepted; after C3 A9 a further continuation byte is refused.
    const SInt32 lead = PrevChar(mSelStart);
    const SInt32 present = mSelStart - lead;
    return SequenceLength(static_cast<unsigned char>(mText[lead])) > present;
}

// Judges by the first byte of typed alone, against the caller's own limit. With 10 bytes, 3 of
// them selected, and a limit of 9, a three-byte character gives 10 and does not fit.
bool TextEditRecord::CharacterFits(std::string_view typed, SInt32 limit) const
{
    if (typed.empty()) {
        return true;
    }
    const unsigned char c = static_cast<unsigned char>(typed.front());
    if (IsContinuation(c)) {
        return ContinuesCharacter();
    }
    return Length() - (mSelEnd - mSelStart) + SequenceLength(c) <= limit;
}

void TextEditRecord::Delete()
{
    if (mSelStart == mSelEnd) {
        return;
    }
    BeginTyping();
    ReplaceRange(mSelStart, mSelEnd, {});
}

void TextEditRecord::ForwardDelete()
{
    if (mSelStart == mSelEnd) {
        if (mSelEnd >= Length()) {
            return;
        }
        BeginTyping();  // undo brings back the insertion point, not the widened selection
        mSelEnd = NextChar(mSelEnd);
    }
    // Delete calls BeginTyping again, which keeps the snapshot taken before the selection was
    // widened.
    Delete();
}

void TextEditRecord::Replace(std::string_view text)
{
    // Ending typing before and after makes the replacement an undo step of its own, not joined to
    // the keys around it.
    EndTyping();
    BeginTyping();
    ReplaceRange(mSelStart, mSelEnd, text);
    EndTyping();
}

void TextEditRecord::Undo()
{
    if (!mUndo.valid) {
        return;
    }
    EndTyping();
    State now{mText, mSelStart, mSelEnd};
    mText = std::move(mUndo.other.text);
    mSelStart = mUndo.other.selStart;
    mSelEnd = mUndo.other.selEnd;
    mAnchor = mSelStart;
    mGoalX = -1;
    // The current state takes the place of the one restored, so a second Undo brings the edit
    // back.
    mUndo.other = std::move(now);
    mUndo.undone = !mUndo.undone;
    Relayout();
}

void TextEditRecord::SetLayout(SInt32 wrapWidth, Measure measure)
{
    mWrapWidth = std::max<SInt32>(0, wrapWidth);
    // An empty measure keeps the one in use, so the width can be changed alone.
    if (measure) {
        mMeasure = std::move(measure);
    }
    Relayout();
}

// Finds the line starts in one pass, measuring from the line's start to the end of each character.
// At width 5 with one unit a byte, "ab cd ef" passes 5 at "e", and the line breaks after the last
// blank, giving starts 0 and 6. There is at least one line, even for an empty text, and a text
// that ends in a line end has an empty last line.
void TextEditRecord::Relayout()
{
    mLineStarts.assign(1, 0);
    const SInt32 n = Length();
    SInt32 lineStart = 0;
    SInt32 lastBreak = -1;  // offset just after the last blank of the line
    for (SInt32 i = 0; i < n; ++i) {
        const char c = mText[i];
        if (IsLineEnd(c)) {
            // A CR LF pair ends one line.
            if (c == '\r' && i + 1 < n && mText[i + 1] == '\n') {
                ++i;
            }
            lineStart = i + 1;
            lastBreak = -1;
            mLineStarts.push_back(lineStart);
            continue;
        }
        if (mWrapWidth <= 0 || IsContinuation(c)) {
            continue;
        }
        const SInt32 end = NextChar(i);
        // Blanks do not cause a break but may hang over the edge. The test of i against lineStart
        // lets a character wider than the whole width stay on a line, so no line is empty through
        // wrapping.
        if (c != ' ' && mMeasure(std::string_view(mText).substr(lineStart, end - lineStart)) > mWrapWidth &&
            i > lineStart) {
            // A word longer than the line has no blank to break after, so it is split before this
            // character.
            lineStart = (lastBreak > lineStart) ? lastBreak : i;
            lastBreak = -1;
            mLineStarts.push_back(lineStart);
        }
        if (c == ' ') {
            lastBreak = i + 1;
        }
    }
}

SInt32 TextEditRecord::LineEnd(SInt32 line) const
{
    if (line + 1 >= LineCount()) {
        return Length();
    }
    const SInt32 next = mLineStarts[line + 1];
    if (!IsLineEnd(mText[next - 1])) {
        return next;  // a wrapped line
    }
    if (mText[next - 1] == '\n' && next - 2 >= mLineStarts[line] && mText[next - 2] == '\r') {
        return next - 2;
    }
    return next - 1;
}

SInt32 TextEditRecord::LineOfOffset(SInt32 offset) const
{
    auto it = std::upper_bound(mLineStarts.begin(), mLineStarts.end(), offset);
    return SInt32(it - mLineStarts.begin()) - 1;
}

SInt32 TextEditRecord::OffsetX(SInt32 offset) const
{
    const SInt32 line = LineOfOffset(offset);
    const SInt32 start = mLineStarts[line];
    return mMeasure(std::string_view(mText).substr(start, offset - start));
}

SInt32 TextEditRecord::OffsetAtX(SInt32 line, SInt32 x) const
{
    line = std::clamp<SInt32>(line, 0, LineCount() - 1);
    const SInt32 start = mLineStarts[line];
    const SInt32 end = LineEnd(line);
    SInt32 prevX = 0;
    for (SInt32 i = start; i < end;) {
        const SInt32 next = NextChar(i);
        const SInt32 nextX = mMeasure(std::string_view(mText).substr(start, next - start));
        // The middle of a character decides which side is nearer. With characters 10 wide, x = 4
        // gives the offset before the first and x = 5 the one after it.
        if (x < (prevX + nextX + 1) / 2) {
            return i;
        }
        prevX = nextX;
        i = next;
    }
    return end;
}

// Line end characters are not measured, but blanks at the end of a wrapped line are.
SInt32 TextEditRecord::WidestLine() const
{
    SInt32 widest = 0;
    for (SInt32 line = 0; line < LineCount(); ++line) {
        const SInt32 start = mLineStarts[line];
        widest = std::max(widest, mMeasure(std::string_view(mText).substr(start, LineEnd(line) - start)));
    }
    return widest;
}

void TextEditRecord::MoveVertically(int direction)
{
    const SInt32 from = (direction < 0) ? mSelStart : mSelEnd;
    const SInt32 line = LineOfOffset(from);
    // The goal is taken once and kept over a run of moves, so passing through a short line does
    // not lose the column. Other moves and edits set it to -1, and a selection makes it be taken
    // anew.
    if (mGoalX < 0 || mSelStart != mSelEnd) {
        mGoalX = OffsetX(from);
    }
    SInt32 to;
    if (direction < 0) {
        // Up on the first line goes to the start of the text, and down on the last line to its
        // end.
        to = (line == 0) ? 0 : OffsetAtX(line - 1, mGoalX);
    } else {
        to = (line + 1 >= LineCount()) ? Length() : OffsetAtX(line + 1, mGoalX);
    }
    const SInt32 goal = mGoalX;
    mSelStart = mSelEnd = mAnchor = to;
    mGoalX = goal;
}

void TextEditRecord::Click(SInt32 offset, bool extend)
{
    EndTyping();
    offset = Boundary(offset);
    if (!extend) {
        mAnchor = offset;
    }
    // With the anchor at 5, extending to 2 selects 2..5, and then extending to 8 selects 5..8.
    mSelStart = std::min(mAnchor, offset);
    mSelEnd = std::max(mAnchor, offset);
    mGoalX = -1;
}

void TextEditRecord::SelectWord(SInt32 offset)
{
    EndTyping();
    offset = Boundary(offset);
    SInt32 start = offset;
    SInt32 end = offset;
    // The word at the offset is preferred, then the one that ends there: in "foo bar" offset 3
    // selects "foo". Bytes from 0x80 up are word bytes, so the scans do not stop inside a
    // character. At a line end with no word before it, the selection stays empty.
    if (offset < Length() && IsWordByte(static_cast<unsigned char>(mText[offset]))) {
        while (end < Length() && IsWordByte(static_cast<unsigned char>(mText[end]))) ++end;
        while (start > 0 && IsWordByte(static_cast<unsigned char>(mText[start - 1]))) --start;
    } else if (offset > 0 && IsWordByte(static_cast<unsigned char>(mText[offset - 1]))) {
        while (start > 0 && IsWordByte(static_cast<unsigned char>(mText[start - 1]))) --start;
    } else if (offset < Length() && !IsLineEnd(mText[offset])) {
        end = NextChar(offset);  // a blank or a mark: that one character
    }
    mSelStart = mAnchor = start;
    mSelEnd = end;
    mGoalX = -1;
}

// Moves the free end while mAnchor stays put, so the anchor has to be set beforehand, as Click and
// SelectWord do.
void TextEditRecord::DragTo(SInt32 offset)
{
    offset = Boundary(offset);
    mSelStart = std::min(mAnchor, offset);
    mSelEnd = std::max(mAnchor, offset);
}

/*
 * Implements the handle-based text-edit calls over a TextEditRecord, which keeps the text, the
 * selection and the line breaks, while the TERec keeps the rectangles, font, caret and click
 * state. A call that edits or selects changes the record first and then runs Sync, which copies
 * the results into the public fields. Layout measures with the current font, breaks the lines
 * again and ends in Sync itself. TEUpdate paints from the record, and TEIdle only flips the caret
 * flag, so the caller has to draw the change. Cut, copy and paste share one scrap string across
 * all handles.
 */
#include "TextEdit.h"

#include "Clocks.h"
#include "QDPort.h"
#include "StPortState.h"
#include "TextEditRecord.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::string& Scrap()
{
    static std::string scrap;
    return scrap;
}

// The record's font, measured as QuickDraw's TextWidth and GetFontInfo measure it.
std::shared_ptr<const Host::Font> FontOf(const TERec* rec)
{
    return Host::NewFont(QuickDraw::FontRequestOf(rec->txFont, rec->txSize, rec->txFace));
}

// Line positions are kept in 32 bits; QuickDraw's coordinates are 16-bit, so a position
// is clamped once where it is handed to QuickDraw.
SInt16 Coordinate(SInt32 position)
{
    return SInt16(std::clamp<SInt32>(position, -32768, 32767));
}

// The top of a line and the left of an offset on it, in local coordinates.
struct TextPosition {
    SInt32 v;
    SInt32 h;
};

// An offset outside the text is clamped to its start or end, so callers may pass any value. The
// sums stay in 32 bits because a long or scrolled text can lie outside the 16-bit range. An offset
// where a line wraps belongs to the later line.
TextPosition PositionOf(const TERec* rec, SInt32 offset)
{
    const TextEditRecord& r = *rec->record;
    const SInt32 off = std::clamp<SInt32>(offset, 0, r.Length());
    return TextPosition{rec->destRect.top + r.LineOfOffset(off) * SInt32(rec->lineHeight),
                        rec->destRect.left + r.OffsetX(off)};
}

// Has to run after each change of the record: editing can move the string's bytes, which would
// leave textPtr pointing at freed memory, and TEIdle reads the selection from these copies.
void Sync(TEHandle te)
{
    TERec* rec = *te;
    TextEditRecord& r = *rec->record;
    rec->selStart = SInt16(r.SelStart());
    rec->selEnd = SInt16(r.SelEnd());
    rec->teLength = SInt16(r.Length());
    rec->nLines = SInt16(r.LineCount());
    rec->textPtr = const_cast<char*>(r.Text().data());
}

void Layout(TEHandle te)
{
    TERec* rec = *te;
    const auto font = FontOf(rec);
    const Host::FontMetrics m = font->Metrics();
    rec->fontAscent = SInt16(m.ascent);
    rec->lineHeight = SInt16(m.ascent + m.descent + m.leading);
    // A width of 0 turns wrapping off in the record, so a rectangle with no width or a negative
    // one is raised to 1 and still wraps.
    const SInt32 wrap = rec->wordWrap ? std::max(1, rec->destRect.right - rec->destRect.left) : 0;
    // The lambda holds its own reference to the font, which keeps the font alive for as long as
    // the record measures with it.
    rec->record->SetLayout(wrap, [font](std::string_view run) -> SInt32 { return font->Width(run); });
    Sync(te);
}

// Restarts the blink with the caret showing, so it stays visible for a full interval after a key
// or click. On an inactive record it stays hidden.
void ResetCaret(TEHandle te)
{
    (*te)->caretOn = (*te)->active != 0;
    (*te)->caretTick = TickCount();
}

}  // namespace

TEHandle TENew(const Rect* destRect, const Rect* viewRect)
{
    auto** handle = new TERec*;
    // Value initialization zeroes the fields not set below, so a new record starts inactive with
    // its caret hidden.
    auto* rec = new TERec{};
    rec->destRect = *destRect;
    rec->viewRect = *viewRect;
    rec->lineHeight = 12;
    rec->fontAscent = 9;
    rec->txFont = applFont;
    rec->txFace = normal;
    rec->txSize = 10;
    rec->txColor = RGBColor{0, 0, 0};
    rec->wordWrap = true;
    // No offset equals -1, so the first click cannot count as the second of a double click.
    rec->clickLoc = -1;
    // Layout reaches the record through the handle, so both have to be in place before it runs.
    rec->record = new TextEditRecord;
    *handle = rec;
    Layout(handle);
    return handle;
}

// Gives the same record as TENew: one font, size, face and colour for the whole text.
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect)
{
    return TENew(destRect, viewRect);
}

void TEDispose(TEHandle te)
{
    if (te == nullptr) {
        return;
    }
    // Freed from the inside out, since each pointer is read from the block that is deleted next.
    delete (*te)->record;
    delete *te;
    delete te;
}

// A null text or a negative length sets an empty text.
void TESetText(const void* text, SInt32 length, TEHandle te)
{
    const auto* bytes = static_cast<const char*>(text);
    (*te)->record->SetText(std::string_view(bytes, bytes ? size_t(std::max<SInt32>(0, length)) : 0));
    Layout(te);
}

// The result is the address of the textPtr field itself, so it follows later Syncs and is valid
// only until TEDispose.
CharsHandle TEGetText(TEHandle te)
{
    Sync(te);
    return &(*te)->textPtr;
}

void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle te)
{
    (*te)->record->SetSelect(selStart, selEnd);
    Sync(te);
    ResetCaret(te);
}

// The key is narrowed to one byte, so a char that arrives sign-extended still gives its UTF-8
// byte: -61 becomes 0xC3.
void TEKey(CharParameter key, TEHandle te)
{
    (*te)->record->Key(UInt8(key));
    Sync(te);
    ResetCaret(te);
}

void TEDelete(TEHandle te)
{
    (*te)->record->Delete();
    Sync(te);
    ResetCaret(te);
}

void TEInsert(const void* text, SInt32 length, TEHandle te)
{
    // Inserts before the selection, which stays selected after the new text.
    TextEditRecord& r = *(*te)->record;
    const SInt32 start = r.SelStart();
    const SInt32 end = r.SelEnd();
    r.SetSelect(start, start);
    const SInt32 before = r.Length();
    r.Replace(std::string_view(static_cast<const char*>(text), size_t(std::max<SInt32>(0, length))));
    // Measured from the lengths, because Replace may cut the text to the room left. With 3..5
    // selected and 4 bytes inserted, the selection becomes 7..9.
    const SInt32 added = r.Length() - before;
    r.SetSelect(start + added, end + added);
    Sync(te);
}

void TESelectAll(TEHandle te)
{
    (*te)->record->SelectAll();
    Sync(te);
    ResetCaret(te);
}

void TECopy(TEHandle te)
{
    Scrap() = (*te)->record->SelectedText();
}

void TECut(TEHandle te)
{
    TECopy(te);
    (*te)->record->Replace({});
    Sync(te);
}

void TEPaste(TEHandle te)
{
    (*te)->record->Replace(Scrap());
    Sync(te);
    ResetCaret(te);
}

void TEActivate(TEHandle te)
{
    (*te)->active = 1;
    // ResetCaret takes caretOn from active, so active has to be set first.
    ResetCaret(te);
}

void TEDeactivate(TEHandle te)
{
    (*te)->active = 0;
    (*te)->caretOn = false;
}

UInt32 GetCaretTime()
{
    return 32;
}

UInt32 GetDblTime()
{
    return 32;
}

Boolean TEIdle(TEHandle te)
{
    TERec* rec = *te;
    if (!rec->active || rec->selStart != rec->selEnd) {
        return false;
    }
    const UInt32 now = TickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ticks, and the caret flips.
    if (now - rec->caretTick < GetCaretTime()) {
        return false;
    }
    rec->caretOn = !rec->caretOn;
    rec->caretTick = now;
    return true;
}

void TECalText(TEHandle te)
{
    Layout(te);
}

SInt16 TEGetOffset(Point pt, TEHandle te)
{
    TERec* rec = *te;
    const TextEditRecord& r = *rec->record;
    const SInt32 lineHeight = std::max<SInt16>(1, rec->lineHeight);
    const SInt32 dy = pt.v - rec->destRect.top;
    const SInt32 line = dy < 0 ? 0 : std::min<SInt32>(dy / lineHeight, r.LineCount() - 1);
    if (dy >= r.LineCount() * lineHeight) {
        return SInt16(r.Length());
    }
    return SInt16(r.OffsetAtX(line, pt.h - rec->destRect.left));
}

Point TEGetPoint(SInt16 offset, TEHandle te)
{
    const TextPosition at = PositionOf(*te, offset);
    return Point{Coordinate(at.v), Coordinate(at.h)};
}

void TEClick(Point pt, Boolean extend, TEHandle te)
{
    TERec* rec = *te;
    const SInt16 offset = TEGetOffset(pt, te);
    const UInt32 now = TickCount();
    if (!extend && offset == rec->clickLoc && now - rec->clickTime <= GetDblTime()) {
        rec->record->SelectWord(offset);
        rec->clickLoc = -1;  // a third click starts over
    } else {
        // An extending click also records its offset, so a plain click that follows there in time
        // selects the word.
        rec->record->Click(offset, extend);
        rec->clickLoc = offset;
    }
    rec->clickTime = now;
    Sync(te);
    ResetCaret(te);
}

SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te)
{
    if (endLine < startLine) {
        std::swap(endLine, startLine);
    }
    return (endLine - startLine + 1) * (*te)->lineHeight;
}

// Only moves the rectangle. Its width is unchanged, so the line breaks still hold, and drawing is
// left to the caller.
void TEScroll(SInt16 dh, SInt16 dv, TEHandle te)
{
    Rect& d = (*te)->destRect;
    d.left += dh;
    d.right += dh;
    d.top += dv;
    d.bottom += dv;
}

void TESelView(TEHandle te)
{
    TERec* rec = *te;
    const TextPosition caret = PositionOf(rec, rec->record->SelEnd());
    const Rect& view = rec->viewRect;
    SInt32 dh = 0;
    SInt32 dv = 0;
    if (caret.h < view.left) {
        dh = view.left - caret.h;
    } else if (caret.h >= view.right) {
        // The caret's own pixel column has to fit, hence the 1: with view.right 200 and the caret
        // at 250, dh is -51.
        dh = view.right - 1 - caret.h;
    }
    if (caret.v < view.top) {
        dv = view.top - caret.v;
    } else if (caret.v + rec->lineHeight > view.bottom) {
        dv = view.bottom - (caret.v + rec->lineHeight);
    }
    // Never scroll the text's start past the view's start, nor its rectangle out of
    // QuickDraw's coordinates.
    dh = std::min<SInt32>(dh, view.left - rec->destRect.left);
    dv = std::min<SInt32>(dv, view.top - rec->destRect.top);
    // TEScroll adds to 16-bit edges, so the smaller edge of each pair is kept from going below
    // -32768.
    dh = std::max<SInt32>(dh, -32768 - std::min(rec->destRect.left, rec->destRect.right));
    dv = std::max<SInt32>(dv, -32768 - std::min(rec->destRect.top, rec->destRect.bottom));
    if (dh != 0 || dv != 0) {
        TEScroll(Coordinate(dh), Coordinate(dv), te);
    }
}

void TEUpdate(const Rect* updateRect, TEHandle te)
{
    // Drawing leaves the port's clip, pen, colours and text settings as they were.
    StPortState saved;
    GrafPtr port = saved.Port();
    if (port == nullptr) {
        return;
    }
    TERec* rec = *te;
    const TextEditRecord& r = *rec->record;
    const SInt32 selStart = r.SelStart();
    const SInt32 selEnd = r.SelEnd();

    Rect clip = rec->viewRect;
    // A null update rectangle means the whole view.
    if (updateRect != nullptr) {
        clip.top = std::max(clip.top, updateRect->top);
        clip.left = std::max(clip.left, updateRect->left);
        clip.bottom = std::min(clip.bottom, updateRect->bottom);
        clip.right = std::min(clip.right, updateRect->right);
    }
    // The port's own clip is included because ClipRect replaces it, and drawing would otherwise
    // reach outside the area the caller had set.
    const Rect portClip = port->clip;
    clip.top = std::max(clip.top, portClip.top);
    clip.left = std::max(clip.left, portClip.left);
    clip.bottom = std::min(clip.bottom, portClip.bottom);
    clip.right = std::min(clip.right, portClip.right);
    if (clip.bottom <= clip.top || clip.right <= clip.left) {
        return;
    }
    ClipRect(&clip);
    EraseRect(&clip);
    TextFont(rec->txFont);
    TextSize(rec->txSize);
    TextFace(rec->txFace);

    const SInt32 lineHeight = rec->lineHeight;
    const SInt32 top = rec->destRect.top;
    const SInt32 left = rec->destRect.left;
    // The selection of an active record is highlighted; an inactive one shows none.
    if (rec->active && selStart != selEnd) {
        const RGBColor highlight{0xB000, 0xCC00, 0xFFFF};
        RGBForeColor(&highlight);
        const SInt32 first = r.LineOfOffset(selStart);
        const SInt32 last = r.LineOfOffset(selEnd);
        for (SInt32 line = first; line <= last; ++line) {
            const SInt32 bandTop = top + line * lineHeight;
            if (bandTop >= clip.bottom) {
                break;
            }
            if (bandTop + lineHeight <= clip.top) {
                continue;
            }
            const SInt32 from = (line == first) ? selStart : r.LineStart(line);
            const SInt32 to = (line == last) ? selEnd : r.LineEnd(line);
            SInt32 bandRight = left + r.OffsetX(to);
            // Lines before the last are highlighted to the clip's right edge. This also covers a
            // wrapped line, whose end is the next line's start and so has an OffsetX of 0.
            if (line != last) {
                bandRight = std::max<SInt32>(bandRight, clip.right);
            }
            const Rect band{Coordinate(bandTop), Coordinate(left + r.OffsetX(from)), Coordinate(bandTop + lineHeight),
                            Coordinate(bandRight)};
            PaintRect(&band);
        }
    }
    RGBForeColor(&rec->txColor);
    const SInt32 firstVisible = std::max<SInt32>(0, (clip.top - top) / std::max<SInt32>(1, lineHeight));
    for (SInt32 line = firstVisible; line < r.LineCount(); ++line) {
        const SInt32 lineTop = top + line * lineHeight;
        if (lineTop >= clip.bottom) {
            break;
        }
        const SInt32 start = r.LineStart(line);
        const SInt32 end = r.LineEnd(line);
        // DrawText draws from the baseline, so the pen goes down by the ascent from the line's
        // top.
        MoveTo(rec->destRect.left, Coordinate(lineTop + rec->fontAscent));
        if (end > start) {
            DrawText(r.Text().data() + start, 0, Coordinate(end - start));
        }
    }
    if (rec->active && rec->caretOn && selStart == selEnd) {
        const TextPosition at = PositionOf(rec, selStart);
        PenNormal();
        MoveTo(Coordinate(at.h), Coordinate(at.v));
        // LineTo includes its end point, so the 1 keeps the caret within its line.
        LineTo(Coordinate(at.h), Coordinate(at.v + lineHeight - 1));
    }
}

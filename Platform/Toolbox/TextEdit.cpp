#include "TextEdit.h"

#include "Clocks.h"
#include "TextEditRecord.h"

#include <algorithm>
#include <string>

namespace {

std::string& Scrap()
{
    static std::string scrap;
    return scrap;
}

// Widths in the record's font, through the current port.
TextEditRecord::Measure MeasureFor(TERec* rec)
{
    const SInt16 font = rec->txFont;
    const SInt16 size = rec->txSize;
    const Style face = rec->txFace;
    return [font, size, face](std::string_view run) -> SInt32 {
        GrafPtr port = nullptr;
        GetPort(&port);
        if (port == nullptr) {
            return SInt32(run.size()) * 6;
        }
        TextFont(font);
        TextSize(size);
        TextFace(face);
        SInt32 width = 0;
        // TextWidth takes at most 32767 bytes at a time.
        for (size_t at = 0; at < run.size(); at += 32767) {
            const size_t n = std::min<size_t>(32767, run.size() - at);
            width += TextWidth(run.data() + at, 0, SInt16(n));
        }
        return width;
    };
}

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
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port != nullptr) {
        TextFont(rec->txFont);
        TextSize(rec->txSize);
        TextFace(rec->txFace);
        FontInfo info{};
        GetFontInfo(&info);
        if (info.ascent + info.descent > 0) {
            rec->fontAscent = info.ascent;
            rec->lineHeight = SInt16(info.ascent + info.descent + info.leading);
        }
    }
    const SInt32 wrap = rec->wordWrap ? std::max(1, rec->destRect.right - rec->destRect.left) : 0;
    rec->record->SetLayout(wrap, MeasureFor(rec));
    Sync(te);
}

void ResetCaret(TEHandle te)
{
    (*te)->caretOn = (*te)->active != 0;
    (*te)->caretTick = TickCount();
}

}  // namespace

TEHandle TENew(const Rect* destRect, const Rect* viewRect)
{
    auto** handle = new TERec*;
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
    rec->record = new TextEditRecord;
    *handle = rec;
    Layout(handle);
    return handle;
}

TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect)
{
    return TENew(destRect, viewRect);
}

void TEDispose(TEHandle te)
{
    if (te == nullptr) {
        return;
    }
    delete (*te)->record;
    delete *te;
    delete te;
}

void TESetText(const void* text, SInt32 length, TEHandle te)
{
    const auto* bytes = static_cast<const char*>(text);
    (*te)->record->SetText(std::string_view(bytes, bytes ? size_t(std::max<SInt32>(0, length)) : 0));
    Layout(te);
}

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

Boolean TEIdle(TEHandle te)
{
    TERec* rec = *te;
    if (!rec->active || rec->selStart != rec->selEnd) {
        return false;
    }
    const UInt32 now = TickCount();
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
    TERec* rec = *te;
    const TextEditRecord& r = *rec->record;
    const SInt32 off = std::clamp<SInt32>(offset, 0, r.Length());
    const SInt32 line = r.LineOfOffset(off);
    return Point{SInt16(rec->destRect.top + line * rec->lineHeight),
                 SInt16(rec->destRect.left + r.OffsetX(off))};
}

void TEClick(Point pt, Boolean extend, TEHandle te)
{
    (*te)->record->Click(TEGetOffset(pt, te), extend);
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
    const Point caret = TEGetPoint(rec->selEnd, te);
    const Rect& view = rec->viewRect;
    SInt16 dh = 0;
    SInt16 dv = 0;
    if (caret.h < view.left) {
        dh = SInt16(view.left - caret.h);
    } else if (caret.h >= view.right) {
        dh = SInt16(view.right - 1 - caret.h);
    }
    if (caret.v < view.top) {
        dv = SInt16(view.top - caret.v);
    } else if (caret.v + rec->lineHeight > view.bottom) {
        dv = SInt16(view.bottom - (caret.v + rec->lineHeight));
    }
    // Never scroll the text's start past the view's start.
    if (rec->destRect.left + dh > view.left) {
        dh = SInt16(view.left - rec->destRect.left);
    }
    if (rec->destRect.top + dv > view.top) {
        dv = SInt16(view.top - rec->destRect.top);
    }
    if (dh != 0 || dv != 0) {
        TEScroll(dh, dv, te);
    }
}

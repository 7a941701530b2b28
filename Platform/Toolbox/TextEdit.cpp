#include "TextEdit.h"

#include "Clocks.h"
#include "HostApp.h"
#include "QDFonts.h"
#include "QDPort.h"
#include "TextEditRecord.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

std::string& Scrap()
{
    static std::string scrap;
    return scrap;
}

// Widths in the record's font, with the metrics QuickDraw's TextWidth uses.
TextEditRecord::Measure MeasureFor(TERec* rec)
{
    Host::EnsureApplication();
    auto metrics = std::make_shared<QFontMetricsF>(Host::QDFont(rec->txFont, rec->txSize, rec->txFace));
    return [metrics](std::string_view run) -> SInt32 {
        return SInt32(std::lround(metrics->horizontalAdvance(QString::fromUtf8(run.data(), qsizetype(run.size())))));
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
    Host::EnsureApplication();
    const QFontMetricsF m(Host::QDFont(rec->txFont, rec->txSize, rec->txFace));
    rec->fontAscent = SInt16(std::ceil(m.ascent()));
    rec->lineHeight = SInt16(rec->fontAscent + std::ceil(m.descent()) + std::lround(m.leading()));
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
    rec->clickLoc = -1;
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
    TERec* rec = *te;
    const SInt16 offset = TEGetOffset(pt, te);
    const UInt32 now = TickCount();
    if (!extend && offset == rec->clickLoc && now - rec->clickTime <= GetDblTime()) {
        rec->record->SelectWord(offset);
        rec->clickLoc = -1;  // a third click starts over
    } else {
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

void TEUpdate(const Rect* updateRect, TEHandle te)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) {
        return;
    }
    TERec* rec = *te;
    const TextEditRecord& r = *rec->record;

    // Drawing leaves the port's clip, colours and text settings as they were.
    const Rect savedClip = port->clip;
    const RGBColor savedFore = port->fore;
    const SInt16 savedFont = port->textFont;
    const SInt16 savedSize = port->textSize;
    const Style savedFace = port->textFace;
    const int savedPen[4] = {port->penH, port->penV, port->penWidth, port->penHeight};

    Rect clip = rec->viewRect;
    if (updateRect != nullptr) {
        clip.top = std::max(clip.top, updateRect->top);
        clip.left = std::max(clip.left, updateRect->left);
        clip.bottom = std::min(clip.bottom, updateRect->bottom);
        clip.right = std::min(clip.right, updateRect->right);
    }
    clip.top = std::max(clip.top, savedClip.top);
    clip.left = std::max(clip.left, savedClip.left);
    clip.bottom = std::min(clip.bottom, savedClip.bottom);
    clip.right = std::min(clip.right, savedClip.right);
    if (clip.bottom > clip.top && clip.right > clip.left) {
        ClipRect(&clip);
        EraseRect(&clip);
        TextFont(rec->txFont);
        TextSize(rec->txSize);
        TextFace(rec->txFace);

        const SInt32 lineHeight = rec->lineHeight;
        // The selection of an active record is highlighted; an inactive one shows none.
        if (rec->active && rec->selStart != rec->selEnd) {
            const RGBColor highlight{0xB000, 0xCC00, 0xFFFF};
            RGBForeColor(&highlight);
            const SInt32 first = r.LineOfOffset(rec->selStart);
            const SInt32 last = r.LineOfOffset(rec->selEnd);
            for (SInt32 line = first; line <= last; ++line) {
                const SInt32 from = (line == first) ? rec->selStart : r.LineStart(line);
                const SInt32 to = (line == last) ? rec->selEnd : r.LineEnd(line);
                Rect band{SInt16(rec->destRect.top + line * lineHeight), SInt16(rec->destRect.left + r.OffsetX(from)),
                          SInt16(rec->destRect.top + (line + 1) * lineHeight),
                          SInt16(rec->destRect.left + r.OffsetX(to))};
                if (line != last) {
                    band.right = std::max<SInt16>(band.right, clip.right);
                }
                PaintRect(&band);
            }
        }
        RGBForeColor(&rec->txColor);
        const SInt32 firstVisible = std::max<SInt32>(0, (clip.top - rec->destRect.top) / std::max<SInt32>(1, lineHeight));
        for (SInt32 line = firstVisible; line < r.LineCount(); ++line) {
            const SInt32 top = rec->destRect.top + line * lineHeight;
            if (top >= clip.bottom) {
                break;
            }
            const SInt32 start = r.LineStart(line);
            const SInt32 end = r.LineEnd(line);
            MoveTo(rec->destRect.left, SInt16(top + rec->fontAscent));
            if (end > start) {
                DrawText(r.Text().data(), SInt16(start), SInt16(end - start));
            }
        }
        if (rec->active && rec->caretOn && rec->selStart == rec->selEnd) {
            const Point at = TEGetPoint(rec->selStart, te);
            PenNormal();
            MoveTo(at.h, at.v);
            LineTo(at.h, SInt16(at.v + lineHeight - 1));
        }
    }

    port->clip = savedClip;
    port->penH = savedPen[0];
    port->penV = savedPen[1];
    port->penWidth = savedPen[2];
    port->penHeight = savedPen[3];
    port->fore = savedFore;
    port->textFont = savedFont;
    port->textSize = savedSize;
    port->textFace = savedFace;
}

/*
 * Adds trimming, string-list loading and C-string access to the counted text of LStr255. The base
 * holds the text itself; view is a separate copy that only GetChars refreshes, so GetChars must be
 * called again after a change. Byte positions passed to Remove start at 1.
 */
#include "CString.h"

#include "TextUtils.h"

#include <cstring>

namespace {
const ResIDT kStringListID = 200;
const char kSpace = ' ';
const char kColon = ':';
}  // namespace

CString::CString() : LStr255()
{
    view[0] = 0;
}

CString::CString(const char* text) : LStr255()
{
    view[0] = 0;
    if (text != nullptr) {
        Assign(text, LString::CStringLength(text));
    }
}

CString::CString(const CString& other) : LStr255()
{
    view[0] = 0;
    Assign(other.TextPtr(), other.Length());
}

CString::~CString() = default;

CString& CString::operator=(const CString& other)
{
    if (this != &other) {
        Assign(other.TextPtr(), other.Length());
    }
    return *this;
}

CString& CString::operator=(const char* text)
{
    if (text == nullptr) {
        Empty();
    } else {
        Assign(text, LString::CStringLength(text));
    }
    return *this;
}

SInt32 CString::GetLength() const
{
    return Length();
}

unsigned char* CString::GetUChars()
{
    return static_cast<StringPtr>(*this);
}

char* CString::GetChars()
{
    // A length of at most 255 leaves room for the NUL in the 256-byte view.
    const UInt8 length = Length();
    std::memcpy(view, TextPtr(), length);
    view[length] = 0;
    return view;
}

void CString::Empty()
{
    Assign("", 0);
}

void CString::LoadString(int index)
{
    Str255 item;
    // A zero length beforehand means an item that is not filled in reads as empty text.
    item[0] = 0;
    GetIndString(item, kStringListID, SInt16(index));
    Assign(item + 1, item[0]);
}

void CString::TrimLeft()
{
    // The bound is taken once, before Remove shortens the text, so the loop ends even for a text
    // of spaces only.
    const int tests = Length() + 1;
    for (int i = 0; i < tests && BeginsWith(&kSpace, 1); ++i) {
        Remove(1, 1);
    }
}

void CString::TrimRight()
{
    const int tests = Length() + 1;
    for (int i = 0; i < tests && EndsWith(&kSpace, 1); ++i) {
        Remove(Length(), 1);
    }
}

bool CString::IsEmpty() const
{
    CString copy(*this);
    copy.TrimLeft();
    return copy.GetLength() == 0;
}

CString CString::StripFileName()
{
    for (int position = Length(); position >= 1; --position) {
        if (EndsWith(&kColon, 1)) {
            break;
        }
        // Each pass drops the last byte, so position equals the current length: "Disk:Folder:file"
        // becomes "Disk:Folder:". The object itself is changed.
        Remove(UInt8(position), 1);
    }
    return *this;
}

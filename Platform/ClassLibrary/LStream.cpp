/*
 * Turns layout text into a tree of records and hands out one record's attributes as typed values.
 * ParseLayout splits each line into tokens, keeps a stack of open records and hangs each new
 * record under the innermost one. An LStream then points at one record without owning it, and its
 * typed reads go through Find, which marks an attribute as read so that UnreadKeys can list the
 * rest afterwards. Malformed input in either half ends in an LLayoutError that starts with source
 * and line.
 */
#include "LStream.h"

#include "LPane.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The text has its quotes and escapes already resolved, so the flag is what still tells "end" from
// the keyword end.
struct Token {
    std::string text;
    bool quoted = false;  // a "text"
};

[[noreturn]] void Fail(const std::string& inSource, int inLine, const std::string& inWhat)
{
    std::ostringstream msg;
    msg << inSource << ":" << inLine << ": " << inWhat;
    throw LLayoutError(msg.str());
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Makes one pass over a single line; a blank line or a mere comment gives an empty list. Quotes
// need no blanks around them: key"a b" yields the word key and the text a b.
std::vector<Token> Tokenize(const std::string& inLine, const std::string& inSource, int inLineNo)
{
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = inLine.size();
    while (i < n) {
        const char c = inLine[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char d = inLine[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the line's last character leaves closed false, so the text is
                    // reported as unterminated.
                    if (i >= n) break;
                    const char e = inLine[i++];
                    switch (e) {
                    case 'n':
                        t.text += '\n';
                        break;
                    case 'r':
                        t.text += '\r';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    case '\\':
                        t.text += '\\';
                        break;
                    case '"':
                        t.text += '"';
                        break;
                    case 'x': {
                        // i stands on the first of exactly two digits: \x41 gives 4 * 16 + 1 = 65,
                        // the letter A. A digit missing at the line's end counts as -1 too.
                        const int hi = i < n ? HexDigit(inLine[i]) : -1;
                        const int lo = i + 1 < n ? HexDigit(inLine[i + 1]) : -1;
                        if (hi < 0 || lo < 0) Fail(inSource, inLineNo, "bad \\x escape");
                        t.text += char(hi * 16 + lo);
                        i += 2;
                        break;
                    }
                    default:
                        Fail(inSource, inLineNo, std::string("unknown escape \\") + e);
                    }
                } else {
                    t.text += d;
                }
            }
            if (!closed) Fail(inSource, inLineNo, "unterminated text");
            tokens.push_back(std::move(t));
        } else if (c == '\'') {
            // i is on the opening quote, so the four characters are i + 1 to i + 4 and the closing
            // quote must be at i + 5.
            if (i + 5 >= n || inLine[i + 5] != '\'') {
                Fail(inSource, inLineNo, "a four-character code needs exactly four characters in quotes");
            }
            UInt32 v = 0;
            for (int k = 1; k <= 4; ++k) v = (v << 8) | UInt8(inLine[i + k]);
            // The code becomes a decimal number token, so later reads treat it like a typed
            // number: 'abcd' is 0x61626364 and gives 1633837924. A first byte of 0x80 or more
            // gives a negative number with the same 32 bits.
            tokens.push_back(Token{std::to_string(SInt32(v)), false});
            i += 6;
        } else {
            Token t;
            // The branches above have ruled out a blank, # or double quote here, so at least one
            // character is consumed and the outer loop moves on.
            while (i < n && inLine[i] != ' ' && inLine[i] != '\t' && inLine[i] != '\r' && inLine[i] != '#' &&
                   inLine[i] != '"') {
                t.text += inLine[i++];
            }
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

// Accepts the whole text or nothing, so 12px fails; outValue is left alone on failure. Base 0 lets
// the prefix choose: 0x10 is 16, and 010 is octal and gives 8.
bool ParseNumber(const std::string& inText, SInt64& outValue)
{
    if (inText.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(inText.c_str(), &end, 0);
    if (errno != 0 || end == inText.c_str() || *end != '\0') return false;
    outValue = v;
    return true;
}

}  // namespace

SLayout ParseLayout(const std::string& inText, const std::string& inSourceName)
{
    SLayout layout;
    layout.source = inSourceName;
    // Holds the records from the window down to the innermost open one. The plain pointers stay
    // valid while children are added, because each record has its own allocation and only the
    // owning unique_ptrs move when a vector grows.
    std::vector<SLayoutRecord*> open;
    std::istringstream in(inText);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<Token> tokens = Tokenize(line, inSourceName, lineNo);
        if (tokens.empty()) continue;
        const std::string& head = tokens[0].text;
        if (!tokens[0].quoted && (head == "window" || head == "pane" || head == "attachment")) {
            // A window needs an empty layout; a pane or attachment needs an open record. A pane
            // after the window's own end fails too, since the stack is empty again.
            if (head == "window" ? (layout.root || !open.empty()) : open.empty()) {
                Fail(inSourceName, lineNo,
                     head == "window" ? "only one window per layout, at the top" : "a pane must lie inside the window");
            }
            if (tokens.size() < 2 || tokens.size() > 3) {
                Fail(inSourceName, lineNo, head + " needs a class ID ('abcd') and an optional pane ID");
            }
            auto record = std::make_unique<SLayoutRecord>();
            record->keyword = head;
            record->line = lineNo;
            SInt64 v = 0;
            if (!ParseNumber(tokens[1].text, v)) Fail(inSourceName, lineNo, "bad class ID");
            record->classID = ClassIDT(UInt32(v));
            if (tokens.size() == 3) {
                if (!ParseNumber(tokens[2].text, v) || v < INT32_MIN || v > INT32_MAX) {
                    Fail(inSourceName, lineNo, "bad pane ID '" + tokens[2].text + "'");
                }
                record->paneID = PaneIDT(v);
            }
            SLayoutRecord* raw = record.get();
            if (open.empty()) {
                layout.root = std::move(record);
            } else {
                open.back()->children.push_back(std::move(record));
            }
            open.push_back(raw);
        } else if (!tokens[0].quoted && head == "end") {
            if (open.empty()) Fail(inSourceName, lineNo, "'end' without an open record");
            if (tokens.size() != 1) Fail(inSourceName, lineNo, "'end' takes nothing after it");
            open.pop_back();
        } else {
            if (open.empty()) Fail(inSourceName, lineNo, "attribute outside a record");
            if (tokens[0].quoted) Fail(inSourceName, lineNo, "an attribute starts with its name");
            SLayoutRecord::Attribute attr;
            attr.key = head;
            attr.line = lineNo;
            // Both lists stay the same length, so one index serves both. A name without values is
            // allowed, and Has reports it as present.
            for (size_t k = 1; k < tokens.size(); ++k) {
                attr.values.push_back(tokens[k].text);
                attr.quoted.push_back(tokens[k].quoted);
            }
            // Find returns the first match, so a second attribute of the same name would never be
            // seen.
            for (const auto& existing : open.back()->attributes) {
                if (existing.key == attr.key) Fail(inSourceName, lineNo, "attribute '" + attr.key + "' given twice");
            }
            open.back()->attributes.push_back(std::move(attr));
        }
    }
    // The innermost unclosed record gives the line, so the message points at where it began, not
    // at the end of the text.
    if (!open.empty()) Fail(inSourceName, open.back()->line, "record not closed with 'end'");
    if (!layout.root) Fail(inSourceName, lineNo, "no window record");
    return layout;
}

// With no record, the reads return their defaults or an empty result, and Has is false.
LStream::LStream() = default;

// Keeps a pointer to the record, so the parsed layout must outlive the stream; the source name is
// copied.
LStream::LStream(const SLayoutRecord& inRecord, const std::string& inSourceName, LView* inSuperView,
                 LCommander* inSuperCommander)
    : mRecord(&inRecord), mSource(inSourceName), mSuperView(inSuperView), mSuperCommander(inSuperCommander)
{
}

ClassIDT LStream::GetClassID() const
{
    return mRecord ? mRecord->classID : 0;
}

PaneIDT LStream::GetPaneID() const
{
    return mRecord ? mRecord->paneID : 0;
}

// The mark is set as soon as the name is found, before any check of the value. The field is
// mutable, so this works on a const record.
const SLayoutRecord::Attribute* LStream::Find(const char* inKey) const
{
    if (mRecord == nullptr) return nullptr;
    for (const auto& attr : mRecord->attributes) {
        if (attr.key == inKey) {
            attr.read = true;
            return &attr;
        }
    }
    return nullptr;
}

// Inside the class, plain Fail names this member and hides the free function, so the call needs
// the leading ::.
void LStream::Fail(const SLayoutRecord::Attribute& inAttribute, const char* inWhat) const
{
    ::Fail(mSource, inAttribute.line, "'" + inAttribute.key + "' " + inWhat);
}

Boolean LStream::Has(const char* inKey) const
{
    return Find(inKey) != nullptr;
}

// The upper limit is the unsigned one, so 32-bit patterns can be written in full: 0xFFFFFFFF
// passes and comes back as -1.
SInt32 LStream::ReadLong(const char* inKey, SInt32 inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    SInt64 v = 0;
    if (attr->values.size() != 1 || attr->quoted[0] || !ParseNumber(attr->values[0], v) || v < INT32_MIN ||
        v > SInt64(UINT32_MAX)) {
        Fail(*attr, "needs one number");
    }
    return SInt32(v);
}

SInt16 LStream::ReadShort(const char* inKey, SInt16 inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    const SInt32 v = ReadLong(inKey, inDefault);
    // The range is checked after the wrap to 32 bits: 0xFFFFFFFF is accepted as -1, while 0xFFFF
    // is 65535 and out of range.
    if (v < INT16_MIN || v > INT16_MAX) Fail(*attr, "is out of range");
    return SInt16(v);
}

Boolean LStream::ReadBool(const char* inKey, Boolean inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    if (attr->values.size() == 1 && !attr->quoted[0]) {
        const std::string& v = attr->values[0];
        if (v == "yes" || v == "true" || v == "1") return true;
        if (v == "no" || v == "false" || v == "0") return false;
    }
    Fail(*attr, "needs yes or no");
}

std::string LStream::ReadText(const char* inKey, const std::string& inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    if (attr->values.size() != 1 || !attr->quoted[0]) Fail(*attr, "needs one text in double quotes");
    return attr->values[0];
}

void LStream::ReadPString(const char* inKey, Str255 outString) const
{
    const std::string text = ReadText(inKey);
    const size_t len = std::min<size_t>(text.size(), 255);
    outString[0] = UInt8(len);
    std::memcpy(outString + 1, text.data(), len);
}

// An absent attribute and one without values both give an empty list; ReadRect and ReadColor call
// Find first to tell them apart.
std::vector<SInt32> LStream::ReadLongList(const char* inKey) const
{
    std::vector<SInt32> list;
    const auto* attr = Find(inKey);
    if (attr == nullptr) return list;
    for (size_t k = 0; k < attr->values.size(); ++k) {
        SInt64 v = 0;
        if (attr->quoted[k] || !ParseNumber(attr->values[k], v) || v < INT32_MIN || v > SInt64(UINT32_MAX)) {
            Fail(*attr, "needs numbers");
        }
        list.push_back(SInt32(v));
    }
    return list;
}

Rect LStream::ReadRect(const char* inKey, const Rect& inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    const std::vector<SInt32> v = ReadLongList(inKey);
    if (v.size() != 4) Fail(*attr, "needs four numbers: top left bottom right");
    for (SInt32 x : v) {
        if (x < INT16_MIN || x > INT16_MAX) Fail(*attr, "is out of range");
    }
    // Equal edges pass, so an empty rectangle is allowed. The values 10 20 50 120 give one 40 high
    // and 100 wide.
    if (v[2] < v[0] || v[3] < v[1]) Fail(*attr, "has bottom above top or right left of left");
    return Rect{SInt16(v[0]), SInt16(v[1]), SInt16(v[2]), SInt16(v[3])};
}

RGBColor LStream::ReadColor(const char* inKey, const RGBColor& inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    const std::vector<SInt32> v = ReadLongList(inKey);
    if (v.size() != 3) Fail(*attr, "needs three channels: red green blue");
    for (SInt32 x : v) {
        if (x < 0 || x > 0xFFFF) Fail(*attr, "channels run from 0 to 0xFFFF");
    }
    return RGBColor{UInt16(v[0]), UInt16(v[1]), UInt16(v[2])};
}

SBooleanRect LStream::ReadBindings(const char* inKey) const
{
    SBooleanRect b = {false, false, false, false};
    const auto* attr = Find(inKey);
    if (attr == nullptr) return b;
    // Words apply from left to right, and all and none overwrite the whole set: "none left" binds
    // just the left edge, "left none" binds nothing.
    for (size_t k = 0; k < attr->values.size(); ++k) {
        const std::string& w = attr->values[k];
        if (attr->quoted[k]) Fail(*attr, "takes words");
        if (w == "left")
            b.left = true;
        else if (w == "top")
            b.top = true;
        else if (w == "right")
            b.right = true;
        else if (w == "bottom")
            b.bottom = true;
        else if (w == "all")
            b = {true, true, true, true};
        else if (w == "none")
            b = {false, false, false, false};
        else
            Fail(*attr, "takes left, top, right, bottom, all or none");
    }
    return b;
}

// Numbers pass as words too; checking the word against the allowed choices is left to the caller.
std::string LStream::ReadWord(const char* inKey, const std::string& inDefault) const
{
    const auto* attr = Find(inKey);
    if (attr == nullptr) return inDefault;
    if (attr->values.size() != 1 || attr->quoted[0]) Fail(*attr, "needs one word");
    return attr->values[0];
}

std::string LStream::Where() const
{
    return mSource + ":" + std::to_string(mRecord ? mRecord->line : 0);
}

// Searches the list itself instead of calling Find, so asking for a position does not mark the
// attribute as read. An unknown name falls back to the record's own line.
std::string LStream::Where(const char* inKey) const
{
    if (mRecord != nullptr) {
        for (const auto& attr : mRecord->attributes) {
            if (attr.key == inKey) return mSource + ":" + std::to_string(attr.line);
        }
    }
    return Where();
}

std::vector<std::string> LStream::UnreadKeys() const
{
    std::vector<std::string> keys;
    if (mRecord != nullptr) {
        for (const auto& attr : mRecord->attributes) {
            if (!attr.read) keys.push_back(attr.key);
        }
    }
    return keys;
}

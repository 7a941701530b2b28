// One object's record of a layout: its class ID, pane ID and named attributes.
//
// A class's stream constructor T(LStream*) reads its attributes by name with the typed
// reads below, each with a default for an attribute the record leaves out; base classes
// read theirs first. Every attribute of a record must be read by some constructor of the
// class: one left unread is a mistake in the layout and fails the build with its line.
// The layout text format is described in LayoutFormat.md next to this header.
#pragma once

#include "MacTypes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class LView;
class LCommander;
struct SBooleanRect;

// A layout that cannot be read: the message names the file and line.
class LLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record of a layout file (parsed; an LStream reads one of them).
struct SLayoutRecord {
    struct Attribute {
        std::string key;
        std::vector<std::string> values;  // tokens; quoted texts unquoted
        std::vector<bool> quoted;
        int line = 0;
        mutable bool read = false;
    };
    std::string keyword;  // "window", "pane" or "attachment"
    ClassIDT classID = 0;
    PaneIDT paneID = 0;
    int line = 0;
    std::vector<Attribute> attributes;
    std::vector<std::unique_ptr<SLayoutRecord>> children;
};

// A parsed layout file: the window's record holding the rest.
struct SLayout {
    std::string source;  // file name for messages
    std::unique_ptr<SLayoutRecord> root;
};

// Parses layout text; throws LLayoutError.
SLayout ParseLayout(const std::string& inText, const std::string& inSourceName);

class LStream {
public:
    LStream(const SLayoutRecord& inRecord, const std::string& inSourceName, LView* inSuperView,
            LCommander* inSuperCommander);
    // A stream of no record (objects built in code with the stream constructor).
    LStream();

    ClassIDT GetClassID() const;
    PaneIDT GetPaneID() const;
    // The view the object goes into and the commander above it while the layout is built.
    LView* GetSuperView() const { return mSuperView; }
    LCommander* GetSuperCommander() const { return mSuperCommander; }

    Boolean Has(const char* inKey) const;
    // Numbers: decimal, 0x hexadecimal, or four characters in single quotes.
    SInt32 ReadLong(const char* inKey, SInt32 inDefault = 0) const;
    SInt16 ReadShort(const char* inKey, SInt16 inDefault = 0) const;
    // yes/no, true/false, 1/0.
    Boolean ReadBool(const char* inKey, Boolean inDefault) const;
    // A text in double quotes (escapes \" \\ \n \r \t \xHH).
    std::string ReadText(const char* inKey, const std::string& inDefault = std::string()) const;
    // The text as a counted string, cut at 255 bytes (empty when absent).
    void ReadPString(const char* inKey, Str255 outString) const;
    // Four numbers: top left bottom right.
    Rect ReadRect(const char* inKey, const Rect& inDefault) const;
    // Three 16-bit channels: red green blue.
    RGBColor ReadColor(const char* inKey, const RGBColor& inDefault) const;
    // Any of the words left top right bottom, all, or none.
    SBooleanRect ReadBindings(const char* inKey) const;
    std::vector<SInt32> ReadLongList(const char* inKey) const;
    // A word (unquoted token), e.g. an enumerated choice.
    std::string ReadWord(const char* inKey, const std::string& inDefault = std::string()) const;

    // "file:line" of the record (for messages).
    std::string Where() const;
    std::string Where(const char* inKey) const;
    // Attributes no constructor has read.
    std::vector<std::string> UnreadKeys() const;

private:
    const SLayoutRecord::Attribute* Find(const char* inKey) const;
    [[noreturn]] void Fail(const SLayoutRecord::Attribute& inAttribute, const char* inWhat) const;

    const SLayoutRecord* mRecord = nullptr;
    std::string mSource;
    LView* mSuperView = nullptr;
    LCommander* mSuperCommander = nullptr;
};

/*
 * AskDesignateFile turns the options and the default name into a request, hands it to the current
 * presenter and stores the path chosen; GetFileSpec later converts that path to an FSSpec. A
 * cancelled or refused ask leaves the path of an earlier choice in place, so the result of the ask
 * must be tested before the path is used.
 */
#include "UNavServicesDialogs.h"

#include "HostDialogs.h"
#include "ModalDialog.h"

#include <cstring>

namespace UNavServicesDialogs {
namespace {
std::string FromCounted(const unsigned char* s)
{
    // Byte 0 is the length and the text starts at byte 1: {3, 'a', 'b', 'c'} gives "abc".
    return s ? std::string(reinterpret_cast<const char*>(s) + 1, s[0]) : std::string();
}
}  // namespace

LFileDesignator::LFileDesignator() : mFileType(0), mOptions{}
{
    mOptions.version = 0;
    mOptions.dialogOptionFlags = 0;
}

void LFileDesignator::SetFileType(OSType fileType)
{
    mFileType = fileType;
}

bool LFileDesignator::AskDesignateFile(ConstStr255Param inDefaultName)
{
    StModalDialog modal;  // may wait for another thread's dialog to close
    if (!modal.MayOpen()) {
        return false;
    }
    if (inDefaultName) {
        // The length byte is copied with the text, at most 255 + 1 bytes, which is just what a
        // Str255 holds.
        std::memcpy(mOptions.savedFileName, inDefaultName, size_t(inDefaultName[0]) + 1);
    } else {
        mOptions.savedFileName[0] = 0;
    }
    Host::SaveRequest request{FromCounted(mOptions.windowTitle), FromCounted(mOptions.savedFileName), mFileType,
                              mOptions.dialogOptionFlags};
    std::optional<std::string> chosen = Host::CurrentDialogPresenter().PresentSave(request);
    if (!chosen || chosen->empty()) {
        return false;
    }
    mChosenPath = *chosen;
    return true;
}

void LFileDesignator::GetFileSpec(FSSpec& outFileSpec) const
{
    const OSErr result = Files::MakeSpecForPOSIXPath(mChosenPath, &outFileSpec);
    // fnfErr keeps the spec, since a file about to be saved need not exist yet.
    if (result != noErr && result != fnfErr) {
        std::memset(&outFileSpec, 0, sizeof outFileSpec);
    }
}

}  // namespace UNavServicesDialogs

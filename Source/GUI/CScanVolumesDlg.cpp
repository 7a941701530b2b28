/*
 * Animates a picture on the window's own thread while a scan runs on another. The scan thread gets
 * the address of scanDone, and the loop in Run polls that flag between sleeps.
 */
#include "CScanVolumesDlg.h"

#include "CScanVolumesThread.h"
#include "LAttachable.h"
#include "LPicture.h"
#include "LStream.h"

CScanVolumesDlg::CScanVolumesDlg(LStream* inStream)
    : LDialogBox(inStream),
      LThread(false, thread_DefaultStack, threadOption_Suspended, nil),
      scanner(nil),
      scanDone(false)
{
    AddAttachment(new LYieldAttachment(-1));
}

CScanVolumesDlg::~CScanVolumesDlg() = default;

void CScanVolumesDlg::DrawSelf()
{
    LDialogBox::DrawSelf();
}

void CScanVolumesDlg::FinishCreateSelf()
{
    LDialogBox::FinishCreateSelf();
    if (auto* picture = dynamic_cast<LPicture*>(FindPaneByID(pane_Animation))) {
        picture->SetPictureID(pict_FirstFrame);
    }
    scanDone = false;
}

void CScanVolumesDlg::Resume()
{
    LWindow::Resume();
    // The thread is constructed suspended, so resuming the window is what starts it; a thread in
    // another state is left alone.
    if (GetState() == threadState_Suspended) {
        LThread::Resume();
    }
}

void CScanVolumesDlg::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean&, UInt16&, Str255)
{
    outEnabled = inCommand == cmd_About;
}

void* CScanVolumesDlg::Run()
{
    // Nobody connected a scan thread: the window runs the search itself, so that it ends.
    if (scanner == nil) {
        scanner = new CScanVolumesThread(&scanDone);
    }
    scanner->Resume();
    LPicture* picture = dynamic_cast<LPicture*>(FindPaneByID(pane_Animation));
    while (!scanDone) {
        if (picture != nil) {
            const ResIDT current = picture->GetPictureID();
            // Past the last frame the picture wraps: 144 goes to 145, and 145 goes back to 137.
            picture->SetPictureID(current >= pict_LastFrame ? ResIDT(pict_FirstFrame) : ResIDT(current + 1));
        }
        Refresh();
        Sleep(kFrameIntervalMS);
    }
    // One more interval passes before Run returns and the thread ends.
    Sleep(kFrameIntervalMS);
    return nil;
}

/*
 * Passes true to the LThread constructor and supplies a Run that returns nil at once.
 */
#include "UMainThread.h"

UMainThread::UMainThread() : LThread(true) {}

UMainThread::~UMainThread() = default;

void* UMainThread::Run()
{
    return nil;
}

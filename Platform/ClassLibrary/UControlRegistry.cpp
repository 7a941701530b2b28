/*
 * Binds each class's own ID to its stream creator; repeating the call changes nothing.
 */
#include "UControlRegistry.h"

#include "LScrollBar.h"
#include "LTextEditView.h"
#include "URegistrar.h"

void UControlRegistry::RegisterClasses()
{
    RegisterClass_(LScrollBar, LScrollBar::class_ID);
    RegisterClass_(LSlider, LSlider::class_ID);
    RegisterClass_(LTextEditView, LTextEditView::class_ID);
}

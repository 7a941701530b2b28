// The program's alerts, in one frame: not movable, no help button, centred on the parent
// window. The plain alert has a main text and an explanation and one "OK" button (default
// button 1, cancel button 2, no other button texts); the pressed button is not looked at.
#pragma once

#include "MacTypes.h"

void ShowPlainAlert(ConstStr255Param inMessage, ConstStr255Param inExplanation);
// The same with both texts taken from string list 200.
void ShowPlainAlert(int inMessageItem, int inExplanationItem);

// A caution alert before something is lost, in the same frame: the button titled inGoOnText
// goes on, and Cancel keeps what would be lost; Return and Escape both press Cancel. True only
// when the go-on button was pressed.
bool AskBeforeLoss(ConstStr255Param inMessage, ConstStr255Param inExplanation, ConstStringPtr inGoOnText);

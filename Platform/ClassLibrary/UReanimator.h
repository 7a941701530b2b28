// Links a listener to the controls that a listener list names.
//
// A listener list (Resources/ListenerLists/<id>.ridl) holds pane IDs, whitespace or
// comma separated, '#' starting a comment. Every pane of the container with one of those
// IDs that broadcasts gets the listener; IDs without a broadcasting pane are skipped.
#pragma once

#include "MacTypes.h"

#include <vector>

class LListener;
class LView;

class UReanimator {
public:
    // Throws LException(resNotFound) when the list does not exist, or a malformed list.
    static void LinkListenerToControls(LListener* inListener, LView* inControlContainer, ResIDT inResListID);
    // The pane IDs of a list (looked up in the layout folder first, then the resources).
    static std::vector<PaneIDT> ReadListenerList(ResIDT inResListID);
};

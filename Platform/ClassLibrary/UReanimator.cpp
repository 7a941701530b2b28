/*
 * Reads a list of pane IDs from text and adds the listener to the matching broadcasters.
 * ReadListenerList does the lookup and parsing, and LinkListenerToControls walks its result.
 */
#include "UReanimator.h"

#include "HostFiles.h"
#include "LBroadcaster.h"
#include "LException.h"
#include "LListener.h"
#include "LView.h"
#include "LWindow.h"

#include <cstdlib>
#include <sstream>

std::vector<PaneIDT> UReanimator::ReadListenerList(ResIDT inResListID)
{
    const std::string name = std::to_string(inResListID) + ".ridl";
    std::string text;
    bool found = false;
    // A file in the layout folder takes precedence over the built-in resource of the same name.
    if (!LWindow::GetLayoutFolder().empty()) {
        found = Host::ReadWholeFile(LWindow::GetLayoutFolder() + "/" + name, text);
    }
    if (!found) {
        found = Host::ReadWholeFile(":/Resources/ListenerLists/" + name, text);
    }
    if (!found) {
        throw LException(resNotFound);
    }
    std::vector<PaneIDT> ids;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        for (char& c : line) {
            if (c == ',') c = ' ';
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            // Base 0 lets the prefix choose the radix: 0x10 is 16, and a leading zero means octal,
            // so 010 is 8.
            const long v = std::strtol(word.c_str(), &end, 0);
            // The whole word must be a number; 12a stops at the a and rejects the list.
            if (end == word.c_str() || *end != '\0') {
                throw LException(paramErr);
            }
            ids.push_back(PaneIDT(v));
        }
    }
    return ids;
}

void UReanimator::LinkListenerToControls(LListener* inListener, LView* inControlContainer, ResIDT inResListID)
{
    ThrowIfNil_(inListener);
    ThrowIfNil_(inControlContainer);
    // The list is parsed in full before the first link, so a malformed one throws with no listener
    // added.
    for (PaneIDT id : ReadListenerList(inResListID)) {
        if (auto* broadcaster = dynamic_cast<LBroadcaster*>(inControlContainer->FindPaneByID(id))) {
            broadcaster->AddListener(inListener);
        }
    }
}

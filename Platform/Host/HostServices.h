// What the host offers the Toolbox besides windows and drawing, in plain C++.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Host {

// Sounds the system's alert sound.
void Beep();
// The whole content of the resource compiled into the binary at the path below the
// application's resource folder, or nothing when there is none. The path is taken as it
// is: the caller checks that it stays inside the folder.
std::optional<std::string> ReadResource(std::string_view relativePath);

// The clipboard's text (UTF-8; empty when it holds none), and putting text on it.
std::string ClipboardText();
void SetClipboardText(std::string_view utf8);

}  // namespace Host

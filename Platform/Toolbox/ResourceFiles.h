// The application's resources: files compiled into the binary (the host reads them),
// one file per resource, below the folder Resources/ of the source tree:
//
//   Resources/StringLists/<id>.strings    string lists (format in TextUtils.cpp)
//   Resources/Layouts/<id>.layout         window layouts
//   Resources/ListenerLists/<id>.ridl     listener lists
//   Resources/Menus/<id>.menu             menus
//   Resources/Pictures/<id>.png           pictures
//   Resources/TextTraits/<id>.traits      text traits
//
// Every reader of a resource goes through ReadResourceFile.
#pragma once

#include "MacTypes.h"

#include <optional>
#include <string>
#include <string_view>

// The whole content of ":/Resources/<relativePath>", or nothing when there is no such
// resource (or the path is empty, absolute, or climbs out of the folder with "..").
std::optional<std::string> ReadResourceFile(std::string_view relativePath);

// The path of a resource of the given folder and ID: ResourcePath("StringLists", 200,
// "strings") is "StringLists/200.strings".
std::string ResourcePath(std::string_view folder, SInt32 id, std::string_view extension);

// Reading whole files through the host, so paths may name Qt resources (":/Resources/...").
#pragma once

#include <string>

namespace Host {

// True and the contents when the file (or resource) exists and can be read.
bool ReadWholeFile(const std::string& inPath, std::string& outContents);

}  // namespace Host

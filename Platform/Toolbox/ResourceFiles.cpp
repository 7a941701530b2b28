/*
 * Builds relative resource paths and reads resources through the host, refusing paths that could
 * leave the resource folder.
 */
#include "ResourceFiles.h"

#include "HostServices.h"

namespace {

bool IsInsideResourceFolder(std::string_view path)
{
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The last component sets start to size() + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Whole components are compared: "a/../b" is refused, "a..b" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadResourceFile(std::string_view relativePath)
{
    if (!IsInsideResourceFolder(relativePath)) return std::nullopt;
    return Host::ReadResource(relativePath);
}

std::string ResourcePath(std::string_view folder, SInt32 id, std::string_view extension)
{
    std::string path(folder);
    path += '/';
    path += std::to_string(id);
    path += '.';
    path += extension;
    return path;
}

/*
 * Builds resource paths from a folder, an ID and an extension, and loads the bytes behind such a
 * path from Qt's built-in resource tree once the path is known to stay below Resources/.
 */
#include "ResourceFiles.h"

#include <QFile>
#include <QString>

namespace {

bool IsInsideResourceFolder(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    // The <= admits a last empty component after a trailing slash; start then becomes size + 1 and
    // ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        // Compares whole components: "a/../b" is refused, "a..b/c" passes.
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> ReadResourceFile(std::string_view relativePath)
{
    if (!IsInsideResourceFolder(relativePath))
        return std::nullopt;
    const QString name = QStringLiteral(":/Resources/") +
                         QString::fromUtf8(relativePath.data(), qsizetype(relativePath.size()));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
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

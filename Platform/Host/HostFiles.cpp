/*
 * Reads a file into a string in one go; a failed open leaves the caller's string unchanged.
 */
#include "HostFiles.h"

#include <QFile>

namespace Host {

bool ReadWholeFile(const std::string& inPath, std::string& outContents)
{
    QFile file(QString::fromStdString(inPath));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    outContents.assign(bytes.constData(), size_t(bytes.size()));
    return true;
}

}  // namespace Host

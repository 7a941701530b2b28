#include "HostServices.h"

#include "HostApp.h"

#include <QApplication>
#include <QFile>
#include <QString>

namespace Host {

void Beep()
{
    EnsureApplication();
    QApplication::beep();
}

std::optional<std::string> ReadResource(std::string_view relativePath)
{
    const QString name = QStringLiteral(":/Resources/") +
                         QString::fromUtf8(relativePath.data(), qsizetype(relativePath.size()));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace Host

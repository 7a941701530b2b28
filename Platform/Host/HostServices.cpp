/*
 * Thin wrappers over Qt for the alert sound, compiled-in resources and the clipboard, with text
 * crossing as UTF-8. The sound and clipboard calls ensure the application object first; reading a
 * resource does without it.
 */
#include "HostServices.h"

#include "HostApp.h"

#include <QApplication>
#include <QClipboard>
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
    const QString name =
        QStringLiteral(":/Resources/") + QString::fromUtf8(relativePath.data(), qsizetype(relativePath.size()));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // An empty resource yields an empty string, which differs from the nothing returned above.
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string ClipboardText()
{
    EnsureApplication();
    return QGuiApplication::clipboard()->text().toUtf8().toStdString();
}

void SetClipboardText(std::string_view utf8)
{
    EnsureApplication();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

}  // namespace Host

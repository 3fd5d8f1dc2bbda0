#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/display_sleep_inhibitor.h"

#include <QDBusConnection>

// Linux desktops: the freedesktop screen saver service on the session bus
// (org.freedesktop.ScreenSaver, Inhibit and UnInhibit). The calls never block the interface: a
// hold asks for its cookie and, when it ends before the answer came, gives the cookie back as soon
// as it arrives.
class ScreenSaverInhibitor : public DisplaySleepInhibitor
{
public:
    explicit ScreenSaverInhibitor(
        QDBusConnection bus = QDBusConnection::sessionBus(), QString application = QStringLiteral("Stelvane"));

    std::unique_ptr<Hold> keepDisplayAwake(const QString &reason) override;

private:
    QDBusConnection m_bus;
    QString m_application;
};

#endif

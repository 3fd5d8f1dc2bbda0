/*
 * Asks the freedesktop screen saver service over D-Bus to inhibit for each hold, without blocking.
 * Each hold shares a small state with its reply handler: the cookie once it arrives, and whether
 * the hold has ended. Whichever comes second, the reply or the hold's end, sends UnInhibit with
 * the cookie. A failed Inhibit leaves nothing to give back. The file is compiled only off Windows.
 */
#include "platform/screen_saver_inhibitor.h"

#ifndef Q_OS_WIN

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <optional>

namespace {

QString service()
{
    return QStringLiteral("org.freedesktop.ScreenSaver");
}

QString objectPath()
{
    return QStringLiteral("/org/freedesktop/ScreenSaver");
}

// The service name also serves as the interface name of these calls.
QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(service(), objectPath(), service(), method);
}

void unInhibit(const QDBusConnection &bus, uint cookie)
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    // Nothing is waited for: if the service has gone, so has the inhibition.
    call.setAutoStartService(false);
    bus.asyncCall(call);
}

class ScreenSaverHold : public DisplaySleepInhibitor::Hold
{
public:
    ScreenSaverHold(const QDBusConnection &bus, const QString &application, const QString &reason)
        : m_state(std::make_shared<State>(bus))
    {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << application << reason;
        // The watcher has no parent; the handler schedules its deletion once the reply is in.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        // The state outlives this hold, so an answer that comes after the hold ended still finds it.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [state = m_state, watcher] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) {
                qWarning().noquote() << "The display cannot be kept awake:" << reply.error().message();
                return;
            }
            state->cookie = reply.value();
            // The hold ended before the reply came, and its destructor found no cookie to return,
            // so the cookie is given back here.
            if (state->released) {
                unInhibit(state->bus, *state->cookie);
            }
        });
    }

    ~ScreenSaverHold() override
    {
        // Marked first, so that a reply arriving later returns the cookie itself instead of
        // leaving the inhibition in place.
        m_state->released = true;
        // Without a cookie yet, the reply handler sends the UnInhibit; after a failed Inhibit
        // nothing is sent at all.
        if (m_state->cookie) {
            unInhibit(m_state->bus, *m_state->cookie);
        }
    }

private:
    struct State
    {
        explicit State(QDBusConnection connection)
            : bus(std::move(connection))
        { }
        QDBusConnection bus;
        std::optional<uint> cookie;
        bool released = false;
    };

    std::shared_ptr<State> m_state;
};

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QString application)
    : m_bus(std::move(bus))
    , m_application(std::move(application))
{ }

std::unique_ptr<DisplaySleepInhibitor::Hold> ScreenSaverInhibitor::keepDisplayAwake(const QString &reason)
{
    // Each call sends its own Inhibit, so holds get separate cookies and end independently.
    return std::make_unique<ScreenSaverHold>(m_bus, m_application, reason);
}

#endif

#pragma once

#include "components/navigator.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <typeindex>

// The application object: one per process. It holds the application-wide observable holders
// (each made the first time it is asked for and kept until the end), the language the user chose
// and the one navigator. Screens reach it through AppContext::instance().
class AppContext : public QObject
{
    Q_OBJECT

public:
    // Starts in the first of the given preferred languages that is supported (Turkish when none is)
    // and, once control returns to the event loop, switches to the saved choice if there is one.
    explicit AppContext(
        const QStringList &preferredLanguages = QLocale::system().uiLanguages(), QObject *parent = nullptr);
    ~AppContext() override;

    // The living application object, or nullptr when there is none.
    static AppContext *instance();

    ColorNotifire &colorNotifire() { return holder<ColorNotifire>(); }
    DeviceManagerNotifier &deviceManagerNotifier() { return holder<DeviceManagerNotifier>(); }
    DeviceSetupNotifier &deviceSetupNotifier() { return holder<DeviceSetupNotifier>(); }

    // Any holder type constructible from a parent QObject: one instance, made on first use.
    template <typename Holder> Holder &holder()
    {
        QObject *&slot = m_holders[std::type_index(typeid(Holder))];
        if (!slot) {
            slot = new Holder(this);
        }
        return *static_cast<Holder *>(slot);
    }

    Navigator *navigator() const { return m_navigator; }

    // The code the user chose ("tr", "en"), empty until the saved choice has been read.
    QString locale() const { return m_locale; }
    // Stores the choice and makes it the current language of every text built from now on,
    // the toolkit's own texts included.
    void setLocale(const QString &languageCode);

    // The locale of the current language, for the toolkit's date and time pickers (month and day
    // names). It is not the process default: numbers are shown and typed with a point in every
    // language, as the logger writes them.
    static QLocale toolkitLocale();

Q_SIGNALS:
    void localeChanged();

private:
    void restoreSavedLocale();
    void applyLanguage(const QString &languageCode);
    // The toolkit's own drawing (button faces, tracks, spin arrows, panels no screen colours
    // itself) follows the theme: the dark mode's colours in dark mode, the toolkit's own in light mode.
    void applyThemePalette();

    static AppContext *s_instance;

    QHash<std::type_index, QObject *> m_holders;
    QPointer<Navigator> m_navigator;
    QString m_locale;
    QTranslator m_toolkitTranslator;
    QPalette m_lightPalette;
    bool m_toolkitTranslatorInstalled = false;
};

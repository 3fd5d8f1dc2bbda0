#include "providers/app_context.h"

#include "components/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/locale_manager.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTimer>

AppContext *AppContext::s_instance = nullptr;

AppContext::AppContext(const QStringList &preferredLanguages, QObject *parent)
    : QObject(parent)
    , m_navigator(new Navigator)
{
    Q_ASSERT_X(!s_instance, "AppContext", "one application object per process");
    s_instance = this;
    applyLanguage(L10n::resolve(preferredLanguages));
    // The first frame is built in the system's language; the saved choice follows right after it.
    QTimer::singleShot(0, this, &AppContext::restoreSavedLocale);
}

AppContext::~AppContext()
{
    // Screens and dialogs read the holders: they go first.
    delete m_navigator.data();
    if (m_toolkitTranslatorInstalled) {
        QCoreApplication::removeTranslator(&m_toolkitTranslator);
    }
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

AppContext *AppContext::instance()
{
    return s_instance;
}

void AppContext::setLocale(const QString &languageCode)
{
    // A stored code the application does not speak falls back like an unsupported system language.
    m_locale = L10n::resolve({ languageCode });
    applyLanguage(m_locale);
    Q_EMIT localeChanged();
}

QLocale AppContext::toolkitLocale()
{
    const QString language = AppLocalizations::currentLanguage();
    return language.isEmpty() ? QLocale::c() : QLocale(language);
}

void AppContext::restoreSavedLocale()
{
    if (const auto saved = LocaleManager::getSavedLocale()) {
        setLocale(*saved);
    }
}

void AppContext::applyLanguage(const QString &languageCode)
{
    AppLocalizations::setCurrentLanguage(languageCode);

    if (m_toolkitTranslatorInstalled) {
        QCoreApplication::removeTranslator(&m_toolkitTranslator);
        m_toolkitTranslatorInstalled = false;
    }
    if (languageCode == QLatin1String("tr")
        && m_toolkitTranslator.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_toolkitTranslatorInstalled = QCoreApplication::installTranslator(&m_toolkitTranslator);
    }
}

#include "providers/app_context.h"

#include "components/navigator.h"
#include "components/shared_palette_style.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/locale_manager.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPixmapCache>
#include <QTimer>

AppContext *AppContext::s_instance = nullptr;

AppContext::AppContext(const QStringList &preferredLanguages, QObject *parent)
    : QObject(parent)
    , m_navigator(new Navigator)
{
    Q_ASSERT_X(!s_instance, "AppContext", "one application object per process");
    s_instance = this;
    // Before the light palette is taken: a new style brings its palette.
    SharedPaletteStyle::install();
    applyLanguage(L10n::resolve(preferredLanguages));
    m_lightPalette = QApplication::palette();
    connect(&colorNotifire(), &ColorNotifire::changed, this, &AppContext::applyThemePalette);
    // The first frame is built in the system's language; the saved choice follows right after it.
    QTimer::singleShot(0, this, &AppContext::restoreSavedLocale);
}

AppContext::~AppContext()
{
    // Screens and dialogs read the holders: they go first.
    delete m_navigator.data();
    // The toolkit's own colours outlive this object (a test makes one after another).
    QApplication::setPalette(m_lightPalette);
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

void AppContext::applyThemePalette()
{
    // The toolkit keeps the icons and frames it has drawn under keys that name the application's
    // palette, which every change makes anew: what it kept for the theme before is never used again.
    QPixmapCache::clear();
    const ColorNotifire &colors = colorNotifire();
    if (!colors.isDarkMode()) {
        QApplication::setPalette(m_lightPalette);
        return;
    }
    // The button and window colours give the bevels and shades the style derives from them.
    QPalette dark(colors.getsecoundcontain(), colors.bgcolore());
    const QColor text = colors.textcolore();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, colors.secondaryText());
    }
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        dark.setColor(QPalette::Disabled, role, colors.textcolore2());
    }
    dark.setColor(QPalette::Base, colors.containcolore1());
    dark.setColor(QPalette::AlternateBase, colors.getsecoundcontain());
    dark.setColor(QPalette::ToolTipBase, colors.containcolore1());
    dark.setColor(QPalette::Highlight, m_lightPalette.color(QPalette::Active, QPalette::Highlight));
    dark.setColor(QPalette::HighlightedText, m_lightPalette.color(QPalette::Active, QPalette::HighlightedText));
    QApplication::setPalette(dark);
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

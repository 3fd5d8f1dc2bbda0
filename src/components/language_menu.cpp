/*
 * Makes a button that opens a popup list with one flat entry button per language, each showing a
 * flag label and a name label. Picking an entry closes the list and emits languagePicked with that
 * language's code. The button and the list take their colours from the application's colour holder
 * and restyle on each of its change signals.
 */
#include "components/language_menu.h"

#include "components/app_icons.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/language.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {
constexpr int flagFontSize = 30;

QLabel *entryLabel(const QString &text, int pixelSize)
{
    QLabel *label = plainLabel(text, pixelSize);
    // The labels let clicks through to the entry button beneath them, so a press on the flag or
    // the name still counts as a press on the entry.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

LanguageMenu::LanguageMenu(QWidget *parent)
    : QPushButton(parent)
    , m_list(new QMenu(this))
{
    setObjectName(QStringLiteral("languageMenu"));
    setText(trEn(QStringLiteral("Dil Seçin"), QStringLiteral("Choose Language")));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    m_list->setObjectName(QStringLiteral("languageList"));
    m_list->setAccessibleName(text());

    for (const Language &language : Language::languageList()) {
        auto *entry = new QPushButton;
        entry->setObjectName(QStringLiteral("language_") + language.languageCode);
        entry->setAccessibleName(language.name);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFlat(true);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(12, 4, 16, 4);
        row->setSpacing(10);
        row->addWidget(entryLabel(language.flag, flagFontSize));
        row->addWidget(entryLabel(language.name, 0));
        row->addStretch();
        // The entry has no text of its own, so its minimum size comes from its layout; otherwise
        // it could be sized without room for flag and name.
        entry->setMinimumSize(row->sizeHint());

        auto *action = new QWidgetAction(m_list);
        action->setText(language.name);
        action->setDefaultWidget(entry);
        m_list->addAction(action);
        // The code is captured by value, because the loop's language does not outlive this
        // iteration.
        connect(entry, &QPushButton::clicked, this, [this, code = language.languageCode] {
            // A click on a widget inside the menu does not close it as a plain action would, so
            // the entry closes it.
            m_list->close();
            Q_EMIT languagePicked(code);
        });
    }

    connect(this, &QPushButton::clicked, this, &LanguageMenu::openList);
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &LanguageMenu::applyTheme);
    // Called once here so the first showing already has the theme's colours.
    applyTheme();
}

void LanguageMenu::openList()
{
    // popup() rather than exec(): the list never runs an event loop of its own.
    m_list->popup(mapToGlobal(QPoint(0, height())));
}

void LanguageMenu::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const QString text = StyleSheet::color(colors.textcolore());
    setIcon(AppIcons::language(colors.textcolore(), 20));
    setStyleSheet(QStringLiteral("QPushButton#languageMenu { color: %1; background: transparent; border: 1px solid %1;"
                                 " border-radius: 10px; padding: 6px 12px; }")
                      .arg(text));
    // The focus background marks the entry reached with the keyboard.
    m_list->setStyleSheet(
        QStringLiteral("QMenu { background: %1; border: none; }"
                       "QMenu QPushButton { background: transparent; border: none; text-align: left; }"
                       "QMenu QPushButton:focus { background: %2; }"
                       "QMenu QLabel { color: %3; }")
            .arg(StyleSheet::color(colors.bgcolore()), StyleSheet::color(colors.deercolore()), text));
}

/*
 * Opens the country picker over the navigator's host, or over the context's window when there is
 * no navigator. The card holds a search field and a list with one row per country from the phone
 * country list. Each keystroke hides the rows that the search text does not match. Clicking or
 * activating a row closes the dialog first and then hands the matching country to onPicked. The
 * returned handle wraps the dialog.
 */
#include "components/country_picker_dialog.h"

#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/style_sheet.h"
#include "constants/phone_country_list.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 500;
constexpr int listHeight = 360;

QString entryText(const PhoneCountry &country)
{
    return PhoneCountryList::flag(country.isoCode) + QStringLiteral("  ") + country.name + QStringLiteral("  +")
        + country.dialCode;
}

// An empty or blank search keeps every row. Names are compared in Turkish lowercase, where 'I'
// becomes 'ı'. Codes are compared against '+' plus the dial code: '+9' matches only codes that
// start with 9, because the '+' is only at the front, while '9' matches a 9 anywhere in the code.
bool matches(const PhoneCountry &country, const QString &search)
{
    const QString wanted = search.trimmed();
    if (wanted.isEmpty()) {
        return true;
    }
    const QLocale turkish(QLocale::Turkish);
    return turkish.toLower(country.name).contains(turkish.toLower(wanted))
        || QString(QLatin1Char('+') + country.dialCode).contains(wanted);
}

} // namespace

DialogHandle showCountryPicker(
    QWidget *context, ColorNotifire &theme, std::function<void(const PhoneCountry &country)> onPicked)
{
    QWidget *host = Navigator::of(context);
    if (!host) {
        host = context->window();
    }
    const QString searchText = trEn(QStringLiteral("Ülke ara"), QStringLiteral("Country search"));
    auto *dialog = new PopupDialog(host, theme, true);
    dialog->setObjectName(QStringLiteral("countryPickerDialog"));
    dialog->setWindowTitle(searchText);
    dialog->setAccessibleName(searchText);
    dialog->setCardWidth(cardWidth);

    const QString ink = StyleSheet::color(theme.textcolore());
    auto *search = new QLineEdit;
    search->setObjectName(QStringLiteral("countrySearchField"));
    search->setPlaceholderText(searchText);
    search->setAccessibleName(searchText);
    search->setClearButtonEnabled(true);
    // Qt's clear button comes without a name: assistive technology would find an unnamed button.
    const QString clearText = trEn(QStringLiteral("Aramayı temizle"), QStringLiteral("Clear the search"));
    const QList<QAction *> actions = search->findChildren<QAction *>();
    for (QAction *action : actions) {
        // Only actions with empty text are renamed, so any action that already has a name keeps
        // its text.
        if (action->text().isEmpty()) {
            action->setText(clearText);
            action->setToolTip(clearText);
        }
    }
    search->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: transparent; border: 1px solid %2;"
                                         " border-radius: 8px; padding: 10px; }")
                              .arg(ink, StyleSheet::color(QColor::fromRgba(AppColors::fieldFrame)))
        + StyleSheet::focusFrame(QStringLiteral("QLineEdit"), theme.focusRing(), QMargins(9, 9, 9, 9)));
    dialog->cardLayout()->addWidget(search);

    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("countryList"));
    list->setAccessibleName(searchText);
    list->setFixedHeight(listHeight);
    list->setStyleSheet(QStringLiteral("QListWidget { color: %1; background: transparent; border: none; }"
                                       "QListWidget::item { padding: 6px 4px; }")
                            .arg(ink));
    list->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(theme.textcolore2()));
    const QList<PhoneCountry> &countries = PhoneCountryList::countries();
    for (const PhoneCountry &country : countries) {
        auto *item = new QListWidgetItem(entryText(country), list);
        // Rows are added in the same order as countries(), and the filter depends on that order.
        // The ISO code stored under UserRole is the key the pick looks up.
        item->setData(Qt::UserRole, country.isoCode);
    }
    dialog->cardLayout()->addWidget(list);

    QObject::connect(search, &QLineEdit::textChanged, list, [list](const QString &text) {
        const QList<PhoneCountry> &all = PhoneCountryList::countries();
        for (int row = 0; row < list->count(); ++row) {
            // Row i is matched against country i, so sorting or reordering the list would make the
            // filter hide the wrong countries.
            list->item(row)->setHidden(!matches(all.at(row), text));
        }
    });
    // A click picks, and so does Enter on the chosen line; whichever comes first closes the dialog.
    const auto pick = [dialog, onPicked = std::move(onPicked)](QListWidgetItem *item) {
        // A click and an activation can both fire for one choice. The second call finds the dialog
        // already closed and returns here.
        if (!dialog->isOpen()) {
            return;
        }
        const auto country = PhoneCountryList::find(item->data(Qt::UserRole).toString());
        // The dialog closes before the callback runs. If find cannot resolve the stored code, the
        // dialog closes and onPicked is not called.
        dialog->closeDialog();
        if (country && onPicked) {
            onPicked(*country);
        }
    };
    QObject::connect(list, &QListWidget::itemClicked, dialog, pick);
    QObject::connect(list, &QListWidget::itemActivated, dialog, pick);

    dialog->openOverHost();
    // The focus is set after the dialog opens, so typing filters the list right away.
    search->setFocus();
    return DialogHandle(dialog);
}

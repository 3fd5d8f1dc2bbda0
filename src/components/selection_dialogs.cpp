/*
 * Builds the popup pickers. titledDialog makes a dismissible PopupDialog with a wrapping bold
 * title. Each show function adds its controls to the card, then Cancel and Confirm through
 * addButtons, and opens the dialog over its host. On Confirm the chosen value is read before
 * closeDialog, and onConfirm is called last, if one was given. Every calendar uses one shared pair
 * of month-arrow icons and switches its day-name format with its width. The range helpers fill in
 * the date picker's texts and bounds.
 */
#include "components/selection_dialogs.h"
#include "components/style_sheet.h"

#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pixel size of each dialog's bold title.
constexpr int titlePixelSize = 18;

// Cancel and confirm along the bottom of the card; cancel only closes.
QPushButton *addButtons(PopupDialog *dialog, const QString &cancelText, const QString &confirmText)
{
    // The stretch pushes both buttons to the right edge of the card, below whatever the caller
    // added before. Only confirm is returned, since cancel is already wired to closeDialog and
    // each caller connects confirm itself.
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *cancel = outlinedDialogButton(QStringLiteral("cancelButton"), cancelText);
    QPushButton *confirm = outlinedDialogButton(QStringLiteral("confirmButton"), confirmText);
    row->addWidget(cancel);
    row->addWidget(confirm);
    dialog->cardLayout()->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &PopupDialog::closeDialog);
    return confirm;
}

// Switches a calendar between short day names and single letters as its width allows.
class NarrowDayNames : public QObject
{
public:
    // The minimum width hint is read here, before setMinimumWidth(0) clears the limit, and it is
    // the width that short day names need. The filter is a child of the calendar and is deleted
    // with it.
    explicit NarrowDayNames(QCalendarWidget *calendar)
        : QObject(calendar)
        , m_shortNamesWidth(calendar->minimumSizeHint().width())
    {
        // Measured with the short names, which the calendar starts with.
        calendar->setMinimumWidth(0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Example: with a saved width of 300, a calendar resized to 280 shows single letters, and
        // at 320 it shows short names again. Every event is still passed on.
        if (event->type() == QEvent::Resize) {
            auto *calendar = static_cast<QCalendarWidget *>(watched);
            calendar->setHorizontalHeaderFormat(calendar->width() < m_shortNamesWidth
                    ? QCalendarWidget::SingleLetterDayNames
                    : QCalendarWidget::ShortDayNames);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_shortNamesWidth;
};

// The month arrows of every calendar, the style's own, taken once. A calendar takes new ones from
// the style, read from their files again, and the pictures of each went into the toolkit's pixmap
// cache under keys of their own: every date picker opened added a few kilobytes there.
QList<QIcon> &monthArrows(QCalendarWidget *calendar)
{
    // The static is filled on the first call only, from the first calendar's style; later calls
    // ignore their argument, which is why the post routine may pass nullptr. The post routine
    // empties the list while QCoreApplication is being torn down, before the static itself is
    // destroyed.
    static QList<QIcon> arrows = [calendar] {
        // Let go while the application still stands, as its pixmaps need it.
        qAddPostRoutine([] { monthArrows(nullptr).clear(); });
        return QList<QIcon> { calendar->style()->standardIcon(QStyle::SP_ArrowLeft, nullptr, calendar),
            calendar->style()->standardIcon(QStyle::SP_ArrowRight, nullptr, calendar) };
    }();
    return arrows;
}

void shareMonthArrows(QCalendarWidget *calendar)
{
    const QList<QIcon> &arrows = monthArrows(calendar);
    // Once the post routine has emptied the list, calendars keep the arrows they took themselves.
    if (arrows.size() != 2) {
        return;
    }
    // In a right-to-left calendar the arrows swap: previous month gets the right arrow and next
    // month the left.
    const bool rightToLeft = calendar->isRightToLeft();
    // The buttons are looked up by the object names QCalendarWidget gives them; a button that is
    // not found keeps its own icon.
    if (auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(arrows.at(rightToLeft ? 1 : 0));
    }
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(arrows.at(rightToLeft ? 0 : 1));
    }
}

} // namespace

PopupDialog *SelectionDialogs::titledDialog(
    QWidget *context, ColorNotifire &theme, const QString &objectName, const QString &title)
{
    // The dialog opens over the navigator that shows context, or over context's top-level window
    // when there is none. The title also serves as window title and accessible name.
    QWidget *host = Navigator::of(context);
    if (!host) {
        host = context->window();
    }
    auto *dialog = new PopupDialog(host, theme, true);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    QLabel *titleLabel = plainLabel(title, titlePixelSize, true);
    titleLabel->setObjectName(QStringLiteral("popupTitle"));
    titleLabel->setWordWrap(true);
    // HexArgb keeps the alpha of the theme's text colour in the style sheet.
    titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme.textcolore().name(QColor::HexArgb)));
    dialog->cardLayout()->addWidget(titleLabel);
    return dialog;
}

DialogHandle showMultiSelectDialog(QWidget *context, ColorNotifire &theme, const QString &title,
    const QList<std::pair<int, QString>> &items, const QList<int> &selected, const QString &cancelText,
    const QString &confirmText, std::function<void(const QList<int> &selected)> onConfirm)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(context, theme, QStringLiteral("multiSelectDialog"), title);
    // Each key is kept with its box in item order, so the confirm handler reports ticked keys in
    // that order. Example: items 3, 7, 9 with 9 and 3 ticked give {3, 9}.
    QList<std::pair<int, QCheckBox *>> boxes;
    for (const auto &[key, text] : items) {
        auto *box = new QCheckBox(text);
        box->setObjectName(QStringLiteral("item%1").arg(key));
        box->setAccessibleName(text);
        // A selected key that matches no item is ignored.
        box->setChecked(selected.contains(key));
        box->setStyleSheet(StyleSheet::checkBox(theme));
        dialog->cardLayout()->addWidget(box);
        boxes.append({ key, box });
    }
    QPushButton *confirm = addButtons(dialog, cancelText, confirmText);
    // The boxes are read before closeDialog, so onConfirm runs with the ticked keys after the
    // dialog has closed.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, boxes, onConfirm = std::move(onConfirm)] {
        QList<int> ticked;
        for (const auto &[key, box] : boxes) {
            if (box->isChecked()) {
                ticked.append(key);
            }
        }
        dialog->closeDialog();
        if (onConfirm) {
            onConfirm(ticked);
        }
    });
    dialog->openOverHost();
    return DialogHandle(dialog);
}

DialogHandle showDatePickerDialog(QWidget *context, ColorNotifire &theme, const QString &helpText, QDate initial,
    QDate first, QDate last, const QString &cancelText, const QString &confirmText,
    std::function<void(QDate date)> onConfirm)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(context, theme, QStringLiteral("datePickerDialog"), helpText);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("calendar"));
    // Replaces the arrows this calendar took from the style with the shared pair.
    shareMonthArrows(calendar);
    calendar->setAccessibleName(helpText);
    // The toolkit locale gives the month and day names and the first day of the week.
    calendar->setLocale(AppContext::toolkitLocale());
    calendar->setDateRange(first, last);
    // Keeps the shown day within the range: with first 2000-01-01, last today and initial in 1999,
    // the calendar opens on 2000-01-01. std::clamp needs first not after last.
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (theme.isDarkMode()) {
        // Qt's calendar keeps a light grid of its own; inside a dark dialog it glares.
        calendar->setStyleSheet(
            QStringLiteral("QCalendarWidget QAbstractItemView { background: %1; color: %2; }"
                           "QCalendarWidget QAbstractItemView:disabled { color: %3; }")
                .arg(StyleSheet::color(theme.getsecoundcontain()), StyleSheet::color(theme.textcolore()),
                    StyleSheet::color(QColor(AppColors::textcoloregreay))));
        // The day names are drawn from a text format of their own, on white unless told otherwise.
        QTextCharFormat dayNames = calendar->headerTextFormat();
        dayNames.setBackground(theme.getsecoundcontain());
        dayNames.setForeground(theme.textcolore());
        calendar->setHeaderTextFormat(dayNames);
    }
    // On a phone-wide window the short day names do not fit seven to a line; the narrow ones do.
    calendar->installEventFilter(new NarrowDayNames(calendar));
    dialog->cardLayout()->addWidget(calendar);
    QPushButton *confirm = addButtons(dialog, cancelText, confirmText);
    // The calendar is read before closeDialog; onConfirm gets the selected day afterwards.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, calendar, onConfirm = std::move(onConfirm)] {
        const QDate date = calendar->selectedDate();
        dialog->closeDialog();
        if (onConfirm) {
            onConfirm(date);
        }
    });
    dialog->openOverHost();
    return DialogHandle(dialog);
}

DialogHandle showTimePickerDialog(QWidget *context, ColorNotifire &theme, const QString &helpText, QTime initial,
    const QString &cancelText, const QString &confirmText, std::function<void(QTime time)> onConfirm)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(context, theme, QStringLiteral("timePickerDialog"), helpText);
    // An invalid initial time opens the field at 00:00.
    auto *field = new QTimeEdit(initial.isValid() ? initial : QTime(0, 0));
    field->setObjectName(QStringLiteral("timeEdit"));
    field->setAccessibleName(helpText);
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    // Stepping past the end of a section starts it again, so hours go from 23 back to 00.
    field->setWrapping(true);
    QFont larger = field->font();
    larger.setPixelSize(28);
    field->setFont(larger);
    field->setStyleSheet(QStringLiteral("QTimeEdit { color: %1; background: %2; padding: 8px; }")
                             .arg(StyleSheet::color(theme.textcolore()), StyleSheet::color(theme.getsecoundcontain())));
    dialog->cardLayout()->addWidget(field);
    QPushButton *confirm = addButtons(dialog, cancelText, confirmText);
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, field, onConfirm = std::move(onConfirm)] {
        const QTime time = field->time();
        dialog->closeDialog();
        if (onConfirm) {
            onConfirm(time);
        }
    });
    dialog->openOverHost();
    // Focus is given after the dialog is opened, so typing goes straight to the field.
    field->setFocus();
    return DialogHandle(dialog);
}

DialogHandle showRangeStartPicker(
    QWidget *context, ColorNotifire &theme, qint64 secondsBack, std::function<void(QDate date)> onConfirm)
{
    // Example: a secondsBack of 86400 opens on yesterday. A value reaching before 2000 opens on
    // 2000-01-01, and a negative one opens on today, both through the clamp in
    // showDatePickerDialog.
    return showDatePickerDialog(context, theme,
        trEn(QStringLiteral("Başlangıç Tarihi Seçin"), QStringLiteral("Select Start Date")),
        QDateTime::currentDateTime().addSecs(-secondsBack).date(), QDate(2000, 1, 1), QDate::currentDate(),
        trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")),
        trEn(QStringLiteral("Onayla"), QStringLiteral("Confirm")), std::move(onConfirm));
}

DialogHandle showRangeEndPicker(QWidget *context, ColorNotifire &theme, std::function<void(QDate date)> onConfirm)
{
    // Today is read once, so the shown day and the last allowed day are the same date.
    const QDate today = QDate::currentDate();
    return showDatePickerDialog(context, theme,
        trEn(QStringLiteral("Bitiş Tarihi Seçin"), QStringLiteral("Select End Date")), today, QDate(2000, 1, 1), today,
        trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")),
        trEn(QStringLiteral("Onayla"), QStringLiteral("Confirm")), std::move(onConfirm));
}

DialogHandle showRangeMissingNotice(QWidget *context, ColorNotifire &theme)
{
    // The message comes first and the title last.
    return showInfoPopup(context,
        trEn(QStringLiteral("Lütfen tarih aralığı girin"), QStringLiteral("Please enter date range")), theme,
        trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")));
}

/*
 * Builds every popup on one path: newDialog finds the host and makes the PopupDialog,
 * addTitledContent or openProgressDialog fills its card, buttons are wired to closeDialog or to
 * callbacks, and openOverHost shows it. Each public function returns a DialogHandle to that exact
 * dialog. The one exception is openStreamDialog, which fills the handle passed in and returns the
 * text label the caller keeps updating. Message, question and timer popups share the icon, title
 * and scrolling message layout; loading and stream dialogs are non-dismissible cards with a
 * spinner.
 */
#include "components/dialogs.h"

#include "common/timer_intervals.h"
#include "components/app_icons.h"
#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

namespace {

constexpr int iconSize = 100;
constexpr int titleFontSize = 18;
constexpr int countFontSize = 16;
constexpr QRgb errorRed = 0xFFF44336;
constexpr QRgb informationBlue = 0xFF2196F3;

// The button words, looked up by their Turkish form each time a dialog is built. Until the home
// screen has filled the table, the Turkish word itself is shown rather than an empty button.
QString popUpWord(const QString &turkish)
{
    // A Turkish word missing from the table, or mapped to an empty word, falls back to itself.
    const QString word = MeasurementManager::popUps().value(turkish);
    return word.isEmpty() ? turkish : word;
}

// A scroll area as tall as its content needs, so the card grows with its text until the window
// is full and scrolls only then.
class FittingScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content) {
            return QScrollArea::sizeHint();
        }
        // A viewport without a width yet falls back to the content's preferred width.
        const int width = viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
        // Wrapping labels report a height for a given width, so the hint follows the wrapped text.
        // With the NoFrame shape set below, frameWidth() is 0 and the hint equals the content's
        // height.
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return { width, height + 2 * frameWidth() };
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The first hint is taken before the viewport has its width, as if the message were one long
        // line; once the width is known, a message of several lines asks for its real height.
        if (event->size().width() != event->oldSize().width()) {
            updateGeometry();
        }
    }
};

PopupDialog *newDialog(
    QWidget *context, ColorNotifire &theme, bool dismissible, const QString &objectName, const QString &title)
{
    // Dialogs open over the navigator that holds the context, or over the context's top-level
    // window when there is none.
    QWidget *host = Navigator::of(context);
    if (!host) {
        host = context->window();
    }
    auto *dialog = new PopupDialog(host, theme, dismissible);
    dialog->setObjectName(objectName);
    // An empty title still gives the dialog a window title and accessible name: the application's
    // name.
    dialog->setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    dialog->setAccessibleName(dialog->windowTitle());
    return dialog;
}

QLabel *textLabel(const QString &objectName, const QString &text, int pixelSize = 0, bool bold = false)
{
    QLabel *label = plainLabel(text, pixelSize, bold);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

// Icon, title and message in a scrolling column, then the buttons along the bottom.
struct TitledContent
{
    QVBoxLayout *column;
    QHBoxLayout *buttons;
};

TitledContent addTitledContent(PopupDialog *dialog, const QPixmap &icon, const QString &title, const QString &message)
{
    dialog->setCardWidth(420);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("popupContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *iconLabel = new QLabel;
    iconLabel->setObjectName(QStringLiteral("popupIcon"));
    iconLabel->setPixmap(icon);
    iconLabel->setFixedSize(iconSize, iconSize);
    column->addWidget(iconLabel, 0, Qt::AlignHCenter);

    QLabel *titleLabel = textLabel(QStringLiteral("popupTitle"), title, titleFontSize, true);
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);

    QLabel *messageLabel = textLabel(QStringLiteral("popupMessage"), message);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The message can be selected with the mouse, for example to copy an error text.
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(messageLabel);

    auto *scroll = new FittingScrollArea;
    scroll->setObjectName(QStringLiteral("popupScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so keyboard focus goes to the buttons.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the scroll area and its viewport are made transparent so the card's background shows
    // through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    dialog->cardLayout()->addWidget(scroll);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch comes first, which pushes the buttons to the right edge.
    buttons->addStretch();
    dialog->cardLayout()->addLayout(buttons);
    return { column, buttons };
}

DialogHandle openMessagePopup(QWidget *context, ColorNotifire &theme, const QString &objectName, const QPixmap &icon,
    const QString &title, const QString &message, bool alert)
{
    PopupDialog *dialog = newDialog(context, theme, true, objectName, title);
    // Error popups open as alerts, information popups do not.
    dialog->setAlert(alert);
    const TitledContent content = addTitledContent(dialog, icon, title, message);
    QPushButton *understand
        = outlinedDialogButton(QStringLiteral("understandButton"), popUpWord(QStringLiteral("Anladım")));
    // The single button closes the dialog; the caller can wait for that through the returned
    // handle.
    QObject::connect(understand, &QPushButton::clicked, dialog, &PopupDialog::closeDialog);
    content.buttons->addWidget(understand);
    dialog->openOverHost();
    return DialogHandle(dialog);
}

PopupDialog *openProgressDialog(
    QWidget *context, ColorNotifire &theme, const QString &objectName, QLabel *text, QWidget *below = nullptr)
{
    // The label's text becomes the title, so a loading dialog is titled with its message. A stream
    // dialog starts with an empty text and so takes the application name.
    PopupDialog *dialog = newDialog(context, theme, false, objectName, text->text());
    dialog->setCardWidth(280);
    dialog->cardLayout()->setContentsMargins(24, 24, 24, 24);
    dialog->cardLayout()->setSpacing(16);
    // Not dismissible, with no button of its own: the opener closes it through the handle.
    dialog->cardLayout()->addWidget(new LoadingIndicator, 0, Qt::AlignHCenter);
    text->setAlignment(Qt::AlignHCenter);
    dialog->cardLayout()->addWidget(text);
    if (below) {
        dialog->cardLayout()->addWidget(below, 0, Qt::AlignHCenter);
    }
    dialog->openOverHost();
    return dialog;
}

} // namespace

QPushButton *outlinedDialogButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    const ColorNotifire &theme = AppContext::instance()->colorNotifire();
    // On focus the border goes from 1px to 2px and the padding shrinks by 1px, from 8px 16px to
    // 7px 15px, so the button keeps its size.
    const auto style = [button, &theme] {
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1;"
                                             " border-radius: 4px; padding: 8px 16px; }"
                                             "QPushButton:focus { border-width: 2px; padding: 7px 15px; }")
                                  .arg(StyleSheet::color(QColor::fromRgba(AppColors::outlinedButtonBlue)),
                                      StyleSheet::color(theme.outlinedButtonBackground())));
    };
    style();
    // A button that outlives a change of mode (the login card's) follows it.
    QObject::connect(&theme, &ColorNotifire::changed, button, style);
    return button;
}

DialogHandle showLoadingDialog(QWidget *context, ColorNotifire &theme, const QString &text)
{
    return DialogHandle(openProgressDialog(
        context, theme, QStringLiteral("loadingDialog"), textLabel(QStringLiteral("loadingText"), text)));
}

QLabel *DialogsPrivate::openStreamDialog(
    QWidget *context, ColorNotifire &theme, DialogHandle &handle, std::function<void()> onCancel)
{
    QLabel *text = textLabel(QStringLiteral("streamText"), QString());
    QPushButton *cancel = nullptr;
    // Without onCancel the dialog has no button, and only its opener can close it.
    if (onCancel) {
        cancel = outlinedDialogButton(QStringLiteral("cancelButton"), popUpWord(QStringLiteral("İptal")));
        // The button is its own connection context, so the callback is dropped along with it.
        QObject::connect(cancel, &QPushButton::clicked, cancel, std::move(onCancel));
    }
    // The caller's handle is filled before the return, so it refers to the dialog while the caller
    // works with the label.
    handle = DialogHandle(openProgressDialog(context, theme, QStringLiteral("streamDialog"), text, cancel));
    return text;
}

DialogHandle showErrorPopup(QWidget *context, ColorNotifire &theme, const ErrorPopupTexts &texts)
{
    return openMessagePopup(context, theme, QStringLiteral("errorPopup"),
        AppIcons::errorOutline(QColor::fromRgba(errorRed), iconSize), texts.title, texts.message, true);
}

DialogHandle showInfoPopup(QWidget *context, const QString &message, ColorNotifire &theme, const QString &title)
{
    return openMessagePopup(context, theme, QStringLiteral("infoPopup"),
        AppIcons::infoOutline(QColor::fromRgba(informationBlue), iconSize), title, message, false);
}

DialogHandle showQuestionPopup(std::function<void()> onConfirm, QWidget *context, const QString &message,
    ColorNotifire &theme, const QString &title)
{
    PopupDialog *dialog = newDialog(context, theme, true, QStringLiteral("questionPopup"), title);
    const TitledContent content
        = addTitledContent(dialog, AppIcons::questionMark(QColor::fromRgba(informationBlue), iconSize), title, message);

    QPushButton *cancel = outlinedDialogButton(QStringLiteral("cancelButton"), popUpWord(QStringLiteral("İptal")));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &PopupDialog::closeDialog);
    QPushButton *confirm = outlinedDialogButton(QStringLiteral("confirmButton"), popUpWord(QStringLiteral("Onayla")));
    // Confirm closes the question first and then runs onConfirm; cancel only closes.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, onConfirm = std::move(onConfirm)] {
        dialog->closeDialog();
        if (onConfirm) {
            onConfirm();
        }
    });
    content.buttons->addWidget(cancel);
    content.buttons->addWidget(confirm);
    dialog->openOverHost();
    return DialogHandle(dialog);
}

DialogHandle showTimerPopup(std::function<void(const DialogHandle &dialog)> onCancel, bool showCancel, QWidget *context,
    const QString &message, ColorNotifire &theme, int seconds, std::function<void(const DialogHandle &dialog)> onFinish,
    const QString &title)
{
    // Not dismissible, and neither the end of the countdown nor cancel closes it: onFinish and
    // onCancel receive the handle and decide.
    PopupDialog *dialog = newDialog(context, theme, false, QStringLiteral("timerPopup"), title);
    const DialogHandle handle(dialog);
    const TitledContent content
        = addTitledContent(dialog, AppIcons::infoOutline(QColor::fromRgba(informationBlue), iconSize), title, message);

    QLabel *count = textLabel(QStringLiteral("countdownText"), QString::number(seconds), countFontSize, true);
    content.column->addWidget(count);

    // The timer belongs to the dialog, so it can never tick for a dialog that has gone.
    auto *timer = new QTimer(dialog);
    timer->setInterval(TimerIntervals::interval(TimerInterval::CountdownTick));
    // Held in a shared_ptr because the tick lambda is not mutable and so cannot change a captured
    // int.
    auto remaining = std::make_shared<int>(seconds);
    QObject::connect(
        timer, &QTimer::timeout, dialog, [timer, count, remaining, handle, onFinish = std::move(onFinish)] {
            // Each tick lowers the shown number by one, and the tick that finds 0 stops the timer
            // and calls onFinish. For example, seconds 3 shows 3, 2, 1, 0 and finishes on the
            // fourth tick; seconds 0 finishes on the first.
            if (*remaining <= 0) {
                timer->stop();
                if (onFinish) {
                    onFinish(handle);
                }
                return;
            }
            --*remaining;
            count->setText(QString::number(*remaining));
        });

    if (showCancel) {
        QPushButton *cancel = outlinedDialogButton(QStringLiteral("cancelButton"), popUpWord(QStringLiteral("İptal")));
        QObject::connect(cancel, &QPushButton::clicked, dialog, [timer, handle, onCancel = std::move(onCancel)] {
            // Stopping first keeps the countdown from finishing while onCancel decides what to do
            // with the dialog.
            timer->stop();
            if (onCancel) {
                onCancel(handle);
            }
        });
        content.buttons->addWidget(cancel);
    }
    dialog->openOverHost();
    // Started only after the dialog is open, so the first tick comes one interval after it
    // appears.
    timer->start();
    return handle;
}

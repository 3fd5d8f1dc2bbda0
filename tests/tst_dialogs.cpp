/*
 * Runs Qt Test cases against the popup dialogs: error, info, question, timer, loading, stream and
 * multi-select. Before each test function, init builds a fresh AppFixture and pushes a plain
 * screen. The show* functions then open dialogs over the navigator's current screen, and the tests
 * inspect them through the returned DialogHandle and named child widgets. Data-driven cases cover
 * default titles and button words in each locale, and how Escape and clicks beside the card are
 * handled. Other cases check countdown timing, closing order, coroutine waits, scrolling of long
 * messages and colour contrast against the theme; cleanup undoes the timer intervals tests
 * shorten.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/contrast.h"

#include "common/timer_intervals.h"
#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "constants/measurement_manager.h"
#include "l10n/app_localizations.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Emits the texts of a stream dialog.
class TextSource : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // Connected to a stream dialog through a pointer-to-member, so each emission replaces the
    // dialog's shown text.
    void text(const QString &text);
};

QString labelText(const PopupDialog *dialog, const QString &objectName)
{
    // Searches recursively, so a label nested inside the card or scroll area is still found.
    const auto *label = dialog->findChild<QLabel *>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

// Collects button words in findChildren order; rows that expect several buttons, such as Cancel
// then Confirm, depend on that order.
QStringList buttonTexts(const PopupDialog *dialog)
{
    QStringList texts;
    for (const QPushButton *button : dialog->findChildren<QPushButton *>()) {
        texts.append(button->text());
    }
    return texts;
}

void clickBesideCard(PopupDialog *dialog)
{
    // Clicks at dialog-local (5,5), a point the tests treat as lying beside the card, so it
    // exercises the outside-click path without touching any control.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
}

// Shared with the test, which may have gone when a wait that ran out ends.
QCoro::Task<> awaitClosed(DialogHandle handle, std::shared_ptr<bool> resumed)
{
    // Suspends until the handle reports the dialog closed; the flag is written only after
    // resumption, so the test sees false while the dialog is still open.
    co_await handle.closed();
    *resumed = true;
}

} // namespace

// Each private slot is one test function; init and cleanup wrap every function and every data row,
// so no dialog or locale carries over.
class TestDialogs : public QObject
{
    Q_OBJECT

private:
    // Opens one dialog of each kind over a plain screen.
    static DialogHandle open(AppFixture &app, const QString &kind, TextSource *source = nullptr)
    {
        // Every kind opens over the screen pushed in init, so the navigator can stack the dialog
        // above it.
        QWidget *screen = app.navigator()->currentScreen();
        if (kind == QLatin1String("error")) {
            return showErrorPopup(screen, app.theme(), { .message = QStringLiteral("message") });
        }
        if (kind == QLatin1String("info")) {
            return showInfoPopup(screen, QStringLiteral("message"), app.theme(), QStringLiteral("title"));
        }
        if (kind == QLatin1String("question")) {
            return showQuestionPopup({}, screen, QStringLiteral("message"), app.theme());
        }
        if (kind == QLatin1String("loading")) {
            return showLoadingDialog(screen, app.theme(), QStringLiteral("Loading"));
        }
        if (kind == QLatin1String("stream")) {
            return showStreamDialog(screen, app.theme(), source, &TextSource::text);
        }
        // Any kind not matched above falls through to a countdown of 3 with the cancel flag set
        // and no finish action, which the "timer" rows rely on.
        return showTimerPopup({}, true, screen, QStringLiteral("message"), app.theme(), 3, {}, QStringLiteral("title"));
    }

private Q_SLOTS:
    void init()
    {
        // Recreated per test so dialogs, locale and theme from one row cannot leak into the next.
        m_app = std::make_unique<AppFixture>();
        // Without a pushed screen, currentScreen would have nothing to host the dialogs.
        m_app->navigator()->push(new QWidget);
    }

    void cleanup()
    {
        // The fixture is destroyed first so no dialog timer is still running when the intervals go
        // back to their defaults.
        m_app.reset();
        // Tests shorten CountdownTick; resetting here keeps those shortened intervals from
        // reaching later tests.
        TimerIntervals::resetAll();
    }

    void defaultTitlesAndButtonWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        // Both locales share the same rows, differing only in the three button words chosen below.
        for (const QString &language : { QStringLiteral("tr"), QStringLiteral("en") }) {
            const bool turkish = language == QLatin1String("tr");
            const QString understand = turkish ? QStringLiteral("Anladım") : QStringLiteral("Understand");
            const QString cancel = turkish ? QStringLiteral("İptal") : QStringLiteral("Cancel");
            const QString confirm = turkish ? QStringLiteral("Onayla") : QStringLiteral("Confirm");
            // The default titles read the same in both languages.
            QTest::addRow("error %s", qPrintable(language))
                << language << QStringLiteral("error") << QStringLiteral("Hata") << QStringList { understand };
            // Info and timer rows expect "title" because open passes that explicit title rather
            // than relying on a default.
            QTest::addRow("info %s", qPrintable(language))
                << language << QStringLiteral("info") << QStringLiteral("title") << QStringList { understand };
            QTest::addRow("question %s", qPrintable(language))
                << language << QStringLiteral("question") << QStringLiteral("Başarılı")
                << QStringList { cancel, confirm };
            QTest::addRow("timer %s", qPrintable(language))
                << language << QStringLiteral("timer") << QStringLiteral("title") << QStringList { cancel };
            // The loading dialog has no title label and no buttons, so the sentinel and an empty
            // list are expected.
            QTest::addRow("loading %s", qPrintable(language))
                << language << QStringLiteral("loading") << QStringLiteral("<none>") << QStringList {};
        }
    }

    void defaultTitlesAndButtonWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);

        // The locale is set before opening, so the dialog builds its words in that language.
        m_app->context().setLocale(language);
        // The home screen fills the button words in the current language.
        MeasurementManager::loadMeasurement();
        const DialogHandle handle = open(*m_app, kind);
        QVERIFY(handle.isOpen());
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("popupTitle")), title);
        QCOMPARE(buttonTexts(handle.dialog()), buttons);
        // Every dialog must carry a non-empty window title, and every button's accessible name
        // must match its visible word.
        QVERIFY(!handle.dialog()->windowTitle().isEmpty());
        for (const QPushButton *button : handle.dialog()->findChildren<QPushButton *>()) {
            QCOMPARE(button->accessibleName(), button->text());
        }
    }

    void errorPopupWithoutArguments()
    {
        // Called with no options to check the defaults: object name, default title and an empty
        // message.
        const DialogHandle handle = showErrorPopup(m_app->navigator()->currentScreen(), m_app->theme());
        QCOMPARE(handle.dialog()->objectName(), QStringLiteral("errorPopup"));
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("popupMessage")), QString());
    }

    void outsideTextIsPlain()
    {
        // Markup in text from outside must be shown literally, so both labels must use plain text
        // format rather than auto-detected rich text.
        const QString fromLogger = QStringLiteral("<b>Bağlantı hatası!</b>");
        const DialogHandle handle = showErrorPopup(
            m_app->navigator()->currentScreen(), m_app->theme(), { .title = fromLogger, .message = fromLogger });
        for (const QString &name : { QStringLiteral("popupTitle"), QStringLiteral("popupMessage") }) {
            QCOMPARE(CHECKED_CHILD(handle.dialog(), QLabel, name)->textFormat(), Qt::PlainText);
        }
    }

    void escapeAndOutsideClick_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("closes");
        // Each kind is tried once with Escape and once with a click beside the card; only error,
        // info and question may close, while loading, stream and timer stay open.
        for (const bool escape : { true, false }) {
            const char *how = escape ? "escape" : "outside click";
            QTest::addRow("error, %s", how) << QStringLiteral("error") << escape << true;
            QTest::addRow("info, %s", how) << QStringLiteral("info") << escape << true;
            QTest::addRow("question, %s", how) << QStringLiteral("question") << escape << true;
            QTest::addRow("loading, %s", how) << QStringLiteral("loading") << escape << false;
            QTest::addRow("stream, %s", how) << QStringLiteral("stream") << escape << false;
            QTest::addRow("timer, %s", how) << QStringLiteral("timer") << escape << false;
        }
    }

    void escapeAndOutsideClick()
    {
        QFETCH(QString, kind);
        QFETCH(bool, escape);
        QFETCH(bool, closes);

        TextSource source;
        // A clickable button pushed as the screen beneath, used to detect any input that leaks
        // through the dialog.
        auto *below = new QPushButton(QStringLiteral("below"));
        m_app->navigator()->push(below);
        bool belowClicked = false;
        // Captured by reference; the flag stays false unless the click reaches the button under
        // the dialog.
        connect(below, &QPushButton::clicked, this, [&belowClicked] { belowClicked = true; });

        // The source is passed for every kind but only the stream dialog uses it.
        const DialogHandle handle = open(*m_app, kind, &source);
        PopupDialog *dialog = handle.dialog();
        if (escape) {
            // The key goes where the focus is: inside the dialog.
            QVERIFY(QApplication::focusWidget());
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            clickBesideCard(dialog);
        }
        QCOMPARE(handle.isOpen(), !closes);
        // Nothing beneath the dialog is reached by the click or the key.
        QVERIFY(!belowClicked);
        // Closes whatever stayed open so the fixture is torn down with no dialog left.
        handle.close();
    }

    void questionConfirmClosesThenRuns_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("runs");
        QTest::newRow("confirm") << QStringLiteral("confirmButton") << true;
        QTest::newRow("cancel") << QStringLiteral("cancelButton") << false;
        // An empty name selects the click beside the card instead of a button.
        QTest::newRow("outside click") << QString() << false;
    }

    void questionConfirmClosesThenRuns()
    {
        QFETCH(QString, how);
        QFETCH(bool, runs);

        // Declared before the call so the callback, capturing by reference, reads the handle
        // assigned below rather than an empty one.
        DialogHandle handle;
        int runCount = 0;
        // Starts true so the check fails if the callback never records the state, or runs while
        // the dialog is still open.
        bool openWhenRun = true;
        handle = showQuestionPopup(
            [&] {
                ++runCount;
                openWhenRun = handle.isOpen();
            },
            m_app->navigator()->currentScreen(), QStringLiteral("message"), m_app->theme());
        if (how.isEmpty()) {
            clickBesideCard(handle.dialog());
        } else {
            QTest::mouseClick(CHECKED_CHILD(handle.dialog(), QPushButton, how), Qt::LeftButton);
        }
        // Every path closes the dialog, but only Confirm runs the action, and it runs after the
        // dialog has closed.
        QVERIFY(!handle.isOpen());
        QCOMPARE(runCount, runs ? 1 : 0);
        if (runs) {
            QVERIFY(!openWhenRun);
        }
    }

    void countdown()
    {
        // At 40ms per tick a count of 3 finishes in about 120ms, keeping the test short.
        TimerIntervals::setInterval(TimerInterval::CountdownTick, 40ms);
        QStringList shown;
        QString shownAtFinish;
        int finishCount = 0;
        DialogHandle handle = showTimerPopup(
            {}, false, m_app->navigator()->currentScreen(), QStringLiteral("message"), m_app->theme(), 3,
            [&](const DialogHandle &dialog) {
                ++finishCount;
                shownAtFinish = labelText(dialog.dialog(), QStringLiteral("countdownText"));
                QVERIFY(dialog.isOpen());
            },
            QStringLiteral("title"));
        // The count is there at once, before the first tick.
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("countdownText")), QStringLiteral("3"));
        // Without the cancel flag there is no button at all.
        QVERIFY(handle.dialog()->findChildren<QPushButton *>().isEmpty());

        // Polls the label every 1ms and records each distinct value, so the list captures the
        // sequence without duplicates; with 40ms ticks no value is missed.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString now = labelText(handle.dialog(), QStringLiteral("countdownText"));
            if (shown.isEmpty() || shown.constLast() != now) {
                shown.append(now);
            }
        });
        watch.start(1);
        // Waits for the finish action; the extra 150ms afterwards spans more than three further
        // ticks, enough to catch a repeat run or a late close.
        QTRY_COMPARE(finishCount, 1);
        QTest::qWait(150);
        watch.stop();

        // The count shows 3, 2, 1 and 0, each once, so the display reaches zero before the finish
        // action sees it.
        QCOMPARE(shown,
            (QStringList { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0") }));
        QCOMPARE(shownAtFinish, QStringLiteral("0"));
        // The last tick neither closes the dialog nor runs the action again.
        QCOMPARE(finishCount, 1);
        QVERIFY(handle.isOpen());
        handle.close();
        QVERIFY(!handle.isOpen());
    }

    void countdownCancel()
    {
        // Long enough that a busy machine cannot let two ticks pass between two looks at the label.
        TimerIntervals::setInterval(TimerInterval::CountdownTick, 200ms);
        // Counts how often each action runs; with count 5 and 200ms ticks, a natural finish would
        // take about one second.
        int cancelCount = 0;
        int finishCount = 0;
        const DialogHandle handle = showTimerPopup(
            [&](const DialogHandle &dialog) {
                ++cancelCount;
                QVERIFY(dialog.isOpen());
            },
            true, m_app->navigator()->currentScreen(), QStringLiteral("message"), m_app->theme(), 5,
            [&](const DialogHandle &) { ++finishCount; }, QStringLiteral("title"));
        // Cancelled mid-count: after the first tick.
        QVERIFY(QTest::qWaitFor(
            [&] { return labelText(handle.dialog(), QStringLiteral("countdownText")) != QLatin1String("5"); }));
        // Clicked after the first tick, so the count is strictly between 5 and 0.
        QTest::mouseClick(CHECKED_CHILD(handle.dialog(), QPushButton, "cancelButton"), Qt::LeftButton);
        QCOMPARE(cancelCount, 1);
        const QString frozen = labelText(handle.dialog(), QStringLiteral("countdownText"));
        // A frozen value of 0 would mean the count had already finished and the cancel proved
        // nothing.
        QVERIFY(frozen != QLatin1String("0"));
        // 700ms spans three and a half ticks, so a countdown that kept running would change the
        // label or reach the finish action.
        QTest::qWait(700);
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("countdownText")), frozen);
        QCOMPARE(finishCount, 0);
        // The button stops the countdown but leaves closing to the caller.
        QVERIFY(handle.isOpen());
    }

    void closingByHandleClosesThatDialog()
    {
        QWidget *screen = m_app->navigator()->currentScreen();
        // The error dialog is opened second so it sits on top of the loading dialog.
        const DialogHandle loading = showLoadingDialog(screen, m_app->theme(), QStringLiteral("Loading"));
        const DialogHandle error = showErrorPopup(screen, m_app->theme(), { .message = QStringLiteral("failed") });
        // The loading dialog is closed by its handle, not the error dialog now on top of it.
        loading.close();
        QVERIFY(!loading.isOpen());
        QVERIFY(error.isOpen());
        // Only the error dialog remains in the navigator's open list after the loading one closes.
        QCOMPARE(m_app->navigator()->openDialogs(), QList<PopupDialog *> { error.dialog() });
        // A second close on an already closed handle must leave the other dialog untouched.
        loading.close();
        QVERIFY(error.isOpen());

        QPointer<PopupDialog> gone = loading.dialog();
        // Lets deferred deletion run; the guarded pointer then confirms the closed dialog was
        // destroyed, and the handle still answers and closes safely.
        AppFixture::settle();
        QVERIFY(gone.isNull());
        QVERIFY(!loading.isOpen());
        loading.close();
    }

    void waitingEndsWhenTheDialogCloses()
    {
        const DialogHandle handle = showInfoPopup(
            m_app->navigator()->currentScreen(), QStringLiteral("message"), m_app->theme(), QStringLiteral("title"));
        // The flag lives in a shared_ptr so the coroutine can still write it if the test has
        // already returned.
        const auto resumed = std::make_shared<bool>(false);
        awaitClosed(handle, resumed);
        // A short wait shows the coroutine does not resume while the dialog is open.
        QTest::qWait(20);
        QVERIFY(!*resumed);
        QTest::mouseClick(CHECKED_CHILD(handle.dialog(), QPushButton, "understandButton"), Qt::LeftButton);
        QTRY_VERIFY(*resumed);

        // A dialog that has gone, or is taken away with all screens, ends the wait as well.
        const auto resumedAfterClose = std::make_shared<bool>(false);
        // Awaiting a handle whose dialog has already closed must resume rather than wait forever.
        awaitClosed(handle, resumedAfterClose);
        QTRY_VERIFY(*resumedAfterClose);
        const DialogHandle loading = showLoadingDialog(m_app->navigator()->currentScreen(), m_app->theme(), QString());
        const auto resumedAfterReplace = std::make_shared<bool>(false);
        awaitClosed(loading, resumedAfterReplace);
        // Replacing all screens removes the loading dialog with them, which must also end the
        // wait.
        m_app->navigator()->replaceAll(new QWidget);
        QTRY_VERIFY(*resumedAfterReplace);
    }

    void streamShowsTheLatestText()
    {
        TextSource source;
        const DialogHandle handle
            = showStreamDialog(m_app->navigator()->currentScreen(), m_app->theme(), &source, &TextSource::text);
        QCOMPARE(handle.dialog()->objectName(), QStringLiteral("streamDialog"));
        // Before the first emission the stream label is empty.
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("streamText")), QString());
        // The texts contain a percent sign and digits; exact comparison checks they are shown
        // verbatim after each emission, with the latest replacing the previous one.
        Q_EMIT source.text(QStringLiteral("%10"));
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("streamText")), QStringLiteral("%10"));
        Q_EMIT source.text(QStringLiteral("%55"));
        QCOMPARE(labelText(handle.dialog(), QStringLiteral("streamText")), QStringLiteral("%55"));
    }

    void longMessageScrollsAndKeepsItsButton()
    {
        // A 360-pixel-high window is far shorter than 60 lines of text, forcing the message to
        // scroll.
        m_app->navigator()->resize(600, 360);
        QStringList lines;
        for (int line = 0; line < 60; ++line) {
            lines.append(QStringLiteral("line %1").arg(line));
        }
        const DialogHandle handle
            = showErrorPopup(m_app->navigator()->currentScreen(), m_app->theme(), { .message = lines.join(u'\n') });
        AppFixture::settle();
        const QFrame *card = handle.dialog()->card();
        // The card must fit the window, with the overflow taken up by the scroll area rather than
        // pushing the button off screen.
        QVERIFY(card->height() <= m_app->navigator()->height());
        auto *scroll = CHECKED_CHILD(handle.dialog(), QScrollArea, "popupScroll");
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto *understand = CHECKED_CHILD(handle.dialog(), QPushButton, "understandButton");
        QVERIFY(understand->isVisible());
        // The button stays visible and its geometry must lie within the card's rectangle.
        QVERIFY(card->rect().contains(understand->geometry()));

        // A short message needs no scrolling.
        handle.close();
        const DialogHandle shortOne = showErrorPopup(
            m_app->navigator()->currentScreen(), m_app->theme(), { .message = QStringLiteral("short") });
        AppFixture::settle();
        // A scroll bar maximum of 0 means the short message fits without scrolling.
        QCOMPARE(CHECKED_CHILD(shortOne.dialog(), QScrollArea, "popupScroll")->verticalScrollBar()->maximum(), 0);

        // Nor does one sentence that wraps onto a second line.
        shortOne.close();
        const DialogHandle wrapped = showQuestionPopup({}, m_app->navigator()->currentScreen(),
            QStringLiteral("Passive Setup to be replaced. The setup to be activated will start recording!"),
            m_app->theme());
        AppFixture::settle();
        // This sentence wraps onto a second line at this width; the card must grow to fit it
        // rather than scroll.
        QCOMPARE(CHECKED_CHILD(wrapped.dialog(), QScrollArea, "popupScroll")->verticalScrollBar()->maximum(), 0);
    }

    void dialogsFollowTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void dialogsFollowTheTheme()
    {
        QFETCH(bool, dark);
        // Switches the theme mode before the dialog is created, so the card is built with that
        // mode's colours.
        m_app->theme().isavalable(dark);
        const DialogHandle handle = showLoadingDialog(m_app->navigator()->currentScreen(), m_app->theme(), QString());
        QFrame *card = handle.dialog()->card();
        AppFixture::settle();
        const QImage picture = card->grab().toImage();
        // Samples 4 pixels in from the card's left edge at mid-height, a point on the card
        // background clear of any content, and expects the theme's card colour.
        QCOMPARE(picture.pixelColor(4, picture.height() / 2), m_app->theme().containcolore1());
    }

    // Reuses the light and dark rows so the contrast checks run in both modes.
    void controlsStandOutOnTheCard_data() { dialogsFollowTheTheme_data(); }

    // As drawn on the card of a dialog, in either mode: the outlined buttons' words read at 4.5:1
    // and their edge at 3:1; an unticked box shows its frame at 3:1 and a ticked one its tick.
    void controlsStandOutOnTheCard()
    {
        QFETCH(bool, dark);
        m_app->theme().isavalable(dark);
        // Item 1 is preselected, so one box is drawn ticked and the other unticked, covering both
        // checkbox states.
        const DialogHandle handle = showMultiSelectDialog(m_app->navigator()->currentScreen(), m_app->theme(),
            QStringLiteral("Value Type"), { { 1, QStringLiteral("Periodic") }, { 2, QStringLiteral("Daily Minimum") } },
            { 1 }, QStringLiteral("Cancel"), QStringLiteral("Okay"), {});
        QFrame *card = handle.dialog()->card();
        AppFixture::settle();
        const QImage picture = card->grab().toImage();
        const auto pixel = [&picture](QPoint spot) { return picture.pixelColor(spot); };
        // The colour of the spot that stands out most from the ground within the rectangle.
        const auto strongest = [&pixel](const QRect &area, const QColor &ground) {
            // Starts at 1.0, so an area where no pixel differs from the ground yields 1.0 and
            // fails the threshold.
            double best = 1.0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    // Scans every pixel in the area, so thin glyph strokes or a small tick are
                    // found without knowing where they lie.
                    best = std::max(best, contrastRatio(pixel({ x, y }), ground));
                }
            }
            return best;
        };

        for (const char *name : { "cancelButton", "confirmButton" }) {
            auto *button = CHECKED_CHILD(card, QPushButton, name);
            // The button's rectangle is mapped into card coordinates because the grabbed image is
            // in card coordinates.
            const QRect area(button->mapTo(card, QPoint(0, 0)), button->size());
            const int middle = area.center().y();
            // Pixels 3 to the left and 3 to the right of the left edge, at mid-height, give the
            // card colour and the button's fill colour.
            const QColor outside = pixel({ area.left() - 3, middle });
            const QColor inside = pixel({ area.left() + 3, middle });
            const QColor edge = pixel({ area.left(), middle });
            // Insets of 8 and 6 pixels keep the border out of the text search, so only the words
            // are measured against the fill.
            const double text = strongest(area.adjusted(8, 6, -8, -6), inside);
            QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("%1 text %2").arg(QLatin1String(name)).arg(text)));
            // Taking the larger of the border ratio and the fill ratio lets either an outlined
            // button or a filled one pass the 3:1 check.
            const double extent = std::max(contrastRatio(edge, outside), contrastRatio(inside, outside));
            QVERIFY2(extent >= 3.0, qPrintable(QStringLiteral("%1 edge %2").arg(QLatin1String(name)).arg(extent)));
        }

        for (const char *name : { "item1", "item2" }) {
            auto *box = CHECKED_CHILD(card, QCheckBox, name);
            QStyleOptionButton option;
            option.initFrom(box);
            // The style's indicator rectangle comes in checkbox coordinates and is translated into
            // card coordinates to match the grab.
            const QRect indicator = box->style()
                                        ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                        .translated(box->mapTo(card, QPoint(0, 0)));
            const int middle = indicator.center().y();
            // The ground is sampled at x=4 on the indicator's row, on the card background beside
            // the box.
            const QColor ground = pixel({ 4, middle });
            // One pixel inside the indicator's left side lands on its frame line.
            const double frame = contrastRatio(pixel({ indicator.left() + 1, middle }), ground);
            QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("%1 frame %2").arg(QLatin1String(name)).arg(frame)));
            if (box->isChecked()) {
                // A pixel 3 inside the top-left corner gives the ticked box's fill, and the tick
                // is searched for within a 3-pixel inset against it.
                const QColor fill = pixel(indicator.topLeft() + QPoint(3, 3));
                const double tick = strongest(indicator.adjusted(3, 3, -3, -3), fill);
                QVERIFY2(tick >= 4.5, qPrintable(QStringLiteral("%1 tick %2").arg(QLatin1String(name)).arg(tick)));
            }
        }
    }

private:
    // Owned per test function; reset in cleanup destroys the navigator and any dialogs still
    // attached.
    std::unique_ptr<AppFixture> m_app;
};

// Generates main, creating the application object that the widget-based tests need, and runs every
// private slot.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

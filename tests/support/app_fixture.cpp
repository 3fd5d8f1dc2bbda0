#include "app_fixture.h"

#include "checked_child.h"

#include "components/accessible_interfaces.h"
#include "components/cameras/media_player.h"
#include "database/record_file_worker.h"
#include "platform/counting_display_sleep_inhibitor.h"
#include "platform/platform_services.h"
#include "platform/recording_file_sharer.h"
#include "platform/scripted_file_picker.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QThreadPool>

AppFixture::AppFixture(const QString &language)
    : m_context(std::make_unique<AppContext>(QStringList { language }))
{
    // As the application does at start-up.
    installAccessibleInterfaces();
    // The saved language is read after the first frame; with fresh preferences there is none.
    settle();
    // Never the desktop's own dialogs or session services in a test; a test that looks at one of
    // these puts its own double in place.
    PlatformServices &platform = m_context->holder<PlatformServices>();
    platform.setFilePicker(std::make_unique<ScriptedFilePicker>());
    platform.setFileSharer(std::make_unique<RecordingFileSharer>());
    platform.setDisplaySleepInhibitor(std::make_unique<CountingDisplaySleepInhibitor>());
    // No window to draw video in and no sound card: the players decode into nothing.
    MediaPlayer::setOutputs(QStringLiteral("null"), QStringLiteral("null"));
    navigator()->resize(1024, 768);
    navigator()->show();
    QVERIFY(QTest::qWaitForWindowExposed(navigator()));
}

AppFixture::~AppFixture()
{
    m_context.reset();
    settle();
    // Record work still running (a station row, a page) would land in documents that are going away.
    RecordFileWorker::pool().waitForDone();
}

PopupDialog *AppFixture::dialog(const QString &objectName)
{
    const QList<PopupDialog *> open = navigator()->openDialogs();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if ((*it)->objectName() == objectName) {
            return *it;
        }
    }
    return nullptr;
}

QString AppFixture::dialogText(const QString &dialog, const QString &label)
{
    PopupDialog *popup = this->dialog(dialog);
    const QLabel *text = popup ? popup->findChild<QLabel *>(label) : nullptr;
    return text ? text->text() : QStringLiteral("<no %1>").arg(dialog);
}

void AppFixture::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void AppFixture::waitForLoadingDialogs()
{
    QTRY_VERIFY_WITH_TIMEOUT(!dialog(QStringLiteral("loadingDialog")), 10000);
    settle();
}

void AppFixture::click(QWidget *parent, const QString &button)
{
    auto *pressed = CHECKED_CHILD(parent, QAbstractButton, button);
    // A hidden button is one the operator cannot press.
    QVERIFY2(pressed->isVisible(), qPrintable(button));
    QTest::mouseClick(pressed, Qt::LeftButton);
    settle();
}

void AppFixture::pressDialogButton(const QString &dialog, const QString &button)
{
    PopupDialog *open = this->dialog(dialog);
    QVERIFY2(open, qPrintable(dialog));
    click(open, button);
}

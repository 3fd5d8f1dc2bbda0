#include "app_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

AppFixture::AppFixture(const QString &language)
    : m_context(std::make_unique<AppContext>(QStringList { language }))
{
    // The saved language is read after the first frame; with fresh preferences there is none.
    settle();
    navigator()->resize(1024, 768);
    navigator()->show();
    QVERIFY(QTest::qWaitForWindowExposed(navigator()));
}

AppFixture::~AppFixture()
{
    m_context.reset();
    settle();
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

#pragma once

#include "bench_logger.h"

#include "common/app_paths.h"
#include "components/navigator.h"
#include "database/record_file_worker.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// An application on fresh preferences and documents, logged in to the logger as its system
// administrator, with its window shown at a desktop size (or `width`) over a placeholder screen.
class ScreenBench
{
public:
    explicit ScreenBench(const BenchLogger &logger, int width = 1280)
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("settings")));
        AppPaths::setDocumentsRoot(m_folder.filePath(QStringLiteral("Documents")));
        m_context = std::make_unique<AppContext>(QStringList { QStringLiteral("en") });
        m_context->deviceManagerNotifier().makeAuthentication(
            logger.address(), logger.token(), QStringLiteral("admin"), 1);
        navigator()->resize(width, 800);
        navigator()->show();
        navigator()->replaceAll(new QWidget);
    }

    ~ScreenBench()
    {
        navigator()->replaceAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_context.reset();
        // A station row the dashboard is still writing belongs to documents that are going away.
        RecordFileWorker::pool().waitForDone();
        AppPaths::setDocumentsRoot(QString());
    }

    AppContext &context() { return *m_context; }
    Navigator *navigator() { return m_context->navigator(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<AppContext> m_context;
};

// Runs the event loop until `done` holds, then a little longer for the layout and painting that
// follow; false when `done` did not come within a minute.
inline bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(60'000)) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    return true;
}

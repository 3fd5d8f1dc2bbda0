#include "platform/system_file_picker.h"

#include "common/app_paths.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QWindow>

#include <memory>

QCoro::Task<Result<QStringList>> SystemFilePicker::pickFiles(QWidget *parent, QString extension, Selection selection)
{
    // Owned here rather than by the screen, so that a screen closed while the dialog is open cannot
    // delete it under the waiting coroutine; it is modal to the whole application instead, and
    // placed over the screen's window.
    const auto dialog = std::make_unique<QFileDialog>();
    dialog->setObjectName(QStringLiteral("filePickerDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(selection == Selection::ManyFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("*.") + extension);
    dialog->setDirectory(AppPaths::documents());
    if (parent && parent->window()->windowHandle()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(parent->window()->windowHandle());
    }
    dialog->open();
    const int outcome = co_await qCoro(dialog.get(), &QDialog::finished);
    if (outcome != QDialog::Accepted) {
        co_return QStringList();
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        co_return failure(QStringLiteral("The file dialog gave no file"));
    }
    co_return chosen;
}

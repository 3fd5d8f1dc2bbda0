#pragma once

#include "common/result.h"
#include "components/titled_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class LuvoTextFieldPassword;
class QLabel;
class QPushButton;

// Sends a firmware package and its signature to the connected logger with the password the user
// types, then, when asked to, starts the update and counts down while the logger restarts before
// going back to the home screen. The application checks only the files' extensions: the logger
// judges the package and its signature. Nothing of the screen, the password least, is stored.
class SoftwareUpdateScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit SoftwareUpdateScreen(QWidget *parent = nullptr);

    // "%" and the share of the body sent with two decimals, from "%0.00" to "%100.00".
    static QString progressText(qint64 sent, qint64 total);
    // The text after the last "." of the file's name, the whole name without one.
    static QString extensionOf(const QString &path);
    // The message of a refused upload by the logger's code; none: "Unexpected error".
    static QString uploadErrorText(std::optional<qint64> code);

    QString uploadName() const { return m_uploadName; }

Q_SIGNALS:
    // The progress of the upload, for its dialog.
    void uploadProgressed(const QString &text);

private:
    // The chosen file of that extension; none when the user cancelled, the extension was refused
    // (and said so) or the screen went. The failure of a dialog that could not be used.
    QCoro::Task<std::optional<Result<QString>>> chooseFile(QString extension);
    void showSelectionError(const QString &text);
    QCoro::Task<> pickFile();
    QCoro::Task<> pickSignFile();
    void add();
    QCoro::Task<> uploadUpdatePackage();
    QCoro::Task<> startUpdate();
    void showCountdown();
    void showState();

    bool m_packageChosen = false;
    QString m_packagePath;
    QString m_uploadName;
    QString m_packageName;
    // Empty until chosen; none after a choice that failed.
    std::optional<QString> m_signaturePath = QString();

    QLabel *m_packageText;
    QLabel *m_signatureText;
    LuvoTextFieldPassword *m_password;
    QPushButton *m_addButton;
};

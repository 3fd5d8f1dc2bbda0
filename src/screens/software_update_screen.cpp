/*
 * Lets the user pick an update package (.gz) and its signature (.sign), type a password, upload
 * both to the connected logger and start the update. pickFile and pickSignFile both go through
 * chooseFile, which checks the extension and that the file is regular and not empty. They store
 * the results in members that showState turns into labels and the state of the Add button. add
 * checks the inputs and asks for confirmation. uploadUpdatePackage then streams the files with
 * progress and a cancel button, and on success asks whether to call startUpdate. startUpdate ends
 * in a countdown that replaces the whole navigation stack with the home screen.
 */
#include "screens/software_update_screen.h"

#include "api/device_manager/firmware_requests.h"
#include "api/http/request_canceller.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/settings_form.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "screens/choose_function_screen.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

using namespace SettingsForm;

namespace {

// How long the countdown popup runs after the logger accepts the start, before the app goes back
// to the home screen.
constexpr int countdownSeconds = 180;
// Background of the enabled Add button and colour of its tooltip once a package is chosen. The red
// is used for the tooltip while no package is chosen.
constexpr QRgb addGreen = 0xFF2E7D32;
constexpr QRgb refusalRed = 0xFFD32F2F;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString uploadFileText()
{
    return trEn(QStringLiteral("Dosya yükleyiniz"), QStringLiteral("Upload file"));
}

QString selectionErrorText()
{
    return trEn(QStringLiteral("Dosya Seçerken Hata\nLütfen tekrar deneyin"),
        QStringLiteral("Error Selecting File\nPlease try again"));
}

QString unexpectedErrorText()
{
    return trEn(QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz"),
        QStringLiteral("Unexpected error\nPlease try again"));
}

QString attentionTitle()
{
    return trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention"));
}

// A framed box: the "Upload File" button and the text of what was chosen.
QWidget *chooserBox(const QString &buttonName, QLabel *chosen, QPushButton **button)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("chooserBox"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    auto *pick = new QPushButton(trEn(QStringLiteral("Dosya Yükle"), QStringLiteral("Upload File")));
    pick->setObjectName(buttonName);
    pick->setCursor(Qt::PointingHandCursor);
    pick->setIconSize(QSize(20, 20));
    row->addWidget(pick);
    chosen->setWordWrap(true);
    chosen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stretch 1 lets the text of the chosen file take the rest of the row and wrap, while the
    // button keeps its own size.
    row->addWidget(chosen, 1);
    *button = pick;
    // The button is handed back through the out parameter so the caller can connect and style it.
    // The box's layout holds both widgets.
    return box;
}

} // namespace

SoftwareUpdateScreen::SoftwareUpdateScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Yazılım Güncelleme"), QStringLiteral("Software Update")), parent)
    , m_packageText(plainLabel(QString()))
    , m_signatureText(plainLabel(QString()))
    , m_password(new LuvoTextFieldPassword(trEn(QStringLiteral("Şifre"), QStringLiteral("Password")),
          trEn(QStringLiteral("Şifre"), QStringLiteral("Password"))))
    , m_addButton(new QPushButton(trEn(QStringLiteral("Ekle"), QStringLiteral("Add"))))
{
    setObjectName(QStringLiteral("softwareUpdateScreen"));
    m_packageText->setObjectName(QStringLiteral("packageText"));
    m_signatureText->setObjectName(QStringLiteral("signatureText"));
    m_password->setObjectName(QStringLiteral("updatePasswordBox"));
    m_password->controller()->setObjectName(QStringLiteral("updatePasswordField"));
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setMinimumHeight(40);

    const QString chooseFile = trEn(QStringLiteral("Dosya Seç"), QStringLiteral("Choose File"));
    QPushButton *pickPackage = nullptr;
    QPushButton *pickSignature = nullptr;
    // Each box takes the label it shows, so showState changes the text inside the box directly.
    QWidget *packageBox = chooserBox(QStringLiteral("pickPackageButton"), m_packageText, &pickPackage);
    QWidget *signatureBox = chooserBox(QStringLiteral("pickSignatureButton"), m_signatureText, &pickSignature);
    pickPackage->setAccessibleName(pickPackage->text() + QStringLiteral(": ")
        + trEn(QStringLiteral("güncelleme paketi"), QStringLiteral("update package")));
    pickSignature->setAccessibleName(
        pickSignature->text() + QStringLiteral(": ") + trEn(QStringLiteral("imza"), QStringLiteral("signature")));

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(labelledRow(chooseFile, packageBox));
    column->addWidget(labelledRow(chooseFile, signatureBox));
    column->addWidget(labelledRow(trEn(QStringLiteral("Şifre"), QStringLiteral("Password")), m_password));
    column->addWidget(m_addButton, 0, Qt::AlignRight);
    addContent(form);

    connect(pickPackage, &QPushButton::clicked, this, [this] { pickFile(); });
    connect(pickSignature, &QPushButton::clicked, this, [this] { pickSignFile(); });
    connect(m_addButton, &QPushButton::clicked, this, &SoftwareUpdateScreen::add);

    // Icons and borders carry colours as fixed stylesheet strings. They are therefore applied once
    // now and again on every theme change.
    const auto styleButtons = [pickPackage, pickSignature, packageBox, signatureBox] {
        const ColorNotifire &colors = theme();
        for (QPushButton *pick : { pickPackage, pickSignature }) {
            pick->setIcon(AppIcons::upload(colors.textcolore(), 20));
            pick->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                               " padding: 6px; font-weight: bold; }")
                                    .arg(StyleSheet::color(colors.textcolore())));
        }
        for (QWidget *box : { packageBox, signatureBox }) {
            box->setStyleSheet(QStringLiteral("QFrame#chooserBox { border: 1px solid %1; border-radius: 8px; }")
                                   .arg(StyleSheet::color(colors.textcolore2())));
        }
    };
    styleButtons();
    connect(&theme(), &ColorNotifire::changed, this, styleButtons);
    // showState also paints theme colours, so it runs on theme changes and once now for the
    // starting state with nothing chosen.
    connect(&theme(), &ColorNotifire::changed, this, &SoftwareUpdateScreen::showState);
    showState();
}

// Gives the percentage with two decimals after a leading percent sign, for example sent 512 of
// 2048 → 512 / 20.48 = 25 → "%25.00". The clamp keeps a sent count above the total at 100.
QString SoftwareUpdateScreen::progressText(qint64 sent, qint64 total)
{
    // A total Qt could not tell (0 or less) must not show "nan" or "inf".
    const double share
        = total > 0 ? std::clamp(static_cast<double>(sent) / (static_cast<double>(total) / 100.0), 0.0, 100.0) : 0.0;
    return QLatin1Char('%') + QString::number(share, 'f', 2);
}

// Returns what follows the last dot of the file name only, so dots in folder names are ignored:
// "fw.tar.gz" gives "gz". A name with no dot gives index -1, so mid(0) returns the whole name.
QString SoftwareUpdateScreen::extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// A missing code is treated as 0, which like any unlisted code gets the generic unexpected-error
// text.
QString SoftwareUpdateScreen::uploadErrorText(std::optional<qint64> code)
{
    switch (code.value_or(0)) {
    case 1021:
        return trEn(
            QStringLiteral("Güncelleme paketi yetki hatası."), QStringLiteral("Update package authorization error."));
    case 1020:
        return trEn(
            QStringLiteral("Güncelleme paketi format hatası."), QStringLiteral("Update package format error.."));
    case 1019:
        return trEn(QStringLiteral("Güncelleme paket boyutu 15 MB'yi geçmemelidir."),
            QStringLiteral("The update package size should not exceed 15 MB."));
    case 1000:
        return QStringLiteral("Genel sunucu hatası. Tekrar deneyiniz!");
    default:
        return unexpectedErrorText();
    }
}

// Has three outcomes. nullopt means the user cancelled, the screen is gone, or a check failed and
// was already reported in a popup. A failed Result means the picker itself failed. Otherwise the
// value is the checked path.
QCoro::Task<std::optional<Result<QString>>> SoftwareUpdateScreen::chooseFile(QString extension)
{
    QPointer<SoftwareUpdateScreen> self(this);
    const Result<QStringList> picked
        = co_await PlatformServices::instance().filePicker().pickFiles(this, extension, FilePicker::Selection::OneFile);
    // A successful but empty list means the picker was dismissed. The screen is tested first so a
    // closed screen is never touched.
    if (!self || (picked && picked->isEmpty())) {
        co_return std::nullopt;
    }
    if (!picked) {
        co_return failure(picked.error());
    }
    const QString path = picked->first();
    // The name and the kind of file are looked at; the logger judges the contents.
    if (extensionOf(path) != extension) {
        showInfoPopup(this,
            trEn(QStringLiteral("Dosya uzantısı '%1' olmalıdır"), QStringLiteral("File extension must be '%1'"))
                .arg(extension),
            theme(), attentionTitle());
        co_return std::nullopt;
    }
    // An empty file is no update, and a named pipe or a device would stop the window when the
    // upload opens it. Looked at with the file's status, which never waits.
    const QFileInfo file(path);
    if (!file.isFile() || file.size() == 0) {
        showInfoPopup(this,
            trEn(QStringLiteral("Yalnızca içi boş olmayan sıradan bir dosya yüklenebilir"),
                QStringLiteral("Only a regular file that is not empty can be uploaded")),
            theme(), attentionTitle());
        co_return std::nullopt;
    }
    co_return path;
}

void SoftwareUpdateScreen::showSelectionError(const QString &text)
{
    showErrorPopup(this, theme(), { .title = selectionErrorText(), .message = text });
}

QCoro::Task<> SoftwareUpdateScreen::pickFile()
{
    const std::optional<Result<QString>> chosen = co_await chooseFile(QStringLiteral("gz"));
    // Cancels and rejected files leave the earlier choice as it was.
    if (!chosen) {
        co_return;
    }
    if (!*chosen) {
        // A picker failure clears the chosen flag, which disables Add until another package is
        // picked.
        m_packageChosen = false;
        showState();
        showSelectionError(chosen->error());
        co_return;
    }
    m_packagePath = **chosen;
    // The package never goes under its own name: a fresh one for every choice.
    m_uploadName = QUuid::createUuid().toString(QUuid::WithoutBraces).replace(QLatin1Char('-'), QLatin1Char('_'));
    m_packageChosen = true;
    m_packageName = QFileInfo(m_packagePath).fileName();
    showState();
}

QCoro::Task<> SoftwareUpdateScreen::pickSignFile()
{
    const std::optional<Result<QString>> chosen = co_await chooseFile(QStringLiteral("sign"));
    if (!chosen) {
        co_return;
    }
    if (!*chosen) {
        // A failed signature pick forgets the earlier signature, so its label goes back to the
        // upload prompt.
        m_signaturePath.reset();
        showState();
        showSelectionError(chosen->error());
        co_return;
    }
    m_signaturePath = **chosen;
    showState();
}

void SoftwareUpdateScreen::add()
{
    // Add is enabled by the package alone, so the signature is checked here as well, before the
    // password.
    if (m_packagePath.isEmpty() || !m_signaturePath || m_signaturePath->isEmpty()) {
        showInfoPopup(this, selectionErrorText(), theme(), attentionTitle());
        return;
    }
    if (m_password->controller()->text().isEmpty()) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")),
                .message = trEn(QStringLiteral("Şifre boş olamaz"), QStringLiteral("Password cannot be empty")) });
        return;
    }
    // The upload starts only from the confirmation callback. The guarded pointer makes the
    // callback do nothing if the screen closed while the dialog was open.
    showQuestionPopup(
        [self = QPointer<SoftwareUpdateScreen>(this)] {
            if (self) {
                self->uploadUpdatePackage();
            }
        },
        this,
        m_packagePath + QStringLiteral(" \n ") + m_packageName + QLatin1Char(' ')
            + trEn(QStringLiteral("dosyası eklenecek emin misiniz"),
                QStringLiteral("are you sure the file will be attached")),
        theme(), trEn(QStringLiteral("Dosya eklenecek"), QStringLiteral("File to be added")));
}

QCoro::Task<> SoftwareUpdateScreen::uploadUpdatePackage()
{
    QPointer<SoftwareUpdateScreen> self(this);
    // Cannot be dismissed, and keeps the user on the screen until the logger has answered. The
    // logger may take minutes to store and check the package before it answers, so the user may
    // stop the wait.
    auto *canceller = new RequestCanceller(this);
    // The dialog shows each text emitted by uploadProgressed. Its stop action only marks the
    // canceller, and the request sees that mark.
    const DialogHandle progress = showStreamDialog(
        this, theme(), this, &SoftwareUpdateScreen::uploadProgressed, [canceller] { canceller->cancel(); });
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const UpdatePackageUpload upload { .password = m_password->controller()->text(),
        .packagePath = m_packagePath,
        .uploadName = m_uploadName,
        .signaturePath = m_signaturePath.value_or(QString()) };
    // Progress may still be reported after the screen is gone, so each report checks self before
    // emitting.
    const SendProgress reportProgress = [self](qint64 sent, qint64 total) {
        if (self) {
            Q_EMIT self->uploadProgressed(progressText(sent, total));
        }
    };
    const UpdatePackageOutcome outcome = co_await ::uploadUpdatePackage(base, key, upload, reportProgress, canceller);
    if (!self) {
        co_return;
    }
    progress.close();
    // The cancel flag is read before the canceller is scheduled for deletion. It decides whether a
    // failed upload gets a message.
    const bool cancelled = canceller->isCancelled();
    canceller->deleteLater();
    if (!outcome.accepted) {
        // The user who stopped the upload needs no message about it.
        if (!cancelled) {
            showErrorPopup(this, theme(),
                { .title = trEn(QStringLiteral("Dosya yüklerken hata"), QStringLiteral("Error uploading file")),
                    .message = outcome.refusal ? uploadErrorText(outcome.code) + QLatin1Char('\n') + *outcome.refusal
                                               : uploadErrorText(outcome.code) });
        }
        co_return;
    }
    // The logger has the files; it checks the package and its signature when the update starts.
    showQuestionPopup(
        [self] {
            if (self) {
                self->startUpdate();
            }
        },
        this, trEn(QStringLiteral("Güncelleme başlatılsın mı?"), QStringLiteral("Initiate the update?")), theme(),
        trEn(QStringLiteral("Dosya cihaza yüklendi"), QStringLiteral("File uploaded to device")));
}

QCoro::Task<> SoftwareUpdateScreen::startUpdate()
{
    QPointer<SoftwareUpdateScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    // Only a successful start leads to the countdown. A failure shows the error text and leaves
    // the user on this screen.
    const Result<bool> started = co_await startUpgradeService(base, key);
    if (!self) {
        co_return;
    }
    if (!started) {
        const AppLocalizations *texts = AppLocalizations::of();
        // The title is empty when no localizations are available.
        showErrorPopup(this, theme(), { .title = texts ? texts->error() : QString(), .message = started.error() });
        co_return;
    }
    showCountdown();
}

void SoftwareUpdateScreen::showCountdown()
{
    // The navigator is looked up now and held as a guarded pointer. The end callback runs after
    // the countdown, when this screen may already be gone.
    Navigator *navigator = Navigator::of(this);
    showTimerPopup(
        {}, false, this,
        trEn(QStringLiteral("Lütfen bekleyiniz, tekrardan yönlendirileceksiniz"),
            QStringLiteral("Please wait, you will be redirected again")),
        theme(), countdownSeconds,
        [navigator = QPointer<Navigator>(navigator)](const DialogHandle &) {
            // The logger restarts: the user connects again from the home screen.
            if (navigator) {
                navigator->replaceAll(new Choose_Function_Screen);
            }
        },
        trEn(QStringLiteral("Güncelleniyor"), QStringLiteral("Updating")));
}

void SoftwareUpdateScreen::showState()
{
    // Everything is rebuilt from the members. Labels fall back to the upload prompt, Add follows
    // m_packageChosen only, and the tooltip shows a green "Add" or a red reminder.
    m_packageText->setText(m_packageName.isEmpty() ? uploadFileText() : m_packageName);
    m_signatureText->setText(m_signaturePath ? *m_signaturePath : uploadFileText());
    m_addButton->setEnabled(m_packageChosen);
    const QColor tipColor = QColor::fromRgba(m_packageChosen ? addGreen : refusalRed);
    const QString tip = m_packageChosen
        ? trEn(QStringLiteral("Ekle"), QStringLiteral("Add"))
        : trEn(QStringLiteral("Dosya seçmediniz"), QStringLiteral("You did not select a file"));
    m_addButton->setToolTip(
        QStringLiteral("<span style=\"color: %1;\">%2</span>").arg(tipColor.name(), tip.toHtmlEscaped()));
    const ColorNotifire &colors = theme();
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                              " border-radius: 8px; padding: 8px 28px; font-weight: bold; }"
                                              "QPushButton:disabled { background: %2; }")
                                   .arg(QColor::fromRgba(addGreen).name(), StyleSheet::color(colors.textcolore2())));
    const QString text = QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore()));
    m_packageText->setStyleSheet(text);
    m_signatureText->setStyleSheet(text);
}

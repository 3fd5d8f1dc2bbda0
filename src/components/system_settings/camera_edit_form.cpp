/*
 * Edits one camera's nine connection settings, read from a map row, and passes the edited Camera
 * to the callback given at construction once it passes checks. Each field starts with the row's
 * value for its key, or "N/A" when the key is missing, and HeldFieldText both sets and reads back
 * each field's text. Apply requires the name, the IP and both ports to be non-empty and checks
 * every field with Camera::fitsListValue. The first problem found is shown in an error popup and
 * nothing is passed on.
 */
#include "components/system_settings/camera_edit_form.h"

#include "components/dialogs.h"
#include "components/held_field_text.h"
#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/responsive_row.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A field whose hint is its label, with the row's value for the key.
template <typename Field>
Field *field(const QString &objectName, const QString &label, const QVariantMap &row, const QString &key)
{
    auto *created = new Field(label, label);
    created->setObjectName(objectName + QStringLiteral("Box"));
    created->controller()->setObjectName(objectName);
    // A missing key shows "N/A". A row without "snapshot_url", for example, shows N/A, and since
    // that is not empty it passes the required check if left as is.
    HeldFieldText::set(created->controller(), row.value(key, QStringLiteral("N/A")).toString());
    // The template keyword is needed because Field is a dependent type. Only a field that has a
    // child label named "fieldLabel" gets its title bolded; otherwise the font is left alone.
    if (QLabel *title = created->template findChild<QLabel *>(QStringLiteral("fieldLabel"))) {
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
    }
    return created;
}

} // namespace

CameraEditForm::CameraEditForm(
    const QVariantMap &row, std::function<void(const Camera &camera)> onApply, QWidget *parent)
    : QWidget(parent)
    , m_onApply(std::move(onApply))
    , m_name(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraNameField"), QStringLiteral("Kamera İsmi"), row, QStringLiteral("name")))
    , m_ip(
          field<LuvoTextFieldDefault>(QStringLiteral("cameraIpField"), QStringLiteral("IP"), row, QStringLiteral("ip")))
    , m_mjpegPort(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraMjpegPortField"), QStringLiteral("MJPEG Port"), row, QStringLiteral("mjpeg_port")))
    , m_rtspPort(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraRtspPortField"), QStringLiteral("RTSP Port"), row, QStringLiteral("rtsp_port")))
    , m_mjpegUrl(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraMjpegUrlField"), QStringLiteral("MJPEG Url"), row, QStringLiteral("mjpeg_url")))
    , m_rtspUrl(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraRtspUrlField"), QStringLiteral("RTSP Url"), row, QStringLiteral("rtsp_url")))
    , m_username(field<LuvoTextFieldDefault>(
          QStringLiteral("cameraUsernameField"), QStringLiteral("Kullanıcı Adı"), row, QStringLiteral("username")))
    , m_password(field<LuvoTextFieldPassword>(
          QStringLiteral("cameraPasswordField"), QStringLiteral("Şifre"), row, QStringLiteral("password")))
    , m_snapshotUrl(field<LuvoTextFieldDefault>(QStringLiteral("cameraSnapshotUrlField"),
          QStringLiteral("Snapshot Url"), row, QStringLiteral("snapshot_url")))
    , m_applyButton(new QPushButton(trEn(QStringLiteral("Uygula"), QStringLiteral("Apply"))))
{
    setObjectName(QStringLiteral("cameraEditForm"));

    // Four pairs side by side on a wide window, each pair on its own line on a narrow one.
    auto *fields = new QWidget;
    auto *grid = new ResponsiveRow(fields);
    grid->setSpacing(12);
    for (LuvoTextFieldDefault *entry :
        { m_name, m_ip, m_mjpegPort, m_rtspPort, m_mjpegUrl, m_rtspUrl, m_username, m_password, m_snapshotUrl }) {
        // Each grid cell holds the field wrapped with its note, not the bare field.
        grid->addWidget(HeldFieldText::withNote(entry->controller(), entry), { .xs = 12, .md = 3 });
    }

    m_applyButton->setObjectName(QStringLiteral("applyCameraButton"));
    // The accessible name is the visible button text in the current language.
    m_applyButton->setAccessibleName(m_applyButton->text());
    m_applyButton->setCursor(Qt::PointingHandCursor);
    m_applyButton->setMinimumHeight(40);
    m_applyButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1F58C7; border: none;"
                                                " border-radius: 8px; padding: 8px 20px; }"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_applyButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    connect(m_applyButton, &QPushButton::clicked, this, &CameraEditForm::apply);
}

Camera CameraEditForm::camera() const
{
    const auto held = [](const LuvoTextFieldDefault *field) { return HeldFieldText::of(field->controller()); };
    // The values are given in the order name, IP, MJPEG port, RTSP port, MJPEG URL, RTSP URL,
    // username, password, snapshot URL, which must match the order Camera takes them in.
    return { held(m_name), held(m_ip), held(m_mjpegPort), held(m_rtspPort), held(m_mjpegUrl), held(m_rtspUrl),
        held(m_username), held(m_password), held(m_snapshotUrl) };
}

void CameraEditForm::apply()
{
    const Camera edited = camera();
    // Only an empty field counts: blanks pass, as the logger may know the camera by them.
    const std::pair<const QString *, QString> required[] = {
        { &edited.name, QStringLiteral("Kamera İsmi boş olamaz") },
        { &edited.ip, QStringLiteral("Kamera IP boş olamaz") },
        { &edited.mjpegPort, QStringLiteral("Kamera Mjep port boş olamaz") },
        { &edited.rtspPort, QStringLiteral("Kamera Rtsp port boş olamaz") },
    };
    QString problem;
    // Only the first empty field is reported: with both the name and the IP empty, the message is
    // about the name.
    for (const auto &[value, message] : required) {
        if (value->isEmpty()) {
            problem = message;
            break;
        }
    }
    // The camera list separates fields with "," and cameras with "||" and has no escape: such a
    // character would split this camera, or the next save would lose the cameras after it.
    const QStringList all { edited.name, edited.ip, edited.mjpegPort, edited.rtspPort, edited.mjpegUrl, edited.rtspUrl,
        edited.username, edited.password, edited.snapshotUrl };
    // The character check runs only once the required fields pass, so one popup names one problem.
    if (problem.isEmpty() && !std::all_of(all.cbegin(), all.cend(), &Camera::fitsListValue)) {
        problem = trEn(QStringLiteral("Kamera bilgilerinde \",\" ve \"|\" karakterleri kullanılamaz"),
            QStringLiteral("Camera fields cannot contain the characters \",\" and \"|\""));
    }
    if (!problem.isEmpty()) {
        showErrorPopup(this, AppContext::instance()->colorNotifire(),
            { .title = trEn(QStringLiteral("Hata"), QStringLiteral("Error")), .message = problem });
        return;
    }
    // Without a callback, a valid apply does nothing.
    if (m_onApply) {
        m_onApply(edited);
    }
}

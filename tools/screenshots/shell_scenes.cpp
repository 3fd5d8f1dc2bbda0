// The scenes of the application shell: splash, home, the placeholder pages and the dialogs.

#include "screenshot_registry.h"

#include "components/dialogs.h"
#include "components/empty_screen_wrapper.h"
#include "components/input_decoration.h"
#include "components/language_menu.h"
#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/popup_dialog.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "screens/choose_function_screen.h"
#include "screens/splase_screen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QVBoxLayout>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Replaces the whole stack with the home screen; every dialog scene below calls this first, so its
// dialog is pictured over home.
void showHome(AppContext &context)
{
    context.navigator()->replaceAll(new Choose_Function_Screen);
}

// The delay is a std::chrono duration; 24h comes from the chrono literals brought in by the
// using-directive above.
void showSplash(AppContext &context)
{
    // A long delay keeps the splash screen up while it is pictured.
    context.navigator()->replaceAll(new Splase_Screen(24h));
}

// Holds the texts of the stream dialog scene.
class ProgressTexts : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // showStreamDialog is handed this signal and receives the texts emitted on it.
    void text(const QString &text);
};

void showLoading(AppContext &context)
{
    // Home first, then the loading dialog over it on the same navigator.
    showHome(context);
    showLoadingDialog(
        context.navigator(), context.colorNotifire(), trEn(QStringLiteral("Giriş yapılıyor.."), QStringLiteral("Login..")));
}

void showStream(AppContext &context)
{
    showHome(context);
    // Created without a parent because the dialog that will own it does not exist yet.
    auto *texts = new ProgressTexts;
    const DialogHandle handle
        = showStreamDialog(context.navigator(), context.colorNotifire(), texts, &ProgressTexts::text);
    // Emitted only after showStreamDialog has connected the signal, since an earlier emit would
    // reach no receiver.
    Q_EMIT texts->text(QStringLiteral("%42"));
    // Reparented to the dialog, so Qt deletes the texts object along with the dialog and it
    // outlives no scene.
    texts->setParent(handle.dialog());
}

void showError(AppContext &context)
{
    showHome(context);
    // The popup takes an aggregate of options; only the message is given and every other member
    // keeps its default.
    showErrorPopup(context.navigator(), context.colorNotifire(), { .message = QStringLiteral("Bağlantı hatası!") });
}

void showInfo(AppContext &context)
{
    showHome(context);
    // The info popup takes its message before the colours and its title last, unlike the error
    // popup's single aggregate.
    showInfoPopup(context.navigator(),
        trEn(QStringLiteral("Wi-Fi ayarları başarıyla alındı\nIP adresi otomatik olarak dolduruldu."),
            QStringLiteral("Wi-Fi settings received successfully \nIP address automatically filled in.")),
        context.colorNotifire(), trEn(QStringLiteral("Başarılı"), QStringLiteral("Successful")));
}

void showQuestion(AppContext &context)
{
    showHome(context);
    showQuestionPopup({}, context.navigator(),
        trEn(QStringLiteral("İstasyon silinsin mi?"), QStringLiteral("Delete the station?")), context.colorNotifire());
}

void showTimer(AppContext &context)
{
    showHome(context);
    showTimerPopup({}, true, context.navigator(),
        trEn(QStringLiteral("Cihaz yeniden başlatılıyor."), QStringLiteral("The device is restarting.")),
        context.colorNotifire(), 180, {}, trEn(QStringLiteral("Güncelleniyor"), QStringLiteral("Updating")));
}

// The home screen with its language list open.
void showLanguageList(AppContext &context)
{
    showHome(context);
    // Searches the current screen, which is the home screen just placed; if it holds no
    // LanguageMenu, the scene pictures plain home.
    if (auto *menu = context.navigator()->currentScreen()->findChild<LanguageMenu *>()) {
        menu->click();
    }
}

// Scenes given no size use the struct's default of 1280 by 800; form_pieces alone has a fixed 640
// by 520 window and no narrow or wide form.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("splash"), showSplash }),
    ScreenshotRegistration({ QStringLiteral("splash_narrow"), showSplash, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("splash_wide"), showSplash, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("home"), showHome }),
    ScreenshotRegistration({ QStringLiteral("home_narrow"), showHome, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("home_wide"), showHome, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("language_list"), showLanguageList }),
    ScreenshotRegistration({ QStringLiteral("language_list_narrow"), showLanguageList, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("form_pieces"),
        [](AppContext &context) {
            // The column is built by hand and wrapped in Empty_Screen_Wrapper, so the text fields
            // and dropdown are pictured alone rather than inside a real form.
            auto *column = new QWidget;
            auto *layout = new QVBoxLayout(column);
            // Margins of 24 on every side and 16 between fields keep the pieces apart in the small
            // window.
            layout->setContentsMargins(24, 24, 24, 24);
            layout->setSpacing(16);
            layout->addWidget(
                new LuvoTextFieldDefault(trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username")),
                    trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username"))));
            auto *password = new LuvoTextFieldPassword(trEn(QStringLiteral("Şifre"), QStringLiteral("Password")),
                trEn(QStringLiteral("Şifre"), QStringLiteral("Password")));
            // Gives the password field a value, so it is pictured filled in rather than empty.
            password->controller()->setText(QStringLiteral("secret"));
            layout->addWidget(password);
            auto *decorated = new QLineEdit;
            // The decoration is built from the current theme's secondary text colour and applied
            // to a plain QLineEdit.
            getDefaultTextFieldDecoration(context.colorNotifire().secondaryText(),
                trEn(QStringLiteral("Açıklama"), QStringLiteral("Description")))
                .apply(decorated);
            layout->addWidget(decorated);
            auto *dropdown = new QComboBox;
            dropdown->addItems({ QStringLiteral("4-20 mA"), QStringLiteral("Modbus RTU") });
            dropdown->setAccessibleName(QStringLiteral("Sensor"));
            // Applies the shared dropdown decoration; its style sheet is then extended rather than
            // replaced, so the decoration's own rules stay.
            defaultDropdownInputDecoration().apply(dropdown);
            // The decoration leaves the text colour to the form that uses it.
            dropdown->setStyleSheet(dropdown->styleSheet()
                + QStringLiteral("QComboBox { color: %1; }").arg(context.colorNotifire().textcolore().name()));
            layout->addWidget(dropdown);
            layout->addStretch();
            // replaceAll makes the wrapper the only screen, so nothing sits beneath the column.
            context.navigator()->replaceAll(new Empty_Screen_Wrapper(column));
        },
        QSize(640, 520) }),
    ScreenshotRegistration({ QStringLiteral("dialog_loading"), showLoading }),
    ScreenshotRegistration({ QStringLiteral("dialog_loading_narrow"), showLoading, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_stream"), showStream }),
    ScreenshotRegistration({ QStringLiteral("dialog_stream_narrow"), showStream, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_error"), showError }),
    ScreenshotRegistration({ QStringLiteral("dialog_error_narrow"), showError, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_info"), showInfo }),
    ScreenshotRegistration({ QStringLiteral("dialog_info_narrow"), showInfo, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_info_wide"), showInfo, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_question"), showQuestion }),
    ScreenshotRegistration({ QStringLiteral("dialog_question_narrow"), showQuestion, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("dialog_timer"), showTimer }),
    ScreenshotRegistration({ QStringLiteral("dialog_timer_narrow"), showTimer, narrowWindow() }),
};

} // namespace

#include "shell_scenes.moc"

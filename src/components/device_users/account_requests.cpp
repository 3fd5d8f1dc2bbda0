/*
 * Wraps each request of the account screens in a loading dialog opened over the given view. It
 * awaits the device call, then closes that same dialog through its handle once the answer is in.
 * Both functions hold the view in a QPointer across the await, because the view can be destroyed
 * while the request runs; if it is, they return at once without touching it.
 */
#include "components/device_users/account_requests.h"

#include "api/device_manager/system_user_requests.h"
#include "components/dialogs.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<std::optional<Result<QList<SystemUser>>>> AccountRequests::readUsers(QWidget *view)
{
    QPointer<QWidget> self(view);
    const DialogHandle loading = showLoadingDialog(view, AppContext::instance()->colorNotifire(),
        trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));
    Result<QList<SystemUser>> reply = co_await fetchSystemUserList(ConnectedDevice::baseAddress(), ConnectedDevice::token());
    // A view destroyed during the await gives no answer at all, so callers can tell it apart from
    // a failed read.
    if (!self) {
        co_return std::nullopt;
    }
    loading.close();
    co_return reply;
}

QCoro::Task<bool> AccountRequests::write(
    QWidget *view, std::function<QCoro::Task<Result<bool>>()> send, QString loadingText, QString doneText)
{
    QPointer<QWidget> self(view);
    ColorNotifire &theme = AppContext::instance()->colorNotifire();
    const DialogHandle loading = showLoadingDialog(view, theme, loadingText);
    const Result<bool> answer = co_await send();
    if (!self) {
        co_return false;
    }
    loading.close();
    if (!answer) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(
            view, theme, { .title = texts ? texts->error() : QStringLiteral("Hata"), .message = answer.error() });
        co_return false;
    }
    showInfoPopup(view, doneText, theme, trEn(QStringLiteral("Başarılı"), QStringLiteral("Successful")));
    co_return true;
}

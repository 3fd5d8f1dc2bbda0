/*
 * Keeps both name tables in function-local statics inside an anonymous namespace, so they outlive
 * each call and are shared by every caller. loadActionType replaces both tables wholesale through
 * trEn. Each getter returns a copy, so a later reload leaves tables already handed out unchanged.
 */
#include "constants/system_log_names_manager.h"

#include "l10n/app_localizations.h"

namespace {

QMap<int, QString> &actionTypeNames()
{
    static QMap<int, QString> names;
    return names;
}

NameTable<int> &userTypeNames()
{
    static NameTable<int> names;
    return names;
}

} // namespace

void SystemLogNamesManager::loadActionType()
{
    if (!AppLocalizations::of()) {
        return;
    }
    actionTypeNames() = {
        {0, trEn(QStringLiteral("Bilinmeyen"), QStringLiteral("Unknown"))},
        {1, trEn(QStringLiteral("Uygulama Başladı"), QStringLiteral("Application Started"))},
        {2, trEn(QStringLiteral("Giriş yapıldı"), QStringLiteral("Login made"))},
        {3, trEn(QStringLiteral("Ayarlar değiştirildi"), QStringLiteral("Setting Change"))},
        {4, trEn(QStringLiteral("Pano Kapağı Durum"), QStringLiteral("Panel Cover Status"))},
        {5, trEn(QStringLiteral("Dahili Kamera"), QStringLiteral("Onboard Camera"))},
    };
    // Kept in 3, 2, 1 order, the order the user form shows; Admin is the same word in both
    // languages and needs no trEn.
    userTypeNames() = {
        {3, trEn(QStringLiteral("Standart Kullanıcı"), QStringLiteral("Standard User"))},
        {2, QStringLiteral("Admin")},
        {1, trEn(QStringLiteral("Sistem Admini"), QStringLiteral("System Admin"))},
    };
}

QMap<int, QString> SystemLogNamesManager::systemLogActionTypeNames()
{
    return actionTypeNames();
}

NameTable<int> SystemLogNamesManager::systemUserTypeNames()
{
    return userTypeNames();
}

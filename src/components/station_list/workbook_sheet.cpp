/*
 * Builds the dismissible files sheet for one workbook and works out the name its row shows.
 * showWorkbookSheet puts a PopupDialog over the navigator found from the context, or over the
 * context's window when there is none. The sheet holds one ExpansionSection with a single flat
 * button row and opens at once. Clicking the row closes the sheet and then runs onOpen; the
 * returned DialogHandle wraps the sheet.
 */
#include "components/station_list/workbook_sheet.h"

#include "components/app_icons.h"
#include "components/expansion_section.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 500;
constexpr int iconSize = 28;
} // namespace

QString WorkbookSheet::rowName(const QString &workbookPath)
{
    const QString folderMark = QStringLiteral("/Excel");
    // The last "/Excel" counts. For "/data/Excel/AB12_log.xlsx" the rest is "/AB12_log.xlsx", and
    // the section before the first "_" is "/AB12". Without "/Excel" the whole path is cut at "_";
    // without "_" the whole rest is returned.
    const qsizetype start = workbookPath.lastIndexOf(folderMark);
    const QString rest = start < 0 ? workbookPath : workbookPath.mid(start + folderMark.size());
    return rest.section(QLatin1Char('_'), 0, 0);
}

DialogHandle showWorkbookSheet(
    QWidget *context, ColorNotifire &theme, const QString &workbookPath, std::function<void()> onOpen)
{
    QWidget *host = Navigator::of(context);
    if (!host) {
        // With no navigator above the context, the sheet goes over its top-level window.
        host = context->window();
    }
    auto *sheet = new PopupDialog(host, theme, true);
    sheet->setObjectName(QStringLiteral("workbookSheet"));
    const QString title = trEn(QStringLiteral("Dosyalar"), QStringLiteral("Files"));
    sheet->setWindowTitle(title);
    sheet->setAccessibleName(title);
    sheet->setCardWidth(cardWidth);

    auto *section = new ExpansionSection(title, AppIcons::newFolder, true);
    section->setObjectName(QStringLiteral("filesSection"));
    const QString name = WorkbookSheet::rowName(workbookPath);
    auto *row = new QPushButton(QStringLiteral("Excel   ") + name);
    row->setObjectName(QStringLiteral("workbookRow"));
    row->setAccessibleName(QStringLiteral("Excel ") + name);
    row->setIcon(AppIcons::document(theme.textcolore(), iconSize));
    row->setIconSize(QSize(iconSize, iconSize));
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    // The flat button has no frame of its own, so the theme's text colour gives both its text and
    // its focus border.
    row->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; padding: 8px; font-size: 16px; }"
                                      "QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                           .arg(StyleSheet::color(theme.textcolore())));
    section->contentLayout()->addWidget(row);
    sheet->cardLayout()->addWidget(section);

    // The sheet is the connection's context object, so the connection ends with the sheet. onOpen
    // is moved into the lambda and may be empty, which the check allows for.
    QObject::connect(row, &QPushButton::clicked, sheet, [sheet, onOpen = std::move(onOpen)] {
        sheet->closeDialog();
        if (onOpen) {
            onOpen();
        }
    });
    sheet->openOverHost();
    return DialogHandle(sheet);
}

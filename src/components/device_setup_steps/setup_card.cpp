/*
 * Shows one setup from the logger's list as a themed card. The card keeps its own copy of the
 * setup, so later changes to the list do not reach it. The constructor stacks three parts with
 * dividers between them: a header (icon, description, state), a grid of label and value lines, and
 * an operation line whose menu button opens the actions. Each menu action carries an Operation and
 * re-emits it through operationChosen. Every theme change runs applyTheme again, which redraws
 * both icons and rebuilds the style sheets from the current colours.
 */
#include "components/device_setup_steps/setup_card.h"

#include "components/app_icons.h"
#include "components/breaking_label.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "extension/end_of_day_time.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One size serves the layout icon's drawing grid, the menu button's icon size and the drawn menu
// icon, so they stay the same size.
constexpr int iconSize = 24;
// The state label's colours, used whatever the theme: fully opaque ARGB values, one for active
// setups and one for passive ones.
constexpr QRgb activeGreen = 0xFF4CAF50;
constexpr QRgb passiveRed = 0xFFF44336;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// The answer is translated into the current language, so the same switch reads differently in
// Turkish and English.
QString yesNo(bool value)
{
    return value ? trEn(QStringLiteral("EVET"), QStringLiteral("YES")) : trEn(QStringLiteral("HAYIR"), QStringLiteral("NO"));
}

// A page layout: a frame with a header band and a side column.
QPixmap layoutIcon(const QColor &color)
{
    // The drawing uses a 24-unit grid: an 18 by 16 frame from (3,4), a header line across it at y
    // 9, and a side-column line at x 9 from the header line down to the frame's bottom edge at 20.
    return AppIcons::drawOnGrid(
        QStringLiteral("SetupCard::layoutIcon"), iconSize, color, [](QPainter &painter, const QColor &ink) {
            painter.setPen(AppIcons::strokePen(ink));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
            painter.drawLine(QPointF(3, 9), QPointF(21, 9));
            painter.drawLine(QPointF(9, 9), QPointF(9, 20));
        });
}

QFrame *divider()
{
    // applyTheme's style sheet finds the line by its object name and gives it the border colour;
    // the 1-pixel height keeps it a rule rather than a band.
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("setupCardDivider"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// m_menu gets the card as its parent at once; m_icon, m_state and m_menuButton are reparented when
// the layouts are installed on the card.
SetupCard::SetupCard(const DeviceSetup &setup, QWidget *parent)
    : QFrame(parent)
    , m_setup(setup)
    , m_icon(new QLabel)
    , m_state(plainLabel(QString(), 0, true))
    , m_menuButton(new QToolButton)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("setupCard"));
    QLabel *description = plainLabel(setup.description, 16, true);
    // The card is announced by its description, taken from the label so both read the same.
    setAccessibleName(description->text());
    description->setObjectName(QStringLiteral("setupDescription"));
    description->setWordWrap(true);
    m_state->setObjectName(QStringLiteral("setupState"));
    // The state word is upper-cased after translation, so it shows as "ACTIVE" or "PASSIVE" in
    // English.
    m_state->setText(Tools::toUpperInvariant(setup.isActive ? trEn(QStringLiteral("Aktif"), QStringLiteral("Active"))
                                                            : trEn(QStringLiteral("Pasif"), QStringLiteral("Passive"))));
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon);
    header->addWidget(description, 1);
    header->addWidget(m_state);

    auto *lines = new QGridLayout;
    lines->setHorizontalSpacing(12);
    lines->setVerticalSpacing(6);
    lines->setColumnStretch(0, 1);
    lines->setColumnStretch(1, 1);
    // Each call puts its line at the grid's current row count, so the lines appear in the order of
    // the addLine calls below. The titles wrap in the left column; the values are bold and
    // right-aligned in the right column, which stretches equally.
    const auto addLine = [lines](const QString &label, const QString &value, const char *valueName) {
        const int row = lines->rowCount();
        QLabel *title = plainLabel(label);
        title->setWordWrap(true);
        // Ids and dates have no spaces: they break anywhere rather than widen a narrow card.
        auto *shown = new BreakingLabel(value);
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
        shown->setObjectName(QString::fromLatin1(valueName));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(title, row, 0);
        lines->addWidget(shown, row, 1);
    };
    addLine(QStringLiteral("ID"), setup.setupId, "setupIdValue");
    addLine(trEn(QStringLiteral("Kurulum Tarihi"), QStringLiteral("Creation Date")), creationDateText(setup.timestamp),
        "creationDateValue");
    addLine(trEn(QStringLiteral("Gün Sonu Alma Zamanı"), QStringLiteral("End Of Day Report Creation Time")),
        endOfDayText(setup.endOfDayTime), "endOfDayValue");
    addLine(trEn(QStringLiteral("Kayıt İçin Tam Saati Bekle"), QStringLiteral("Wait for Exact Time")),
        yesNo(setup.waitForExactTime), "waitForExactTimeValue");
    addLine(trEn(QStringLiteral("Sensor Hatalarını Veri Olarak Kaydet"), QStringLiteral("Save Sensor Issues as Record")),
        yesNo(setup.saveSensorErrorAsRecord), "saveSensorErrorValue");

    const QString operationTitle = trEn(QStringLiteral("İşlemler"), QStringLiteral("Operation"));
    m_menuButton->setObjectName(QStringLiteral("operationButton"));
    m_menuButton->setAccessibleName(operationTitle + QStringLiteral(": ") + description->text());
    m_menuButton->setToolTip(operationTitle);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setIconSize(QSize(iconSize, iconSize));
    m_menuButton->setMenu(m_menu);
    m_menu->setObjectName(QStringLiteral("operationMenu"));
    m_menu->setAccessibleName(operationTitle);
    // The order of these calls is the menu's order. The third entry reads "Deactivate" or
    // "Activate" depending on the setup's state, but it carries the same Operation either way.
    addOperation(Operation::Edit, trEn(QStringLiteral("Düzenle"), QStringLiteral("Edit")));
    addOperation(Operation::ChangeOffset, trEn(QStringLiteral("Offset Değiştir"), QStringLiteral("Change Offset")));
    addOperation(Operation::ActivateOrDeactivate,
        setup.isActive ? trEn(QStringLiteral("Pasif Et"), QStringLiteral("Deactivate"))
                       : trEn(QStringLiteral("Aktif Et"), QStringLiteral("Activate")));
    // "Totalizer" is the same in both languages, so it is not passed through trEn.
    addOperation(Operation::Totalizer, QStringLiteral("Totalizer"));

    auto *operationLine = new QHBoxLayout;
    operationLine->addWidget(plainLabel(operationTitle), 1);
    operationLine->addWidget(m_menuButton);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addLayout(header);
    column->addWidget(divider());
    column->addLayout(lines);
    column->addWidget(divider());
    column->addLayout(operationLine);

    // Connecting first and then calling applyTheme once gives the card its colours now and again
    // after every theme change.
    connect(&theme(), &ColorNotifire::changed, this, &SetupCard::applyTheme);
    applyTheme();
}

QString SetupCard::creationDateText(const QDateTime &timestamp)
{
    // The time is converted to UTC before formatting, so a literal 'Z' fits it; for example, 11:15
    // local time at UTC+3 gives "08:15:00.000". Milliseconds always show three digits.
    return timestamp.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString SetupCard::endOfDayText(const QString &stored)
{
    const std::optional<QTime> local = EndOfDayTime::toLocal(stored);
    // An empty optional from toLocal means the stored text is no time of day; it is then shown
    // unchanged.
    return local ? local->toString(QStringLiteral("HH:mm")) : stored;
}

void SetupCard::addOperation(Operation operation, const QString &text)
{
    QAction *action = m_menu->addAction(Tools::toUpperInvariant(text));
    // ActivateOrDeactivate gets the name "operation_2". The action's data holds the same number,
    // so a caller that only has the menu can tell the actions apart.
    action->setObjectName(QStringLiteral("operation_%1").arg(int(operation)));
    action->setData(int(operation));
    // The lambda copies operation, so each action emits the value it was added with.
    connect(action, &QAction::triggered, this, [this, operation] { Q_EMIT operationChosen(operation); });
}

void SetupCard::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Both icons are drawn again in the current text colour, because pixmaps do not follow the
    // style sheet.
    m_icon->setPixmap(layoutIcon(colors.textcolore()));
    m_menuButton->setIcon(AppIcons::menu(colors.textcolore(), iconSize));
    // A style sheet on the card takes its labels off the page's palette; they get the text colour here.
    setStyleSheet(QStringLiteral("SetupCard { border: 1px solid %1; border-radius: 8px; background: %2; }"
                                 "QFrame#setupCardDivider { background: %1; border: none; }"
                                 "QLabel { color: %3; }"
                                 "QMenu { background: %4; color: %3; }"
                                 "QMenu::item:selected { background: %5; }"
                                 // The menu icon says enough: no arrow of the toolkit's beside it.
                                 "QToolButton#operationButton::menu-indicator { image: none; width: 0; }")
                      .arg(StyleSheet::color(colors.textcolore2()), StyleSheet::color(colors.containcolore1()),
                          StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.bgcolore()),
                          StyleSheet::color(colors.deercolore())));
    // The state label's own style sheet outranks the card's QLabel rule, so its green or red stays
    // whatever the theme.
    m_state->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                               .arg(StyleSheet::color(
                                   QColor::fromRgba(m_setup.isActive ? activeGreen : passiveRed))));
}

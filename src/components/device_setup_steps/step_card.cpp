/*
 * Builds the framed card that wizard steps put their content in, plus static factories for the
 * cells, delete icons, row headers and tags the steps fill it with. The constructor lays out a
 * title row (m_header) above a content column. placeHeader switches that row between side by side
 * and stacked; it runs when the window width watcher reports a resize, when the card is shown, and
 * each time a header control is added. replaceTable keeps one table at a time, in a slot created
 * on first use at the end of the content column. The card's own style sheet is reapplied on each
 * theme change, but the labels and links made here take the theme's colours only when they are
 * created.
 */
#include "components/device_setup_steps/step_card.h"

#include "components/app_icons.h"
#include "components/layout_items.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "components/window_width_watcher.h"
#include "helpers/tools.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// placeHeader treats window widths below this as narrow; a width of exactly 576 keeps the header
// side by side.
constexpr int narrowWidth = 576;
constexpr QRgb failureRed = 0xFFF44336;
constexpr QRgb addGreen = 0xFF4CAF50;
constexpr QRgb lockedGrey = 0xFF9E9E9E;
// Pixel edge of the add and delete icons, used both when drawing them and as the buttons' icon
// size.
constexpr int iconSize = 22;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// A wrapping label that asks for the width of its text on one line: a table cell gets its content's
// preferred width, and a plain wrapping label prefers a narrow block that the cell's row cuts off.
// A text longer than a screenful (a description of megabytes) is cut to a readable length.
class CellLabel : public QLabel
{
public:
    explicit CellLabel(const QString &text)
    {
        // Plain text format shows any tags in a name literally instead of as rich text.
        setTextFormat(Qt::PlainText);
        setShownText(this, text);
        setWordWrap(true);
    }

    QSize sizeHint() const override
    {
        // The width is the whole text on one line, plus the left and right margins and 2 more
        // pixels. For example, text 120 px wide with 4 px margins on each side asks for 130 px.
        // The height is what heightForWidth gives at that width.
        const QMargins margins = contentsMargins();
        const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2;
        return { width, heightForWidth(width) };
    }
};

} // namespace

StepCard::StepCard(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_title(plainLabel(Tools::toUpperInvariant(title), 16, true))
    , m_header(new QHBoxLayout)
    , m_content(new QVBoxLayout)
{
    setObjectName(QStringLiteral("stepCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_title->setObjectName(QStringLiteral("stepCardTitle"));
    m_title->setWordWrap(true);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->addWidget(m_title, 1);
    layout->addLayout(m_header);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    layout->addLayout(m_content);
    // The card is the receiver of both connections, so they end with it; later theme changes
    // restyle the card, and every resize re-places the header.
    connect(&theme(), &ColorNotifire::changed, this, &StepCard::applyTheme);
    auto *watcher = new WindowWidthWatcher(this);
    connect(watcher, &WindowWidthWatcher::windowResized, this, &StepCard::placeHeader);
    // Applied once now so the card starts with the theme's colours and a header direction;
    // showEvent repeats placeHeader once the card is in its window.
    applyTheme();
    placeHeader();
}

void StepCard::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    placeHeader();
}

void StepCard::placeHeader()
{
    // On a narrow window the header's controls go below the title instead of beside it.
    const bool narrow = WindowWidthWatcher::windowWidthOf(this) < narrowWidth;
    m_header->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Index 0 is the title, so only the added controls are realigned: to the left edge when
    // stacked, to the right edge when beside the title.
    for (int index = 1; index < m_header->count(); ++index) {
        m_header->setAlignment(m_header->itemAt(index)->widget(),
            narrow ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    }
}

void StepCard::addHeaderControl(QWidget *control)
{
    // Stretch 0 here, against the title's stretch 1, lets the title take the spare width.
    // placeHeader then corrects the alignment if the window is already narrow.
    m_header->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    placeHeader();
}

QPushButton *StepCard::addHeaderLink(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::addCircle(QColor::fromRgba(addGreen), iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    // The link's text and focus border use the theme's text colour as it is at this moment; a
    // later theme change leaves an existing link as it was.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " padding: 6px 8px; font-weight: bold; }"
                                         "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                              .arg(StyleSheet::color(theme().textcolore())));
    addHeaderControl(button);
    return button;
}

KorvalisResposiveTable *StepCard::replaceTable(KorvalisResposiveTable::Options options, const QString &objectName)
{
    // The slot is made on the first call and appended after whatever the step has already put in
    // the content layout, so every later table appears in that same place.
    if (!m_tableSlot) {
        m_tableSlot = new QVBoxLayout;
        m_tableSlot->setContentsMargins(0, 0, 0, 0);
        m_content->addLayout(m_tableSlot);
    }
    // The old table may be running the signal that led here (a row form's Apply): it goes later.
    if (m_table) {
        retireWidget(m_table);
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(objectName);
    m_tableSlot->addWidget(m_table);
    // Shown now, not when the layout gets round to it, so its rows are built for the window it is in.
    m_table->show();
    return m_table;
}

QPushButton *StepCard::deleteButton(const QString &objectName, bool locked, const QString &accessibleName)
{
    // Locked rows get the grey icon and grey focus border. The same flag is also stored as the
    // dynamic property "locked".
    const QColor color = QColor::fromRgba(locked ? lockedGrey : failureRed);
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    button->setProperty("locked", locked);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::deleteBin(color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    // The name may end in a channel's name from the logger.
    button->setToolTip(Tools::shortened(accessibleName));
    // The accessible name is the shortened tooltip, so a screen reader hears the same cut text the
    // hover shows.
    button->setAccessibleName(button->toolTip());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 4px; background: transparent; }"
                                         "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                              .arg(color.name()));
    return button;
}

QLabel *StepCard::cellLabel(const QString &text, const QString &objectName)
{
    QLabel *label = new CellLabel(text);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore())));
    return label;
}

QLabel *StepCard::dataSourceLabel(const SetupTexts::DataSource &source, const QString &objectName)
{
    QLabel *label = cellLabel(source.text, objectName);
    // A found source keeps cellLabel's theme colour. A missing one replaces the whole sheet with
    // bold red, which no longer depends on the theme.
    if (!source.found) {
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QColor::fromRgba(failureRed).name()));
    }
    return label;
}

QWidget *StepCard::cardHeader(const QString &title, const QString &titleObjectName, QWidget *control)
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 0, 0);
    QLabel *name = cellLabel(title, titleObjectName);
    QFont boldFont = name->font();
    boldFont.setBold(true);
    name->setFont(boldFont);
    // Stretch 1 on the name pushes the row's control to the right end of the strip.
    layout->addWidget(name, 1);
    layout->addWidget(control);
    return header;
}

QLabel *StepCard::tagLabel(const QString &text)
{
    QLabel *label = plainLabel(text, 12, true);
    label->setObjectName(QStringLiteral("stepTag"));
    label->setStyleSheet(QStringLiteral("color: white; background: #2196F3; border-radius: 4px; padding: 2px 8px;"));
    // A Maximum horizontal policy keeps the tag as wide as its text instead of stretching it
    // across the card.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

void StepCard::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Object-name selectors limit the sheet to the card's background and its title, leaving other
    // widgets inside the card unstyled by it.
    setStyleSheet(QStringLiteral("#stepCard { background: %1; border-radius: 8px; } #stepCardTitle { color: %2; }")
                      .arg(StyleSheet::color(colors.getsecoundcontain()), StyleSheet::color(colors.textcolore())));
}

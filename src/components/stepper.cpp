/*
 * Shows numbered step headers in a row or a column, together with one content widget for the
 * current step. Stepper keeps the StepHeader buttons in m_headers along with the current index,
 * and every setter that changes the arrangement ends in arrange(). arrange() empties the layout
 * and builds it again: headers joined by lines in a row above the content, or headers stacked with
 * the content under the current one. updateHeaders then hands each header its markings, which set
 * the circle's colour, the tick, the bold title and whether a click, sent on as stepTapped, is
 * possible.
 */
#include "components/stepper.h"

#include "components/app_icons.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int circleSize = 24;
constexpr int gap = 8;
constexpr int headerHeight = 48;
// The content of a vertical stepper stands right of the line that joins the circles, unless the
// stepper is so narrow that the indent would leave its forms too little room.
constexpr int verticalIndent = circleSize + 2 * gap;
// A vertical stepper 479 wide gets no indent, while one 480 wide indents its content by 24 + 2 * 8
// = 40.
constexpr int narrowestIndented = 480;
constexpr QRgb activeBlue = 0xFF2196F3;
constexpr QRgb inactiveLight = 0xFF9E9E9E;
constexpr QRgb inactiveDark = 0xFF616161;

} // namespace

// One step's header: a circle with the step's number (a tick once it is complete) and its title.
class StepHeader : public QAbstractButton
{
public:
    // index is zero-based; the circle and the accessible text show index + 1.
    StepHeader(int index, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_index(index)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(headerHeight);
    }

    // active means the step has been reached (index <= current), complete means it is before the
    // current one, and current means it is the current one.
    void setMarkings(bool active, bool complete, bool current, bool dark, int count)
    {
        m_active = active;
        m_complete = complete;
        m_current = current;
        m_dark = dark;
        // Only a complete step can be chosen; the others stay out of the focus chain too.
        setEnabled(complete);
        // complete is tested first, then current.
        const QString state = complete ? trEn(QStringLiteral("tamamlandı"), QStringLiteral("complete"))
            : current                  ? trEn(QStringLiteral("şu anki adım"), QStringLiteral("current step"))
                                       : trEn(QStringLiteral("henüz gelinmedi"), QStringLiteral("not reached yet"));
        setAccessibleDescription(trEn(QStringLiteral("Adım %1 / %2, %3"), QStringLiteral("Step %1 of %2, %3"))
                                     .arg(m_index + 1)
                                     .arg(count)
                                     .arg(state));
        update();
    }

    QSize sizeHint() const override
    {
        QFont titleFont = font();
        titleFont.setBold(true);
        const int textWidth = QFontMetrics(titleFont).horizontalAdvance(text());
        // The hint measures the title in bold even though only the current step is bold, so a
        // header does not grow when it becomes current. A title 100 wide gives 24 + 8 + 100 + 16 =
        // 148 by 48.
        return { circleSize + gap + textWidth + 2 * gap, headerHeight };
    }

    // Only the circle and its gaps; a title wider than the room left is elided in paintEvent.
    QSize minimumSizeHint() const override { return { circleSize + 2 * gap, headerHeight }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_dark ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21);
        const QColor muted = QColor::fromRgba(m_dark ? inactiveDark : inactiveLight);
        // The circle is 4 from the left and centred in height: at height 48 it starts at y 12.
        const QRect circle(gap / 2, (height() - circleSize) / 2, circleSize, circleSize);

        // The focus ring is drawn first, so the circle and the title paint over it.
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(activeBlue), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_active ? QColor::fromRgba(activeBlue) : muted);
        painter.drawEllipse(circle);
        if (m_complete) {
            // The tick is inset by 3 on each side: 18 pixels inside the 24-pixel circle.
            painter.drawPixmap(circle.adjusted(3, 3, -3, -3), AppIcons::check(Qt::white, circleSize - 6));
        } else {
            QFont numberFont = font();
            numberFont.setPixelSize(12);
            painter.setFont(numberFont);
            painter.setPen(Qt::white);
            painter.drawText(circle, Qt::AlignCenter, QString::number(m_index + 1));
        }

        QFont titleFont = font();
        titleFont.setBold(m_current);
        painter.setFont(titleFont);
        // A step not reached yet keeps a muted circle, but its title stays readable on the dark panel.
        const QColor mutedTitle = m_dark ? AppContext::instance()->colorNotifire().secondaryText() : muted;
        painter.setPen(m_active ? ink : mutedTitle);
        // circle.right() is 4 + 24 - 1 = 27, so the title runs from x 35 to 4 short of the right
        // edge.
        const QRect textRect = rect().adjusted(circle.right() + gap, 0, -gap / 2, 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    int m_index;
    bool m_active = false;
    bool m_complete = false;
    bool m_current = false;
    bool m_dark = false;
};

Stepper::Stepper(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void Stepper::setTitles(const QStringList &titles)
{
    while (m_headers.size() > titles.size()) {
        // Headers go only from the end, so each one left keeps its index and its clicked lambda
        // still sends the right step.
        m_headers.takeLast()->deleteLater();
    }
    while (m_headers.size() < titles.size()) {
        auto *header = new StepHeader(int(m_headers.size()), this);
        header->setObjectName(QStringLiteral("stepHeader_%1").arg(m_headers.size()));
        const int index = int(m_headers.size());
        // index is captured by value: header N always sends N.
        connect(header, &QAbstractButton::clicked, this, [this, index] { Q_EMIT stepTapped(index); });
        m_headers.append(header);
    }
    for (qsizetype index = 0; index < titles.size(); ++index) {
        m_headers.at(index)->setText(titles.at(index));
        m_headers.at(index)->setAccessibleName(titles.at(index));
    }
    // With no titles, count() - 1 is -1; max keeps the upper bound at 0, so clamp never gets a
    // bound below its lower one.
    m_currentStep = std::clamp(m_currentStep, 0, std::max(0, count() - 1));
    arrange();
}

void Stepper::setCurrentStep(int step)
{
    m_currentStep = std::clamp(step, 0, std::max(0, count() - 1));
    arrange();
}

void Stepper::setOrientation(Orientation orientation)
{
    if (orientation == m_orientation) {
        // Leaves the layout alone when nothing changes.
        return;
    }
    m_orientation = orientation;
    arrange();
}

void Stepper::setContent(QWidget *content)
{
    // Without this return the same widget would be hidden and queued for deletion as the old
    // content.
    if (m_content == content) {
        return;
    }
    if (m_content) {
        // Its Next button may be the sender of the signal being handled: out of the view now, deleted later.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        // A widget given a new parent is hidden; arrange() shows it again.
        m_content->setParent(this);
    }
    arrange();
}

void Stepper::setDark(bool dark)
{
    m_dark = dark;
    updateHeaders();
}

void Stepper::arrange()
{
    // The headers sit inside the old row, and arrange() adds them to the new layout below. That
    // moves them out of the row before its deferred deletion runs.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // The widgets stay; only the layout items and the row around the headers go.
        if (QWidget *widget = item->widget(); widget && !m_headers.contains(widget) && widget != m_content) {
            widget->deleteLater();
        }
        delete item;
    }

    if (m_orientation == Orientation::Horizontal) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("stepperHeaderRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        for (qsizetype index = 0; index < m_headers.size(); ++index) {
            if (index > 0) {
                // The line gets no parent here; adding it to rowLayout puts it in the row, and the
                // stretch of 1 shares the spare width among the lines.
                auto *line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                line->setStyleSheet(QStringLiteral("color: #BDBDBD;"));
                line->setMinimumWidth(8);
                rowLayout->addWidget(line, 1);
            }
            rowLayout->addWidget(m_headers.at(index));
        }
        m_layout->addWidget(row);
        if (m_content) {
            m_content->setContentsMargins(0, 0, 0, 0);
            m_layout->addWidget(m_content, 1);
        }
    } else {
        for (qsizetype index = 0; index < m_headers.size(); ++index) {
            m_layout->addWidget(m_headers.at(index));
            if (index == m_currentStep && m_content) {
                // Vertically, the content appears only under the current step's header.
                m_content->setContentsMargins(contentIndent(), 0, 0, 0);
                m_layout->addWidget(m_content, 1);
            }
        }
    }
    // Headers and content moved to another parent are hidden, so each one is shown again.
    for (StepHeader *header : std::as_const(m_headers)) {
        header->show();
    }
    if (m_content) {
        m_content->show();
    }
    updateHeaders();
}

int Stepper::contentIndent() const
{
    return m_orientation == Orientation::Vertical && width() >= narrowestIndented ? verticalIndent : 0;
}

void Stepper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The margins change only when the width crosses narrowestIndented and the indent with it.
    if (m_content && m_orientation == Orientation::Vertical && m_content->contentsMargins().left() != contentIndent()) {
        m_content->setContentsMargins(contentIndent(), 0, 0, 0);
    }
}

void Stepper::updateHeaders()
{
    for (qsizetype index = 0; index < m_headers.size(); ++index) {
        // With the current step 1 of 3: header 0 is active and complete, header 1 is active and
        // current, and header 2 is none of these, so it is disabled.
        m_headers.at(index)->setMarkings(
            index <= m_currentStep, index < m_currentStep, index == m_currentStep, m_dark, count());
    }
}

#include "components/korvalis_resposive_table.h"

#include "components/window_width_watcher.h"
#include "helpers/cell_text.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb lineRuleColor = 0xFFE0E0E0;
constexpr QRgb cardBorderColor = 0xFFBDBDBD;
constexpr int cellPadding = 8;
constexpr int cardRadius = 5;
constexpr int cardShadow = 3;
constexpr int cardGap = 10;

// Where a cell's content sits, from its column's text alignment.
Qt::Alignment cellAlignment(Qt::Alignment textAlign)
{
    if (textAlign & Qt::AlignHCenter) {
        return Qt::AlignCenter;
    }
    if (textAlign & Qt::AlignRight) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Columns share the width by their flex alone, whatever their content would like.
QSizePolicy flexPolicy()
{
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

// A grid cell draws its lines on the top, left and bottom; only the last column draws the right one,
// so neighbouring cells never double a line.
struct CellFrame
{
    QColor fill;
    BorderSide border;
    bool last = false;

    QMargins margins() const
    {
        const int line = qMax(0, border.width);
        return { line + cellPadding, line + cellPadding, (last ? line : 0) + cellPadding, line + cellPadding };
    }

    void paint(QWidget *cell) const
    {
        QPainter painter(cell);
        const QRect area = cell->rect();
        painter.fillRect(area, fill);
        const int line = border.width;
        if (line <= 0) {
            return;
        }
        painter.fillRect(QRect(0, 0, area.width(), line), border.color);
        painter.fillRect(QRect(0, 0, line, area.height()), border.color);
        painter.fillRect(QRect(0, area.height() - line, area.width(), line), border.color);
        if (last) {
            painter.fillRect(QRect(area.width() - line, 0, line, area.height()), border.color);
        }
    }
};

// A piece of plain text that the cell draws itself. A table of a few hundred rows would otherwise
// carry thousands of labels, each measuring its text several times over while laid out.
class TextCell : public QWidget
{
public:
    TextCell(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment, bool wrap)
        : m_text(text)
        , m_font(font)
        , m_color(color)
        , m_alignment(alignment)
        , m_wrap(wrap)
    {
        setObjectName(QStringLiteral("tableText"));
        setAccessibleName(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(wrap);
        setSizePolicy(policy);
    }

    // Makes it a grid cell: lines and fill around it, and a width given by its column alone.
    void setFrame(const CellFrame &frame)
    {
        m_frame = frame;
        setContentsMargins(frame.margins());
        setSizePolicy(flexPolicy());
    }

    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return QFontMetrics(m_font).size(0, m_text).grownBy(margins).expandedTo(QSize(0, 0));
    }

    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return { margins.left() + margins.right(), QFontMetrics(m_font).height() + margins.top() + margins.bottom() };
    }

    bool hasHeightForWidth() const override { return m_wrap; }

    int heightForWidth(int width) const override
    {
        if (!m_wrap) {
            return sizeHint().height();
        }
        if (width != m_measuredWidth) {
            const QMargins margins = contentsMargins();
            const QRect room(0, 0, qMax(1, width - margins.left() - margins.right()), 1 << 20);
            const QRect used = QFontMetrics(m_font).boundingRect(room, textFlags(), m_text);
            m_measuredWidth = width;
            m_measuredHeight = used.height() + margins.top() + margins.bottom();
        }
        return m_measuredHeight;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_frame) {
            m_frame->paint(this);
        }
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color);
        painter.drawText(contentsRect(), textFlags(), m_text);
    }

private:
    int textFlags() const { return int(m_alignment) | (m_wrap ? Qt::TextWordWrap : 0); }

    QString m_text;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment;
    bool m_wrap;
    std::optional<CellFrame> m_frame;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

class WidgetCell : public QWidget
{
public:
    WidgetCell(QWidget *content, const CellFrame &frame, Qt::Alignment alignment)
        : m_frame(frame)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(frame.margins());
        if (content) {
            layout->addWidget(content, 0, alignment);
        }
        setSizePolicy(flexPolicy());
    }

protected:
    void paintEvent(QPaintEvent *) override { m_frame.paint(this); }

private:
    CellFrame m_frame;
};

// Takes a tap (press and release of the left button on it) that no control inside took first.
class TapArea : public QWidget
{
public:
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!onTap || event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressed = true;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool tapped
            = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tapped && onTap) {
            onTap();
        }
    }

private:
    bool m_pressed = false;
};

// A line of grid cells with a rule below it.
class GridLine : public TapArea
{
public:
    explicit GridLine(const QColor &rule)
        : m_rule(rule)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 1);
        layout->setSpacing(0);
    }

    QHBoxLayout *cells() const { return static_cast<QHBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), m_rule);
    }

private:
    QColor m_rule;
};

// A card of the narrow layout: rounded, bordered and shadowed, with a tinted header strip.
class Card : public QWidget
{
public:
    Card(const QColor &fill, const QColor &strip)
        : m_fill(fill)
        , m_strip(strip)
    {
        setContentsMargins(1, 1, 1 + cardShadow, 1 + cardShadow);
    }

    void setStrip(QWidget *strip) { m_stripWidget = strip; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5 - cardShadow, -0.5 - cardShadow);
        for (int step = cardShadow; step > 0; --step) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 12));
            painter.drawRoundedRect(body.translated(step * 0.5, step), cardRadius + step, cardRadius + step);
        }
        QPainterPath outline;
        outline.addRoundedRect(body, cardRadius, cardRadius);
        painter.fillPath(outline, m_fill);
        if (m_stripWidget) {
            painter.save();
            painter.setClipPath(outline);
            painter.fillRect(m_stripWidget->geometry(), m_strip);
            painter.restore();
        }
        painter.setPen(QPen(QColor::fromRgba(cardBorderColor), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }

private:
    QColor m_fill;
    QColor m_strip;
    QWidget *m_stripWidget = nullptr;
};

// A column's line in a card: the title at the start and the value at the end, or the value
// below the title when the two do not fit side by side. The title is cut off when too long.
class TitleValueLayout : public QLayout
{
public:
    TitleValueLayout(QWidget *parent, QWidget *title, QWidget *value)
        : QLayout(parent)
    {
        setContentsMargins(cellPadding, cellPadding / 2, cellPadding, cellPadding / 2);
        setSpacing(cellPadding);
        addChildWidget(title);
        addChildWidget(value);
        m_title = new QWidgetItemV2(title);
        m_value = new QWidgetItemV2(value);
    }

    ~TitleValueLayout() override
    {
        delete m_title;
        delete m_value;
    }

    void addItem(QLayoutItem *item) override { delete item; }
    int count() const override { return (m_title ? 1 : 0) + (m_value ? 1 : 0); }
    QLayoutItem *itemAt(int index) const override
    {
        const QList<QLayoutItem *> items = present();
        return index >= 0 && index < items.size() ? items.at(index) : nullptr;
    }
    QLayoutItem *takeAt(int index) override
    {
        QLayoutItem *item = itemAt(index);
        if (item == m_title) {
            m_title = nullptr;
        } else if (item == m_value) {
            m_value = nullptr;
        }
        return item;
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const int width = hintWidth(m_title) + spacing() + hintWidth(m_value) + margins.left() + margins.right();
        return { width, heightForWidth(width) };
    }
    QSize minimumSize() const override { return { 0, 0 }; }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    QList<QLayoutItem *> present() const
    {
        QList<QLayoutItem *> items;
        for (QLayoutItem *item : { m_title, m_value }) {
            if (item) {
                items.append(item);
            }
        }
        return items;
    }

    static int hintWidth(const QLayoutItem *item) { return item ? item->sizeHint().width() : 0; }
    static int hintHeight(const QLayoutItem *item, int width)
    {
        if (!item) {
            return 0;
        }
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }

    // Places the two (when asked) and gives the height they take with the margins.
    int place(const QRect &rect, bool apply) const
    {
        const QMargins margins = contentsMargins();
        const QRect area = rect.marginsRemoved(margins);
        const int titleWidth = hintWidth(m_title);
        const int valueWidth = hintWidth(m_value);
        int height = 0;
        if (titleWidth + spacing() + valueWidth <= area.width()) {
            height = qMax(hintHeight(m_title, titleWidth), hintHeight(m_value, valueWidth));
            if (apply) {
                if (m_title) {
                    m_title->setGeometry(QRect(area.x(), area.y(), titleWidth, height));
                }
                if (m_value) {
                    m_value->setGeometry(QRect(area.right() + 1 - valueWidth, area.y(), valueWidth, height));
                }
            }
        } else {
            const int titleHeight = m_title ? m_title->sizeHint().height() : 0;
            const int valueHeight = hintHeight(m_value, area.width());
            height = titleHeight + spacing() / 2 + valueHeight;
            if (apply) {
                if (m_title) {
                    m_title->setGeometry(QRect(area.x(), area.y(), area.width(), titleHeight));
                }
                if (m_value) {
                    m_value->setGeometry(
                        QRect(area.x(), area.y() + titleHeight + spacing() / 2, area.width(), valueHeight));
                }
            }
        }
        return height + margins.top() + margins.bottom();
    }

    QLayoutItem *m_title = nullptr;
    QLayoutItem *m_value = nullptr;
};

} // namespace

KorvalisResposiveTable::KorvalisResposiveTable(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_colors(AppContext::instance()->colorNotifire())
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_watcher = new WindowWidthWatcher(this);
    connect(m_watcher, &WindowWidthWatcher::windowResized, this, [this]() {
        if (isVisible()) {
            followWindowWidth();
        }
    });
    connect(&m_colors, &ColorNotifire::changed, this, [this]() {
        if (isVisible()) {
            build();
        } else if (m_content) {
            // Out of sight (or on its way out): built anew when shown again.
            retire(m_content);
            m_content = nullptr;
            m_rowWidgets.clear();
            m_expandedWidgets.clear();
        }
    });
}

void KorvalisResposiveTable::showEvent(QShowEvent *event)
{
    // The rows are built when the table first shows, in the window it ended up in: building
    // them at once would often build them twice, first for the width of a window not yet final.
    followWindowWidth();
    QWidget::showEvent(event);
}

KorvalisResposiveTable::~KorvalisResposiveTable() = default;

int KorvalisResposiveTable::windowWidth() const
{
    return WindowWidthWatcher::windowWidthOf(this);
}

void KorvalisResposiveTable::followWindowWidth()
{
    if (!m_content || (windowWidth() >= m_options.breakpoint) != m_wide) {
        build();
    }
}

bool KorvalisResposiveTable::isExpanded(int rowIndex) const
{
    // The caller promises one flag per row; a shorter list leaves the rest closed instead of
    // reading past its end.
    const auto &flags = m_options.expandedFlags;
    return m_options.expandable && flags && rowIndex >= 0 && rowIndex < flags->size() && flags->at(rowIndex);
}

void KorvalisResposiveTable::toggleRow(int rowIndex)
{
    auto &flags = m_options.expandedFlags;
    if (!m_content || !m_options.expandable || !flags || rowIndex < 0 || rowIndex >= flags->size()
        || rowIndex >= m_options.rows.size()) {
        return;
    }
    (*flags)[rowIndex] = !flags->at(rowIndex);

    if (m_wide) {
        auto *body = static_cast<QVBoxLayout *>(m_content->layout());
        if (QWidget *old = m_expandedWidgets.at(rowIndex)) {
            m_expandedWidgets[rowIndex] = nullptr;
            retire(old);
        }
        if (QWidget *expanded = expandedContent(rowIndex)) {
            body->insertWidget(body->indexOf(m_rowWidgets.at(rowIndex)) + 1, expanded);
            m_expandedWidgets[rowIndex] = expanded;
        }
    } else {
        replaceRowWidget(rowIndex, mobileCard(rowIndex));
    }
}

void KorvalisResposiveTable::retire(QWidget *widget)
{
    // The widget may be the one whose tap got us here: it goes only once its event is over,
    // but it leaves the table at once.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void KorvalisResposiveTable::replaceRowWidget(int rowIndex, QWidget *replacement)
{
    QWidget *old = m_rowWidgets.at(rowIndex);
    m_content->layout()->replaceWidget(old, replacement);
    m_rowWidgets[rowIndex] = replacement;
    retire(old);
}

void KorvalisResposiveTable::build()
{
    if (m_content) {
        retire(m_content);
    }
    m_rowWidgets.clear();
    m_expandedWidgets.clear();
    m_wide = windowWidth() >= m_options.breakpoint;
    const QFont baseFont = QApplication::font();
    const TextStyle rowStyle = m_options.rowTextStyle.value_or(TextStyle {});
    m_rowFont = rowStyle.font(baseFont);
    m_rowColor = rowStyle.colorIn(m_colors);
    m_titleFont = m_options.headerTextStyle.font(baseFont);
    m_titleColor = m_options.headerTextStyle.colorIn(m_colors);

    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_wide) {
        layout->addWidget(desktopHeader());
        desktopBody(layout);
    } else {
        mobileBody(layout);
    }
    // Room the table is given beyond its content stays below the rows.
    layout->addStretch();
    m_layout->addWidget(m_content);
}

QWidget *KorvalisResposiveTable::desktopHeader()
{
    auto *line = new GridLine(m_colors.cBgcolorcontain());
    line->setObjectName(QStringLiteral("tableHeader"));
    const QFont baseFont = QApplication::font();
    const int columnCount = m_options.columns.size();
    for (int index = 0; index < columnCount; ++index) {
        const KorvalisResposiveTableColumn &column = m_options.columns.at(index);
        auto *cell = new TextCell(column.title, column.headerStyle.font(baseFont), column.headerStyle.colorIn(m_colors),
            cellAlignment(column.textAlign), true);
        cell->setFrame({ m_colors.cBgcolormain(), m_options.borderSide, index == columnCount - 1 });
        line->cells()->addWidget(cell, qMax(1, column.flex));
    }
    return line;
}

void KorvalisResposiveTable::desktopBody(QVBoxLayout *layout)
{
    for (int rowIndex = 0; rowIndex < m_options.rows.size(); ++rowIndex) {
        QWidget *line = desktopLine(rowIndex);
        layout->addWidget(line);
        m_rowWidgets.append(line);
        QWidget *expanded = expandedContent(rowIndex);
        if (expanded) {
            layout->addWidget(expanded);
        }
        m_expandedWidgets.append(expanded);
    }
}

QWidget *KorvalisResposiveTable::desktopLine(int rowIndex)
{
    const QVariantMap &row = m_options.rows.at(rowIndex);
    auto *line = new GridLine(QColor::fromRgba(lineRuleColor));
    line->setObjectName(QStringLiteral("tableRow_%1").arg(rowIndex));
    QStringList texts;
    const int columnCount = m_options.columns.size();
    for (int index = 0; index < columnCount; ++index) {
        const KorvalisResposiveTableColumn &column = m_options.columns.at(index);
        const CellFrame frame { m_colors.cBgcolormain(), m_options.borderSide, index == columnCount - 1 };
        const Qt::Alignment alignment = cellAlignment(column.textAlign);
        QWidget *cell = nullptr;
        if (column.cellBuilder) {
            cell = new WidgetCell(column.cellBuilder(column.rowKey, row), frame, alignment);
        } else {
            const QString text = cellText(row.value(column.rowKey));
            auto *textCell = new TextCell(text, m_rowFont, m_rowColor, alignment, true);
            textCell->setFrame(frame);
            cell = textCell;
            texts.append(text);
        }
        line->cells()->addWidget(cell, qMax(1, column.flex));
    }
    if (m_options.expandable) {
        line->setAccessibleName(texts.join(QLatin1Char(' ')));
        line->onTap = [this, rowIndex]() { toggleRow(rowIndex); };
    }
    return line;
}

QWidget *KorvalisResposiveTable::expandedContent(int rowIndex)
{
    if (!isExpanded(rowIndex) || !m_options.expandedRowBuilder) {
        return nullptr;
    }
    QWidget *content = m_options.expandedRowBuilder(rowIndex, m_options.rows.at(rowIndex));
    if (content) {
        content->setObjectName(QStringLiteral("tableExpanded_%1").arg(rowIndex));
    }
    return content;
}

void KorvalisResposiveTable::mobileBody(QVBoxLayout *layout)
{
    layout->setSpacing(cardGap);
    for (int rowIndex = 0; rowIndex < m_options.rows.size(); ++rowIndex) {
        QWidget *card = mobileCard(rowIndex);
        layout->addWidget(card);
        m_rowWidgets.append(card);
        m_expandedWidgets.append(nullptr);
    }
    if (!m_options.rows.isEmpty()) {
        layout->setContentsMargins(0, 0, 0, cardGap);
    }
}

QWidget *KorvalisResposiveTable::mobileCard(int rowIndex)
{
    const QVariantMap &row = m_options.rows.at(rowIndex);
    auto *card = new Card(m_colors.cBgcolormain(), m_colors.cBgcolorcontain());
    card->setObjectName(QStringLiteral("tableCard_%1").arg(rowIndex));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("tableCardHeader_%1").arg(rowIndex));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(cellPadding / 2, cellPadding / 2, cellPadding / 2, cellPadding / 2);
    if (m_options.mobileHeaderBuilder) {
        if (QWidget *header = m_options.mobileHeaderBuilder(rowIndex, row)) {
            stripLayout->addWidget(header);
        }
    }
    card->setStrip(strip);
    layout->addWidget(strip);

    auto *body = new TapArea;
    body->setObjectName(QStringLiteral("tableCardBody_%1").arg(rowIndex));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, cellPadding / 2, 0, cellPadding / 2);
    bodyLayout->setSpacing(0);
    if (isExpanded(rowIndex)) {
        if (QWidget *expanded = expandedContent(rowIndex)) {
            bodyLayout->addWidget(expanded);
        }
    } else {
        QStringList texts;
        for (const KorvalisResposiveTableColumn &column : m_options.columns) {
            if (!column.showOnMobile) {
                continue;
            }
            auto *line = new QWidget;
            // The title is cut off when too long; the value wraps.
            auto *title
                = new TextCell(column.title, m_titleFont, m_titleColor, Qt::AlignLeft | Qt::AlignVCenter, false);
            QWidget *value = cardValue(column, row);
            new TitleValueLayout(line, title, value);
            bodyLayout->addWidget(line);
            texts.append(column.title);
        }
        body->setAccessibleName(texts.join(QLatin1Char(' ')));
    }
    if (m_options.expandable) {
        body->onTap = [this, rowIndex]() { toggleRow(rowIndex); };
    }
    layout->addWidget(body);
    return card;
}

QWidget *KorvalisResposiveTable::cardValue(const KorvalisResposiveTableColumn &column, const QVariantMap &row)
{
    if (column.cellBuilder) {
        if (QWidget *content = column.cellBuilder(column.rowKey, row)) {
            return content;
        }
        return new QWidget;
    }
    return new TextCell(
        cellText(row.value(column.rowKey)), m_rowFont, m_rowColor, Qt::AlignRight | Qt::AlignVCenter, true);
}

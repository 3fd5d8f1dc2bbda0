/*
 * Shows a station's four identity values under translated headings, each value label fitted to its
 * own width, with a copy button underneath. setStation stores the four strings and calls refresh.
 * rebuild writes the headings and stores each value, shortened by Tools::shortened, in m_shown,
 * then hands each label to fit, which cuts over-wide words to the label's width. The card filters
 * its value labels' resize events, so a width change refits the stored text. headings(),
 * valueNames and the value lists in rebuild and clipboardText share one order: name, code,
 * region/basin/no, short uuid.
 */
#include "components/dashboard/station_info.h"

#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index i here pairs with index i of every value list; the UUID heading is the same in both
// languages.
QStringList headings()
{
    return {
        trEn(QStringLiteral("İstasyon Adı"), QStringLiteral("Station Name")),
        trEn(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")),
        trEn(QStringLiteral("Bölge/Havza/No"), QStringLiteral("Region/Basin/No")),
        QStringLiteral("UUID"),
    };
}

// The text with every word wider than the line cut to the line's width with an ellipsis; the words
// that fit are left to wrap between them.
QString fittedWords(const QString &text, const QFontMetrics &metrics, int width)
{
    // A width of 0 or less (a hidden or not yet laid out label) cuts nothing and returns the text
    // as it is.
    if (width <= 0) {
        return text;
    }
    QString fitted;
    qsizetype start = 0;
    // Splits the text into runs that are all space or all non-space, e.g. "AB  CDEFG" into "AB", "
    // " and "CDEFG". Only a non-space run wider than the width is elided, so the spaces stay where
    // the label can wrap.
    while (start < text.size()) {
        const bool blank = text.at(start).isSpace();
        qsizetype end = start + 1;
        while (end < text.size() && text.at(end).isSpace() == blank) {
            ++end;
        }
        const QString run = text.mid(start, end - start);
        const bool fits = blank || metrics.horizontalAdvance(run) <= width;
        fitted += fits ? run : metrics.elidedText(run, Qt::ElideRight, width);
        start = end;
    }
    return fitted;
}

} // namespace

StationInfo::StationInfo(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_copyButton(makeCopyButton([this] { return clipboardText(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    // Space spread around the items: a share between each two, half a share at either end.
    layout->addStretch(1);
    const QStringList valueNames { QStringLiteral("nameText"), QStringLiteral("codeText"), QStringLiteral("qduRbnText"),
        QStringLiteral("uuidText") };
    for (const QString &valueName : valueNames) {
        QLabel *heading = makeText(18, true);
        QLabel *value = makeText(16);
        value->setObjectName(valueName);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The card's width decides where a value breaks, not the value's longest word.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The Ignored policy lets the label shrink to any width; the minimum of 1 keeps it from
        // reaching 0, where fittedWords would cut nothing.
        value->setMinimumWidth(1);
        // Resize events reach eventFilter, which refits the label to its new width.
        value->installEventFilter(this);
        m_headings.append(heading);
        m_values.append(value);
        layout->addWidget(heading);
        layout->addWidget(value);
        layout->addSpacing(6);
        layout->addStretch(2);
    }
    layout->addWidget(m_copyButton, 0, Qt::AlignLeft);
    layout->addStretch(1);
    refresh();
}

void StationInfo::setStation(const QString &code, const QString &qduRbn, const QString &name, const QString &uuid)
{
    m_code = code;
    m_qduRbn = qduRbn;
    m_name = name;
    m_uuid = uuid;
    refresh();
}

// A 36-character uuid gives its last 8 characters; "abc" stays "abc".
QString StationInfo::shortUuid(const QString &uuid)
{
    return uuid.size() >= 8 ? uuid.right(8) : uuid;
}

QString StationInfo::clipboardText() const
{
    const QStringList labels = headings();
    // Unlike rebuild, the clipboard gets the values without Tools::shortened; only the uuid is
    // cut.
    const QStringList values { m_name, m_code, m_qduRbn, shortUuid(m_uuid) };
    QStringList lines;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        lines.append(labels.at(i) + QStringLiteral(": ") + values.at(i));
    }
    return lines.join(QLatin1Char('\n'));
}

void StationInfo::rebuild()
{
    const QStringList labels = headings();
    const QStringList values { m_name, m_code, m_qduRbn, shortUuid(m_uuid) };
    // Cleared and refilled in full so that m_shown index i matches m_values index i, as fit
    // requires.
    m_shown.clear();
    for (qsizetype i = 0; i < m_headings.size(); ++i) {
        m_headings.at(i)->setText(labels.at(i));
        setTextColor(m_headings.at(i));
        m_shown.append(Tools::shortened(values.at(i)));
        // Assistive technology gets the shortened text before fit elides any word in it.
        m_values.at(i)->setAccessibleName(m_shown.last());
        fit(m_values.at(i));
        setTextColor(m_values.at(i));
    }
}

bool StationInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *value = qobject_cast<QLabel *>(watched); value && m_values.contains(value)) {
            fit(value);
        }
    }
    return DashboardCard::eventFilter(watched, event);
}

void StationInfo::fit(QLabel *value)
{
    // A resize can arrive before rebuild has filled m_shown; the bounds check skips the label
    // then.
    const qsizetype index = m_values.indexOf(value);
    if (index < 0 || index >= m_shown.size()) {
        return;
    }
    // A label not shown yet has no width of its own; it is fitted when it is shown.
    const int width = value->isVisible() ? value->contentsRect().width() : 0;
    const QString fitted = fittedWords(m_shown.at(index), value->fontMetrics(), width);
    // An unchanged text is not set again, which spares a layout pass that could resize the label
    // and call fit once more.
    if (value->text() != fitted) {
        value->setText(fitted);
    }
}

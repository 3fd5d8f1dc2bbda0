/*
 * Shows a snapshot card: a button that asks for a photo and shows its download progress, beside
 * the last photo scaled to fit. showProgress stores the taking state and byte counts so applyTheme
 * can redraw the button's text and icon in new colors. drawPicture reads the photo from its path
 * again on every resize and theme change, and shows a placeholder icon while there is no path.
 */
#include "components/cameras/snapshot_panel.h"

#include "components/app_icons.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The least height of both the button and the picture box; the placeholder icon is drawn 20 pixels
// smaller.
constexpr int cardHeight = 205;
constexpr int iconSize = 32;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

SnapshotPanel::SnapshotPanel(QWidget *parent)
    : QWidget(parent)
    , m_button(new QPushButton)
    , m_icon(new QLabel)
    , m_title(plainLabel(QString(), 16, true))
    , m_progress(plainLabel(QString(), 14))
    , m_picture(new QLabel)
{
    setObjectName(QStringLiteral("snapshotPanel"));
    m_button->setObjectName(QStringLiteral("takeSnapshotButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(cardHeight);
    m_title->setObjectName(QStringLiteral("snapshotTitle"));
    m_progress->setObjectName(QStringLiteral("snapshotProgress"));
    for (QLabel *label : { m_icon, m_title, m_progress }) {
        label->setAlignment(Qt::AlignCenter);
        // Clicks on the labels pass through to the button beneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_title->setWordWrap(true);
    // The labels sit inside the button, centered vertically between two stretches.
    auto *inside = new QVBoxLayout(m_button);
    inside->addStretch();
    inside->addWidget(m_icon);
    inside->addWidget(m_title);
    inside->addWidget(m_progress);
    inside->addStretch();
    connect(m_button, &QPushButton::clicked, this, &SnapshotPanel::takeRequested);

    m_picture->setObjectName(QStringLiteral("snapshotPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumHeight(cardHeight);
    // Ignored horizontally, so a wide pixmap does not push the row wider; the label takes the
    // width the row gives it.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new ResponsiveRow(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_button, { .xs = 12, .md = 3 });
    row->addWidget(m_picture, { .xs = 12, .md = 9 });

    // Starts idle at 0/0 KB; applyTheme then styles everything and redraws it.
    showProgress(false, 0, 0);
    applyTheme();
}

QString SnapshotPanel::progressText(qint64 receivedBytes, qint64 totalBytes)
{
    // Integer division truncates: 1500 of 204800 bytes shows as 1/200 KB.
    return QStringLiteral("%1/%2 KB").arg(receivedBytes / 1024).arg(totalBytes / 1024);
}

void SnapshotPanel::showProgress(bool taking, qint64 receivedBytes, qint64 totalBytes)
{
    // Stored so that applyTheme can repeat this call with the same values after a color change.
    m_taking = taking;
    m_received = receivedBytes;
    m_total = totalBytes;
    const QString title = taking ? trEn(QStringLiteral("Fotoğraf Çekiliyor.."), QStringLiteral("Taking a Photo.."))
                                 : trEn(QStringLiteral("Anlık Fotoğraf Çek"), QStringLiteral("Take a Snapshot"));
    m_title->setText(title);
    m_progress->setText(progressText(receivedBytes, totalBytes));
    m_button->setAccessibleName(title);
    // While disabled, clicks do not emit takeRequested, so no second request is asked for during a
    // taking.
    m_button->setEnabled(!taking);
    const QColor ink = theme().textcolore();
    m_icon->setPixmap(taking ? AppIcons::image(ink, iconSize) : AppIcons::camera(ink, iconSize));
}

void SnapshotPanel::showPicture(const QString &path)
{
    m_picturePath = path;
    drawPicture();
}

void SnapshotPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pixmap is scaled again from the file to the new size, rather than stretching the old
    // pixmap.
    drawPicture();
}

void SnapshotPanel::drawPicture()
{
    const QColor ink = theme().textcolore();
    if (m_picturePath.isEmpty()) {
        m_picture->setAccessibleName(trEn(QStringLiteral("Fotoğraf yok"), QStringLiteral("No photo")));
        m_picture->setPixmap(AppIcons::image(ink, cardHeight - 20));
        return;
    }
    m_picture->setAccessibleName(trEn(QStringLiteral("Son fotoğraf"), QStringLiteral("Last photo")));
    // The file is read and decoded afresh on each call.
    QImageReader reader(m_picturePath);
    // The camera's bytes are kept as they came: the reader finds their format by their content.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // The width is at least 1, so scaled() gets a non-empty box before layout, and the height
    // never drops below the card: a 300x100 label scales into 300x205.
    const QSize box(std::max(m_picture->width(), 1), std::max(m_picture->height(), cardHeight));
    m_picture->setPixmap(QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SnapshotPanel::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString ink = StyleSheet::color(colors.textcolore());
    m_button->setStyleSheet(QStringLiteral("QPushButton#takeSnapshotButton { background: %1; border-radius: 12px; "
                                           "border: none; } QPushButton#takeSnapshotButton:focus { border: 2px solid %2; }")
                                .arg(StyleSheet::color(colors.containcolore1()), ink));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
    m_progress->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
    // The icon and the placeholder are drawn in the text color, so both are redrawn in the new
    // one.
    showProgress(m_taking, m_received, m_total);
    drawPicture();
}

/*
 * Shows the logo centred on a fixed light page and, when the single-shot timer fires, replaces the
 * navigator's stack with the home screen. The logo is redrawn on every resize so that it fits the
 * width inside the layout's margins. When there is room it is 90 pixels high; when there is not,
 * it is scaled down in proportion.
 */
#include "screens/splase_screen.h"

#include "components/logo_image.h"
#include "components/navigator.h"
#include "screens/choose_function_screen.h"

#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The toolkit's plain page colour: the splash screen does not follow the light/dark mode.
constexpr QRgb pageColor = 0xFFFAFAFA;
constexpr int logoHeight = 90;
} // namespace

Splase_Screen::Splase_Screen(std::chrono::milliseconds delay, QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_logo(new QLabel(this))
{
    setObjectName(QStringLiteral("splashScreen"));
    // Without auto-fill the palette's Window colour set below would not be painted behind the
    // logo.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(pageColor));
    setPalette(palette);

    m_logo->setObjectName(QStringLiteral("splashLogo"));
    m_logo->setAccessibleName(QStringLiteral("Stelvane"));
    m_logo->setAlignment(Qt::AlignCenter);
    // The logo shrinks with a narrow window rather than holding the window wider than the screen.
    m_logo->setMinimumSize(1, 1);
    m_logo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_logo);
    // This must run after the layout exists, because fitLogo reads layout()->contentsMargins().
    fitLogo();

    m_timer->setSingleShot(true);
    m_timer->setInterval(delay);
    connect(m_timer, &QTimer::timeout, this, &Splase_Screen::showHome);
    // The delay is read back through delay(), which returns the timer's interval.
    m_timer->start();
}

std::chrono::milliseconds Splase_Screen::delay() const
{
    return m_timer->intervalAsDuration();
}

void Splase_Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLogo();
}

void Splase_Screen::fitLogo()
{
    const QPixmap full = LogoImage::atHeight(LogoImage::lightLogo, logoHeight);
    const qreal fullWidth = full.deviceIndependentSize().width();
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // A logo of zero or negative width would make the division below meaningless, so it is shown
    // as drawn. For example, a full width of 300 with 150 of room gives a height of 90 × 150 / 300
    // = 45. qMax keeps the height at least 1 when the room is zero or less.
    if (fullWidth <= 0 || room >= fullWidth) {
        m_logo->setPixmap(full);
        return;
    }
    m_logo->setPixmap(LogoImage::atHeight(LogoImage::lightLogo, qMax(1, int(logoHeight * room / fullWidth))));
}

void Splase_Screen::showHome()
{
    // Outside a navigator there is nothing to replace, so the timeout does nothing.
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->replaceAll(new Choose_Function_Screen);
    }
}

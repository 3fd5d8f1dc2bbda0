#include "screens/splase_screen.h"

#include "components/logo_image.h"
#include "components/navigator.h"
#include "screens/choose_function_screen.h"

#include <QLabel>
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
{
    setObjectName(QStringLiteral("splashScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(pageColor));
    setPalette(palette);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    logo->setPixmap(LogoImage::atHeight(LogoImage::lightLogo, logoHeight));
    logo->setAccessibleName(QStringLiteral("Stelvane"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignCenter);

    m_timer->setSingleShot(true);
    m_timer->setInterval(delay);
    connect(m_timer, &QTimer::timeout, this, &Splase_Screen::showHome);
    m_timer->start();
}

std::chrono::milliseconds Splase_Screen::delay() const
{
    return m_timer->intervalAsDuration();
}

void Splase_Screen::showHome()
{
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->replaceAll(new Choose_Function_Screen);
    }
}

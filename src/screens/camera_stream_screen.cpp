#include "screens/camera_stream_screen.h"

#include "l10n/app_localizations.h"

CameraStreamScreen::CameraStreamScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Canlı Yayın"), QStringLiteral("Live Streaming")), parent)
{
    setObjectName(QStringLiteral("cameraStreamScreen"));
}

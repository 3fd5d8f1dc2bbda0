/*
 * Maps each themed colour to one of two fixed ARGB values, chosen by the dark-mode flag.
 * isavalable is the only writer of that flag, and views re-read every colour after changed()
 * fires.
 */
#include "providers/color_notifire.h"

using namespace AppColors;

// Emits even when dark equals the current mode, so every listener, AppContext's palette rebuild
// included, runs again.
void ColorNotifire::isavalable(bool dark)
{
    m_isDarkMode = dark;
    Q_EMIT changed();
}

// fromRgba keeps the alpha byte, so 0x00FFFFFF gives fully transparent white and 0x339E9E9E gives
// grey at alpha 0x33.
QColor ColorNotifire::pick(QRgb light, QRgb dark) const
{
    return QColor::fromRgba(m_isDarkMode ? dark : light);
}

QColor ColorNotifire::textcolore() const { return pick(coloreblack, colorewhite); }
// Both arguments are the same grey, so this colour does not change with the mode.
QColor ColorNotifire::textcolore2() const { return pick(textcoloregreay, textcoloregreay); }
QColor ColorNotifire::bgcolore() const { return pick(backgrounde, backgroundcolore); }
QColor ColorNotifire::containcolore1() const { return pick(colorewhite, containcolore); }
QColor ColorNotifire::getdrwer() const { return pick(colorewhite, coloredrwer); }
QColor ColorNotifire::getsecoundcontain() const { return pick(0xFFF4F5F7, secoundecpntain); }
QColor ColorNotifire::deercolore() const { return pick(0xFFECECEC, drowercolore); }
QColor ColorNotifire::cBgcolormain() const { return pick(0xFFFFFFFF, cBackgroundcolormain); }
QColor ColorNotifire::cBgcolorcontain() const { return pick(cBackgroundcolorcontain2, cBackgroundcolorcontain); }
QColor ColorNotifire::cBgcolor() const { return pick(cBackgroundcolor2, cBackgroundcolor); }
QColor ColorNotifire::ColoreExpandedTable() const { return pick(coloreorange, containcoloreLightBlack); }
// Grey 9E9E9E at opacity 0.2 in light mode: alpha 0x33, not an opaque grey.
QColor ColorNotifire::darkmaincontain() const { return pick(0x339E9E9E, 0xFF000000); }
QColor ColorNotifire::tercotain() const { return pick(0xFFFFFFFF, 0xFF1E2841); }
QColor ColorNotifire::secondaryText() const { return pick(textcoloregreay, secondaryTextDark); }
// Alpha 0x00 makes the light-mode value fully transparent, whatever its RGB bytes.
QColor ColorNotifire::outlinedButtonBackground() const { return pick(0x00FFFFFF, backgrounde); }
QColor ColorNotifire::focusRing() const { return pick(outlinedButtonBlue, focusRingDark); }

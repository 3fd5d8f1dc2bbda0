#pragma once

#include <QColor>
#include <QObject>
#include <QRgb>

// The colours that do not depend on the light/dark mode.
namespace AppColors {
inline constexpr QRgb coloreblack = 0xFF050C17;
inline constexpr QRgb colorewhite = 0xFFFFFFFF;
inline constexpr QRgb textcoloregreay = 0xFF60626B;
inline constexpr QRgb backgrounde = 0xFFF4F5F7;
inline constexpr QRgb backgroundcolore = 0xFF010413;
inline constexpr QRgb containcolore = 0xFF1B1E2B;
inline constexpr QRgb coloredrwer = 0xFF1C1F2C;
inline constexpr QRgb secoundecpntain = 0xFF282B37;
inline constexpr QRgb drowercolore = 0xFF323541;
inline constexpr QRgb cBackgroundcolormain = 0xFF383C4D;
inline constexpr QRgb cBackgroundcolorcontain = 0x1F000000;
inline constexpr QRgb cBackgroundcolorcontain2 = 0xFFEEEEEE;
inline constexpr QRgb cBackgroundcolor = 0xFF000000;
inline constexpr QRgb cBackgroundcolor2 = 0xFFE0E0E0;
inline constexpr QRgb coloreorange = 0xFFFFF3E0;
inline constexpr QRgb containcoloreLightBlack = 0xFF1A2551;
inline constexpr QRgb timercontain = 0xFF5285FF;
// textcoloregreay lightened until it reads at 4.5:1 on every dark background above, the lightest
// of them (cBackgroundcolormain) included.
inline constexpr QRgb secondaryTextDark = 0xFFA6A8B1;
// The blue of the outlined buttons of dialogs and forms, for their frame and text.
inline constexpr QRgb outlinedButtonBlue = 0xFF1F58C7;
// timercontain lightened until a focus frame differs by 3:1 from every unfocused grey frame it
// replaces on the dark backgrounds above, the lightest (9E9E9E at 0.6 on cBackgroundcolormain) too.
inline constexpr QRgb focusRingDark = 0xFFCCDBFF;
// The frame of a field that does not have the focus: grey 9E9E9E at opacity 0.6, light enough in
// both modes for the focus frame to differ from it by 3:1.
inline constexpr QRgb fieldFrame = 0x999E9E9E;
} // namespace AppColors

// The theme holder: the application's own light/dark mode (light at every start, never remembered)
// and the colours that depend on it. One per process; views listen to changed() and redraw.
class ColorNotifire : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isDarkMode() const { return m_isDarkMode; }

    // The only way the mode changes; notifies even when the value stays the same.
    void isavalable(bool dark);

    QColor textcolore() const;
    QColor textcolore2() const;
    QColor bgcolore() const;
    QColor containcolore1() const;
    QColor getdrwer() const;
    QColor getsecoundcontain() const;
    QColor deercolore() const;
    QColor cBgcolormain() const;
    QColor cBgcolorcontain() const;
    QColor cBgcolor() const;
    QColor ColoreExpandedTable() const;
    QColor darkmaincontain() const;
    QColor tercotain() const;
    // The grey of secondary texts whose colour no rule fixes: hints, notes, explanations, minor
    // lines. textcolore2 in light mode; in dark mode a lighter grey, since textcolore2 reads at
    // only 3.4:1 on the dark page.
    QColor secondaryText() const;
    // Behind an outlined button: nothing in light mode; in dark mode the light page colour, since
    // the button's blue reads at only 2.6:1 on the dark containers and at 5.9:1 on this.
    QColor outlinedButtonBackground() const;
    // The frame of a focused field: the outlined buttons' blue in light mode; in dark mode a light
    // blue, since that blue reads at only 2.6:1 on the dark containers a field stands on, and a
    // middle blue (timercontain) differs by less than 3:1 from the grey frame the focus frame replaces.
    QColor focusRing() const;

Q_SIGNALS:
    void changed();

private:
    QColor pick(QRgb light, QRgb dark) const;

    bool m_isDarkMode = false;
};

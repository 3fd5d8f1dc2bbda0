#pragma once

#include <QWidget>

class QPushButton;

// The two-part Light/Dark control: the highlighted half shows the current mode, and a press on
// either half switches to the other mode (a press on the highlighted half switches too).
class ColorThemeSelector : public QWidget
{
    Q_OBJECT

public:
    explicit ColorThemeSelector(QWidget *parent = nullptr);

    QPushButton *lightHalf() const { return m_light; }
    QPushButton *darkHalf() const { return m_dark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();
    void applyTheme();

    QPushButton *m_light;
    QPushButton *m_dark;
};

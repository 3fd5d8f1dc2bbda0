#pragma once

#include <QPointer>
#include <QToolButton>

class QLabel;

// A small information icon whose tap shows a help text in a box under it (above it near the window's
// foot), a quarter of the window wide (at least 200) and as tall as the text, inside the window,
// until the next tap anywhere. The help box's label is "infoPopupText".
class InfoPopupButton : public QToolButton
{
    Q_OBJECT

public:
    explicit InfoPopupButton(const QString &helpText, QWidget *parent = nullptr);

    QString helpText() const { return m_helpText; }
    bool isHelpShown() const;

private:
    void toggleHelp();
    void applyTheme();

    QString m_helpText;
    QPointer<QWidget> m_box;
};

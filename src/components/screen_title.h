#pragma once

#include <QLabel>

// A page title in bold that is cut with an ellipsis when it does not fit its width, or, when set to
// wrap, broken between words onto further lines. A title longer than a screenful is cut to a
// readable length first, also for its accessible name.
class ScreenTitle : public QLabel
{
    Q_OBJECT

public:
    explicit ScreenTitle(const QString &text, QWidget *parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString &text);
    // For a bar with room for a second line, where a cut title would lose what the page is.
    void setWrapping(bool wrapping);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
    bool m_wrapping = false;
};

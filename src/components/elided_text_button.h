#pragma once

#include <QPushButton>

// A flat text button whose text is cut with an ellipsis when it does not fit its width. The text is
// shown as it is: an "&" in it is a character, not a keyboard shortcut. Its accessible name is the
// whole text, cut to a readable length when it is longer than a screenful (a logger's name of
// megabytes).
class ElidedTextButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ElidedTextButton(const QString &text, QWidget *parent = nullptr);

    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};

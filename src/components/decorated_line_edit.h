#pragma once

#include <QIcon>
#include <QLineEdit>

// A line edit with a decorative icon drawn at its end. Added as an action, the icon would be a
// button to assistive technology, one without a name that does nothing when pressed.
class DecoratedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DecoratedLineEdit(const QIcon &icon = {}, QWidget *parent = nullptr);

    // A null icon draws nothing and leaves the text the whole width.
    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
};

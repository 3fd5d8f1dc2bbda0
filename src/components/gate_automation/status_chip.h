#pragma once

#include <QColor>
#include <QLabel>

// A coloured box with white text, "title : value"; the value may run over several lines.
class StatusChip : public QLabel
{
    Q_OBJECT

public:
    explicit StatusChip(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QColor color() const { return m_color; }

    void setValue(const QString &value, const QColor &color);

private:
    QString m_title;
    QString m_value;
    QColor m_color;
};

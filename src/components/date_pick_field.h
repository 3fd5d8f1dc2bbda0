#pragma once

#include "components/luvo_text_field_default.h"

#include <QDate>

#include <optional>

// A read-only labelled field that holds a picked day, shown as "yyyy-MM-dd", with a calendar icon
// at its end. A click, Space or Enter on it, or a click on the icon, asks for a day through
// pickRequested(); the owner opens its date picker and sets the chosen day.
class DatePickField : public LuvoTextFieldDefault
{
    Q_OBJECT

public:
    explicit DatePickField(const QString &label, QWidget *parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    void setDate(std::optional<QDate> date);

Q_SIGNALS:
    void pickRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyTheme() override;

private:
    std::optional<QDate> m_date;
    QAction *m_icon = nullptr;
};

#pragma once

#include "components/titled_page.h"

#include <QList>
#include <QStringList>

#include <optional>

class NumberField;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A page of one number a channel (the offsets, the totalizer readings of a setup): a line per
// channel with its name and measurement type beside a number field, then a divider and the green
// Save button. The fields keep only digits, "." and "-" and drop a leading zero; the page reads
// them only when it saves.
class ChannelValuesPage : public TitledPage
{
    Q_OBJECT

public:
    struct Row
    {
        QString channelName;
        int measurementCodeId = 0;
        double value = 0.0;
    };

    explicit ChannelValuesPage(const QString &title, QWidget *parent = nullptr);

    // The texts of the fields as they stand, in row order.
    QStringList texts() const;
    // The fields read as numbers, in row order; none for one that does not read (empty, "-", two
    // points).
    QList<std::optional<double>> readValues() const;
    // The fields read as numbers, in row order. When one does not read (empty, "-", two points),
    // shows the error dialog that says so and gives none: nothing is saved then.
    std::optional<QList<double>> readValuesOrRefuse();

    // "Channel Name : <name> / Channel Measurement Type : <type>"; "N/A" for a code without a name.
    static QString rowText(const QString &channelName, int measurementCodeId);

protected:
    // Replaces the rows; each field starts with its value written as formatReal writes it.
    void setRows(const QList<Row> &rows);
    QPushButton *saveButton() const { return m_saveButton; }
    // Shows the text in place of the rows and the Save button, for a user who may not change setups.
    void showOnly(const QString &text);

private:
    void applyTheme();

    QWidget *m_rowArea;
    QVBoxLayout *m_rows;
    QList<NumberField *> m_fields;
    QWidget *m_divider;
    QPushButton *m_saveButton;
};
